# The check of cmake/headers_configuracao.cmake on a small tree of its own: it must name every
# file outside the settings folder that reaches ZorvECF.ini through the file codec, leave alone
# the settings folder, the codec, the maker's library, comments and longer names, and pass
# once those accesses are gone.
#
#   cmake -DVERIFICADOR=<headers_configuracao.cmake> -DPASTA=<scratch folder> -P headers_configuracao_test.cmake

include("${CMAKE_CURRENT_LIST_DIR}/verificacao_arvore_teste.cmake")

file(REMOVE_RECURSE "${PASTA}")

# What breaks the rule: each name of the codec, in a source, a header and a tool.
set(proibidos
    src/sale/venda.cpp
    src/data/banco.cpp
    src/mail/correio.h
    src/ui/janela.cpp
    src/fiscal/device/portas.cpp
    src/app/inicio.cpp
    src/settings/oferta.cpp
    tools/zorvecf-relatorios/relatorio.cpp)
escreve(src/sale/venda.cpp "    x = LerConfiguracao(ini, \"Config\", \"\", \"A\");")
escreve(src/data/banco.cpp "GravarSenhaConfiguracao(ini, \"Banco\", s, \"Senha\");")
escreve(src/mail/correio.h "void F(const std::string& a = kArquivoConfiguracao);")
escreve(src/ui/janela.cpp "  GravarConfiguracao(kArquivoConfiguracao, \"S\", v, \"K\");")
escreve(src/fiscal/device/portas.cpp "return LerSenhaConfiguracao(a,b,c);")
escreve(src/app/inicio.cpp "VerificarArquivoConfiguracao(nome);")
escreve(src/settings/oferta.cpp "zorv::GravarConfiguracoes(ini, \"Email\", v);")
escreve(tools/zorvecf-relatorios/relatorio.cpp "std::string ini = ResolveProgramFile(kArquivoConfiguracao);")

# What may stay.
escreve(src/configuracao/configuracao.cpp "LerConfiguracao(arquivo_, s, p, c);")
escreve(src/core/config_store.cpp "std::string LerConfiguracao(const std::string& f);")
escreve(src/core/config_store.h "constexpr char kArquivoConfiguracao[] = \"ZorvECF.ini\";")
escreve(src/fiscal/bematech/fisc_ecf_bematech_biblioteca.cpp "GravarConfiguracoes(ini, \"Sistema\", v);")
escreve(tools/bemafi/bemafi.cpp "LerConfiguracao(ini, \"Sistema\", \"\", \"Porta\");")
escreve(tools/demo-setup/main.cpp "void GravarConfiguracaoInicial(const TConfiguracao& ini);")
escreve(src/ui/comentario.cpp "    // no LerConfiguracao here: the window receives TConfiguracao")
escreve(tests/ui/janela_test.cpp "GravarConfiguracao(IniFile(), \"Config\", \"N\", \"Pesquisa\");")

# Exactly the files that break the rule; the janela line names two of the codec's names and
# the first one is told.
conferir_verificacao(usa "acessos proibidos" "uma árvore sem acessos proibidos")
