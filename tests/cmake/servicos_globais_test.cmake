# The check of cmake/servicos_globais.cmake on a small tree of its own: it must name every
# file of src/ and tools/ that calls a process-wide getter of the window services or the
# clocks, or defines one again, the application included; leave alone comments, members
# called Now() and longer names; and pass once those calls are gone.
#
#   cmake -DVERIFICADOR=<servicos_globais.cmake> -DPASTA=<scratch folder> -P servicos_globais_test.cmake

include("${CMAKE_CURRENT_LIST_DIR}/verificacao_arvore_teste.cmake")

file(REMOVE_RECURSE "${PASTA}")

# What breaks the rule: each getter once, in a source, a header and a tool.
set(proibidos
    src/fiscal/driver/comando.cpp
    src/data/dm.cpp
    src/core/ufunc.cpp
    src/relatorios/semana.cpp
    src/fiscal/fisc.cpp
    src/data/pesquisa.h
    src/core/trava.cpp
    tools/ecf-emulator/main.cpp
    tools/zorvecf-ecf/console.h
    src/mail/envio.cpp
    src/core/ui_services.cpp
    src/core/clock.h
    src/core/monotonic_clock.cpp
    src/app/application.cpp
    src/sale/venda.cpp
    src/ui/tela.cpp)
escreve(src/fiscal/driver/comando.cpp "    resposta = UI().MessageBox(m, MsgIcon::Error);")
escreve(src/data/dm.cpp "zorv::UI().MessageBox(kMsg, MsgIcon::Error, MsgButtons::OK);")
escreve(src/core/ufunc.cpp "    TDateTime agora = Now();")
escreve(src/relatorios/semana.cpp "return DateOf(zorv::CurrentClock().Now());")
escreve(src/fiscal/fisc.cpp "    fpDriver->SetComandoLOG(DateToStr(Now()) + \" Desativar\");")
escreve(src/data/pesquisa.h "    const MonotonicClock& R() const { return CurrentMonotonicClock(); }")
escreve(src/core/trava.cpp "    const MonoTime prazo = MonoNow() + espera;")
escreve(tools/ecf-emulator/main.cpp "    SetClock(&relogio);")
escreve(tools/zorvecf-ecf/console.h "    explicit Usa(std::ostream& e) : ui_(e) { SetUI(&ui_); }")
escreve(src/mail/envio.cpp "SetMonotonicClock(nullptr);")
# A getter defined again, and calls in the application and the windows.
escreve(src/core/ui_services.cpp "UIServices& UI() { return *gServices; }")
escreve(src/core/clock.h "inline TDateTime Now() { return CurrentClock().Now(); }")
escreve(src/core/monotonic_clock.cpp "void SetMonotonicClock(const MonotonicClock* c) {}")
escreve(src/app/application.cpp "    SetUI(&services);")
escreve(src/sale/venda.cpp "    UI().MessageBox(\"Confirma a impressão?\", MsgIcon::Confirmation);")
escreve(src/ui/tela.cpp "    const TDateTime hoje = DateOf(Now());")

# What may stay.
escreve(src/fiscal/driver/relogio.cpp "    return fpRelogio.Now() + fpMonotonico->Now() + Clock::Now();")
escreve(src/core/relogio.h "    TDateTime Now() const override { return now_; }")
escreve(tools/ecf-emulator/printer.h "    TDateTime Now() const { return clock_.Now(); }")
escreve(src/data/comentario.cpp "    // no UI() here: the module is handed its services")
escreve(src/fiscal/nomes.cpp "    ServicosUI().ProcessMessages(); MyNow(); SetUIMode(1); NowOrNever();")
escreve(tests/fiscal/driver_test.cpp "    SetClock(&relogio); UI().ProcessMessages();")

# Exactly the files that break the rule.
conferir_verificacao(chama "chamadas dos serviços e relógios globais"
                     "uma árvore sem chamadas dos serviços e relógios globais")
