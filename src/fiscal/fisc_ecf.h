// TFiscECF, the fiscal printer component: the one object through which the program drives
// its fiscal printer. It keeps the published settings across a change of model, runs every
// printer operation through one protocol (log line, checks, before event, driver call under
// the error event, after event), activates with an automatic port search and reports state
// changes. Every printer-specific step goes to the model driver chosen by Modelo.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/device/fisc_ecf_config_barras.h"
#include "fiscal/device/port_names.h"
#include "fiscal/driver/fisc_ecf_class.h"
#include "fiscal/driver/fisc_ecf_dono.h"
#include "fiscal/driver/fisc_ecf_rodape.h"
#include "fiscal/driver/listas_ecf.h"
#include "fiscal/fisc_ecf_eventos.h"

namespace zorv {

class TFiscDevice;
class TFiscTagProcessor;
class TFiscECF;

// The component base: carries the about text of the printer components.
class TFiscComponent {
  public:
    virtual ~TFiscComponent() = default;
    std::string Sobre() const { return "ZorvECF - componente de impressora fiscal"; }
};

// Creates the driver of a model; models without a driver of their own get the plain base.
using TFiscECFFabricaDriver =
    std::function<std::unique_ptr<TFiscECFClass>(TFiscECFModelo Modelo, TFiscECF& Owner)>;
std::unique_ptr<TFiscECFClass> CriaDriverECF(TFiscECFModelo Modelo, TFiscECF& Owner);

class TFiscECF : public TFiscComponent, public TFiscECFDono {
  public:
    // Boxes, the wait window and the message pump go through `ui`; log lines and dates read
    // `relogio`, deadlines `relogioMonotonico`. All three outlive the component.
    TFiscECF(UIServices& ui, const Clock& relogio, const MonotonicClock& relogioMonotonico);
    ~TFiscECF() override;  // deactivates before freeing the driver and the device
    TFiscECF(const TFiscECF&) = delete;
    TFiscECF& operator=(const TFiscECF&) = delete;

    // Where SetModelo gets its drivers; tests put their own drivers here.
    TFiscECFFabricaDriver FabricaDriver = CriaDriverECF;

    // --- published settings, in declaration order
    bool QuebraLinhaRodape = false;
    TFiscECFModelo Modelo() const { return fModelo; }
    void SetModelo(TFiscECFModelo Value);
    std::string Porta() const;
    void SetPorta(const std::string& Value);
    // The devices the shop set for the COMn and LPTn names, handed by whoever owns the
    // settings; without them COMn is the machine's n-th serial device.
    void SetPortasConfiguradas(TPortasConfiguradas portas);
    const TPortasConfiguradas& PortasConfiguradas() const;
    bool ReTentar() const { return fpDriver->Config.ReTentar; }
    void SetReTentar(bool v) { fpDriver->Config.ReTentar = v; }
    bool ControlePorta() const { return fpDriver->Config.ControlePorta; }
    void SetControlePorta(bool v) { fpDriver->Config.ControlePorta = v; }
    int TimeOut() const;
    void SetTimeOut(int Value);
    int IntervaloAposComando() const { return fpDriver->Config.IntervaloAposComando; }
    void SetIntervaloAposComando(int v) { fpDriver->Config.IntervaloAposComando = v; }
    bool DescricaoGrande() const { return fpDriver->Config.DescricaoGrande; }
    void SetDescricaoGrande(bool v) { fpDriver->Config.DescricaoGrande = v; }
    bool GavetaSinalInvertido = false;
    bool IgnorarTagsFormatacao() const { return fpDriver->Config.IgnorarTagsFormatacao; }
    void SetIgnorarTagsFormatacao(bool v) { fpDriver->Config.IgnorarTagsFormatacao = v; }
    const std::string& Operador() const { return fpDriver->Config.Operador; }
    void SetOperador(const std::string& Value);  // a new name is identified at activation
    const std::string& MsgAguarde() const { return fpDriver->Config.MsgAguarde; }
    void SetMsgAguarde(const std::string& v) { fpDriver->Config.MsgAguarde = v; }
    const std::string& MsgTrabalhando() const { return fpDriver->Config.MsgTrabalhando; }
    void SetMsgTrabalhando(const std::string& v) { fpDriver->Config.MsgTrabalhando = v; }
    bool ExibeMensagem() const { return fpDriver->Config.ExibeMensagem; }
    void SetExibeMensagem(bool v) { fpDriver->Config.ExibeMensagem = v; }
    int TempoInicioMsg() const { return fpDriver->TempoInicioMsg(); }
    void SetTempoInicioMsg(int v) { fpDriver->SetTempoInicioMsg(v); }  // clamped by TimeOut
    bool ArredondaPorQtd() const { return fpDriver->Config.ArredondaPorQtd; }
    void SetArredondaPorQtd(bool v) { fpDriver->Config.ArredondaPorQtd = v; }
    bool ArredondaItemMFD() const { return fpDriver->Config.ArredondaItemMFD; }
    void SetArredondaItemMFD(bool v) { fpDriver->Config.ArredondaItemMFD = v; }
    bool BloqueiaMouseTeclado() const { return fpDriver->Config.BloqueiaMouseTeclado; }
    void SetBloqueiaMouseTeclado(bool v) { fpDriver->Config.BloqueiaMouseTeclado = v; }
    int MsgPoucoPapel() const { return fpDriver->Config.MsgPoucoPapel; }
    void SetMsgPoucoPapel(int v) { fpDriver->Config.MsgPoucoPapel = v; }
    const std::string& MsgRelatorio() const { return fpDriver->Config.MsgRelatorio; }
    void SetMsgRelatorio(const std::string& v) { fpDriver->Config.MsgRelatorio = v; }
    int PausaRelatorio() const { return fpDriver->Config.PausaRelatorio; }
    void SetPausaRelatorio(int v) { fpDriver->Config.PausaRelatorio = v; }
    const std::string& MsgPausaRelatorio() const { return fpDriver->MsgPausaRelatorio; }
    void SetMsgPausaRelatorio(const std::string& v) { fpDriver->MsgPausaRelatorio = v; }
    int LinhasEntreCupons() const { return fpDriver->Config.LinhasEntreCupons; }
    void SetLinhasEntreCupons(int v) { fpDriver->Config.LinhasEntreCupons = v; }
    int MaxLinhasBuffer() const { return fpDriver->Config.MaxLinhasBuffer; }
    void SetMaxLinhasBuffer(int v) { fpDriver->Config.MaxLinhasBuffer = v; }
    uint16_t PaginaDeCodigo() const { return fpDriver->PaginaDeCodigo; }
    void SetPaginaDeCodigo(uint16_t v) { fpDriver->PaginaDeCodigo = v; }
    // Events kept by the driver.
    void SetOnMsgAguarde(TFiscECFMsgAguarde e) { fpDriver->Config.OnMsgAguarde = std::move(e); }
    void SetOnAguardandoRespostaChange(TFiscECFNotifica e) {
        fpDriver->Config.OnAguardandoRespostaChange = std::move(e);
    }
    void SetOnMsgPoucoPapel(TFiscECFNotifica e) { fpDriver->Config.OnMsgPoucoPapel = std::move(e); }
    void SetOnMsgRetentar(TFiscECFMsgRetentar e) { fpDriver->Config.OnMsgRetentar = std::move(e); }
    void SetOnErrorSemPapel(TFiscECFNotifica e) { fpDriver->OnErrorSemPapel = std::move(e); }
    void SetOnChequeEstado(TFiscECFChequeEstado e) { fpDriver->OnChequeEstado = std::move(e); }
    void SetOnGravarLog(TFiscECFGravarLog e) { fpDriver->Config.OnGravarLog = std::move(e); }
    int DecimaisPreco() const { return fpDriver->DecimaisPreco(); }
    void SetDecimaisPreco(int Value);  // 0..3
    int DecimaisQtd() const { return fpDriver->DecimaisQtd(); }
    void SetDecimaisQtd(int Value);       // 0..4
    std::vector<std::string> MemoParams;  // tape-mirror parameters (no mirror is attached)
    TFiscDevice& Device() override { return *fpDevice; }
    const std::string& ArqLOG() const { return fpDriver->Config.ArqLOG; }
    void SetArqLOG(const std::string& v) { fpDriver->Config.ArqLOG = v; }
    // Size past which the log file is set aside as <ArqLOG>.1 (0: no limit), and how many
    // older files are kept.
    int64_t ArqLOGTamanhoMaximo() const { return fpDriver->Config.ArqLOGTamanhoMaximo; }
    void SetArqLOGTamanhoMaximo(int64_t v) { fpDriver->Config.ArqLOGTamanhoMaximo = v; }
    int ArqLOGCopias() const { return fpDriver->Config.ArqLOGCopias; }
    void SetArqLOGCopias(int v) { fpDriver->Config.ArqLOGCopias = v; }
    // Seconds that bound every command as a whole, print waits included (0: each command
    // keeps its own time-out).
    int TimeOutMaximo() const { return fpDriver->Config.TimeOutMaximo; }
    void SetTimeOutMaximo(int v) { fpDriver->Config.TimeOutMaximo = v < 0 ? 0 : v; }
    TFiscECFConfigBarras ConfigBarras{true, 0, 0, 0};
    TFiscECFRodape& InfoRodapeCupom() { return fpDriver->InfoRodapeCupom(); }
    TFiscTagProcessor& TagProcessor() { return *fpTagProcessor; }

    // Events of the component. Before and after events get the normalised arguments.
    TFiscECFConsumidorEvento OnAntesAbreCupom, OnDepoisAbreCupom;
    TFiscECFOnError OnErrorAbreCupom;
    TFiscECFVendeItemEvento OnAntesVendeItem, OnDepoisVendeItem;
    TFiscECFOnError OnErrorVendeItem;
    TFiscECFSubtotalizaEvento OnAntesSubtotalizaCupom, OnDepoisSubtotalizaCupom;
    TFiscECFOnError OnErrorSubtotalizaCupom;
    TFiscECFPagamentoEvento OnAntesEfetuaPagamento, OnDepoisEfetuaPagamento;
    TFiscECFOnError OnErrorEfetuaPagamento;
    TFiscECFFechaEvento OnAntesFechaCupom, OnDepoisFechaCupom;
    TFiscECFOnError OnErrorFechaCupom;
    TFiscECFEventoSimples OnAntesCancelaCupom, OnDepoisCancelaCupom;
    TFiscECFOnError OnErrorCancelaCupom;
    TFiscECFItemEvento OnAntesCancelaItemVendido, OnDepoisCancelaItemVendido;
    TFiscECFOnError OnErrorCancelaItemVendido;
    TFiscECFConsumidorEvento OnAntesAbreNaoFiscal, OnDepoisAbreNaoFiscal;
    TFiscECFOnError OnErrorAbreNaoFiscal;
    TFiscECFSubtotalizaEvento OnAntesSubtotalizaNaoFiscal, OnDepoisSubtotalizaNaoFiscal;
    TFiscECFOnError OnErrorSubtotalizaNaoFiscal;
    TFiscECFPagamentoEvento OnAntesEfetuaPagamentoNaoFiscal, OnDepoisEfetuaPagamentoNaoFiscal;
    TFiscECFOnError OnErrorEfetuaPagamentoNaoFiscal;
    TFiscECFFechaEvento OnAntesFechaNaoFiscal, OnDepoisFechaNaoFiscal;
    TFiscECFOnError OnErrorFechaNaoFiscal;
    TFiscECFEventoSimples OnAntesCancelaNaoFiscal, OnDepoisCancelaNaoFiscal;
    TFiscECFOnError OnErrorCancelaNaoFiscal;
    TFiscECFItemEvento OnAntesCancelaItemNaoFiscal, OnDepoisCancelaItemNaoFiscal;
    TFiscECFOnError OnErrorCancelaItemNaoFiscal;
    TFiscECFSangriaEvento OnAntesSangria, OnDepoisSangria;
    TFiscECFOnError OnErrorSangria;
    TFiscECFSangriaEvento OnAntesSuprimento, OnDepoisSuprimento;
    TFiscECFOnError OnErrorSuprimento;
    TFiscECFEventoSimples OnAntesLeituraX, OnDepoisLeituraX;
    TFiscECFOnError OnErrorLeituraX;
    TFiscECFEventoSimples OnAntesReducaoZ, OnDepoisReducaoZ;
    TFiscECFOnError OnErrorReducaoZ;
    TFiscECFRelatorioEvento OnAntesAbreRelatorioGerencial, OnDepoisAbreRelatorioGerencial;
    TFiscECFOnErrorRelatorio OnErrorAbreRelatorioGerencial;
    TFiscECFEventoSimples OnAntesAbreCupomVinculado, OnDepoisAbreCupomVinculado;
    TFiscECFOnError OnErrorAbreCupomVinculado;
    TFiscECFEventoSimples OnAntesFechaRelatorio, OnDepoisFechaRelatorio;
    TFiscECFOnError OnErrorFechaRelatorio;
    TFiscECFChangeEstado OnChangeEstado;
    TFiscECFBobinaEvento OnBobinaAdicionaLinhas;
    TFiscECFCalcEAD OnPAFCalcEAD;
    TFiscECFGetKeyRSA OnPAFGetKeyRSA;

    // --- lifecycle
    bool Ativo() const override { return fAtivo; }
    void Ativar();
    void Desativar() override;
    // Searches the serial ports for a printer of the configured model; true when found.
    bool AcharPorta(int ATimeOut = 3);

    // The model driver in use.
    TFiscECFClass& Driver() { return *fpDriver; }
    std::string ModeloStr() { return fpDriver->ModeloStr(); }
    bool MFD() const { return fpDriver->MFD; }
    bool Termica() const { return fpDriver->Termica; }
    int Colunas() const { return fpDriver->Colunas; }
    bool AguardandoResposta() const { return fpDriver->AguardandoResposta(); }
    const std::string& RespostaComando() const { return fpDriver->RespostaComando; }
    const std::string& ComandoLOG() const { return fpDriver->ComandoLOG(); }
    void SetComandoLOG(const std::string& v) { fpDriver->SetComandoLOG(v); }
    bool IdentificaOperadorPendente() const { return fIdentificaOperador; }

    // --- values read from the printer. The first group, often read inside other
    // operations, names itself in the log only when nothing is logged yet.
    TDateTime DataHora();
    std::string NumCupom();
    std::string NumECF();
    std::string NumLoja();
    std::string NumSerie();
    bool Arredonda();
    std::string CNPJ();
    std::string IE();
    TDateTime DataMovimento();
    double GrandeTotal();
    TDateTime DataHoraUltimaReducaoZ();
    std::string DadosReducaoZ();
    TFiscECFDadosRZ& DadosReducaoZClass();
    std::string DadosUltimaReducaoZ();
    TFiscECFAliquota* AchaICMSAliquota(std::string& Aliquota);
    TFiscECFFormaPagamento* AchaFPGIndice(const std::string& Indice);
    TFiscECFComprovanteNaoFiscal* AchaCNFIndice(const std::string& Indice);

    // kDocumentoCupomFiscal when the last document is a fiscal coupon issued and not
    // cancelled (no coupon open).
    TFiscECFTipoDocumento TipoUltimoDocumento();
    TFiscECFEstado Estado();  // fires OnChangeEstado when it differs from the last seen
    std::string NumCRO();
    std::string NumCCF();
    std::string NumGNF();
    std::string NumGNFC();
    std::string NumGRG();
    std::string NumCDC();
    std::string NumCFC();
    std::string NumCFD();
    std::string NumNCN();
    std::string NumCCDC();
    std::string NumCRZ();
    std::string NumSerieMFD();
    std::string NumVersao();
    std::string NumCOOInicial();
    int NumUltimoItem();
    std::string NumReducoesZRestantes();
    std::string IM();
    std::string Cliche();
    std::string UsuarioAtual();
    std::string SubModeloECF();
    std::string PAF();
    TDateTime DataHoraSB();
    double Subtotal();
    double TotalPago();
    double VendaBruta();
    double TotalTroco();
    double TotalAcrescimos();
    double TotalCancelamentos();
    double TotalDescontos();
    double TotalSubstituicaoTributaria();
    double TotalNaoTributado();
    double TotalIsencao();
    double TotalNaoFiscal();
    double TotalAcrescimosISSQN();
    double TotalCancelamentosISSQN();
    double TotalDescontosISSQN();
    double TotalIsencaoISSQN();
    double TotalNaoTributadoISSQN();
    double TotalSubstituicaoTributariaISSQN();
    double TotalAcrescimosOPNF();
    double TotalCancelamentosOPNF();
    double TotalDescontosOPNF();
    bool GavetaAberta();
    bool PoucoPapel();
    bool HorarioVerao();
    bool ChequePronto();

    // --- tables
    TFiscECFAliquotas& Aliquotas();
    TFiscECFTotalizadoresNaoTributados& TotalizadoresNaoTributados();
    TFiscECFFormasPagamento& FormasPagamento();
    TFiscECFRelatoriosGerenciais& RelatoriosGerenciais();
    TFiscECFComprovantesNaoFiscais& ComprovantesNaoFiscais();
    TFiscECFUnidadesMedida& UnidadesMedida();
    void CarregaAliquotas() override;
    void LerTotaisAliquota() override;
    void CarregaTotalizadoresNaoTributados() override;
    void CarregaFormasPagamento() override;
    void LerTotaisFormaPagamento() override;
    void CarregaRelatoriosGerenciais() override;
    void CarregaComprovantesNaoFiscais() override;
    void LerTotaisComprovanteNaoFiscal() override;
    void CarregaUnidadesMedida() override;

    // --- operations
    void IdentificaOperador(const std::string& Nome);
    void AbreGaveta();
    void CorrigeEstadoErro(bool ReducaoZ = true);
    bool TestaPodeAbrirCupom();
    void LeituraX();
    void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                       const std::string& Endereco = "") override;
    void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor,
                               const std::string& Obs = "") override;
    void SubtotalizaNaoFiscal(double DescontoAcrescimo = 0,
                              const std::string& MensagemRodape = "") override;
    void EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                  const std::string& Observacao = "",
                                  bool ImprimeVinculado = false) override;
    void FechaNaoFiscal(const std::string& Observacao = "", int IndiceBMP = 0) override;
    void CancelaNaoFiscal() override;
    int EstornaCCD(bool Todos = true);
    void AbreRelatorioGerencial(int Indice = 0);
    void LinhaRelatorioGerencial(const std::string& Linha, int IndiceBMP = 0) override;
    void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto, double Valor);
    void LinhaCupomVinculado(const std::string& Linha) override;
    void FechaRelatorio() override;
    void PulaLinhas(int NumLinhas = 0) override;
    void CortaPapel(bool CorteParcial = false) override;

    // --- coupon (fisc_ecf_cupom.cpp)
    void AbreCupom(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                   const std::string& Endereco = "", bool ModoPreVenda = false);
    void VendeItem(const std::string& Codigo, const std::string& Descricao,
                   const std::string& AliquotaICMS, double Qtd, double ValorUnitario,
                   double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                   const std::string& TipoDescontoAcrescimo = "%",
                   const std::string& DescontoAcrescimo = "D", int CodDepartamento = -1);
    void SubtotalizaCupom(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "");
    void EfetuaPagamento(const std::string& CodFormaPagto, double Valor,
                         const std::string& Observacao = "", bool ImprimeVinculado = false,
                         int CodMeioPagamento = 0);
    void FechaCupom(const std::string& Observacao = "", int IndiceBMP = 0);
    void CancelaCupom();

    // --- checks before a coupon opens (fisc_ecf_verificacoes.cpp)
    // What VendeItem, EfetuaPagamento and AbreCupom (or the printer behind them) would refuse
    // and can be known beforehand, so that a sale is refused before a coupon is left open in
    // the fiscal memory. Each raises EFiscECFCMDInvalido with a Portuguese message (an unknown
    // payment form and a missing document keep the EFiscECFErro of the operation). Reading
    // the printer's tables is allowed: it opens nothing.
    void VerificaItem(const std::string& Codigo, const std::string& Descricao,
                      const std::string& AliquotaICMS, double Qtd, double ValorUnitario,
                      double ValorDescontoAcrescimo, const std::string& Unidade,
                      const std::string& TipoDescontoAcrescimo,
                      const std::string& DescontoAcrescimo);
    void VerificaPagamento(const std::string& CodFormaPagto, double Valor);
    void VerificaConsumidor(const std::string& CPF_CNPJ, const std::string& Nome,
                            const std::string& Endereco);
    // The document without the punctuation of a formatted number (. - / and blanks).
    static std::string DocumentoSemPontuacao(const std::string& CPF_CNPJ);

    // The footer text of the coupon being closed (empty when there is nothing to say).
    std::string MontaRodape();

    // --- reports and files (fisc_ecf_relatorios.cpp)
    void ReducaoZ(TDateTime DataHora = TDateTime());  // 0: the printer's own clock
    void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal,
                              bool Simplificada = false);
    void LeituraMemoriaFiscalSerial(TFiscECFLinhas& Linhas, TDateTime DataInicial,
                                    TDateTime DataFinal, bool Simplificada = false);
    void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal,
                                    const std::string& NomeArquivo, bool Simplificada = false);
    void LeituraMFDSerial(TFiscECFLinhas& Linhas, TDateTime DataInicial, TDateTime DataFinal,
                          TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos);
    void LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal,
                          const std::string& NomeArquivo,
                          TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos);
    void ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                        TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos, int Finalidade = 0);
    void GerarEspelhoLMF(const std::string& NomeArquivo, TDateTime DataInicial,
                         TDateTime DataFinal);
    void GerarArquivoCotepe1704(const std::string& NomeArquivo, TDateTime DataInicial,
                                TDateTime DataFinal);
    void GerarArquivosCAT52(const std::string& Pasta, TDateTime DataInicial, TDateTime DataFinal);
    // Appends the signature line; the key comes from OnPAFGetKeyRSA, else from the PEM file
    // named by ArquivoChaveRSA.
    void AssinarArquivo(const std::string& NomeArquivo);
    // Refuses a signing key AssinarArquivo could not use, before any file is made.
    void VerificarChaveAssinatura();
    std::string ArquivoChaveRSA;
    // The folder of the printer maker's library (empty: the system's search path) and the
    // key pair the library is handed for its files, 256 hexadecimal digits each.
    std::string PathDLL;
    std::string ChavePublica;
    std::string ChavePrivada;
    const TFiscECFConfigBarras& ConfiguracaoBarras() const override { return ConfigBarras; }
    const std::string& PastaDLL() const override { return PathDLL; }
    const std::string& ChavePublicaDLL() const override { return ChavePublica; }
    const std::string& ChavePrivadaDLL() const override { return ChavePrivada; }
    UIServices& ServicosUI() override { return fpUI; }
    const Clock& Relogio() const override { return fpRelogio; }
    const MonotonicClock& RelogioMonotonico() const override { return fpRelogioMonotonico; }
    void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "");

    const std::string& MensagemRodape() const { return fMensagemRodape; }

  protected:
    // Step 4 of every operation: the driver call under the operation's error event. A handler
    // that sets Tratado drops the failure and the operation goes on.
    template <class Chamada>
    void ChamaDriver(Chamada&& chamada, const TFiscECFOnError& onError) {
        try {
            chamada();
        } catch (...) {
            bool tratado = false;
            if (onError) onError(tratado);
            if (!tratado) throw;
        }
    }
    // Values read from the printer name themselves in the log, always or only when nothing
    // is logged yet.
    template <class Leitura>
    decltype(auto) Le(const char* nome, Leitura&& leitura) {
        fpDriver->SetComandoLOG(nome);
        return leitura();
    }
    template <class Leitura>
    decltype(auto) LeSeVazio(const char* nome, Leitura&& leitura) {
        if (fpDriver->ComandoLOG().empty()) fpDriver->SetComandoLOG(nome);
        return leitura();
    }
    // The text as the printer takes it: code page, then formatting tags.
    std::string TextoParaImpressora(const std::string& texto);
    std::string NormalizaMensagemRodape(const std::string& texto) const;

  private:
    // An item normalised as VendeItem sends it (trimmed upper-case codes, defaults, quantity
    // and price rounded to the component's decimals).
    struct ItemNormalizado {
        std::string Aliquota, DescontoAcrescimo, Tipo, Unidade;
        double Qtd = 0, ValorUnitario = 0;
    };
    ItemNormalizado NormalizaItem(const std::string& AliquotaICMS, double Qtd, double ValorUnitario,
                                  const std::string& Unidade,
                                  const std::string& TipoDescontoAcrescimo,
                                  const std::string& DescontoAcrescimo) const;
    // The checks of VerificaItem on a normalised item; returns the aliquot as the printer
    // takes it (its index, or the code of a non-taxed totaliser).
    std::string ConfereItem(const ItemNormalizado& item, double ValorDescontoAcrescimo);
    // The texts of an item as they reach the printer: no control characters, cut to the
    // printer's fields.
    std::string DescricaoParaImpressora(const std::string& Descricao);
    void VerificaMFD();  // raises "ECF <model> não é MFD"
    void GravaLinhas(const TFiscECFLinhas& Linhas, const std::string& NomeArquivo);
    void RegistraTags();
    bool ProcuraPorta();
    bool TestaPorta(const std::string& porta);

    UIServices& fpUI;
    const Clock& fpRelogio;
    const MonotonicClock& fpRelogioMonotonico;
    // Declared first so that the driver, which points at it, goes before it.
    std::unique_ptr<TFiscDevice> fpDevice;
    std::unique_ptr<TFiscTagProcessor> fpTagProcessor;
    std::unique_ptr<TFiscECFClass> fpDriver;
    TFiscECFModelo fModelo = ecfNenhum;
    bool fAtivo = false;
    TFiscECFEstado fEstadoAnterior = estNaoInicializada;
    bool fIdentificaOperador = true;
    bool fProcurandoPorta = false;
    // The last port the search could not open for lack of permission, with its message.
    std::string fPortaSemPermissao;
    std::string fMensagemRodape;
    // The open report or linked voucher, to open it again when a block of lines fails.
    int fIndiceRelatorio = 0;
    struct Vinculado {
        std::string COO, CodFormaPagto;
        double Valor = 0;
    } fVinculado;
    // Sends `texto` through `envia`, in blocks of at most MaxLinhasBuffer lines when that is
    // set (fisc_ecf_linhas_relatorio.cpp).
    void EnviaLinhas(const std::string& texto, const std::function<void(const std::string&)>& envia,
                     const std::function<void()>& reabre);
};

}  // namespace zorv
