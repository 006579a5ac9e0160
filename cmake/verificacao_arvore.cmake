# What the checks of the tree's rules share (headers_fiscais.cmake, headers_configuracao.cmake,
# servicos_globais.cmake): the sources of the tree, whether a file lies in a folder, the lines
# of code that match a pattern, and the report of what broke a rule.

# The C and C++ sources under the given folders of RAIZ, relative to it, sorted.
function(arquivos_da_arvore resultado)
    set(padroes)
    foreach(pasta ${ARGN})
        foreach(extensao h hpp c cc cpp)
            list(APPEND padroes "${RAIZ}/${pasta}/*.${extensao}")
        endforeach()
    endforeach()
    file(GLOB_RECURSE arquivos RELATIVE "${RAIZ}" ${padroes})
    list(SORT arquivos)
    set(${resultado} "${arquivos}" PARENT_SCOPE)
endfunction()

# True when `arquivo` (relative to RAIZ) starts with one of the prefixes given (a folder, or a
# folder and the start of a file name).
function(dentro_de arquivo resultado)
    set(${resultado} FALSE PARENT_SCOPE)
    foreach(pasta ${ARGN})
        string(FIND "${arquivo}" "${pasta}" posicao)
        if(posicao EQUAL 0)
            set(${resultado} TRUE PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# The lines of `arquivo` (relative to RAIZ) that match `padrao`, leaving out comment lines:
# a comment that names something is no use of it.
function(linhas_de_codigo arquivo padrao resultado)
    file(STRINGS "${RAIZ}/${arquivo}" linhas REGEX "${padrao}")
    set(codigo)
    foreach(linha ${linhas})
        if(NOT linha MATCHES "^[ \t]*//")
            list(APPEND codigo "${linha}")
        endif()
    endforeach()
    set(${resultado} "${codigo}" PARENT_SCOPE)
endfunction()

# One line per violation, unwrapped so that each names its file; then the failure with
# `falha` (preceded by their count), or the status `aprovado` with the count of files read.
function(relatar_violacoes violacoes examinados falha aprovado)
    foreach(violacao ${violacoes})
        message(NOTICE "${violacao}")
    endforeach()
    if(violacoes)
        list(LENGTH violacoes quantos)
        message(FATAL_ERROR "${quantos} ${falha}")
    endif()
    message(STATUS "${aprovado} em ${examinados} arquivos")
endfunction()
