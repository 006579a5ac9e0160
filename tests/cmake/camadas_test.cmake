# The check of cmake/camadas.cmake on a small tree of its own: it must name every include that
# reaches a folder above its own (from the source root or relative), and a folder missing from
# the table; leave alone what stays within the order; and pass once those files are gone.
#
#   cmake -DVERIFICADOR=<camadas.cmake> -DPASTA=<scratch folder> -P camadas_test.cmake

include("${CMAKE_CURRENT_LIST_DIR}/verificacao_arvore_teste.cmake")

file(REMOVE_RECURSE "${PASTA}")

# What breaks the order.
set(proibidos
    src/core/texto.h
    src/engines/motor.cpp
    src/dados/dm1.cpp
    src/fiscal/driver/ciclo.cpp
    src/relatorios/relatorio.cpp
    src/email/envio.cpp)
escreve(src/core/texto.h "#include \"dados/dm1.h\"")
escreve(src/engines/motor.cpp "#include \"engines/motor.h\"\n#include \"dados/database.h\"")
escreve(src/dados/dm1.cpp "  #  include \"../venda/venda_em_curso.h\"")
escreve(src/fiscal/driver/ciclo.cpp "#include \"../../configuracao/configuracao.h\"")
escreve(src/relatorios/relatorio.cpp "#include \"ui/frm_relatorios.h\"")
escreve(src/email/envio.cpp "#include \"dados/dm1.h\" // o destinatário")

# What stays within the order: its own folder, a folder below, a system header, a comment,
# a header of the tests that shares a folder name, the top layers.
escreve(src/dados/dm1.h "#include \"engines/motor.h\"\n#include <vector>")
escreve(src/cadastros/clientes.cpp "#include \"dados/dm1.h\"\n// #include \"venda/venda_em_curso.h\"")
escreve(src/venda/venda_em_curso.h "#include \"fiscal/ecf.h\"\n#include \"cadastros/clientes.h\"")
escreve(src/ui/frm.cpp "#include \"venda/venda_em_curso.h\"\n#include \"relatorios/relatorio.h\"")
escreve(src/app/main.cpp "#include \"ui/frm.h\"")
escreve(tests/core/texto_test.cpp "#include \"ui/frm.h\"")
conferir_verificacao(inclui "includes fora da ordem das camadas" "uma árvore em ordem")

# A folder that is not in the table.
escreve(src/core/texto.h "#pragma once")
escreve(src/estoque/saldo.cpp "#include \"core/texto.h\"")
set(proibidos src/estoque)
conferir_verificacao(pasta "uma pasta fora da tabela" "a árvore sem a pasta nova")
