// The fiscal printer's day-end duties reached from the settings window's " Opções " group:
// Z reduction, X reading, aliquot programming, the fiscal-memory readings, the legal files
// and the copy of the printer's files to a pen drive. Each is a short dialogue through the UI
// services followed by one call on the printer component; the window only dispatches.
#pragma once

#include <functional>
#include <string>

#include "core/date_time.h"
#include "operacoes_fiscais/oferta_email.h"

namespace zorv {

class Clock;
class TFiscECF;
class UIServices;

class TOperacoesFiscais {
  public:
    // `ui` asks and tells the operator; `relogio` gives today, for the proposed periods.
    // `ini` is the settings (section "Email"); `pastaPrograma` holds "Arquivos/".
    TOperacoesFiscais(TFiscECF& FiscECF1, UIServices& ui, const Clock& relogio, TConfiguracao ini,
                      std::string pastaPrograma);

    // The company fields as the settings window shows them, for the e-mail body.
    std::function<TEmpresaEmail()> Empresa;
    // Sends the generated file; unset, the program's SMTP sender.
    TEnviarEmail EnviarEmail;
    // Opens the last Z-reduction window.
    std::function<void()> AbrirUltimaReducaoZ;

    void ReducaoZ();
    void LeituraX();
    void ProgramarAliquotaECF();
    void CopiarArquivosPendrive();
    void GerarCAT52();
    void GerarCotepe1704();
    void LeituraMemoriaFiscalCompleta() { LeituraMemoriaFiscal(false); }
    void LeituraMemoriaFiscalSimplificada() { LeituraMemoriaFiscal(true); }
    void GerarEspelhoLMF();
    void ConsultarUltimaReducaoZ();

    // Runs the entry of kOutrasOpcoes whose text equals `texto` exactly; anything else (the
    // separator, a typed text) does nothing and gives false.
    bool Fazer(const std::string& texto);

    // Where the generated files go: "<program>/Arquivos/<sub>", created when missing.
    std::string PastaArquivos(const std::string& sub) const;

  private:
    // A signed file of the printer (Ato Cotepe, the mirror): the period, the key checked, the
    // file named for the final day in its folder, made under the wait window, then the offer
    // to e-mail it.
    struct TArquivoAssinado {
        const char* titulo;   // of the date boxes
        const char* pasta;    // under "Arquivos/"
        const char* prefixo;  // of the file name
        const char* espera;   // the wait window's title
        TArquivoEnviado tipo;
        void (TFiscECF::*gerar)(const std::string&, TDateTime, TDateTime);
    };
    void GerarArquivoAssinado(const TArquivoAssinado& arquivo);
    void LeituraMemoriaFiscal(bool simplificada);
    // Runs an option: any failure ends it with its message, the wait window closed.
    template <class Acao>
    void Executar(Acao&& acao);
    // The printer component, activated first when it was let go.
    TFiscECF& Impressora();

    TFiscECF& fisc_;
    UIServices& ui_;
    const Clock& relogio_;
    TConfiguracao ini_;
    std::string pastaPrograma_;
};

// The component, activated first when it was never connected or was let go.
TFiscECF& ImpressoraAtiva(TFiscECF& FiscECF1);

struct TOutraOpcao {
    const char* texto;
    void (TOperacoesFiscais::*acao)();  // null: the separator
};

// The list "Outras opções", in order; the list opens showing the third entry.
inline constexpr TOutraOpcao kOutrasOpcoes[] = {
    {"Copiar arquivos NF Paulista para pendrive", &TOperacoesFiscais::CopiarArquivosPendrive},
    {"Gerar arquivo CAT 52 - ECF com MFD - (data inicial e data final)",
     &TOperacoesFiscais::GerarCAT52},
    {"Gerar arquivo Ato Cotepe 17/04 - ECF com MFD (data inicial e data final)",
     &TOperacoesFiscais::GerarCotepe1704},
    {"Leitura Memória Fiscal Completa (data inicial e data final)",
     &TOperacoesFiscais::LeituraMemoriaFiscalCompleta},
    {"Leitura Memória Fiscal Simplificada (data inicial e data final)",
     &TOperacoesFiscais::LeituraMemoriaFiscalSimplificada},
    {"Espelho da Leitura da Memória Fiscal (data inicial e data final)",
     &TOperacoesFiscais::GerarEspelhoLMF},
    {"========================================================", nullptr},
    {"Cadastrar Alíquotas", &TOperacoesFiscais::ProgramarAliquotaECF},
    {"Consultar dados da última redução Z", &TOperacoesFiscais::ConsultarUltimaReducaoZ},
};
constexpr int kOutraOpcaoInicial = 2;

}  // namespace zorv
