# Builds the Debian package from the build folder with CPack and checks what a shop installs:
# the programs in /usr/bin, the maker's library in the package's library folder, the menu entry
# and its icon, the documentation, and Depends computed from the shared libraries.
# Run with -DBUILD=<build folder> -DPASTA=<scratch folder>.
file(REMOVE_RECURSE ${PASTA})
file(MAKE_DIRECTORY ${PASTA})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD}/CPackConfig.cmake
                        -B ${PASTA}
                WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cpack falhou:\n${out}")
endif()
file(GLOB debs ${PASTA}/zorvecf_*.deb)
list(LENGTH debs n)
if(NOT n EQUAL 1)
    message(FATAL_ERROR "esperado um pacote em ${PASTA}, achados: ${debs}")
endif()

execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE conteudo COMMAND_ERROR_IS_FATAL ANY)
foreach(arquivo
        ./usr/bin/zorvecf
        ./usr/bin/zorvecf-ecf
        ./usr/bin/zorvecf-relatorios
        ./usr/bin/zorv-ecf-emulator
        ./usr/share/applications/zorvecf.desktop
        ./usr/share/icons/hicolor/scalable/apps/zorvecf.svg
        ./usr/share/doc/zorvecf/README.md
        ./usr/share/doc/zorvecf/copyright
        ./usr/share/doc/zorvecf/changelog.gz)
    string(FIND "${conteudo}" " ${arquivo}\n" pos)
    if(pos EQUAL -1)
        message(FATAL_ERROR "o pacote não tem ${arquivo}:\n${conteudo}")
    endif()
endforeach()
# The maker's library in the package's private folder, where the program looks for it.
string(REGEX MATCH " \\./usr/lib/[a-z0-9_-]+/zorvecf/libbemafi32\\.so\n" biblioteca "${conteudo}")
if(NOT biblioteca)
    message(FATAL_ERROR "o pacote não tem a biblioteca do fabricante:\n${conteudo}")
endif()
# The programs are executable by everyone; nothing is installed outside /usr.
string(REGEX MATCH "-rwxr-xr-x [^\n]* \\./usr/bin/zorvecf\n" executavel "${conteudo}")
if(NOT executavel)
    message(FATAL_ERROR "/usr/bin/zorvecf não é executável:\n${conteudo}")
endif()
string(REGEX MATCH " \\./(etc|opt|home|var|tmp)/" fora "${conteudo}")
if(fora)
    message(FATAL_ERROR "arquivo fora de /usr: ${fora}")
endif()

execute_process(COMMAND dpkg-deb -f ${debs} Package Depends OUTPUT_VARIABLE campos
                COMMAND_ERROR_IS_FATAL ANY)
foreach(dependencia "Package: zorvecf" "libc6" "libqt6widgets6" "libsqlcipher")
    string(FIND "${campos}" "${dependencia}" pos)
    if(pos EQUAL -1)
        message(FATAL_ERROR "falta ${dependencia} nos campos do pacote:\n${campos}")
    endif()
endforeach()

# The menu entry as the desktop reads it.
execute_process(COMMAND dpkg-deb -x ${debs} ${PASTA}/raiz COMMAND_ERROR_IS_FATAL ANY)
file(READ ${PASTA}/raiz/usr/share/applications/zorvecf.desktop entrada)
foreach(linha "Name=ZorvECF — Frente de caixa" "Exec=zorvecf" "Icon=zorvecf"
        "Categories=Office;Finance;")
    string(FIND "${entrada}" "${linha}\n" pos)
    if(pos EQUAL -1)
        message(FATAL_ERROR "a entrada do menu não tem \"${linha}\":\n${entrada}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PASTA})
