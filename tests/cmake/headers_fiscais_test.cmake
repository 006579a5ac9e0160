# The check of cmake/headers_fiscais.cmake on a small tree of its own: it must name every
# include that reaches the driver from outside the component (in any spelling) and the
# emulator's and the data module's includes of the component, leave alone what may include the driver, and pass once
# those includes are gone.
#
#   cmake -DVERIFICADOR=<headers_fiscais.cmake> -DPASTA=<scratch folder> -P headers_fiscais_test.cmake

include("${CMAKE_CURRENT_LIST_DIR}/verificacao_arvore_teste.cmake")

file(REMOVE_RECURSE "${PASTA}")

# The component.
escreve(src/fiscal/driver/records_aliquota.h "#pragma once")
escreve(src/fiscal/device/tcp_socket.h "#pragma once")
escreve(src/fiscal/bematech/frame.h "#pragma once")
escreve(src/fiscal/fisc_ecf.h "#include \"fiscal/driver/records_aliquota.h\"")
escreve(src/fiscal/ecf.h "#include \"fiscal/device/tcp_socket.h\"\n#include \"fiscal/fisc_ecf.h\"")

# What breaks the rule.
set(proibidos
    src/venda/ponte_ecf.cpp
    src/data/cadastro.h
    src/dados/dm1.h
    src/cadastros/cadastro_produtos.cpp
    tools/zorvecf-ecf/porta_posix.cpp
    bench/bench_registros.cpp
    tools/ecf-emulator/emulator.cpp
    src/fiscal/driver/fisc_ecf_class.cpp
    src/fiscal/bematech/fisc_ecf_bematech_tags.cpp
    src/fiscal/bematech/fisc_ecf_bematech.h)
escreve(src/venda/ponte_ecf.cpp "#include \"fiscal/ecf.h\"\n#include \"fiscal/driver/records_aliquota.h\"")
escreve(src/data/cadastro.h "#include \"../fiscal/bematech/frame.h\"")
# The data module owns no printer: not even the public header.
escreve(src/dados/dm1.h "#include \"fiscal/ecf.h\"")
escreve(src/cadastros/cadastro_produtos.cpp "#include \"dados/dm1.h\"\n#include \"../fiscal/fisc_ecf.h\"")
escreve(tools/zorvecf-ecf/porta_posix.cpp "  #  include <fiscal/device/tcp_socket.h>")
escreve(bench/bench_registros.cpp "#include \"fiscal/driver/records_aliquota.h\" // tabelas")
escreve(tools/ecf-emulator/emulator.cpp "#include \"fiscal/ecf.h\"")
# The driver reaches its owner through the narrow interface, never the component's header.
escreve(src/fiscal/driver/fisc_ecf_class.cpp
        "#include \"fiscal/driver/fisc_ecf_dono.h\"\n#include \"fiscal/fisc_ecf.h\"")
escreve(src/fiscal/bematech/fisc_ecf_bematech_tags.cpp "#include \"../fisc_ecf.h\"")
escreve(src/fiscal/bematech/fisc_ecf_bematech.h "#  include <fiscal/fisc_ecf.h>")

# What may stay: the public header, a commented line, a test fixture that shares a folder
# name with the driver, the tests of the internals, the maker's library, the emulator's own.
escreve(src/ui/bema_cons_aliq.cpp "#include \"fiscal/ecf.h\"")
escreve(src/data/registro_fiscal.h "#include \"dados/dm1.h\"")
escreve(src/data/comentario.cpp "// the component (fiscal/ecf.h) is handed in by the application")
escreve(src/settings/consulta.cpp "// #include \"fiscal/driver/records_aliquota.h\"")
escreve(tests/ui/janelas_test.cpp "#include \"fiscal/bematech/driver_fixture.h\"")
escreve(tests/fiscal/bematech/driver_fixture.h "#include \"fiscal/bematech/frame.h\"")
escreve(tests/fiscal/bematech/frame_test.cpp "#include \"fiscal/bematech/frame.h\"")
escreve(tests/fuzz/fuzz_resposta.cpp "#include \"fiscal/bematech/frame.h\"")
escreve(tools/bemafi/conexao_ecf.cpp "#include \"fiscal/device/tcp_socket.h\"")
escreve(tools/ecf-emulator/fiscal_printer.cpp "#include \"ecf-emulator/fiscal_state.h\"")
escreve(src/fiscal/driver/fisc_ecf_dono.h "#pragma once")
escreve(src/fiscal/driver/dados_rz.cpp "#include \"fiscal/driver/fisc_ecf_dono.h\"")
escreve(src/fiscal/bematech/frame.cpp "// nada de #include \"fiscal/fisc_ecf.h\" aqui")
escreve(src/fiscal/fisc_ecf_drivers.cpp
        "#include \"fiscal/bematech/frame.h\"\n#include \"fiscal/fisc_ecf.h\"")

# Exactly the files that break the rule, once each.
conferir_verificacao(inclui "includes proibidos" "uma árvore sem includes proibidos")
