# Keeps the fiscal printer component's own headers its own. Outside src/fiscal/ nothing
# includes a header of src/fiscal/driver/, src/fiscal/device/ or src/fiscal/bematech/: the
# program, the tools and the benchmarks include fiscal/ecf.h. The printer emulator, a peer
# that knows the printer only by its protocol, includes nothing of src/fiscal/ at all.
#
#   cmake -DRAIZ=<source tree> -P headers_fiscais.cmake
#
# fails naming every include that breaks the rule. Free to reach the driver: the component
# itself, the tests of its internals (tests/fiscal/, and tests/fuzz/, whose targets feed the
# driver's parsers directly), and tools/bemafi/, the tree's own printer maker's library, which
# defines the functions the Bematech driver loads and talks to the printer through the
# driver's own frame and port.
#
# Inside the component the driver reaches its owner only through the narrow interface
# fiscal/driver/fisc_ecf_dono.h: no file of src/fiscal/driver/ or src/fiscal/bematech/
# includes the component's header fiscal/fisc_ecf.h, in any spelling.
#
# The data layer owns no printer: no file of src/engines/, src/dados/ or src/cadastros/ includes
# any header of src/fiscal/, fiscal/ecf.h included. The application makes the component and hands it to those that print;
# what the data rules need of the printer (its aliquot table) reaches them as plain data.

if(NOT DEFINED RAIZ OR NOT IS_DIRECTORY "${RAIZ}/src")
    message(FATAL_ERROR "Informe a pasta do projeto: cmake -DRAIZ=<pasta> -P headers_fiscais.cmake")
endif()

get_filename_component(RAIZ "${RAIZ}" ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/verificacao_arvore.cmake")

set(pastas_livres src/fiscal/ tests/fiscal/ tests/fuzz/ tools/bemafi/)
set(pastas_driver src/fiscal/driver/ src/fiscal/bematech/)
set(pasta_emulador tools/ecf-emulator/)
set(pastas_dados src/engines/ src/dados/ src/cadastros/)

arquivos_da_arvore(arquivos src tools tests bench)

# The includes of `arquivo` (relative to RAIZ), as written, in `resultado`.
function(includes_de arquivo resultado)
    file(STRINGS "${RAIZ}/${arquivo}" linhas
         REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
    set(caminhos)
    foreach(linha ${linhas})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" caminho
               "${linha}")
        list(APPEND caminhos "${caminho}")
    endforeach()
    set(${resultado} "${caminhos}" PARENT_SCOPE)
endfunction()

set(violacoes)
foreach(arquivo ${arquivos})
    dentro_de("${arquivo}" do_driver ${pastas_driver})
    if(do_driver)
        includes_de("${arquivo}" caminhos)
        get_filename_component(pasta_do_arquivo "${RAIZ}/${arquivo}" DIRECTORY)
        foreach(caminho ${caminhos})
            # From the source root ("fiscal/fisc_ecf.h") or from the file's own folder
            # ("../fisc_ecf.h").
            get_filename_component(da_raiz "${RAIZ}/src/${caminho}" ABSOLUTE)
            get_filename_component(da_pasta "${pasta_do_arquivo}/${caminho}" ABSOLUTE)
            if(da_raiz STREQUAL "${RAIZ}/src/fiscal/fisc_ecf.h"
               OR da_pasta STREQUAL "${RAIZ}/src/fiscal/fisc_ecf.h")
                list(APPEND violacoes
                     "${arquivo}: inclui ${caminho}; o driver alcança o componente por fiscal/driver/fisc_ecf_dono.h")
            endif()
        endforeach()
    endif()
    dentro_de("${arquivo}" livre ${pastas_livres})
    if(livre)
        continue()
    endif()
    dentro_de("${arquivo}" emulador ${pasta_emulador})
    dentro_de("${arquivo}" dados ${pastas_dados})
    includes_de("${arquivo}" caminhos)
    foreach(caminho ${caminhos})
        # The path from its fiscal/ folder on ("../fiscal/driver/x.h" too); a header of the
        # tests that merely shares a folder name (fiscal/bematech/driver_fixture.h of tests/)
        # is not one of the component's.
        if(caminho MATCHES "^fiscal/")
            set(interno "${caminho}")
        elseif(caminho MATCHES "/(fiscal/.+)$")
            set(interno "${CMAKE_MATCH_1}")
        else()
            continue()
        endif()
        if(NOT EXISTS "${RAIZ}/src/${interno}" OR IS_DIRECTORY "${RAIZ}/src/${interno}")
            continue()
        endif()
        if(emulador)
            list(APPEND violacoes
                 "${arquivo}: inclui ${caminho}; o emulador não usa o componente fiscal")
        elseif(dados)
            list(APPEND violacoes
                 "${arquivo}: inclui ${caminho}, mas a camada de dados não usa o componente fiscal")
        elseif(interno MATCHES "^fiscal/(driver|device|bematech)/")
            list(APPEND violacoes
                 "${arquivo}: inclui ${caminho}, header interno do componente fiscal (use fiscal/ecf.h)")
        endif()
    endforeach()
endforeach()

list(LENGTH arquivos examinados)
relatar_violacoes("${violacoes}" ${examinados}
                  "include(s) de headers do componente fiscal onde não podem"
                  "Headers do componente fiscal: nenhum include proibido")
