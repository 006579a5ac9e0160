// zorvecf-ecf under a fault at every frame of an operation: for each operation, printer
// variant, frame position and kind of fault, the run either ends done (exit 0, the same
// output as without the fault, the emulator showing the operation done once) or ends with an
// error whose words about the coupon are true on the emulator. Never a wrong value with exit
// 0, never a misleading hint. Positions are sampled (see Amostrada) to keep the run short.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "core/clock.h"
#include "core/monotonic_clock.h"
#include "ecf-emulator/emulator_thread.h"
#include "support/scratch_dir.h"
#include "tools/zorvecf-ecf/cli_execucao.h"

namespace zorv::cli {
namespace {

struct Operacao {
    const char* nome;
    std::vector<std::string> args;
};

const Operacao kOperacoes[] = {
    {"estado", {"estado"}},
    {"info", {"info"}},
    {"leitura-x", {"leitura-x"}},
    {"cupom",
     {"cupom", "--item", "1;ARROZ;01;2;10,50", "--item", "2;FEIJAO;02;1;7,25;KG", "--item",
      "3;SAL;FF;3;1,99", "--pagamento", "01:40,00"}},
    {"reducao-z", {"reducao-z"}},
};

struct Falha {
    const char* linha;  // after "at K "
    bool silencio;      // costs the deadline: positions sampled
};

const Falha kFalhas[] = {
    {"nak", false},   {"garbage", false},  {"paper out", false}, {"cut", true},
    {"ignore", true}, {"late 1500", true}, {"die-before", true}, {"die-after", true},
};

// One fresh emulated printer, its paper and fiscal memory in a scratch folder.
struct Impressora {
    explicit Impressora(const std::string& modelo)
        : relogio(TDateTime(EncodeDate(2026, 12, 14).value + 0.5)) {
        opcoes.model = modelo;
        opcoes.state = dir.File("estado.json");
        opcoes.paper = dir.File("papel.txt");
        opcoes.printMs = 0;
        emulador = std::make_unique<emulator::EmulatorThread>(opcoes, relogio);
    }
    Execucao Roda(const std::vector<std::string>& args) {
        std::vector<std::string> a = {"--porta", emulador->DevicePath(), "--timeout", "1"};
        a.insert(a.end(), args.begin(), args.end());
        return cli::Roda(a);
    }
    const emulator::FiscalState& Estado() { return emulador->emulator().printer().state(); }
    int Quantos(emulator::DocKind tipo, bool fechados) {
        int n = 0;
        for (const auto& d : Estado().documents)
            if (d.kind == tipo && !d.cancelled && (!fechados || d.phase == emulator::Phase::Closed))
                ++n;
        return n;
    }
    bool CupomAberto() {
        const emulator::Document* d = emulador->emulator().printer().OpenDocument();
        return d && d->kind == emulator::DocKind::Coupon;
    }

    test::ScratchDir dir;
    FixedClock relogio;
    emulator::EmulatorOptions opcoes;
    std::unique_ptr<emulator::EmulatorThread> emulador;
};

// The positions run, so that the table fits a CI run of a few minutes: the fast faults at
// every third frame of the coupon and every fifth frame of the other operations; the silence
// faults, which cost the deadline, at one frame per operation: every kind for the coupon,
// one kind (rotating) for the others.
bool Amostrada(size_t o, size_t f, long long k, long long quadros, bool segundoModelo) {
    const bool cupom = std::string(kOperacoes[o].nome) == "cupom";
    const long long posicao =
        1 + static_cast<long long>(f * 7 + o * 3 + (segundoModelo ? 5 : 0) + quadros / 2) % quadros;
    if (kFalhas[f].silencio) {
        if (k != posicao) return false;
        return cupom || f == 3 + (o + (segundoModelo ? 2 : 0)) % 5;
    }
    return (k + static_cast<long long>(f)) % (cupom ? 3 : 5) == 0;
}

bool Contem(const std::string& texto, const char* trecho) {
    return texto.find(trecho) != std::string::npos;
}

// The output without the coupon's number, which a done run may not have read.
std::string SemCOO(std::string saida) {
    const size_t coo = saida.find(" COO: ");
    if (coo != std::string::npos) saida.erase(coo, saida.find('\n', coo) - coo);
    return saida;
}

// What the operation must show on the emulator when it reports done.
void ConfereFeito(const Operacao& op, Impressora& p, const std::string& contexto) {
    const std::string nome = op.nome;
    if (nome == "leitura-x") {
        EXPECT_EQ(p.Quantos(emulator::DocKind::LeituraX, true), 1) << contexto;
    }
    if (nome == "reducao-z") {
        EXPECT_EQ(p.Estado().counters.crz, 1) << contexto;
    }
    if (nome == "cupom") {
        EXPECT_EQ(p.Quantos(emulator::DocKind::Coupon, true), 1) << contexto;
        EXPECT_FALSE(p.CupomAberto()) << contexto;
    }
}

// The words of a failed run about the coupon, checked against the emulator.
void ConfereConselho(const Operacao& op, Impressora& p, const Execucao& e,
                     const std::string& contexto) {
    EXPECT_FALSE(Contem(e.erro, "pode ter ficado")) << contexto;
    const int emitidos = p.Quantos(emulator::DocKind::Coupon, true);
    if (std::string(op.nome) != "cupom") {
        EXPECT_FALSE(p.CupomAberto()) << contexto;
        EXPECT_EQ(emitidos, 0) << contexto;
        return;
    }
    // The unknown and the nothing-issued texts come first: they contain "foi emitido" too.
    if (Contem(e.erro, "Não foi possível saber")) {
        EXPECT_TRUE(Contem(e.erro, "zorvecf-ecf estado")) << contexto;
    } else if (Contem(e.erro, "Nenhum cupom foi emitido")) {
        EXPECT_EQ(emitidos, 0) << contexto;
        EXPECT_FALSE(p.CupomAberto()) << contexto;
    } else if (Contem(e.erro, "ficou aberto")) {
        EXPECT_TRUE(p.CupomAberto()) << contexto;
    } else if (Contem(e.erro, "O cupom foi emitido")) {
        EXPECT_EQ(emitidos, 1) << contexto;
        EXPECT_FALSE(p.CupomAberto()) << contexto;
    } else {
        // No advice: the run failed before it asked for the coupon, so none may exist.
        EXPECT_FALSE(p.CupomAberto()) << contexto;
        EXPECT_EQ(emitidos, 0) << contexto;
    }
}

// One printer variant and one operation per test, so that the table's runs, which mostly
// wait on the printer, share the machine with the rest of the suite.
class FalhasPorQuadro : public ::testing::TestWithParam<std::tuple<const char*, size_t>> {};

TEST_P(FalhasPorQuadro, EveryFrameEndsDoneOrWithTrueAdvice) {
    const auto [modelo, o] = GetParam();
    const Operacao& op = kOperacoes[o];
    struct Contagem {
        int execucoes = 0, feitas = 0, recusadas = 0;
    };
    std::map<std::string, Contagem> porFalha;
    double maiorDuracao = 0;
    const auto inicioTabela = MonoClock::now();

    // The clean run gives the number of frames and the output a done run must repeat.
    Impressora limpa(modelo);
    const Execucao referencia = limpa.Roda(op.args);
    ASSERT_EQ(referencia.codigo, 0) << modelo << " " << op.nome << ": " << referencia.erro;
    const long long quadros = limpa.emulador->faults().frames();
    ASSERT_GT(quadros, 0);

    for (size_t f = 0; f < std::size(kFalhas); ++f) {
        const Falha& falha = kFalhas[f];
        for (long long k = 1; k <= quadros; ++k) {
            if (!Amostrada(o, f, k, quadros, modelo == std::string("mp20"))) continue;
            const std::string contexto = std::string(modelo) + " " + op.nome + " at " +
                                         std::to_string(k) + " " + falha.linha;
            Impressora p(modelo);
            p.emulador->faults().Apply("at " + std::to_string(k) + " " + falha.linha);
            const auto inicio = MonoClock::now();
            const Execucao e = p.Roda(op.args);
            const double segundos =
                std::chrono::duration<double>(MonoClock::now() - inicio).count();
            maiorDuracao = std::max(maiorDuracao, segundos);
            // --timeout 1 bounds each command; a failed run adds the activation and the
            // questions of its advice.
            EXPECT_LT(segundos, 20.0) << contexto;
            p.emulador->faults().Apply("reset");

            Contagem& c = porFalha[falha.linha];
            ++c.execucoes;
            if (e.codigo == 0) {
                ++c.feitas;
                if (Contem(e.erro, "Aviso: o cupom foi emitido"))
                    EXPECT_EQ(e.saida, SemCOO(referencia.saida)) << contexto << "\n" << e.erro;
                else
                    EXPECT_EQ(e.saida, referencia.saida) << contexto << "\n" << e.erro;
                ConfereFeito(op, p, contexto);
            } else {
                ++c.recusadas;
                EXPECT_EQ(e.codigo, 1) << contexto;
                ConfereConselho(op, p, e, contexto);
            }
        }
    }

    int execucoes = 0, feitas = 0, recusadas = 0;
    for (const auto& [falha, c] : porFalha) {
        std::printf("[falhas] %s %s %-10s execuções %4d  feitas %4d  recusadas %4d\n", modelo,
                    op.nome, falha.c_str(), c.execucoes, c.feitas, c.recusadas);
        execucoes += c.execucoes, feitas += c.feitas, recusadas += c.recusadas;
    }
    std::printf(
        "[falhas] %s %s total execuções %4d  feitas %4d  recusadas %4d  "
        "(maior execução %.1f s, tabela %.0f s)\n",
        modelo, op.nome, execucoes, feitas, recusadas, maiorDuracao,
        std::chrono::duration<double>(MonoClock::now() - inicioTabela).count());
    EXPECT_GT(execucoes, 0);
}

INSTANTIATE_TEST_SUITE_P(Operacoes, FalhasPorQuadro,
                         ::testing::Combine(::testing::Values("mp4000", "mp20"),
                                            ::testing::Range(size_t{0}, std::size(kOperacoes))),
                         [](const ::testing::TestParamInfo<FalhasPorQuadro::ParamType>& info) {
                             std::string nome = std::string(std::get<0>(info.param)) + "_" +
                                                kOperacoes[std::get<1>(info.param)].nome;
                             for (char& c : nome)
                                 if (c == '-') c = '_';
                             return nome;
                         });

}  // namespace
}  // namespace zorv::cli
