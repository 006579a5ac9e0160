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
include("${CMAKE_CURRENT_LIST_DIR}/verificacao_arvore.cmake")

set(livres src/configuracao/ src/core/config_store. src/fiscal/bematech/fisc_ecf_bematech_biblioteca.
    tools/bemafi/)
set(nomes LerConfiguracao GravarConfiguracao GravarConfiguracoes LerSenhaConfiguracao
    GravarSenhaConfiguracao VerificarArquivoConfiguracao kArquivoConfiguracao)
list(JOIN nomes "|" alternativas)
# A whole name: neither preceded nor followed by a letter, digit or underscore.
set(padrao_nome "(^|[^A-Za-z0-9_])(${alternativas})([^A-Za-z0-9_]|$)")

arquivos_da_arvore(arquivos src tools)

set(violacoes)
foreach(arquivo ${arquivos})
    dentro_de("${arquivo}" livre ${livres})
    if(livre)
        continue()
    endif()
    linhas_de_codigo("${arquivo}" "${padrao_nome}" linhas)
    foreach(linha ${linhas})
        string(REGEX MATCH "${padrao_nome}" achado "${linha}")
        list(APPEND violacoes "${arquivo}: usa ${CMAKE_MATCH_2}; o ZorvECF.ini só é lido por src/configuracao/")
    endforeach()
endforeach()

list(LENGTH arquivos examinados)
relatar_violacoes("${violacoes}" ${examinados} "acesso(s) ao ZorvECF.ini fora de src/configuracao/"
                  "ZorvECF.ini: nenhum acesso fora de src/configuracao/")
