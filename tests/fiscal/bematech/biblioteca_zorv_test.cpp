// The tree's own maker's library, loaded by the driver while the emulator runs on a
// pseudo-terminal: the Ato Cotepe 17/04 file checked field by field against the emulator's
// memory and its signature by openssl, the CAT 52 files of three days, and a period without
// movement.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/config_store.h"
#include "core/text_lines.h"
#include "ecf-emulator/fiscal_state_json.h"
#include "fiscal/bematech/biblioteca_fixture.h"
#include "fiscal/driver/records_consumidor.h"

namespace zorv {
namespace {

// Runs a shell command with its output discarded; 0 means it succeeded.
int Executa(const std::string& comando) {
    return std::system((comando + " >/dev/null 2>&1").c_str());
}

// Picks the lines that begin with the given register type, keeping their order in the file, so the
// tests can pair them by index with the emulator's documents. Searching backwards from position 0
// matches at the start of the line and nowhere else.
std::vector<std::string> Registros(const std::string& texto, const std::string& tipo) {
    std::vector<std::string> linhas;
    for (std::string& l : QuebrarLinhas(texto))
        if (l.rfind(tipo, 0) == 0) linhas.push_back(std::move(l));
    return linhas;
}

// A numeric field of the layout, read back as a number.
int64_t Numero(const std::string& linha, size_t inicio, size_t largura) {
    // A line too short for the field, or a field without digits, throws and fails the test instead
    // of reading as zero.
    return std::stoll(linha.substr(inicio, largura));
}
// Reads a text field without its right padding. For a field of blanks the search returns npos,
// which plus 1 wraps to 0 and gives an empty string.
std::string Campo(const std::string& linha, size_t inicio, size_t largura) {
    std::string t = linha.substr(inicio, largura);
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

// Every register of the printer's movement opens with register type (3), serial number (20),
// additional memory (1), model (20) and user number (2).
constexpr size_t kCabeca = 46;

// Runs the tree's own library on real sales. The emulator keeps its memory in a state file, which
// serves as the reference: the tests sell through the driver, ask the component for a file and
// compare its fields with that memory.
class BibliotecaZorv : public test::BibliotecaNoEmulador {
  protected:
    void SetUp() override {
        BibliotecaNoEmulador::SetUp();
        // The library is linked into a folder of this test, so its INI file is this test's.
        const char* build = std::getenv("ZORVECF_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        std::filesystem::create_symlink(std::string(build) + "/bemafi/libbemafi32.so",
                                        pasta.File("libbemafi32.so"));
    }
    TFiscECFBematech& driver() { return test::Bematech(ecf); }

    // Sells the items as one whole coupon. The payment is the gross sum, before the discount, so
    // it covers the amount due: items of 56.40 with a discount of 1.80 need 54.60 and are paid
    // with 56.40.
    void Cupom(
        const std::vector<std::tuple<const char*, const char*, const char*, double, double>>& itens,
        double desconto = 0) {
        driver().AbreCupom();
        double total = 0;
        for (const auto& [codigo, descricao, aliquota, qtd, preco] : itens) {
            driver().VendeItem(codigo, descricao, aliquota, qtd, preco, 0, "UN", "%", "D");
            total += qtd * preco;
        }
        // A negative value is a discount on the subtotal.
        driver().SubtotalizaCupom(-desconto);
        driver().EfetuaPagamento("01", total);
        driver().FechaCupom("Obrigado");
    }

    // Reads the state file afresh at each call, so the result is a snapshot that later sales do
    // not change.
    emulator::FiscalState Estado() const {
        return emulator::LoadState(run->options.state, emulator::FiscalState{});
    }
};

TEST_F(BibliotecaZorv, CotepeFileHasEveryCouponItemAndReductionOfTheDayAndVerifies) {
    // The day is built to fill different registers: two aliquots with a discount, a substitution
    // item that is then cancelled, and a third aliquot. The reduction at the end supplies the E12
    // and E13 registers.
    Cupom({{"7891000100103", "ARROZ TIPO 1 5KG", "01", 2, 21.9},
           {"7891000200101", "FEIJAO CARIOCA", "02", 1.5, 8.4}},
          1.8);
    Cupom({{"7891000300109", "OLEO DE SOJA", "FF", 1, 7.99}});
    // The coupon is already closed here, so this cancels the last one issued.
    driver().CancelaCupom();
    Cupom({{"7891000400106", "SABAO EM PO", "03", 3, 12.5}});
    driver().ReducaoZ();

    // A key pair made for this run: the component signs with the private half, and openssl checks
    // the result below with the public half.
    ASSERT_EQ(Executa("openssl genrsa -out '" + pasta.File("chave.pem") + "' 1024"), 0);
    ASSERT_EQ(Executa("openssl rsa -in '" + pasta.File("chave.pem") + "' -pubout -out '" +
                      pasta.File("pub.pem") + "'"),
              0);
    ecf.ArquivoChaveRSA = pasta.File("chave.pem");
    const std::string arquivo = pasta.File("Cotepe_2024_03_11.txt");
    ecf.GerarArquivoCotepe1704(arquivo, EncodeDate(2024, 3, 11), EncodeDate(2024, 3, 11));
    EXPECT_TRUE(driver().Ativo());

    // Must stay a named local: the coupon pointers collected below point into its documents.
    const emulator::FiscalState estado = Estado();
    const std::string texto = pasta.Read("Cotepe_2024_03_11.txt");

    // One coupon register per coupon, with its COO, CCF and whether it was cancelled.
    std::vector<const emulator::Document*> cupons;
    for (const auto& d : estado.documents)
        if (d.kind == emulator::DocKind::Coupon) cupons.push_back(&d);
    const auto e14 = Registros(texto, "E14");
    ASSERT_EQ(cupons.size(), 3u);
    ASSERT_EQ(e14.size(), 3u);
    for (size_t i = 0; i < cupons.size(); ++i) {
        // Offsets count from the common 46-character heading, so CCF starts at 46, COO at 52, the
        // total at 108 and the cancelled flag at 122.
        EXPECT_EQ(Numero(e14[i], kCabeca, 6), cupons[i]->ccf);
        EXPECT_EQ(Numero(e14[i], kCabeca + 6, 6), cupons[i]->coo);
        EXPECT_EQ(Numero(e14[i], kCabeca + 62, 14), cupons[i]->Total());
        EXPECT_EQ(e14[i].substr(kCabeca + 76, 1), cupons[i]->cancelled ? "S" : "N");
    }
    EXPECT_TRUE(cupons[1]->cancelled);

    // One item register per item: code, description, quantity, price and aliquot.
    const auto e15 = Registros(texto, "E15");
    size_t n = 0;
    for (const auto* cupom : cupons) {
        for (const auto& item : cupom->items) {
            // Stops before the index below would run past the last item register.
            ASSERT_LT(n, e15.size());
            const std::string& r = e15[n++];
            EXPECT_EQ(Numero(r, kCabeca, 6), cupom->coo);
            EXPECT_EQ(Campo(r, kCabeca + 15, 14), item.code);
            EXPECT_EQ(Campo(r, kCabeca + 29, 100), item.description);
            EXPECT_EQ(Numero(r, kCabeca + 129, 7), item.quantity);
            EXPECT_EQ(Numero(r, kCabeca + 139, 8), item.unitPrice);
            // Builds the totalizer code the file should carry. Substitution is F1; a taxed item is
            // its index, a T and the rate in four digits, so index 01 at a rate of 1800 gives
            // 01T1800, and a rate of 500 is written 0500.
            std::string aliquota = item.aliquot == "FF" ? "F1" : item.aliquot;
            if (item.aliquot != "FF") {
                const auto& a = estado.aliquots[std::stoul(item.aliquot) - 1];
                aliquota += "T" + std::string(a.rate < 1000 ? "0" : "") + std::to_string(a.rate);
            }
            EXPECT_EQ(Campo(r, kCabeca + 177, 7), aliquota);
        }
    }
    // No item register may be left over. The four are two, one and one, so the cancelled coupon's
    // item is listed too.
    EXPECT_EQ(n, e15.size());
    EXPECT_EQ(n, 4u);

    // The reduction with its counters and each aliquot's total.
    ASSERT_EQ(estado.reductions.size(), 1u);
    const emulator::Reduction& z = estado.reductions[0];
    const auto e12 = Registros(texto, "E12");
    ASSERT_EQ(e12.size(), 1u);
    EXPECT_EQ(Numero(e12[0], kCabeca, 6), z.crz);
    EXPECT_EQ(Numero(e12[0], kCabeca + 6, 6), z.coo);
    EXPECT_EQ(Numero(e12[0], kCabeca + 12, 6), z.cro);
    EXPECT_EQ(e12[0].substr(kCabeca + 18, 8), "20240311");
    int totaisConferidos = 0;
    for (const auto& e13 : Registros(texto, "E13")) {
        const std::string codigo = Campo(e13, kCabeca + 6, 7);
        const int64_t valor = Numero(e13, kCabeca + 13, 13);
        // Codes such as 01T1800 have seven characters with the T in third place; the first two
        // digits, less one, index the reduction's totals. Can-T is shorter and falls to the
        // comparisons below.
        if (codigo.size() == 7 && codigo[2] == 'T') {
            EXPECT_EQ(valor, z.totals.aliquot[std::stoul(codigo.substr(0, 2)) - 1]) << codigo;
            ++totaisConferidos;
        }
        if (codigo == "F1") {
            EXPECT_EQ(valor, z.totals.substituicaoIcms);
        } else if (codigo == "Can-T") {
            EXPECT_EQ(valor, z.totals.cancelamentosIcms);
        } else if (codigo == "DT") {
            EXPECT_EQ(valor, z.totals.descontosIcms);
        }
    }
    // Without this minimum the loop would pass even if no aliquot register had been found.
    EXPECT_GE(totaisConferidos, 3);
    EXPECT_GT(z.totals.cancelamentosIcms, 0);

    // The signature line the component appends verifies with openssl.
    const size_t pos = texto.rfind('\n', texto.size() - 2) + 1;
    // The search for the line start begins before the final newline, so pos is where the last line
    // begins.
    ASSERT_EQ(texto.compare(pos, 3, "EAD"), 0);
    std::string hex = texto.substr(pos + 3);
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) hex.pop_back();
    std::string binario;
    // Two hex digits make one byte of the signature.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        binario += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    // The signed data is everything before the EAD line, including the newline that ends the line
    // above it.
    pasta.Write("dados.txt", texto.substr(0, pos));
    pasta.Write("assinatura.bin", binario);
    EXPECT_EQ(Executa("openssl dgst -md5 -verify '" + pasta.File("pub.pem") + "' -signature '" +
                      pasta.File("assinatura.bin") + "' '" + pasta.File("dados.txt") + "'"),
              0);
}

TEST_F(BibliotecaZorv, Cat52MakesOneFilePerDayNamedForTheDay) {
    // The names join BE, the last five digits of the serial number, and an extension whose first
    // letter advances with the day: B for the 11th, C for the 12th, D for the 13th.
    const char* nomes[] = {"BE100001.B3O", "BE100001.C3O", "BE100001.D3O"};  // 11 to 13/03/2024
    std::vector<int> coos;
    for (int dia = 11; dia <= 13; ++dia) {
        run->clock.Set(EncodeDateTime(DateParts{2024, 3, dia, 10, 0, 0}));
        Cupom({{"7891000100103", "ARROZ TIPO 1 5KG", "01", 1, 21.9}});
        // Read before the reduction, while the last document number is still the coupon's.
        coos.push_back(std::stoi(driver().NumCupom()));
        // The 13th stays open, so the period also covers a day without its reduction.
        if (dia < 13) driver().ReducaoZ();
    }
    // The expected names hold this serial ending; a different one would make the checks below look
    // for the wrong files.
    ASSERT_EQ(Estado().serial.substr(Estado().serial.size() - 5), "00001");
    // The 10th and the 14th had no movement (the shop closed): no file, and no failure.
    ecf.GerarArquivosCAT52(pasta.path(), EncodeDate(2024, 3, 10), EncodeDate(2024, 3, 14));
    EXPECT_TRUE(driver().Ativo());
    EXPECT_FALSE(pasta.Exists("BE100001.A3O"));
    EXPECT_FALSE(pasta.Exists("BE100001.E3O"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pasta.Exists(nomes[i])) << nomes[i];
        const auto e14 = Registros(pasta.Read(nomes[i]), "E14");
        ASSERT_EQ(e14.size(), 1u) << nomes[i];
        EXPECT_EQ(Numero(e14[0], kCabeca + 6, 6), coos[static_cast<size_t>(i)]) << nomes[i];
    }
}

// The sale is in March and both periods are in January, so the library answers -28 and the
// component raises its text.
TEST_F(BibliotecaZorv, PeriodWithoutMovementGivesTheLibraryResult) {
    Cupom({{"7891000100103", "ARROZ TIPO 1 5KG", "01", 1, 21.9}});
    EXPECT_EQ(Erro([&] {
                  ecf.ArquivoMFD_DLL(EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 31),
                                     pasta.File("vazio.txt"), kTodosDocumentos, 1);
              }),
              "Erro ao executar xBematech_FI_ArquivoMFDPath.\r\nCod.: -28 - Não há Informações "
              "para serem Impressas !");
    EXPECT_FALSE(pasta.Exists("vazio.txt"));
    // Empty days beside days with movement are passed over, as the three-day test shows, but a
    // period that is empty from end to end is an error.
    EXPECT_EQ(Erro([&] {
                  ecf.GerarArquivosCAT52(pasta.path(), EncodeDate(2024, 1, 1),
                                         EncodeDate(2024, 1, 2));
              }),
              "Erro ao executar xBematech_FI_DownloadMFD.\r\nCod.: -28 - Não há Informações "
              "para serem Impressas !");
    EXPECT_TRUE(driver().Ativo());
    EXPECT_NO_THROW(driver().NumCupom());
}

// The port is named COM1 all the way. Only the [Portas] section links it to the pseudo-terminal,
// so both the driver and the library have to look it up there.
TEST_F(BibliotecaZorv, LibraryFindsTheComPortThroughTheProgramsSettings) {
    test::ScratchHome home;
    GravarConfiguracao(home.File("ZorvECF.ini"), "Portas", run->Porta(), "COM1");
    // The component is active on the pseudo-terminal's own path and has to let it go before the
    // port is renamed.
    ecf.Desativar();
    ecf.SetPorta("COM1");
    ecf.Ativar();
    Cupom({{"7891000100103", "ARROZ TIPO 1 5KG", "01", 1, 21.9}});
    ecf.ArquivoMFD_DLL(EncodeDate(2024, 3, 11), EncodeDate(2024, 3, 11), pasta.File("c.txt"),
                       kTodosDocumentos, 1);
    // The INI carries the name COM1 and not the device path, so the library resolved it by itself.
    EXPECT_EQ(LerConfiguracao(pasta.File("BemaFi32.INI"), "Sistema", "", "Porta"), "COM1");
    EXPECT_EQ(Registros(pasta.Read("c.txt"), "E14").size(), 1u);
    EXPECT_TRUE(driver().Ativo());
}

TEST_F(BibliotecaZorv, MirrorIsThePaperOfTheDocuments) {
    Cupom({{"7891000100103", "ARROZ TIPO 1 5KG", "01", 1, 21.9}});
    const int coo = std::stoi(driver().NumCupom());
    // The same number at both ends asks for a single document.
    driver().EspelhoMFD_DLL(coo, coo, pasta.File("espelho.txt"));
    const emulator::FiscalState estado = Estado();
    std::string esperado;
    // The coupon was the last document issued, hence back(); the file ends its lines with CR LF.
    for (const auto& linha : estado.documents.back().lines) esperado += linha + "\r\n";
    EXPECT_EQ(pasta.Read("espelho.txt"), esperado);
    // Keeps the comparison above from passing on two empty texts.
    EXPECT_NE(esperado.find("ARROZ"), std::string::npos);
}

}  // namespace
}  // namespace zorv
