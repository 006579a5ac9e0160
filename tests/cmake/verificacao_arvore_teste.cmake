# What the self-tests of the tree checks share.

# Writes one line of source into the scratch tree PASTA.
function(escreve arquivo conteudo)
    file(WRITE "${PASTA}/${arquivo}" "${conteudo}\n")
endfunction()

# The check must fail on the scratch tree PASTA naming exactly the files in `proibidos` (lines "<file>: <marcador> …"), then pass once those
# files are gone. `aceitou` and `recusou` name what the check looks for in its messages.
function(conferir_verificacao marcador aceitou recusou)
    execute_process(COMMAND "${CMAKE_COMMAND}" -DRAIZ=${PASTA} -P "${VERIFICADOR}"
                    RESULT_VARIABLE codigo OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
    if(codigo EQUAL 0)
        message(FATAL_ERROR "A verificação aceitou ${aceitou}:\n${saida}")
    endif()
    string(REGEX MATCHALL "[^\n]+: ${marcador} " linhas "${saida}")
    set(acusados)
    foreach(linha ${linhas})
        string(REGEX REPLACE ": ${marcador} $" "" arquivo "${linha}")
        list(APPEND acusados "${arquivo}")
    endforeach()
    list(SORT acusados)
    set(esperados ${proibidos})
    list(SORT esperados)
    if(NOT acusados STREQUAL esperados)
        message(FATAL_ERROR "A verificação acusou [${acusados}], e não [${esperados}]:\n${saida}")
    endif()

    foreach(arquivo ${proibidos})
        file(REMOVE_RECURSE "${PASTA}/${arquivo}")
    endforeach()
    execute_process(COMMAND "${CMAKE_COMMAND}" -DRAIZ=${PASTA} -P "${VERIFICADOR}"
                    RESULT_VARIABLE codigo OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
    if(NOT codigo EQUAL 0)
        message(FATAL_ERROR "A verificação recusou ${recusou}:\n${saida}")
    endif()
    file(REMOVE_RECURSE "${PASTA}")
endfunction()
