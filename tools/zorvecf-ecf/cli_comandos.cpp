/*
 * Runs one fiscal-printer command per process and turns its outcome into Portuguese text and an
 * exit code. Executa reads the options, configures and activates the component, passes it to
 * ExecutaComando, which picks the handler by command name, and then closes the port. Failures
 * travel as exceptions up to Executa, except where a handler can still give a useful result
 * without the answer. The sale shares a CupomEmCurso with Executa, so that after a failure
 * ConselhoAposFalha can compare the printer's coupon number with the one noted before the opening.
 */
#include "zorvecf-ecf/cli_comandos.h"

#include <functional>
#include <stdexcept>

#include "configuracao/secao_portas.h"
#include "core/date_time.h"
#include "core/number_format.h"
#include "core/text_codec.h"
#include "fiscal/ecf.h"
#include "zorvecf-ecf/console_ui_services.h"
#include "zorvecf-ecf/porta.h"

namespace zorv::cli {
namespace {

struct EstadoInfo {
    TFiscECFEstado estado;
    const char* texto;
};
// EstadoTexto searches this table and falls back to EstadoNome, so a state without an entry still
// prints, only with its technical name.
constexpr EstadoInfo kEstados[] = {
    {estNaoInicializada, "Não inicializada"},
    {estDesconhecido, "Desconhecido"},
    {estLivre, "Livre"},
    {estVenda, "Cupom fiscal aberto, em venda"},
    {estPagamento, "Cupom fiscal aberto, em pagamento"},
    {estRelatorio, "Relatório gerencial ou cupom vinculado aberto"},
    {estBloqueada, "Bloqueada: Redução Z de hoje já emitida"},
    {estRequerZ, "Requer Redução Z"},
    {estRequerX, "Requer Leitura X"},
    {estNaoFiscal, "Comprovante não fiscal aberto"},
};

std::string Dinheiro(double v) {
    return "R$ " + FormatFloat(",0.00", v);
}

// A value the model may not report: shown as unavailable. Communication failures are not
// hidden: they end the run.
void Linha(std::ostream& out, const std::string& rotulo, const std::function<std::string()>& le) {
    std::string valor;
    try {
        // The reading runs here and not at the call, so its refusal is caught for this line alone
        // and the values after it are still asked for.
        valor = le();
    } catch (const EFiscECFCMDInvalido&) {
        valor = "(não disponível)";
    }
    // Written only once the value is known: a failure that escapes leaves no label without a
    // value.
    out << rotulo << ": " << valor << "\n";
}

// The text form of the Z data with the line ends of this system.
std::string SemCR(const std::string& texto) {
    // "A\r\nB" becomes "A\nB"; a CR without LF is dropped too, which joins the text around it.
    std::string r;
    for (char c : texto)
        if (c != '\r') r += c;
    return r;
}

// Each value is a separate question to the component, so a communication failure halfway leaves
// the earlier lines already written.
void Info(TFiscECF& ecf, std::ostream& out) {
    Linha(out, "Modelo", [&] { return ecf.ModeloStr(); });
    Linha(out, "Número de série", [&] { return ecf.NumSerie(); });
    Linha(out, "Versão", [&] { return ecf.NumVersao(); });
    Linha(out, "Número do ECF", [&] { return ecf.NumECF(); });
    Linha(out, "Número da loja", [&] { return ecf.NumLoja(); });
    Linha(out, "CNPJ", [&] { return ecf.CNPJ(); });
    Linha(out, "IE", [&] { return ecf.IE(); });
    Linha(out, "COO", [&] { return ecf.NumCupom(); });
    Linha(out, "CCF", [&] { return ecf.NumCCF(); });
    Linha(out, "GNF", [&] { return ecf.NumGNF(); });
    Linha(out, "CRO", [&] { return ecf.NumCRO(); });
    Linha(out, "CRZ", [&] { return ecf.NumCRZ(); });
    Linha(out, "Grande total", [&] { return Dinheiro(ecf.GrandeTotal()); });
}

void Aliquotas(TFiscECF& ecf, std::ostream& out) {
    ecf.CarregaAliquotas();
    // The list is needed, the totals are optional: a model that refuses them only loses the last
    // column, in the heading and in the rows alike. Any other failure escapes and ends the command
    // before the table starts.
    bool comTotais = true;
    try {
        ecf.LerTotaisAliquota();
    } catch (const EFiscECFCMDInvalido&) {
        comTotais = false;
    }
    TFiscECFAliquotas& lista = ecf.Driver().Aliquotas();
    if (lista.Empty()) {
        out << "Nenhuma alíquota programada.\n";
        return;
    }
    out << "Índice  Tipo  Alíquota" << (comTotais ? "  Total do dia" : "") << "\n";
    for (const TFiscECFAliquota& a : lista) {
        std::string taxa = FormatFloat("0.00", a.Aliquota) + "%";
        // The padding follows the heading: 8 columns for the index, 10 for the rate. Index "01"
        // gets 6 blanks and a rate of 18, six characters with its "%", gets 4. A text that fills
        // its column still gets one blank, which also keeps the unsigned subtraction from
        // wrapping.
        out << a.Indice << std::string(a.Indice.size() < 8 ? 8 - a.Indice.size() : 1, ' ')
            << a.Tipo() << "     " << taxa
            << std::string(taxa.size() < 10 ? 10 - taxa.size() : 1, ' ')
            << (comTotais ? Dinheiro(a.Total) : "") << "\n";
    }
}

void FormasPagamento(TFiscECF& ecf, std::ostream& out) {
    ecf.CarregaFormasPagamento();
    // Same scheme as in Aliquotas: a refused total leaves the rest of each row in place.
    bool comTotais = true;
    try {
        ecf.LerTotaisFormaPagamento();
    } catch (const EFiscECFCMDInvalido&) {
        comTotais = false;
    }
    TFiscECFFormasPagamento& lista = ecf.Driver().FormasPagamento();
    if (lista.Empty()) {
        out << "Nenhuma forma de pagamento programada.\n";
        return;
    }
    for (const TFiscECFFormaPagamento& f : lista) {
        out << f.Indice << "  " << f.Descricao
            << "  (vinculado: " << (f.PermiteVinculado ? "sim" : "não") << ")";
        if (comTotais) out << "  " << Dinheiro(f.Total);
        out << "\n";
    }
}

// Every item, payment and the consumer are checked before the coupon is opened: a refusal
// then leaves nothing in the fiscal memory.
void VerificaCupom(TFiscECF& ecf, const OpcoesCLI& o) {
    // The first refusal leaves as an exception before Cupom sets Iniciado, so Executa reports the
    // error alone, with no advice about a coupon.
    ecf.VerificaConsumidor(o.CPF, o.Nome, o.Endereco);
    for (const ItemCupom& item : o.Itens)
        ecf.VerificaItem(item.Codigo, item.Descricao, item.Aliquota, item.Qtd, item.Preco, 0,
                         item.Unidade, "%", "D");
    for (const PagamentoCupom& p : o.Pagamentos) ecf.VerificaPagamento(p.Codigo, p.Valor);
}

void Cupom(TFiscECF& ecf, const OpcoesCLI& o, std::ostream& out, CupomEmCurso& emCurso) {
    VerificaCupom(ecf, o);
    // Noted before the opening because ConselhoAposFalha compares against it. If this reading
    // fails, Iniciado is still false and no coupon was asked for.
    emCurso.COOAntes = ecf.NumCupom();
    // Set before AbreCupom and not after it: when the opening itself fails, the printer may have
    // carried it out all the same, and the operator then needs the advice.
    emCurso.Iniciado = true;
    ecf.AbreCupom(o.CPF, o.Nome, o.Endereco);
    for (const ItemCupom& item : o.Itens)
        ecf.VendeItem(item.Codigo, item.Descricao, item.Aliquota, item.Qtd, item.Preco, 0,
                      item.Unidade);
    // A negative value on the subtotal is a discount.
    ecf.SubtotalizaCupom(-o.Desconto, o.Mensagem);
    // Read after the discount and before the close, since not every printer keeps the total of a
    // closed coupon; the last line of the output shows it.
    double total = ecf.Subtotal();
    for (const PagamentoCupom& p : o.Pagamentos) ecf.EfetuaPagamento(p.Codigo, p.Valor);
    ecf.FechaCupom();

    ecf.SetComandoLOG("");
    // The sale is done once the close went through: a failure to read its number now must
    // not make a script sell it again.
    std::string coo;
    try {
        coo = ecf.NumCupom();
    } catch (const std::exception& e) {
        // Kept for Executa, which writes it to `err` and still returns 0. Thrown instead, it would
        // end in exit code 1 for a sale that is done.
        emCurso.Aviso = std::string(
                            "Aviso: o cupom foi emitido, mas a impressora não informou o "
                            "número (COO): ") +
                        e.what() + "\n";
    }
    out << "Cupom fiscal emitido." << (coo.empty() ? "" : " COO: " + coo) << "\n";
    out << "Total: " << Dinheiro(total) << "\n";
}

// Shared by CancelaCupom and ConselhoAposFalha, so both agree on what an open coupon is. An open
// report or non-fiscal receipt does not count.
bool CupomAberto(TFiscECFEstado estado) {
    return estado == estVenda || estado == estPagamento;
}

// Names the coupon before cancelling it; a coupon already issued (a completed, paid sale)
// is cancelled only when the operator confirms it.
void CancelaCupom(TFiscECF& ecf, const OpcoesCLI& o, std::ostream& out) {
    // All three readings come before any output and before the cancelling, so a printer that fails
    // to answer one of them has nothing cancelled.
    const TFiscECFEstado estado = ecf.Estado();
    const std::string coo = ecf.NumCupom();
    const double subtotal = ecf.Subtotal();
    // An open coupon with nothing sold has a real total of 0 and shows it. A closed one shows its
    // amount only when the printer reports more than 0.
    const bool aberto = CupomAberto(estado);
    // A closed coupon's total is not kept by every printer: none is shown rather than 0.
    const std::string total = (aberto || subtotal > 0) ? Dinheiro(subtotal) : "não informado";
    if (aberto) {
        out << "Cancelando o cupom aberto: COO " << coo << ", total " << total << "\n";
    } else {
        // The refusal is thrown before the cancel command is sent and ends in exit code 1. Its
        // text carries the COO and total, so the operator sees which document --confirmar would
        // act on.
        if (!o.Confirmar)
            throw std::runtime_error("Não há cupom aberto. O último documento (COO " + coo +
                                     ", total " + total +
                                     ") já foi emitido; para cancelar o último cupom emitido use "
                                     "\"zorvecf-ecf cancela-cupom --confirmar\".");
        out << "Cancelando o último cupom emitido: COO " << coo << ", total " << total << "\n";
    }
    ecf.CancelaCupom();
    out << "Cupom cancelado.\n";
}

}  // namespace

std::string EstadoTexto(TFiscECFEstado estado) {
    for (const auto& e : kEstados)
        if (e.estado == estado) return e.texto;
    return EstadoNome(estado);
}

// Walks the model values from 0 up, which relies on the enumeration having no gaps below
// kQuantidadeModelos. The second comparison makes the prefix optional: "bematech" finds
// "ecfBematech", in any letter case.
TFiscECFModelo LeModelo(const std::string& nome) {
    for (int m = 0; m < kQuantidadeModelos; ++m) {
        auto modelo = static_cast<TFiscECFModelo>(m);
        std::string n = ModeloNome(modelo);
        if (IgualSemCase(nome, n) || IgualSemCase("ecf" + nome, n)) return modelo;
    }
    throw std::invalid_argument("Modelo desconhecido: " + nome);
}

void ConfiguraECF(TFiscECF& ecf, const OpcoesCLI& o) {
    ecf.SetModelo(LeModelo(o.Modelo));
    // COMn is the device the program's settings set for it ([Portas]), as for the program.
    ecf.SetPortasConfiguradas(PortasConfiguradas(TConfiguracao()));
    ecf.SetPorta(ResolvePorta(o.Porta));
    ecf.SetTimeOut(o.TimeOut);
    // Without --timeout the default of 3 seconds is only the wait for a reply, and 0 here sets no
    // overall limit, so printing commands keep their own longer waits. With --timeout 30 both
    // values are 30.
    ecf.SetTimeOutMaximo(o.TimeOutInformado ? o.TimeOut : 0);
    ecf.SetArqLOG(o.ArqLOG);
    ecf.SetReTentar(false);
    ecf.SetExibeMensagem(false);
    ecf.SetBloqueiaMouseTeclado(false);
    ecf.ArquivoChaveRSA = o.ArquivoChave;
}

// A name that matches no branch runs nothing and raises nothing, which Executa would report as
// success. LeOpcoes keeps such names out, so a new command needs its entry in kComandos and its
// branch here together.
void ExecutaComando(TFiscECF& ecf, const OpcoesCLI& o, std::ostream& out, CupomEmCurso& emCurso) {
    const std::string& c = o.Comando;
    if (c == "estado") {
        TFiscECFEstado estado = ecf.Estado();
        out << "Estado: " << EstadoTexto(estado) << " (" << EstadoNome(estado) << ")\n";
    } else if (c == "data-hora") {
        out << "Data e hora da impressora: "
            << FormatDateTime("dd/mm/yyyy hh:nn:ss", ecf.DataHora()) << "\n";
    } else if (c == "info") {
        Info(ecf, out);
    } else if (c == "aliquotas") {
        Aliquotas(ecf, out);
    } else if (c == "programa-aliquota") {
        ecf.ProgramaAliquota(o.Taxa, o.TipoAliquota, "");
        // LeOpcoes stored the type in upper case, so a typed "s" is also shown as ISS.
        out << "Alíquota " << FormatFloat("0.00", o.Taxa) << "% ("
            << (o.TipoAliquota == 'S' ? "ISS" : "ICMS") << ") programada.\n";
    } else if (c == "formas-pagamento") {
        FormasPagamento(ecf, out);
    } else if (c == "leitura-x") {
        ecf.LeituraX();
        out << "Leitura X impressa.\n";
    } else if (c == "reducao-z") {
        ecf.ReducaoZ(TDateTime());
        out << "Redução Z impressa.\n";
    } else if (c == "lmf") {
        ecf.LeituraMemoriaFiscal(o.DataInicial, o.DataFinal, o.Simplificada);
        out << "Leitura da Memória Fiscal " << (o.Simplificada ? "simplificada " : "")
            << "impressa.\n";
    } else if (c == "lmf-serial") {
        ecf.LeituraMemoriaFiscalSerial(o.DataInicial, o.DataFinal, o.Arquivo, false);
        out << "Leitura da Memória Fiscal gravada em " << o.Arquivo << "\n";
    } else if (c == "espelho-lmf") {
        ecf.GerarEspelhoLMF(o.Arquivo, o.DataInicial, o.DataFinal);
        out << "Espelho da Leitura da Memória Fiscal gravado e assinado em " << o.Arquivo << "\n";
    } else if (c == "dados-ultima-z") {
        out << SemCR(ecf.DadosUltimaReducaoZ());
    } else if (c == "gaveta") {
        ecf.AbreGaveta();
        out << "Gaveta aberta.\n";
    } else if (c == "cancela-cupom") {
        CancelaCupom(ecf, o, out);
    } else if (c == "cupom") {
        Cupom(ecf, o, out, emCurso);
    }
}

// Called from inside a catch block of Executa, where a new exception would leave the program's own
// error handling. Failures while asking the printer are therefore turned into advice as well.
std::string ConselhoAposFalha(TFiscECF& ecf, const CupomEmCurso& emCurso) {
    const std::string verifique =
        "Verifique com \"zorvecf-ecf estado\" antes de repetir a venda ou de cancelar.\n";
    // Asked twice: a reply that came late for the failed command is read by the first
    // question instead of its own; two answers that disagree are no answer.
    TFiscECFEstado estado = estDesconhecido;
    std::string coo;
    try {
        // A printer that stopped answering was let go by the component: it is looked for
        // again before it is asked.
        if (!ecf.Ativo()) ecf.Ativar();
        // The first round only stores the answers; the second compares both state and COO with
        // them.
        for (int vez = 0; vez < 2; ++vez) {
            const TFiscECFEstado e = ecf.Estado();
            const std::string c = ecf.NumCupom();
            if (vez == 1 && (e != estado || c != coo))
                return "Não foi possível saber da impressora se o cupom foi emitido (respostas "
                       "divergentes). " +
                       verifique;
            estado = e;
            coo = c;
        }
    } catch (const std::exception& e) {
        return "Não foi possível saber da impressora se o cupom foi emitido (" +
               std::string(e.what()) + "). " + verifique;
    }
    if (CupomAberto(estado))
        return "O cupom ficou aberto na impressora (COO " + coo +
               "); \"zorvecf-ecf cancela-cupom\" o cancela.\n";
    // The COO gives a verdict only in these three states. In the others, such as an unknown state
    // or an open report, the operator is told to check instead.
    if (estado != estLivre && estado != estRequerZ && estado != estBloqueada)
        return "A impressora está em outro estado: " + EstadoTexto(estado) + ". " + verifique;
    // With "000120" noted before the opening, "000121" now means the coupon was issued, and
    // "000120" again means that none was and the sale may be repeated. Both texts come from
    // NumCupom, so they can be compared as they are.
    if (coo != emCurso.COOAntes)
        return "O cupom foi emitido (COO " + coo +
               "): a venda está concluída na impressora; não o cancele.\n";
    return "Nenhum cupom foi emitido; a venda pode ser repetida.\n";
}

int Executa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const Clock& relogio, const MonotonicClock& relogioMonotonico) {
    OpcoesCLI o;
    try {
        o = LeOpcoes(args);
        // Checked before any port is touched, so a mistyped model counts as a wrong command line
        // (2) and not as a printer failure (1). ConfiguraECF looks the model up again to set it.
        if (!o.Ajuda) LeModelo(o.Modelo);
    } catch (const std::invalid_argument& e) {
        err << "zorvecf-ecf: " << e.what() << "\n";
        return 2;
    }
    if (o.Ajuda) {
        out << kAjuda;
        return 0;
    }

    // Declared before the component that receives it, so it is destroyed after it.
    ConsoleUIServices ui(err);
    TFiscECF ecf(ui, relogio, relogioMonotonico);
    // Lives outside the try block because the catch below still reads how far the sale got.
    CupomEmCurso emCurso;
    try {
        ConfiguraECF(ecf, o);
        ecf.Ativar();
        ExecutaComando(ecf, o, out, emCurso);
        err << emCurso.Aviso;
        // A try of its own: a failure to close must not reach the outer catch and turn a finished
        // command into exit code 1.
        try {
            ecf.Desativar();
        } catch (const std::exception&) {  // the command is done; closing the port adds nothing
        }
        return 0;
    } catch (const std::exception& e) {
        err << "Erro: " << e.what() << "\n";
        // Only Cupom sets Iniciado, so the other commands end with the error line alone. That line
        // goes out first, since the advice needs further questions to the printer.
        if (emCurso.Iniciado) err << ConselhoAposFalha(ecf, emCurso);
        return 1;
    }
}

}  // namespace zorv::cli
