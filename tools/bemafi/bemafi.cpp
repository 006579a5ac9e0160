// The exported functions of the tree's maker's library, with the names and signatures the
// driver looks up (fiscal/bematech/bemafi_api.h). Each answers a result code and never lets
// an exception out: 1 success, 0 communication, -1 execution, -2 parameter, -4 INI file
// missing, -5 port not opened, -8 file not written, -28 nothing in the period.
#include <filesystem>
#include <string>
#include <type_traits>

#include "conexao_ecf.h"
#include "core/config_store.h"
#include "erro_biblioteca.h"
#include "fiscal/bematech/bemafi_api.h"
#include "fiscal/driver/nome_cat52.h"
#include "memoria_ecf.h"
#include "pasta_biblioteca.h"
#include "registros_cotepe.h"

// C linkage keeps the plain names that the driver looks up at run time, and default visibility
// keeps them exported even in a build that hides symbols.
#define BEMAFI_EXPORTA extern "C" __attribute__((visibility("default")))

namespace zorv::bemafi {
namespace {

constexpr char kVersao[] = "6,1,2,0";
constexpr char kArquivoIni[] = "BemaFi32.INI";
constexpr char kCodigoMarca[] = "BE";

// What the INI file says and the port it names, for the life of the loaded library.
struct Sessao {
    std::string porta;
    // Stays on the port it was opened with; a new value in porta takes effect at the next opening.
    ConexaoECF conexao;
};

Sessao& Atual() {
    // Built at the first call and shared by all exported functions, which is how a port opened in
    // one call is still open in the next.
    static Sessao sessao;
    return sessao;
}

// Callers may pass null for a parameter they leave out. It becomes an empty text, which the checks
// below treat as missing.
std::string Texto(const char* c) {
    return c ? std::string(c) : std::string();
}

void LerIni() {
    const std::string ini = PastaDaBiblioteca() + kArquivoIni;
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as not existing instead of
    // throwing, so it too answers -4. The port read earlier is then left as it was.
    if (!std::filesystem::exists(ini, ec)) throw ErroBiblioteca(kIniNaoEncontrado, ini);
    Atual().porta = LerConfiguracao(ini, "Sistema", "", "Porta");
}

// Carries a function body across the C boundary, where no exception may pass. A failure with its
// own code keeps it, such as -8 from GravarArquivo; anything else, such as memory running out,
// becomes -1.
template <class F>
int Executa(F&& f) {
    try {
        f();
        return kSucesso;
    } catch (const ErroBiblioteca& e) {
        return e.Codigo();
    } catch (...) {
        return kErroExecucao;
    }
}

// Reads the whole memory from the printer anew at each call, so it needs a port opened before by
// Bematech_FI_AbrePortaSerial; without one the answer is 0.
MemoriaECF MemoriaDaImpressora() {
    if (!Atual().conexao.Aberta()) throw ErroBiblioteca(kErroComunicacao, "porta fechada");
    return Atual().conexao.LerMemoria();
}

// "/dados/a.mfd" gives "/dados/", while a bare "a.mfd" gives an empty text, so that a name
// appended to it stays relative to the working directory.
std::string PastaDe(const std::string& arquivo) {
    const std::string pasta = std::filesystem::path(arquivo).parent_path().string();
    return pasta.empty() ? pasta : pasta + "/";
}

}  // namespace
}  // namespace zorv::bemafi

using namespace zorv;
using namespace zorv::bemafi;

BEMAFI_EXPORTA int BEMAFI_CALL Bematech_FI_VersaoDll(char* Versao) {
    if (!Versao) return kParametroInvalido;
    // The end of the array lies past its terminating zero, so that is copied too: seven characters
    // and the zero, and the caller's buffer must hold eight bytes.
    std::copy(std::begin(kVersao), std::end(kVersao), Versao);
    return kSucesso;
}

BEMAFI_EXPORTA int BEMAFI_CALL Bematech_FI_ReloadINIFile() {
    return Executa([] { LerIni(); });
}

BEMAFI_EXPORTA int BEMAFI_CALL Bematech_FI_AbrePortaSerial() {
    return Executa([] {
        // The INI file is read again before each opening, so an edited port counts without a
        // separate reload. A missing file answers -4 before any port is touched.
        LerIni();
        Atual().conexao.Abrir(Atual().porta);
    });
}

BEMAFI_EXPORTA int BEMAFI_CALL Bematech_FI_FechaPortaSerial() {
    return Executa([] { Atual().conexao.Fechar(); });
}

BEMAFI_EXPORTA int BEMAFI_CALL Bematech_FI_ArquivoMFDPath(const char* Origem, const char* Destino,
                                                          const char* Inicial, const char* Final,
                                                          const char* Tipo, const char*,
                                                          int Finalidade, const char*, const char*,
                                                          int) {
    return Executa([&] {
        // Only the Ato Cotepe 17/04 layout is made here.
        if (Finalidade != 1 || Texto(Destino).empty())
            throw ErroBiblioteca(kParametroInvalido, "finalidade");
        // Built before the memory is fetched, so a bad date or range answers -2 without waiting
        // for a long read from the printer.
        const Filtro filtro = Filtro::De(Texto(Tipo), Texto(Inicial), Texto(Final));
        // An empty source means the printer itself; otherwise a file saved by one of the download
        // functions, for which no port need be open.
        const MemoriaECF memoria =
            Texto(Origem).empty() ? MemoriaDaImpressora() : LerArquivoMemoria(Origem);
        GravarArquivo(Destino, RegistrosCotepe1704(memoria, filtro));
    });
}

BEMAFI_EXPORTA int BEMAFI_CALL Bematech_FI_DownloadMFD(const char* Arquivo, const char* Tipo,
                                                       const char* Inicial, const char* Final,
                                                       const char*) {
    return Executa([&] {
        const std::string tipo = Texto(Tipo);
        if (Texto(Arquivo).empty() || (tipo != "0" && tipo != "1" && tipo != "2"))
            throw ErroBiblioteca(kParametroInvalido, "tipo " + tipo);
        MemoriaECF memoria = MemoriaDaImpressora();
        if (tipo != "0") {
            // Documents of the period ("1": dates) or COO range ("2"); the fiscal memory
            // stays whole, the day's gross sales need the reduction before.
            const auto reducoes = memoria.estado.reductions;
            // Filtra also drops the reductions outside the range, which is why they are set aside
            // before it and put back after. Type "2" with "10" and "20" keeps the documents with
            // COO 10 to 20, both included.
            memoria =
                Filtra(memoria, Filtro::De(tipo == "1" ? "D" : "C", Texto(Inicial), Texto(Final)));
            memoria.estado.reductions = reducoes;
            if (memoria.estado.documents.empty())
                throw ErroBiblioteca(kSemInformacoes, "nenhum documento no período");
        }
        // Type "0" comes straight here with everything the printer holds, and its range parameters
        // are not looked at.
        GravarArquivo(Arquivo, MemoriaParaTexto(memoria, true));
    });
}

BEMAFI_EXPORTA int BEMAFI_CALL Bematech_FI_DownloadMF(const char* Arquivo) {
    return Executa([&] {
        if (Texto(Arquivo).empty()) throw ErroBiblioteca(kParametroInvalido, "arquivo");
        // The flag false leaves the documents out of the file: it holds the counters and
        // reductions alone.
        GravarArquivo(Arquivo, MemoriaParaTexto(MemoriaDaImpressora(), false));
    });
}

BEMAFI_EXPORTA int BEMAFI_CALL Bematech_FI_GeraRegistrosCAT52MFD(const char* ArquivoMFD,
                                                                 const char* Data) {
    return Executa([&] {
        TDateTime dia;
        if (!TryStrToDate(Texto(Data), dia)) throw ErroBiblioteca(kParametroInvalido, "data");
        const MemoriaECF memoria = LerArquivoMemoria(Texto(ArquivoMFD));
        // The result goes into the folder of the source file, under a name made from the brand
        // code, the printer's serial and the day. All input comes from that file, so this works
        // with the port closed.
        const std::string arquivo =
            PastaDe(Texto(ArquivoMFD)) +
            NomeArquivoCAT52(kCodigoMarca, memoria.estado.serial, DateOf(dia));
        GravarArquivo(arquivo, RegistrosCotepe1704(memoria, Filtro::Dia(dia)));
    });
}

BEMAFI_EXPORTA int BEMAFI_CALL Bematech_FI_EspelhoMFD(const char* Arquivo, const char* Inicial,
                                                      const char* Final, const char* Tipo,
                                                      const char*, const char*, const char*) {
    return Executa([&] {
        if (Texto(Arquivo).empty()) throw ErroBiblioteca(kParametroInvalido, "arquivo");
        const Filtro filtro = Filtro::De(Texto(Tipo), Texto(Inicial), Texto(Final));
        GravarArquivo(Arquivo, EspelhoDocumentos(MemoriaDaImpressora(), filtro));
    });
}

// The exported functions have exactly the types the driver calls them through.
static_assert(std::is_same_v<decltype(Bematech_FI_VersaoDll), Bematech_FI_VersaoDll_t>);
// A lookup by name at run time cannot see a wrong parameter list. These checks stop the build when
// a signature here and its type in the driver's header drift apart.
static_assert(std::is_same_v<decltype(Bematech_FI_ReloadINIFile), Bematech_FI_ReloadINIFile_t>);
static_assert(std::is_same_v<decltype(Bematech_FI_AbrePortaSerial), Bematech_FI_AbrePortaSerial_t>);
static_assert(
    std::is_same_v<decltype(Bematech_FI_FechaPortaSerial), Bematech_FI_FechaPortaSerial_t>);
static_assert(std::is_same_v<decltype(Bematech_FI_ArquivoMFDPath), Bematech_FI_ArquivoMFDPath_t>);
static_assert(std::is_same_v<decltype(Bematech_FI_DownloadMFD), Bematech_FI_DownloadMFD_t>);
static_assert(std::is_same_v<decltype(Bematech_FI_DownloadMF), Bematech_FI_DownloadMF_t>);
static_assert(std::is_same_v<decltype(Bematech_FI_GeraRegistrosCAT52MFD),
                             Bematech_FI_GeraRegistrosCAT52MFD_t>);
static_assert(std::is_same_v<decltype(Bematech_FI_EspelhoMFD), Bematech_FI_EspelhoMFD_t>);
