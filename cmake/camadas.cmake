# Keeps the layers of src/ in order: a folder includes only itself and the folders below it.
# The table below is the one drawn in the README's "Code layout"; a new folder of src/ must
# be added to it, or the check fails naming the folder.
#
#   cmake -DRAIZ=<source tree> -P camadas.cmake
#
# fails naming every include that reaches a folder its own may not use. Includes are read as
# written, from the source root ("dados/dm1.h") or from the file's folder ("../dados/dm1.h").
# The tools, the benchmarks and the tests sit above every layer and are not checked here.

cmake_policy(SET CMP0057 NEW)

if(NOT DEFINED RAIZ OR NOT IS_DIRECTORY "${RAIZ}/src")
    message(FATAL_ERROR "Informe a pasta do projeto: cmake -DRAIZ=<pasta> -P camadas.cmake")
endif()

get_filename_component(RAIZ "${RAIZ}" ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/verificacao_arvore.cmake")

# Folder of src/, then the folders it may include besides itself (from the bottom up).
set(camadas
    "core:"
    "configuracao:core"
    "fiscal:core"
    "engines:configuracao core"
    "dados:engines configuracao core"
    "cadastros:dados engines configuracao core"
    "email:configuracao core"
    "venda:cadastros dados engines fiscal email configuracao core"
    "operacoes_fiscais:venda cadastros dados engines fiscal email configuracao core"
    "regras_configuracao:operacoes_fiscais venda cadastros dados engines fiscal email configuracao core"
    "relatorios:dados engines fiscal configuracao core"
    "ui:relatorios regras_configuracao operacoes_fiscais venda cadastros dados engines fiscal email configuracao core"
    "app:ui relatorios regras_configuracao operacoes_fiscais venda cadastros dados engines fiscal email configuracao core")

set(conhecidas)
foreach(linha ${camadas})
    string(REGEX MATCH "^([^:]+):(.*)$" _ "${linha}")
    list(APPEND conhecidas "${CMAKE_MATCH_1}")
    string(REPLACE " " ";" permitidas "${CMAKE_MATCH_2}")
    set(permitidas_${CMAKE_MATCH_1} ${permitidas})
endforeach()

set(violacoes)
file(GLOB pastas RELATIVE "${RAIZ}/src" "${RAIZ}/src/*")
foreach(pasta ${pastas})
    if(IS_DIRECTORY "${RAIZ}/src/${pasta}" AND NOT pasta IN_LIST conhecidas)
        list(APPEND violacoes "src/${pasta}: pasta fora da tabela de camadas de cmake/camadas.cmake")
    endif()
endforeach()

arquivos_da_arvore(arquivos src)
foreach(arquivo ${arquivos})
    string(REGEX MATCH "^src/([^/]+)/" _ "${arquivo}")
    set(propria "${CMAKE_MATCH_1}")
    if(NOT propria IN_LIST conhecidas)
        continue()
    endif()
    get_filename_component(pasta_do_arquivo "${RAIZ}/${arquivo}" DIRECTORY)
    file(STRINGS "${RAIZ}/${arquivo}" linhas REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(linha ${linhas})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" caminho "${linha}")
        if(caminho MATCHES "^\\.")
            get_filename_component(alvo "${pasta_do_arquivo}/${caminho}" ABSOLUTE)
        else()
            get_filename_component(alvo "${RAIZ}/src/${caminho}" ABSOLUTE)
        endif()
        string(FIND "${alvo}" "${RAIZ}/src/" posicao)
        if(NOT posicao EQUAL 0)
            continue()
        endif()
        file(RELATIVE_PATH relativo "${RAIZ}/src" "${alvo}")
        if(NOT relativo MATCHES "^([^/]+)/")
            continue()
        endif()
        set(outra "${CMAKE_MATCH_1}")
        if(outra STREQUAL propria OR NOT outra IN_LIST conhecidas)
            continue()
        endif()
        if(NOT outra IN_LIST permitidas_${propria})
            list(APPEND violacoes
                 "${arquivo}: inclui ${caminho}; src/${propria}/ não usa src/${outra}/ (camada acima)")
        endif()
    endforeach()
endforeach()

list(LENGTH arquivos examinados)
relatar_violacoes("${violacoes}" ${examinados} "include(s) fora da ordem das camadas"
                  "Camadas: nenhum include fora da ordem")
