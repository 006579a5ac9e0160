// The sale's record against the printer emulator, through the bridge as the program wires it:
// the program stopped between any two moments of a sale (a child process that exits at that
// moment, and one killed with SIGKILL while a slow coupon prints) and started again leaves
// every issued coupon stored once as "impresso" and nothing of a coupon never issued; a printer
// that dies right after carrying out the close and comes back after the messages never
// prints the sale twice; F8 marks the cancelled coupon's sale. On both engines; and a server
// stopped before and while a coupon prints.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "core/config_store.h"
#include "dados/query.h"
#include "dados/registro_venda.h"
#include "venda/resolucao_vendas.h"
#include "venda/venda_finalizacao.h"
#include "support/caixa_ecf_teste.h"

namespace zorv::test {
namespace {

class RegistroVendaECF : public CaixaECFTeste {
  protected:
    RegistroVendaECF() { settings_.MensagemPromocional = "VOLTE SEMPRE"; }

    // The start of the program: the printer settles what the last run left printing.
    void Partida() {
        std::unique_ptr<Caixa> caixa = AbrirCaixa();
        ResolverVendasImprimindo(ui_, *caixa->dm, *caixa->ecf);
    }

    // Coupons on the printer's memory: issued and not cancelled, and cancelled.
    std::pair<int, int> CuponsNaImpressora() {
        int emitidos = 0, cancelados = 0;
        for (const emulator::Document& d : emulador_->emulator().printer().state().documents) {
            if (d.kind != emulator::DocKind::Coupon) continue;
            ++(d.cancelled ? cancelados : emitidos);
        }
        return {emitidos, cancelados};
    }

    // How many sales are in each state, and the VD rows that belong to no sale.
    std::map<std::string, int> Situacoes(TDM1& dm) {
        TQuery q(dm.ABSDatabase1);
        q.SetSQL("SELECT SITUACAO, COUNT(*) AS N FROM VC GROUP BY SITUACAO");
        q.Open();
        std::map<std::string, int> contagem;
        for (q.First(); !q.Eof(); q.Next())
            contagem[q.FieldByName("SITUACAO").AsString()] = q.FieldByName("N").AsInteger();
        return contagem;
    }
    int64_t Valor(TDM1& dm, const std::string& sql) {
        TQuery q(dm.ABSDatabase1);
        q.SetSQL(sql);
        q.Open();
        return q.FieldByName("N").AsInteger();
    }

    // Every coupon on the printer's memory has its sale once, with its two rows: issued ones
    // "impresso", cancelled ones "cancelado"; no sale is left printing, no row without a sale.
    void ConferirBanco(TDM1& dm) {
        const auto [emitidos, cancelados] = CuponsNaImpressora();
        std::map<std::string, int> esperadas;
        if (emitidos) esperadas[kSituacaoImpresso] = emitidos;
        if (cancelados) esperadas[kSituacaoCancelado] = cancelados;
        EXPECT_EQ(Situacoes(dm), esperadas);
        EXPECT_EQ(Valor(dm, "SELECT COUNT(*) AS N FROM VD"), 2 * (emitidos + cancelados));
        EXPECT_EQ(Valor(dm,
                        "SELECT COUNT(*) AS N FROM VD WHERE VC_ID IS NULL OR VC_ID NOT IN "
                        "(SELECT ID FROM VC)"),
                  0);
        EXPECT_EQ(Valor(dm, "SELECT COUNT(DISTINCT COO) AS N FROM VC"), emitidos + cancelados);
    }
};

using RegistroVendaECFMotores = NosDoisMotores<RegistroVendaECF>;
ZORV_NOS_DOIS_MOTORES(RegistroVendaECFMotores);

// Runs `filho` in a child process and waits for it; its exit status.
int NoFilho(const std::function<int()>& filho, const std::function<void(pid_t)>& enquanto = {}) {
    const pid_t pid = fork();
    if (pid == 0) _exit(filho());
    if (enquanto) enquanto(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

constexpr int kParouNoPasso = 42;

TEST_P(RegistroVendaECFMotores, ProgramaParadoEmCadaPassoEReiniciado) {
    const TPassoVenda passos[] = {
        TPassoVenda::RegistroGravado,    TPassoVenda::CupomAberto,       TPassoVenda::ItemVendido,
        TPassoVenda::CupomSubtotalizado, TPassoVenda::PagamentoEfetuado, TPassoVenda::CupomFechado,
        TPassoVenda::RegistroConcluido,
    };
    for (TPassoVenda passo : passos) {
        SCOPED_TRACE(static_cast<int>(passo));
        const int saida = NoFilho([&] {
            std::unique_ptr<Caixa> caixa = AbrirCaixa();
            caixa->aposPasso = [passo](TPassoVenda agora) {
                if (agora == passo) _exit(kParouNoPasso);  // as a killed program: no clean-up
            };
            Imprimir(*caixa);
            return 0;
        });
        ASSERT_EQ(saida, kParouNoPasso);
        ui_.messages.clear();
        Partida();
        std::unique_ptr<TDM1> dm = NewDM1();
        ConferirBanco(*dm);
        EXPECT_EQ(emulador_->emulator().printer().OpenDocument(), nullptr);
    }
    // Each moment said what became of the sale; the next sale prints on a free printer.
    std::unique_ptr<Caixa> caixa = AbrirCaixa();
    EXPECT_EQ(Imprimir(*caixa), TResultadoImpressao::Concluida);
    ConferirBanco(*caixa->dm);
}

TEST_P(RegistroVendaECFMotores, ProgramaMortoComKill9DuranteUmCupomLento) {
    emulador_->faults().SetSlowMs(150);
    int aviso[2];
    ASSERT_EQ(pipe(aviso), 0);
    const int saida = NoFilho(
        [&] {
            close(aviso[0]);
            std::unique_ptr<Caixa> caixa = AbrirCaixa();
            caixa->aposPasso = [&](TPassoVenda agora) {
                if (agora == TPassoVenda::CupomAberto) {
                    const char c = 'x';
                    if (write(aviso[1], &c, 1) != 1) _exit(3);
                }
            };
            Imprimir(*caixa);
            return 0;
        },
        [&](pid_t pid) {
            close(aviso[1]);
            char c = 0;
            if (read(aviso[0], &c, 1) == 1) kill(pid, SIGKILL);  // while the items go out
            close(aviso[0]);
        });
    ASSERT_EQ(saida, 128 + SIGKILL);
    emulador_->faults().SetSlowMs(0);
    Partida();
    std::unique_ptr<TDM1> dm = NewDM1();
    ConferirBanco(*dm);
    EXPECT_EQ(CuponsNaImpressora(), std::make_pair(0, 1));
    EXPECT_NE(ui_.LastMessage().find("foi cancelado"), std::string::npos) << ui_.LastMessage();
}

// The printer carries out the close and dies before its reply, and stays off while the
// operator answers the messages; back on, "&IMPRIMIR" on the sale still on the screen finds
// the coupon issued and prints nothing.
TEST_P(RegistroVendaECFMotores, ImpressoraMorreDepoisDoFechamentoEVolta) {
    std::unique_ptr<Caixa> caixa = AbrirCaixa();
    caixa->fisc->OnAntesFechaCupom = [&](const std::string&, int) {
        emulador_->faults().ArmAt(1, {emulator::FrameFault::DieAfter, 0});
    };
    // Print; then "no" to every offer to try the silent printer again.
    ui_.answers = {MsgAnswer::Yes};
    ui_.answers.insert(ui_.answers.end(), 10, MsgAnswer::No);
    std::string chave;
    TVendaNaTela tela{venda_, "", "", "01- DINHEIRO", false, &chave};
    EXPECT_EQ(BitBtnImprimeCupomClick(*caixa->dm, ui_, relogio_, settings_, "OPERADOR", tela,
                                      *caixa->ecf, {}),
              TResultadoImpressao::NaoImpressa);
    EXPECT_FALSE(chave.empty());
    EXPECT_EQ(Situacoes(*caixa->dm), (std::map<std::string, int>{{kSituacaoImprimindo, 1}}));

    caixa->fisc->OnAntesFechaCupom = nullptr;
    emulador_->faults().Apply("reset");
    ui_.messages.clear();
    ui_.answers.clear();
    EXPECT_EQ(Imprimir(*caixa, &chave), TResultadoImpressao::Concluida);
    EXPECT_EQ(ui_.LastMessage(), "O cupom desta venda já foi emitido (COO 000001).");
    EXPECT_EQ(CuponsNaImpressora(), std::make_pair(1, 0));
    ConferirBanco(*caixa->dm);
}

// F8 cancels the last coupon: its sale becomes "cancelado", its rows stay.
TEST_P(RegistroVendaECFMotores, F8MarcaAVendaDoCupomCancelado) {
    std::unique_ptr<Caixa> caixa = AbrirCaixa();
    ASSERT_EQ(Imprimir(*caixa), TResultadoImpressao::Concluida);
    ASSERT_EQ(Imprimir(*caixa), TResultadoImpressao::Concluida);
    CancelarCupomERegistro(ui_, *caixa->dm, *caixa->ecf);
    EXPECT_EQ(CuponsNaImpressora(), std::make_pair(1, 1));
    ConferirBanco(*caixa->dm);
    TQuery q(caixa->dm->ABSDatabase1);
    q.SetSQL("SELECT COO, CCF, SITUACAO FROM VC ORDER BY ID");
    q.Open();
    EXPECT_EQ(q.FieldByName("COO").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("CCF").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("SITUACAO").AsString(), kSituacaoImpresso);
    q.Next();
    EXPECT_EQ(q.FieldByName("COO").AsInteger(), 2);
    EXPECT_EQ(q.FieldByName("SITUACAO").AsString(), kSituacaoCancelado);
}

// An operator's name and a payment form longer than their columns are cut to them: the server
// would refuse the sale for them.
TEST_P(RegistroVendaECFMotores, TextosLongosCortadosNasColunas) {
    std::unique_ptr<Caixa> caixa = AbrirCaixa();
    ui_.answers.push_back(MsgAnswer::Yes);
    const std::string operador(50, 'O');
    TVendaNaTela tela{venda_, "", "", "01- DINHEIRO " + std::string(50, 'X'), false, nullptr};
    ASSERT_EQ(BitBtnImprimeCupomClick(*caixa->dm, ui_, relogio_, settings_, operador, tela,
                                      *caixa->ecf, {}, {}, caixa->aposPasso),
              TResultadoImpressao::Concluida)
        << ui_.LastMessage();
    TQuery q(caixa->dm->ABSDatabase1);
    q.SetSQL("SELECT USUARIO, FORMA_PAGTO, FORMA_PAGTO_NOME FROM VC");
    q.Open();
    EXPECT_EQ(q.FieldByName("USUARIO").AsString(), std::string(40, 'O'));
    EXPECT_EQ(q.FieldByName("FORMA_PAGTO").AsString(), "01");
    EXPECT_EQ(q.FieldByName("FORMA_PAGTO_NOME").AsString().size(), 40u);
    ConferirBanco(*caixa->dm);
}

// A server of its own, since the test stops it under the till.
class RegistroVendaServidorParado : public RegistroVendaECF {
  protected:
    RegistroVendaServidorParado() {
        ConfigurarServidorNoIni(IniFile(), servidor_.Conexao(), "postgres");
    }

    ServidorPostgresTeste servidor_;
};

// The server stopped before a coupon: the sale is refused and nothing prints. Stopped while
// the coupon prints: the coupon ends, the operator is told its mark did not reach the server,
// and once the server is back the next sale settles it from the printer as printed: each
// coupon stored once.
TEST_F(RegistroVendaServidorParado, AntesEDuranteOCupom) {
    std::unique_ptr<Caixa> caixa = AbrirCaixa();
    servidor_.Parar();
    EXPECT_EQ(Imprimir(*caixa), TResultadoImpressao::Recusada);
    EXPECT_NE(ui_.LastMessage().find("servidor de banco de dados"), std::string::npos)
        << ui_.LastMessage();
    EXPECT_EQ(CuponsNaImpressora(), std::make_pair(0, 0));
    servidor_.Iniciar();

    caixa->aposPasso = [&](TPassoVenda passo) {
        if (passo == TPassoVenda::CupomAberto) servidor_.Parar();
    };
    ui_.messages.clear();
    EXPECT_EQ(Imprimir(*caixa), TResultadoImpressao::Concluida);
    EXPECT_EQ(ui_.LastMessage().rfind(kMsgImpressaSemGravar, 0), 0u) << ui_.LastMessage();
    EXPECT_EQ(CuponsNaImpressora(), std::make_pair(1, 0));

    servidor_.Iniciar();
    caixa->aposPasso = nullptr;
    ui_.messages.clear();
    EXPECT_EQ(Imprimir(*caixa), TResultadoImpressao::Concluida);
    EXPECT_EQ(ui_.MessageTexts().at(1),
              "A venda de R$ 23,49 (COO 000001) foi emitida pela impressora e está gravada como "
              "impressa.");
    EXPECT_EQ(CuponsNaImpressora(), std::make_pair(2, 0));
    ConferirBanco(*caixa->dm);
}

// The rule, one case a line: the COO (and CCF) the coupon was to take against the printer's
// last document.
TEST(DesfechoDoCupom, PeloUltimoDocumentoDaImpressora) {
    struct Caso {
        const char* nome;
        int64_t coo, ccf;      // of the sale
        TUltimoDocumento doc;  // COO, CCF, open, issued
        TDesfechoCupom esperado;
    };
    const Caso casos[] = {
        {"não abriu", 10, 5, {9, 4, false, true, ""}, TDesfechoCupom::NaoEmitido},
        {"aberto", 10, 5, {10, 5, true, false, ""}, TDesfechoCupom::Aberto},
        {"emitido", 10, 5, {10, 5, false, true, ""}, TDesfechoCupom::Emitido},
        {"cancelado aberto", 10, 5, {10, 5, false, false, ""}, TDesfechoCupom::Cancelado},
        {"outro documento no número", 10, 5, {10, 4, false, false, ""}, TDesfechoCupom::NaoEmitido},
        {"seguido de outros documentos", 10, 5, {12, 5, false, false, ""}, TDesfechoCupom::Emitido},
        {"outros documentos, nenhum cupom",
         10,
         5,
         {12, 4, false, false, ""},
         TDesfechoCupom::NaoEmitido},
        {"sem contador de cupons, emitido",
         10,
         0,
         {10, 0, false, true, ""},
         TDesfechoCupom::Emitido},
        {"outro cupom aberto depois", 10, 5, {11, 6, true, false, ""}, TDesfechoCupom::Emitido},
    };
    for (const Caso& caso : casos) {
        TVendaRegistro venda;
        venda.COO = caso.coo;
        venda.CCF = caso.ccf;
        EXPECT_EQ(DesfechoDoCupom(venda, caso.doc), caso.esperado) << caso.nome;
    }
}

}  // namespace
}  // namespace zorv::test
