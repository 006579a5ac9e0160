# The Debian package of a shop's computer: the program, the printer's command-line tool, the
# printer emulator and the tree's maker's library, a menu entry with its icon, and the README.
# `scripts/package` builds those targets and runs CPack; `install` alone does not build
# everything first (tests and benchmarks stay out of it).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(ZORV_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
# The maker's library goes to the package's private library folder (under the architecture's
# folder, outside the linker's search); the program looks for it there, relative to its own
# folder, when [BibliotecaECF] Pasta is empty.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(ZORV_LIBRARY_SUBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/zorvecf)
else()
    set(ZORV_LIBRARY_SUBDIR lib/zorvecf)
endif()
target_compile_definitions(zorv_core PRIVATE ZORV_PACKAGE_LIBRARY_SUBDIR="${ZORV_LIBRARY_SUBDIR}")
set(ZORV_DOC_DIR share/doc/zorvecf)

install(TARGETS zorvecf zorvecf-ecf zorvecf-relatorios zorv-ecf-emulator RUNTIME DESTINATION bin)
install(TARGETS zorvbemafi LIBRARY DESTINATION ${ZORV_LIBRARY_SUBDIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${ZORV_PACKAGING_DIR}/zorvecf.desktop DESTINATION share/applications)
install(FILES ${ZORV_PACKAGING_DIR}/zorvecf.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${ZORV_PACKAGING_DIR}/copyright
        DESTINATION ${ZORV_DOC_DIR})

# Debian keeps a package's changelog compressed, byte for byte the same on every build.
set(zorv_changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
execute_process(COMMAND gzip -9nc ${ZORV_PACKAGING_DIR}/changelog
                OUTPUT_FILE ${zorv_changelog_gz} COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${zorv_changelog_gz} DESTINATION ${ZORV_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvecf)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR ZorvECF)
set(CPACK_PACKAGE_CONTACT "ZorvECF <suporte@zorvecf.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-of-sale counter program for small shops")
set(CPACK_PACKAGE_DESCRIPTION
    "ZorvECF sells at the counter of a small Brazilian shop: products scanned
or typed, the client identified by CPF/CNPJ, the sale printed as a fiscal
coupon on a Bematech fiscal printer on a serial port, or as a non-fiscal
receipt. It keeps the product and client registries, runs the printer's
day-end duties and backs up its database.
.
The package holds the program, the printer's command-line tool, a printer
emulator and a library of the maker's functions that makes the legal files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
