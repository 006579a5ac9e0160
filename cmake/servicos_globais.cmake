# Keeps the window services and the clocks handed down instead of fetched. In src/ and tools/
# no code calls the process-wide getters: UI(), SetUI(, CurrentClock(), SetClock(, a free Now()
# (one not preceded by ".", "->" or "::"), MonoNow(), CurrentMonotonicClock() or
# SetMonotonicClock(. The code receives UIServices&, const Clock& and const MonotonicClock&
# from whoever creates it; the application makes the real ones at start-up. No such getter
# exists, and none may come back: defining one is a call too.
#
#   cmake -DRAIZ=<source tree> -P servicos_globais.cmake
#
# fails naming every line that breaks the rule.

if(NOT DEFINED RAIZ OR NOT IS_DIRECTORY "${RAIZ}/src")
    message(FATAL_ERROR "Informe a pasta do projeto: cmake -DRAIZ=<pasta> -P servicos_globais.cmake")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/verificacao_arvore.cmake")

# A whole name, called: neither preceded nor followed by a letter, digit or underscore. Now()
# also counts only when it is no member's: not after ".", "->" or "::".
set(padrao_getter
    "(^|[^A-Za-z0-9_])(UI\\(\\)|SetUI\\(|CurrentClock\\(\\)|SetClock\\(|MonoNow\\(\\)|CurrentMonotonicClock\\(\\)|SetMonotonicClock\\()")
set(padrao_now "(^|[^A-Za-z0-9_.>:])(Now\\(\\))")
# A declaration of a member Now() is no call: "const" or "override" follows it.
set(padrao_declaracao "Now\\(\\) *(const|override)")

arquivos_da_arvore(arquivos src tools)

set(violacoes)
foreach(arquivo ${arquivos})
    linhas_de_codigo("${arquivo}" "${padrao_getter}|${padrao_now}" linhas)
    foreach(linha ${linhas})
        if(linha MATCHES "${padrao_getter}")
            set(nome "${CMAKE_MATCH_2}")
        else()
            string(REGEX REPLACE "${padrao_declaracao}" "" sem_declaracao "${linha}")
            if(NOT sem_declaracao MATCHES "${padrao_now}")
                continue()
            endif()
            set(nome "Now()")
        endif()
        list(APPEND violacoes
             "${arquivo}: chama ${nome}, mas os serviços e os relógios chegam pelo construtor ou por parâmetro")
    endforeach()
endforeach()

list(LENGTH arquivos examinados)
relatar_violacoes("${violacoes}" ${examinados} "chamada(s) dos serviços e relógios globais"
                  "Serviços e relógios globais: nenhuma chamada")
