# Keeps the settings file ZorvECF.ini in one place. In src/ and tools/ only the settings
# folder, src/configuracao/, reads or writes it: nothing else calls the file codec of
# core/config_store.h (LerConfiguracao, GravarConfiguracao, GravarConfiguracoes,
# LerSenhaConfiguracao, GravarSenhaConfiguracao, VerificarArquivoConfiguracao) or names
# kArquivoConfiguracao; they go through TConfiguracao. The codec itself lives in core/, and
# the printer maker's library keeps its own BemaFi32.INI with it: the Bematech driver's file
# that writes it and tools/bemafi/, the tree's own library, are free too. Tests and benchmarks
# may write a settings file as a shop would.
#
#   cmake -DRAIZ=<source tree> -P headers_configuracao.cmake
#
# fails naming every line that breaks the rule.

if(NOT DEFINED RAIZ OR NOT IS_DIRECTORY "${RAIZ}/src")
    message(FATAL_ERROR
            "Informe a pasta do projeto: cmake -DRAIZ=<pasta> -P headers_configuracao.cmake")
endif()

set(livres src/configuracao/ src/core/config_store. src/fiscal/bematech/fisc_ecf_bematech_biblioteca.
    tools/bemafi/)
set(nomes LerConfiguracao GravarConfiguracao GravarConfiguracoes LerSenhaConfiguracao
    GravarSenhaConfiguracao VerificarArquivoConfiguracao kArquivoConfiguracao)
list(JOIN nomes "|" alternativas)
# A whole name: neither preceded nor followed by a letter, digit or underscore.
set(padrao_nome "(^|[^A-Za-z0-9_])(${alternativas})([^A-Za-z0-9_]|$)")

set(padroes)
foreach(pasta src tools)
    foreach(extensao h hpp c cc cpp)
        list(APPEND padroes "${RAIZ}/${pasta}/*.${extensao}")
    endforeach()
endforeach()
file(GLOB_RECURSE arquivos RELATIVE "${RAIZ}" ${padroes})
list(SORT arquivos)

set(violacoes)
foreach(arquivo ${arquivos})
    set(livre FALSE)
    foreach(pasta ${livres})
        string(FIND "${arquivo}" "${pasta}" posicao)
        if(posicao EQUAL 0)
            set(livre TRUE)
        endif()
    endforeach()
    if(livre)
        continue()
    endif()
    file(STRINGS "${RAIZ}/${arquivo}" linhas REGEX "${padrao_nome}")
    foreach(linha ${linhas})
        # A comment that names the codec is no access.
        if(linha MATCHES "^[ \t]*//")
            continue()
        endif()
        string(REGEX MATCH "${padrao_nome}" achado "${linha}")
        list(APPEND violacoes "${arquivo}: usa ${CMAKE_MATCH_2}; o ZorvECF.ini só é lido por src/configuracao/")
    endforeach()
endforeach()

foreach(violacao ${violacoes})
    message(NOTICE "${violacao}")
endforeach()
if(violacoes)
    list(LENGTH violacoes quantos)
    message(FATAL_ERROR "${quantos} acesso(s) ao ZorvECF.ini fora de src/configuracao/")
endif()
list(LENGTH arquivos examinados)
message(STATUS "ZorvECF.ini: nenhum acesso fora de src/configuracao/ em ${examinados} arquivos")
