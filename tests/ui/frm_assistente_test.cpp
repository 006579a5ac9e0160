// The first-run assistant offscreen: the shop's data, "Gerar chave" (a 2048-bit RSA key the
// program signs with and openssl verifies with the saved public key), the printer's "Testar"
// against the emulator, and "&Concluir" writing the settings file once, or not at all while
// something must be fixed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "core/clock.h"
#include "core/config_store.h"
#include "core/secret_env.h"
#include "ecf-emulator/emulator_thread.h"
#include "fiscal/fisc_ead.h"
#include "operacoes_fiscais/chave_assinatura.h"
#include "support/scratch_dir.h"
#include "support/scripted_ui_services.h"
#include "ui/acessibilidade.h"
#include "ui/frm_assistente.h"

namespace zorv::test {
namespace {

// Members are built in declaration order and destroyed in reverse, so the scratch folder and the
// key file exist before the window's constructor runs, and the window goes before the services it
// refers to. Keep janela last.
class FrmAssistenteTest : public ::testing::Test {
  protected:
    // EXPECT and not ASSERT, because ASSERT's bare return does not compile in a function that
    // returns a value. A wrong name is logged and null still comes back, so the names passed here
    // must match the window's object names.
    template <class T>
    T* Achar(const char* nome) {
        T* w = janela.findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // setText replaces the whole content, which is what lets DadosDaLoja run again over fields
    // that already hold text.
    void Digitar(const char* campo, const char* texto) { Achar<QLineEdit>(campo)->setText(texto); }
    void Clicar(const char* botao) { Achar<QPushButton>(botao)->click(); }
    // The default comes before the key in LerConfiguracao. "<ausente>" tells a key that was not
    // written from one written empty.
    std::string Config(const char* chave) {
        return LerConfiguracao(kArquivoConfiguracao, "Config", "<ausente>", chave);
    }
    // The state is typed in lower case on purpose: the saved value is expected as "SP".
    void DadosDaLoja() {
        Digitar("EdtRazaoSocial", "Mercearia Boa Vista Ltda");
        Digitar("EdtCNPJ", "11.222.333/0001-81");
        Digitar("EdtIE", "110.042.490.114");
        Digitar("EdtEndereco", "Rua das Flores, 10");
        Digitar("EdtCidade", "Campinas");
        Digitar("EdtUF", "sp");
    }

    ScratchHome home;
    ScratchKeyFile chave;
    ScriptedUIServices ui;
    TFrmAssistente janela{ui};
};

TEST_F(FrmAssistenteTest, WritesTheSettingsAndAKeyThatOpensslVerifies) {
    EXPECT_TRUE(CamposSemRotulo(janela).empty());
    EXPECT_EQ(Achar<QLabel>("LblPastaDados")->text().toStdString(),
              "Pasta de dados: " + home.path());
    DadosDaLoja();
    // With no printer the "Testar" button must go grey, and the choice is saved later as
    // UtilizaImpressoraFiscal "N".
    Achar<QCheckBox>("CkBxSemImpressora")->setChecked(true);
    EXPECT_FALSE(Achar<QPushButton>("BttnTestar")->isEnabled());

    // The key files are made at this click and not by "&Concluir", so they can be examined while
    // the settings file does not exist yet.
    Clicar("BttnGerarChave");
    const std::string privada = home.File(kArquivoChavePrivada);
    const std::string publica = home.File(kArquivoChavePublica);
    struct stat st {};
    ASSERT_EQ(::stat(privada.c_str(), &st), 0);
    // st_mode also carries the file type, so a regular file reads 0100600; the mask 0777 leaves
    // the permission bits 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // readable by its owner alone
    const std::string pem = Achar<QPlainTextEdit>("MmChavePublica")->toPlainText().toStdString();
    EXPECT_EQ(pem, home.Read(kArquivoChavePublica));
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(pem.rfind("-----BEGIN PUBLIC KEY-----", 0), 0u);
    EXPECT_FALSE(home.Exists("ZorvECF.ini"));  // nothing is written before the end

    Clicar("BttnConcluir");
    EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(Config("Empresa_RazaoSocial"), "Mercearia Boa Vista Ltda");
    EXPECT_EQ(Config("Empresa_CNPJ"), "11.222.333/0001-81");
    EXPECT_EQ(Config("Empresa_IE"), "110.042.490.114");
    EXPECT_EQ(Config("Empresa_Edrc"), "Rua das Flores, 10");
    EXPECT_EQ(Config("Empresa_UF"), "SP");
    EXPECT_EQ(Config("UtilizaImpressoraFiscal"), "N");
    EXPECT_EQ(Config("MensagemPromocional"), "VOLTE SEMPRE");  // not asked: its default
    EXPECT_EQ(LerConfiguracao(kArquivoConfiguracao, "Assinatura", "", "ChavePrivada"),
              kArquivoChavePrivada);
    // The e-mail group was left alone, so its section must not gain a server key.
    EXPECT_EQ(LerConfiguracao(kArquivoConfiguracao, "Email", "<ausente>", "SMTP"), "<ausente>");

    // A file signed the program's way verifies with the public key the tax office gets.
    const std::string texto = "E01BE000000000000001 ECF-IF\r\n";
    // The signature covers exact bytes, so the file must hold the same text, "\r\n" included, that
    // is passed to CalculaEAD below.
    home.Write("texto.txt", texto);
    const std::string hex = TFiscEAD::CalculaEAD(texto, home.Read(kArquivoChavePrivada));
    std::string assinatura;
    // CalculaEAD gives hexadecimal text, and openssl wants raw bytes, so each pair becomes one
    // byte: "4F" gives 79. Writing i + 1 < size, and not i < size - 1, keeps an empty result from
    // wrapping around the unsigned size. 512 digits give the 256 bytes checked next.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        assinatura += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    EXPECT_EQ(assinatura.size(), 256u);  // 2048 bits
    home.Write("assinatura.bin", assinatura);
    // The digest named here has to be the one CalculaEAD signs with. Both output streams go to
    // openssl.txt, so a failure below can print what openssl said.
    const std::string comando = "openssl dgst -md5 -verify '" + publica + "' -signature '" +
                                home.File("assinatura.bin") + "' '" + home.File("texto.txt") +
                                "' > '" + home.File("openssl.txt") + "' 2>&1";
    EXPECT_EQ(std::system(comando.c_str()), 0) << home.Read("openssl.txt");
    EXPECT_EQ(home.Read("openssl.txt"), "Verified OK\n");
}

TEST_F(FrmAssistenteTest, WhatMustBeFixedIsSaidAndNothingIsWritten) {
    // A row spoils one field of data that is otherwise valid, so the message can come only from
    // that field.
    struct Caso {
        const char* campo;
        const char* texto;
        std::string mensagem;
    };
    // For 11.222.333/0001 the weighted sums are 102 and 120; modulo 11 they leave 3 and 10, and 11
    // minus these gives the digits 8 and 1. Ending in 82 therefore fails on the last digit alone.
    // 111.444.777-35 has correct CPF digits and is still refused.
    const Caso casos[] = {
        {"EdtRazaoSocial", " ", "Informe a Razão Social da empresa."},
        {"EdtCNPJ", "11.222.333/0001-82", "CNPJ inválido."},
        {"EdtCNPJ", "111.444.777-35", "CNPJ inválido."},  // a CPF is not the shop's
        {"EdtUF", "S", "UF deve ter duas letras (ex.: SP)."},
    };
    for (const Caso& c : casos) {
        // Refilled in each round, or the bad value of the row before would still be there and
        // raise its own message first.
        DadosDaLoja();
        Digitar(c.campo, c.texto);
        // Two rows expect the same text, so a message left from the row before could pass for this
        // one's.
        ui.messages.clear();
        Clicar("BttnConcluir");
        EXPECT_EQ(ui.LastMessage(), c.mensagem) << c.campo << "=" << c.texto;
        EXPECT_FALSE(home.Exists("ZorvECF.ini")) << c.texto;
    }
    DadosDaLoja();
    // Checking the group brings its fields into the validation; the shop's data is valid again, so
    // the missing port is the only thing left to refuse.
    Achar<QGroupBox>("GrpBxEmail")->setChecked(true);
    Digitar("EdtSMTP", "smtp.exemplo.com.br");  // no port
    ui.messages.clear();
    Clicar("BttnConcluir");
    EXPECT_EQ(ui.LastMessage(), kMsgPortaSMTP);
    EXPECT_FALSE(home.Exists("ZorvECF.ini"));

    // Only the server is corrected. The same window must accept after five refusals, without being
    // reopened.
    Digitar("EdtSMTP", "smtp.exemplo.com.br:587");
    Digitar("EdtConta", "loja");
    Digitar("EdtSenha", "segredo");
    Clicar("BttnConcluir");
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(LerConfiguracao(kArquivoConfiguracao, "Email", "", "SMTP"),
              "smtp.exemplo.com.br:587");
    // The whole file is searched, so the password may not appear in plain text under any key.
    EXPECT_EQ(home.Read("ZorvECF.ini").find("segredo"), std::string::npos);
    // Neither the printer box nor the model was touched here, so these are the values the window
    // starts with.
    EXPECT_EQ(Config("UtilizaImpressoraFiscal"), "S");
    EXPECT_EQ(Config("ImprFiscal"), "ecfBematech");
}

// "Testar" activates the chosen model on the chosen port and shows what answered.
TEST_F(FrmAssistenteTest, TestarShowsThePrintersModelAndSerialNumber) {
    SystemClock relogio;
    // The emulator's link, state and paper files all go into the scratch folder, so runs do not
    // share them.
    emulator::EmulatorOptions opcoes;
    opcoes.link = home.File("ttyECF");
    opcoes.state = home.File("ecf-estado.json");
    opcoes.paper = home.File("papel-ecf.txt");
    // Declared after the clock and the options, so it is destroyed before the clock it was given.
    emulator::EmulatorThread emulador(opcoes, relogio);
    // This has to be written before comPortas is built. The fixture's own window was opened
    // without any [Portas] entry, which is why a second one is used.
    home.Write("ZorvECF.ini", "[Portas]\nCOM2=" + emulador.DevicePath() + "\n");
    TFrmAssistente comPortas(ui);  // the port list reads [Portas] as it opens
    auto* porta = comPortas.findChild<QComboBox*>("CmbBxPorta");
    // The list starts at COM1, so index 1 is COM2, the port tied to the emulator.
    porta->setCurrentIndex(1);
    EXPECT_EQ(porta->currentText().toStdString(), "COM2 (" + emulador.DevicePath() + ")");
    comPortas.findChild<QComboBox*>("CmbBxModelo")->setCurrentText("ecfBematech");
    comPortas.findChild<QPushButton*>("BttnTestar")->click();
    EXPECT_TRUE(ui.messages.empty()) << ui.LastMessage();
    const std::string achado = comPortas.findChild<QLabel*>("LblImpressora")->text().toStdString();
    EXPECT_EQ(achado.rfind("Impressora ", 0), 0u) << achado;
    EXPECT_NE(achado.find(", número de série "), std::string::npos) << achado;
    // The fixed words alone would satisfy the two checks above. Asking for more than four further
    // bytes shows that a model and number were filled in; the accented letters count the same on
    // both sides.
    EXPECT_GT(achado.size(), std::string("Impressora , número de série ").size() + 4) << achado;

    // Nobody on the port: the component's error, and the label says so.
    porta->setCurrentIndex(0);
    // COM1 is given a path in the scratch folder where nothing was created, so no device can
    // answer there.
    home.Write("ZorvECF.ini", "[Portas]\nCOM1=" + home.File("nada") + "\n");
    comPortas.findChild<QPushButton*>("BttnTestar")->click();
    EXPECT_EQ(comPortas.findChild<QLabel*>("LblImpressora")->text(), "Impressora não respondeu");
    EXPECT_FALSE(ui.LastMessage().empty());
}

}  // namespace
}  // namespace zorv::test
