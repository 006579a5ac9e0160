// The files made through the printer maker's library: the driver lets go of the port, the
// library is loaded from the component's library folder, opens the port itself, writes the
// file, and the driver takes the port back — also when any step fails.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "core/dynamic_library.h"
#include "core/config_store.h"
#include "core/trim.h"
#include "fiscal/bematech/bemafi_api.h"
#include "fiscal/bematech/fisc_ecf_bematech.h"
#include "fiscal/bematech/library_messages.h"
#include "fiscal/bematech/parametros.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/driver/fisc_ecf_dono.h"
#include "fiscal/driver/fisc_ecf_erro.h"
#include "fiscal/driver/nome_cat52.h"

namespace zorv {

// The library loaded for one operation, with the functions it must have.
class TFiscECFBematech::BibliotecaFabricante {
  public:
    BibliotecaFabricante(std::unique_ptr<BibliotecaDinamica> lib, std::string caminho)
        : lib_(std::move(lib)), caminho_(std::move(caminho)) {}

    // Looks an entry point up by name and casts it to the function type F that the caller names.
    // Nothing here checks F against the library, so it must match the declaration used for that
    // name. A missing entry point throws with its name and the library's path, so callers never
    // get a null pointer.
    template <class F>
    F* Funcao(const std::string& nome) {
        void* endereco = lib_->Funcao(nome);
        if (!endereco) throw EFiscECFErro("Erro ao carregar a função:" + nome + " de: " + caminho_);
        return reinterpret_cast<F*>(endereco);
    }
    // Destroys the loaded library object. Pointers obtained from Funcao must not be called after
    // this.
    void Descarrega() { lib_.reset(); }

  private:
    // Sole owner of the loaded library; it is null once Descarrega has run, so Funcao must not be
    // called after that.
    std::unique_ptr<BibliotecaDinamica> lib_;
    std::string caminho_;
};

namespace {

constexpr char kNomeBiblioteca[] = "BemaFi32";
constexpr char kArquivoIni[] = "BemaFi32.INI";
constexpr char kVersaoMinima[] = "6.1.1.6";
constexpr int kPausaAntesDaBibliotecaMs = 300;

// Negative when `a` is an older version than `b`: the numbers between the points compared one
// by one as numbers, a missing one counting as zero ("6.1.1.10" is above "6.1.1.6").
int ComparaVersoes(const std::string& a, const std::string& b) {
    // The extra point added to the text closes the last part, which would otherwise never be
    // pushed. An empty part goes through TextoParaInteiro with 0 as its fallback.
    auto numeros = [](const std::string& v) {
        std::vector<long> n;
        std::string parte;
        for (char c : v + ".") {
            if (c == '.') {
                n.push_back(static_cast<long>(bematech::TextoParaInteiro(parte, 0)));
                parte.clear();
            } else {
                parte += c;
            }
        }
        return n;
    };
    std::vector<long> na = numeros(a), nb = numeros(b);
    na.resize(std::max(na.size(), nb.size()));
    nb.resize(na.size());
    for (size_t i = 0; i < na.size(); ++i)
        if (na[i] != nb[i]) return na[i] < nb[i] ? -1 : 1;
    return 0;
}

// An empty folder stays empty: adding a separator would turn a relative file name into one at the
// root.
std::string ComBarra(const std::string& pasta) {
    if (pasta.empty() || pasta.back() == '/' || pasta.back() == '\\') return pasta;
    return pasta + "/";
}

std::string Data(TDateTime d) {
    return FormatDateTime("dd/mm/yyyy", d);
}

// Pads on the left up to the width and never cuts: 42 in width 6 gives "000042", while 1234567
// keeps its seven digits. Negative numbers become zero.
std::string Zeros(int n, size_t largura) {
    std::string t = std::to_string(n < 0 ? 0 : n);
    return t.size() >= largura ? t : std::string(largura - t.size(), '0') + t;
}

// The library's answer for a period with nothing to read.
constexpr int kSemInformacoes = -28;

// The library answers 1 for success; any other value is thrown with its message text. Thrown
// inside a call given to ExecutaBiblioteca, the error still passes through the clean-up there.
void VerificaRetorno(int retorno, const std::string& rotulo) {
    if (retorno != 1)
        throw EFiscECFErro("Erro ao executar " + rotulo + ".\r\n" +
                           bematech::MensagemRetornoBiblioteca(retorno));
}

// A return of 1 is not enough: the file must also be on disk. ExecutaBiblioteca deletes the target
// files before the call, so that a file left from an earlier run does not pass for a new one. If
// the file system query itself fails, exists gives false and the file counts as not made.
void VerificaArquivo(const std::string& arquivo, const std::string& rotulo) {
    std::error_code ec;
    if (!std::filesystem::exists(arquivo, ec))
        throw EFiscECFErro("Erro na execução de " + rotulo + ".\r\nArquivo: \"" + arquivo +
                           "\" não gerado");
}

// The folder of a file, with its final separator; "" for a bare name.
std::string ExtraiPasta(const std::string& arquivo) {
    const std::string pasta = std::filesystem::path(arquivo).parent_path().string();
    return pasta.empty() ? pasta : pasta + "/";
}

// The error_code form does not throw on a file system error, and a file that is not there is no
// error at all, which is the usual case on a first run.
void Apaga(const std::string& arquivo) {
    std::error_code ec;
    std::filesystem::remove(arquivo, ec);
}

}  // namespace

// Writes the driver's own port name into the library's settings, so that both use the same port.
// Path is written only when an output folder is known; with a bare file name the existing Path
// entry is left as it is. Any failure comes out as EFiscECFErro naming the ini file.
void TFiscECFBematech::GravaIniBiblioteca(const std::string& ini, const std::string& pastaSaida) {
    std::vector<ChaveValor> valores = {{"Porta", Device()->Porta()}, {"ControlePorta", "1"}};
    if (!pastaSaida.empty()) valores.push_back({"Path", pastaSaida});
    try {
        GravarConfiguracoes(ini, "Sistema", valores);
    } catch (const std::exception& e) {
        throw EFiscECFErro("Erro ao gravar " + ini + "\r\n" + e.what());
    }
}

// Runs one operation with the library. `apagar` lists the files to delete first, `funcoes` the
// entry points the operation will need, and `chamada` does the work once the port is open. While
// `chamada` runs the driver is inactive, so values that must be read from the printer have to be
// fetched before this method is called and captured.
void TFiscECFBematech::ExecutaBiblioteca(
    const std::vector<std::string>& apagar, const std::string& pastaSaida,
    const std::vector<std::string>& funcoes,
    const std::function<void(BibliotecaFabricante&)>& chamada) {
    // Must be read before Desativar, which ends that state. A driver that was inactive on entry is
    // left inactive at the end.
    const bool estavaAtivo = Ativo();
    Desativar();
    // The printer gets a moment between the driver's last command and the library's first.
    std::this_thread::sleep_for(std::chrono::milliseconds(kPausaAntesDaBibliotecaMs));
    // Deleted before the library is even loaded, so after a failed run the old output is gone as
    // well.
    for (const auto& arquivo : apagar) Apaga(arquivo);

    const std::string pasta = ComBarra(ECF()->PastaDLL());
    const std::string ini = pasta + kArquivoIni;

    const std::string caminho = pasta + NomeArquivoBiblioteca(kNomeBiblioteca);
    std::unique_ptr<BibliotecaFabricante> lib;
    Bematech_FI_FechaPortaSerial_t* fechaPorta = nullptr;
    // The order matters: the closing function lives in the library, so it is called before the
    // unload, and the library must have released the port before Ativar asks for it. The null
    // tests let this run after a failure at any point, undoing only the steps that were reached.
    auto encerra = [&] {
        if (fechaPorta) fechaPorta();
        if (lib) lib->Descarrega();
        if (estavaAtivo) Ativar();
    };
    try {
        std::error_code ec;
        // An ini file that does not exist yet is not written at this point; that happens only if
        // opening the port answers -4 below.
        if (std::filesystem::exists(ini, ec)) GravaIniBiblioteca(ini, pastaSaida);
        try {
            // A loading failure is turned into EFiscECFErro, so callers see the same error type as
            // for the other steps.
            lib = std::make_unique<BibliotecaFabricante>(CarregarBiblioteca(caminho), caminho);
        } catch (const std::runtime_error& e) {
            throw EFiscECFErro(e.what());
        }
        auto versaoDll = lib->Funcao<Bematech_FI_VersaoDll_t>("Bematech_FI_VersaoDll");
        auto recarregaIni = lib->Funcao<Bematech_FI_ReloadINIFile_t>("Bematech_FI_ReloadINIFile");
        auto abrePorta = lib->Funcao<Bematech_FI_AbrePortaSerial_t>("Bematech_FI_AbrePortaSerial");
        auto fecha = lib->Funcao<Bematech_FI_FechaPortaSerial_t>("Bematech_FI_FechaPortaSerial");
        // The pointers are thrown away; the lookup is done for its exception. A library lacking a
        // needed function is thus reported before the port is opened and before any file work
        // starts.
        for (const auto& nome : funcoes) lib->Funcao<void>(nome);

        // Room for ten characters plus a terminator. The zero fill and the limit of 10 in strnlen
        // keep the read inside the buffer even if the library writes no terminator after ten
        // characters.
        char buffer[11] = {};
        // If the library does not answer 1 here, the version test is skipped and the operation
        // goes on.
        if (versaoDll(buffer) == 1) {
            std::string versao(buffer, strnlen(buffer, 10));
            for (char& c : versao)
                if (c == ',') c = '.';
            versao = Trim(versao);
            if (ComparaVersoes(versao, kVersaoMinima) < 0)
                throw EFiscECFErro("A versão de Bemafi32.dll é: " + versao +
                                   "\r\nVocê deve atualizar para no mímimo: " + kVersaoMinima);
        }

        recarregaIni();
        // Set before the port is opened, so the closing function is also called when opening
        // fails. Failures before this line leave it null and the port functions untouched.
        fechaPorta = fecha;
        int retorno = abrePorta();
        // Answer -4 gets one second chance after the ini file is written, whether or not it
        // existed before. The second answer is final, so there is no endless retry.
        if (retorno == -4) {
            GravaIniBiblioteca(ini, pastaSaida);
            retorno = abrePorta();
        }
        if (retorno != 1)
            throw EFiscECFErro("Erro em Bematech_FI_AbrePortaSerial\r\n" +
                               bematech::MensagemRetornoBiblioteca(retorno));

        chamada(*lib);
    } catch (...) {
        // The failure in flight is what the caller must see, not one of taking the port back.
        try {
            encerra();
        } catch (const std::exception&) {
        }
        // The inner handler has ended by now, so this rethrows the original exception with its own
        // type.
        throw;
    }
    // Kept outside the try block: if taking the port back fails after a good run, the caller gets
    // that error, and the closing steps are not run a second time by the handler.
    encerra();
}

// Shared by the date and COO forms of ArquivoMFD_DLL. Tipo says how to read the limits: "D" for
// dates as dd/mm/yyyy, "C" for six-digit COOs.
void TFiscECFBematech::ArquivoMFDPath(const std::string& Inicial, const std::string& Final,
                                      const std::string& Tipo, const std::string& NomeArquivo,
                                      int Finalidade) {
    // Fetched here because ExecutaBiblioteca deactivates the driver before the lambda runs.
    const std::string usuario = NumUsuario();
    const std::string rotulo = "xBematech_FI_ArquivoMFDPath";
    ExecutaBiblioteca(
        {NomeArquivo}, ExtraiPasta(NomeArquivo), {"Bematech_FI_ArquivoMFDPath"},
        [&](BibliotecaFabricante& lib) {
            auto f = lib.Funcao<Bematech_FI_ArquivoMFDPath_t>("Bematech_FI_ArquivoMFDPath");
            // Strings returned by the key getters live until the end of this whole expression, so
            // their c_str pointers are good during the call. Storing those pointers in variables
            // first could leave them dangling.
            VerificaRetorno(f("", NomeArquivo.c_str(), Inicial.c_str(), Final.c_str(), Tipo.c_str(),
                              usuario.c_str(), Finalidade, ECF()->ChavePublicaDLL().c_str(),
                              ECF()->ChavePrivadaDLL().c_str(), 1),
                            rotulo);
            VerificaArquivo(NomeArquivo, rotulo);
        });
}

// Finalidade picks the kind of file: 0 to 4 go to ArquivoMFDPath, 7 to the Sintegra report and 8
// to the Sped records. Values 5 and 6 return quietly without making a file, and anything else
// throws. The document type set is ignored.
void TFiscECFBematech::ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal,
                                      const std::string& NomeArquivo, TFiscECFTipoDocumentoSet,
                                      int Finalidade) {
    if (Finalidade == 7) {
        RelatorioSintegra(DataInicial, DataFinal, NomeArquivo);
    } else if (Finalidade == 8) {
        RegistrosSped(DataInicial, DataFinal, NomeArquivo);
    } else if (Finalidade >= 0 && Finalidade <= 4) {
        ArquivoMFDPath(Data(DataInicial), Data(DataFinal), "D", NomeArquivo, Finalidade);
    } else if (Finalidade != 5 && Finalidade != 6) {
        throw EFiscECFCMDInvalido("Finalidade inválida: " + std::to_string(Finalidade));
    }
}

// Here 7 and 8 are rejected as invalid, since the Sintegra and Sped files are asked for by date.
// The test for 5 and 6 has to come first, or the range check would throw for them.
void TFiscECFBematech::ArquivoMFD_DLL(int ContInicial, int ContFinal,
                                      const std::string& NomeArquivo, TFiscECFTipoDocumentoSet,
                                      int Finalidade) {
    if (Finalidade == 5 || Finalidade == 6) return;
    if (Finalidade < 0 || Finalidade > 4)
        throw EFiscECFCMDInvalido("Finalidade inválida: " + std::to_string(Finalidade));
    // The counters of this form are COOs.
    ArquivoMFDPath(Zeros(ContInicial, 6), Zeros(ContFinal, 6), "C", NomeArquivo, Finalidade);
}

void TFiscECFBematech::RelatorioSintegra(TDateTime DataInicial, TDateTime DataFinal,
                                         const std::string& NomeArquivo) {
    // Only month and year reach the library, so the days are dropped: the 10th to the 20th of
    // March asks for all of March. A period crossing into another month is refused before the
    // driver lets go of the port.
    const DateParts ini = DecodeDateTime(DataInicial), fim = DecodeDateTime(DataFinal);
    if (ini.year != fim.year || ini.month != fim.month)
        throw EFiscECFErro("Permitido somente o período de um mês.");
    const std::string mes = Zeros(ini.month, 2), ano = Zeros(ini.year, 4);
    const std::string rotulo = "xBematech_FI_RelatorioSintegraMFD";
    ExecutaBiblioteca({NomeArquivo}, ExtraiPasta(NomeArquivo), {"Bematech_FI_RelatorioSintegraMFD"},
                      [&](BibliotecaFabricante& lib) {
                          auto f = lib.Funcao<Bematech_FI_RelatorioSintegraMFD_t>(
                              "Bematech_FI_RelatorioSintegraMFD");
                          // The company's data are placeholders: the file is for the
                          // printer's registers, not for the shop's own declaration.
                          VerificaRetorno(f(63, NomeArquivo.c_str(), mes.c_str(), ano.c_str(),
                                            "RAZAO SOCIAL", "ENDERECO", "0", "", "BAIRRO", "CIDADE",
                                            "00000000", "0000000000", "0000000000", "CONTATO"),
                                          rotulo);
                          VerificaArquivo(NomeArquivo, rotulo);
                      });
}

void TFiscECFBematech::RegistrosSped(TDateTime DataInicial, TDateTime DataFinal,
                                     const std::string& NomeArquivo) {
    const std::string usuario = NumUsuario();
    const std::string mfd = ExtraiPasta(NomeArquivo) + "download.mfd";
    const std::string inicial = Data(DataInicial), final = Data(DataFinal);
    ExecutaBiblioteca(
        {NomeArquivo, mfd}, ExtraiPasta(NomeArquivo),
        {"Bematech_FI_DownloadMFD", "Bematech_FI_GeraRegistrosSpedCompleto"},
        [&](BibliotecaFabricante& lib) {
            const std::string rotuloMFD = "xBematech_FI_DownloadMFD";
            auto download = lib.Funcao<Bematech_FI_DownloadMFD_t>("Bematech_FI_DownloadMFD");
            VerificaRetorno(
                download(mfd.c_str(), "1", inicial.c_str(), final.c_str(), usuario.c_str()),
                rotuloMFD);
            // The download is the input of the next call, so it is checked first; otherwise its
            // absence would show up as an error of the conversion.
            VerificaArquivo(mfd, rotuloMFD);
            const std::string rotulo = "xBematech_FI_GeraRegistrosSpedCompleto";
            auto sped = lib.Funcao<Bematech_FI_GeraRegistrosSpedCompleto_t>(
                "Bematech_FI_GeraRegistrosSpedCompleto");
            // Placeholder company data, as for the Sintegra file.
            VerificaRetorno(
                sped(mfd.c_str(), NomeArquivo.c_str(), inicial.c_str(), final.c_str(), "A", "0",
                     "RAZAO SOCIAL", "00000000000000", "SP", "ISENTO", "3550308", ""),
                rotulo);
            VerificaArquivo(NomeArquivo, rotulo);
        });
}

void TFiscECFBematech::ArquivoMF_DLL(const std::string& NomeArquivo) {
    const std::string rotulo = "xBematech_FI_ArquivoMF";
    ExecutaBiblioteca({NomeArquivo}, ExtraiPasta(NomeArquivo), {"Bematech_FI_DownloadMF"},
                      [&](BibliotecaFabricante& lib) {
                          auto f = lib.Funcao<Bematech_FI_DownloadMF_t>("Bematech_FI_DownloadMF");
                          VerificaRetorno(f(NomeArquivo.c_str()), rotulo);
                          VerificaArquivo(NomeArquivo, rotulo);
                      });
}

void TFiscECFBematech::ArquivoMFD_DLL(const std::string& NomeArquivo) {
    const std::string usuario = NumUsuario();
    const std::string rotulo = "xBematech_FI_ArquivoMF";
    ExecutaBiblioteca({NomeArquivo}, ExtraiPasta(NomeArquivo), {"Bematech_FI_DownloadMFD"},
                      [&](BibliotecaFabricante& lib) {
                          auto f = lib.Funcao<Bematech_FI_DownloadMFD_t>("Bematech_FI_DownloadMFD");
                          // Asks with "0" and empty limits, where the Sped and CAT52 downloads
                          // pass "1" and two dates.
                          VerificaRetorno(f(NomeArquivo.c_str(), "0", "", "", usuario.c_str()),
                                          rotulo);
                          VerificaArquivo(NomeArquivo, rotulo);
                      });
}

// Common part of both EspelhoMFD_DLL forms, with the same "D" and "C" meaning of Tipo as in
// ArquivoMFDPath.
void TFiscECFBematech::EspelhoMFD(const std::string& Inicial, const std::string& Final,
                                  const std::string& Tipo, const std::string& NomeArquivo) {
    const std::string usuario = NumUsuario();
    const std::string rotulo = "Bematech_FI_EspelhoMFD";
    ExecutaBiblioteca({NomeArquivo}, ExtraiPasta(NomeArquivo), {"Bematech_FI_EspelhoMFD"},
                      [&](BibliotecaFabricante& lib) {
                          auto f = lib.Funcao<Bematech_FI_EspelhoMFD_t>("Bematech_FI_EspelhoMFD");
                          VerificaRetorno(
                              f(NomeArquivo.c_str(), Inicial.c_str(), Final.c_str(), Tipo.c_str(),
                                usuario.c_str(), ECF()->ChavePublicaDLL().c_str(),
                                ECF()->ChavePrivadaDLL().c_str()),
                              rotulo);
                          VerificaArquivo(NomeArquivo, rotulo);
                      });
}

void TFiscECFBematech::EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal,
                                      const std::string& NomeArquivo, TFiscECFTipoDocumentoSet) {
    EspelhoMFD(Data(DataInicial), Data(DataFinal), "D", NomeArquivo);
}

void TFiscECFBematech::EspelhoMFD_DLL(int COOInicial, int COOFinal, const std::string& NomeArquivo,
                                      TFiscECFTipoDocumentoSet) {
    EspelhoMFD(Zeros(COOInicial, 6), Zeros(COOFinal, 6), "C", NomeArquivo);
}

// Downloads the whole period once and then asks for one file per day from that download. Pasta is
// joined directly to the file names, so it must already end with a separator.
void TFiscECFBematech::ArquivosCAT52_DLL(const std::string& Pasta, TDateTime DataInicial,
                                         TDateTime DataFinal) {
    const std::string usuario = NumUsuario();
    // The file names need the serial number, which only the active driver can read.
    const std::string serie = Ativo() ? NumSerie() : "";
    std::vector<TDateTime> dias;
    TDateTime dia = DateOf(DataInicial);
    // Times are cut off, so both end days are included: 30/01 to 01/02 gives three days. The body
    // runs at least once, so a final date before the initial one gives just the initial day, and
    // front() and back() below always have an element.
    do {
        dias.push_back(dia);
        dia = IncDay(dia, 1);
    } while (dia <= DateOf(DataFinal));

    const std::string mfd = Pasta + "download.mfd";
    std::vector<std::string> apagar = {mfd};
    if (!serie.empty())
        for (TDateTime d : dias) apagar.push_back(Pasta + NomeArquivoCAT52(CodigoMarca, serie, d));

    ExecutaBiblioteca(
        apagar, Pasta, {"Bematech_FI_DownloadMFD", "Bematech_FI_GeraRegistrosCAT52MFD"},
        [&](BibliotecaFabricante& lib) {
            const std::string rotuloMFD = "xBematech_FI_DownloadMFD";
            auto download = lib.Funcao<Bematech_FI_DownloadMFD_t>("Bematech_FI_DownloadMFD");
            VerificaRetorno(download(mfd.c_str(), "1", Data(dias.front()).c_str(),
                                     Data(dias.back()).c_str(), usuario.c_str()),
                            rotuloMFD);
            VerificaArquivo(mfd, rotuloMFD);
            auto gera = lib.Funcao<Bematech_FI_GeraRegistrosCAT52MFD_t>(
                "Bematech_FI_GeraRegistrosCAT52MFD");
            // A day without movement (the shop closed) has no file of its own and is passed
            // over; only a period with no movement at all is the library's "nothing" answer.
            int gerados = 0;
            std::string semMovimento;
            for (TDateTime d : dias) {
                const std::string rotulo = "xBematech_FI_GeraRegistrosCAT52MFD " + Data(d);
                const int retorno = gera(mfd.c_str(), Data(d).c_str());
                if (retorno == kSemInformacoes) {
                    // Keeps the label of the first day without movement for the error raised after
                    // the loop.
                    if (semMovimento.empty()) semMovimento = rotulo;
                    continue;
                }
                // Any other failure ends the whole run: later days are not generated, while files
                // already made for earlier days remain.
                VerificaRetorno(retorno, rotulo);
                if (!serie.empty())
                    VerificaArquivo(Pasta + NomeArquivoCAT52(CodigoMarca, serie, d), rotulo);
                ++gerados;
            }
            // Answers of -28, 1, -28 over three days leave gerados at 1 and raise nothing; -28 on
            // all three raises the error under the first day's label.
            if (gerados == 0) VerificaRetorno(kSemInformacoes, semMovimento);
        });
}

}  // namespace zorv
