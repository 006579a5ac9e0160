// The base of every printer model driver. The fiscal printer component owns exactly one and
// calls it through the virtual operations below, in their fixed slot order; a model driver
// overrides what its printer supports. The base holds the settings shared by all models, the
// command cycle with its log and wait window, the printer's tables with their look-ups, the
// composite operations, and a neutral value or the not-implemented error for the rest.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/date_time.h"
#include "core/monotonic_clock.h"
#include "fiscal/driver/fisc_ecf_configuracao.h"
#include "fiscal/driver/fisc_ecf_erro.h"
#include "fiscal/driver/fisc_ecf_tipos.h"
#include "fiscal/driver/limites_campos.h"

namespace zorv {

class TFiscECFDono;
class UIServices;
class TFiscDevice;
class TFiscECFRodape;
class TFiscECFAliquota;
class TFiscECFAliquotas;
class TFiscECFTotalizadorNaoTributado;
class TFiscECFTotalizadoresNaoTributados;
class TFiscECFFormaPagamento;
class TFiscECFFormasPagamento;
class TFiscECFRelatorioGerencial;
class TFiscECFRelatoriosGerenciais;
class TFiscECFComprovanteNaoFiscal;
class TFiscECFComprovantesNaoFiscais;
class TFiscECFUnidadeMedida;
class TFiscECFUnidadesMedida;
class TFiscECFConsumidor;
class TFiscECFDadosRZ;

// Deadlines of the command cycle run on the owner's monotonic clock.
using TFiscPrazo = MonoTime;

using TFiscECFLinhas = std::vector<std::string>;

using TFiscECFChequeEstado = std::function<void(TFiscECFCHQEstado EstadoAtual, bool& Continuar)>;
using TFiscECFErroBase = std::function<void(const EFiscECFErro& erro)>;

class TFiscECFClass {
  public:
    // Only the component creates drivers, handing itself over as the owner: a null owner
    // raises "Essa Classe deve ser instanciada por TFiscECF".
    explicit TFiscECFClass(TFiscECFDono* AOwner);
    // Deactivates first. A model driver's destructor calls its own Desativar.
    virtual ~TFiscECFClass();
    TFiscECFClass(const TFiscECFClass&) = delete;
    TFiscECFClass& operator=(const TFiscECFClass&) = delete;

    // --- settings shared by all models (most published by the component), carried to the
    // next driver on a change of model
    TFiscECFConfiguracao Config;
    std::string MsgPausaRelatorio = "Destaque a %dª via, <ENTER> proxima, %d seg.";
    // When set, receives the command-invalid errors of the base instead of their being raised.
    TFiscECFErroBase OnErroBase;
    TFiscECFNotifica OnErrorSemPapel;
    TFiscECFChequeEstado OnChequeEstado;
    // Set by a model driver before a command that prints: the read loop then also waits
    // for the end of printing.
    bool AguardaImpressao = false;
    int Colunas = 48;
    uint16_t PaginaDeCodigo = 0;  // 0: texts go without accents
    std::string CodigoMarca;      // two letters of the make, for file names
    std::string RespostaComando;  // raw reply of the last command
    // Model flags set by the driver.
    bool MFD = false;
    bool Termica = false;
    bool IdentificaConsumidorRodape = false;
    bool ModoPreVenda = false;

    TFiscDevice* Device() const { return fpDevice; }
    TFiscECFDono* ECF() const { return fpECF; }
    TFiscECFRodape& InfoRodapeCupom() { return *fpInfoRodapeCupom; }
    std::vector<std::string>& Informacoes() { return fpInformacoes; }
    TFiscECFConsumidor& Consumidor() { return *fpConsumidor; }
    TFiscECFDadosRZ& DadosRZ() { return *fpDadosRZ; }

    bool Ativo() const { return fpAtivo; }
    bool AguardandoResposta() const { return fpAguardandoResposta; }
    void SetAguardandoResposta(bool value);  // fires OnAguardandoRespostaChange on a change
    int TempoInicioMsg() const { return Config.TempoInicioMsg; }
    void SetTempoInicioMsg(int value);  // never above the device's TimeOut
    int DecimaisPreco() const { return Config.DecimaisPreco; }
    int DecimaisQtd() const { return Config.DecimaisQtd; }

    // The log line of the current operation, set by the component; setting it also clears
    // the previous reply.
    const std::string& ComandoLOG() const { return fpComandoLOG; }
    void SetComandoLOG(const std::string& value);
    const std::string& RespostaAnterior() const { return fpRespostaAnterior; }
    void SetRespostaAnterior(const std::string& value) { fpRespostaAnterior = value; }
    // Set by the component's state query; cleared after every command.
    bool PapelErroSuprimido() const { return fpPapelErroSuprimido; }
    void SetPapelErroSuprimido(bool value) { fpPapelErroSuprimido = value; }

    // The wait window: allowed (off while the component searches ports), running state
    // (1 running, 2 finished, 3 aborted by the user), abort key (0: none).
    bool FormMsgControle() const { return fpFormMsgControle; }
    void SetFormMsgControle(bool value) { fpFormMsgControle = value; }
    bool FormMsgAtiva() const { return fpFormMsgAtiva; }
    uint8_t FormMsgEstado() const { return fpFormMsgEstado; }
    char FormMsgTeclaAbort() const { return fpFormMsgTeclaAbort; }
    // A key pressed in the wait window: the abort key (any case) marks the procedure aborted.
    void FormMsgTecla(int key);
    bool EntradaBloqueada() const { return fpEntradaBloqueada; }

    // --- tables, loaded on first use through the component
    TFiscECFAliquotas& Aliquotas();
    TFiscECFTotalizadoresNaoTributados& TotalizadoresNaoTributados();
    TFiscECFFormasPagamento& FormasPagamento();
    TFiscECFRelatoriosGerenciais& RelatoriosGerenciais();
    TFiscECFComprovantesNaoFiscais& ComprovantesNaoFiscais();
    TFiscECFUnidadesMedida& UnidadesMedida();
    bool AliquotasCarregadas() const { return fpAliquotas != nullptr; }
    bool FormasPagamentoCarregadas() const { return fpFormasPagamento != nullptr; }

    // Sum of the non-taxed totalisers whose index is the prefix followed by a number above 0.
    double SomaTotalizadorNaoTributado(const std::string& Prefixo);

    // Prints a text one command per line of Colunas characters, each prefixed.
    void ImprimirLinhaALinha(const std::string& Texto, const std::string& Prefixo);

    // --- command cycle
    std::string EnviaComando(const std::string& cmd);
    std::string EnviaComando(const std::string& cmd, int ATimeOut);
    std::string EnviaComando(const std::string& cmd, int ATimeOut, int ATempoInicioMsg);
    void GravaLog(const std::string& AString, bool Traduz = false);
    void AtivarPorta();
    void DesativarPorta();
    bool DoOnMsgRetentar(const std::string& Mensagem, const std::string& Situacao = "");
    void DoOnMsgPoucoPapel(const std::string& Mensagem = "");
    void DoOnErrorSemPapel();
    bool FormMsgDoProcedure(char TeclaAbort, const std::function<void()>& Procedure);
    void FormMsgPinta(const std::string& Mensagem);
    bool FormMsgExibe();
    void PausaRelatorioTimer(int Via);
    void BloqueiaEntrada(bool Bloqueia, bool LimpaBuffer);

    // The one deadline of the command in progress: computed when the command starts from
    // its time-out (TimeOutComando) and checked by every wait inside it. Only the operator's
    // "try again" renews it, for one more period of the same length.
    TFiscPrazo PrazoComando() const { return fpPrazoComando; }
    bool PrazoEsgotado() const { return fpRelogioMonotonico.Now() >= fpPrazoComando; }
    void RenovaPrazoComando();
    // The time-out of the command in progress, in seconds: the device's TimeOut (raised by
    // a command that asks for more), capped by TimeOutMaximo.
    int TimeOutComando() const;
    // Reads from the device until `NumBytes` bytes came (0: whatever arrives first) or
    // `Ate` passes on the monotonic clock, waiting in slices of at most 100 ms. Returns what
    // came, possibly less. A disconnected port raises; other read errors count as nothing.
    std::string LeAte(TFiscPrazo Ate, int NumBytes = 0);
    // The earlier of the command's deadline and `ms` milliseconds from now.
    TFiscPrazo PrazoEm(int ms) const;
    // Tells the cycle that the printer stopped answering (no acknowledge, not on line, the
    // port failing): when the command fails the component then lets the printer go.
    void SinalizaSemComunicacao() { fpSemComunicacao = true; }
    // True after the component let a printer that stopped answering go, until Ativar.
    bool Liberada() const { return fpLiberada; }

    // --- virtual operations, in slot order
    virtual std::string ModeloStr();  // 0
    virtual TDateTime DataHora();     // 1
    virtual std::string NumCupom();   // 2
    virtual std::string NumECF();
    virtual std::string NumLoja();
    virtual std::string NumSerie();
    virtual std::string NumSerieMFD();
    virtual std::string NumVersao();  // 7
    virtual double Subtotal();        // 8
    virtual double TotalPago();
    virtual std::string NumReducoesZRestantes();  // 10
    virtual std::string CNPJ();                   // 11
    virtual std::string IE();
    virtual std::string IM();
    virtual std::string Cliche();
    virtual std::string UsuarioAtual();  // 15
    virtual TDateTime DataHoraSB();      // 16
    virtual std::string SubModeloECF();  // 17
    virtual std::string PAF();
    virtual TDateTime DataMovimento();           // 19
    virtual TDateTime DataHoraUltimaReducaoZ();  // 20
    virtual double GrandeTotal();                // 21
    virtual std::string NumCRO();                // 22
    virtual std::string NumCCF();
    virtual std::string NumGNF();
    virtual std::string NumGRG();
    virtual std::string NumCDC();
    virtual std::string NumCFC();
    virtual std::string NumGNFC();
    virtual std::string NumCRZ();
    virtual std::string NumCFD();
    virtual std::string NumNCN();
    virtual std::string NumCCDC();  // 32
    virtual double VendaBruta();    // 33
    virtual double TotalTroco();
    virtual double TotalAcrescimos();
    virtual double TotalCancelamentos();
    virtual double TotalDescontos();
    virtual double TotalSubstituicaoTributaria();
    virtual double TotalNaoTributado();
    virtual double TotalIsencao();    // 40
    virtual double TotalNaoFiscal();  // 41
    virtual double TotalAcrescimosISSQN();
    virtual double TotalCancelamentosISSQN();
    virtual double TotalDescontosISSQN();
    virtual double TotalIsencaoISSQN();
    virtual double TotalNaoTributadoISSQN();
    virtual double TotalSubstituicaoTributariaISSQN();
    virtual double TotalAcrescimosOPNF();
    virtual double TotalCancelamentosOPNF();
    virtual double TotalDescontosOPNF();        // 50
    virtual std::string NumCOOInicial();        // 51
    virtual int NumUltimoItem();                // 52
    virtual std::string DadosUltimaReducaoZ();  // 53
    virtual std::string DadosReducaoZ();        // 54
    virtual TFiscECFEstado Estado();            // 55
    virtual bool GavetaAberta();                // 56
    virtual bool PoucoPapel();
    virtual bool HorarioVerao();
    virtual bool Arredonda();  // 59
    virtual bool ChequePronto();
    virtual bool PermiteISS();
    virtual TFiscECFTipoDocumento TipoUltimoDocumento();  // 62
    virtual void SetDecimaisPreco(int value);             // 63
    virtual void SetDecimaisQtd(int value);               // 64

    virtual std::string EnviaComando_ECF(const std::string& cmd);                    // 65
    virtual void LerResposta();                                                      // 66
    virtual bool TransmitirComando(const std::string& cmd);                          // 67
    virtual bool VerificaFimLeitura(std::string& Retorno, TFiscPrazo& TempoLimite);  // 68
    virtual bool VerificaFimImpressao(TFiscPrazo& TempoLimite);                      // 69
    virtual void VerificaEmLinha(int TimeOut = 3);                                   // 70

    virtual void RelatorioGerencial(const TFiscECFLinhas& Relatorio, int Vias = 1,
                                    int Indice = 0);                             // 71
    virtual void CupomVinculado(const TFiscECFLinhas& Relatorio, int Vias = 1);  // 72
    virtual void Ativar();                                                       // 73
    virtual void Desativar();                                                    // 74

    virtual void CarregaAliquotas();                                               // 75
    virtual void LerTotaisAliquota();                                              // 76
    virtual TFiscECFAliquota* AchaICMSAliquota(double Aliquota, char Tipo = ' ');  // 77
    virtual TFiscECFAliquota* AchaICMSAliquota(std::string& Aliquota);             // 78
    virtual TFiscECFAliquota* AchaICMSIndice(const std::string& Indice);           // 79
    virtual void ProgramaAliquota(double Aliquota, char Tipo = 'T',
                                  const std::string& Posicao = "");  // 80
    virtual void CarregaTotalizadoresNaoTributados();                // 81
    virtual void LerTotaisTotalizadoresNaoTributados();              // 82
    virtual TFiscECFTotalizadorNaoTributado* AchaTotalizadorNaoTributadoIndice(
        const std::string& Indice);          // 83
    virtual void CarregaFormasPagamento();   // 84
    virtual void LerTotaisFormaPagamento();  // 85
    virtual TFiscECFFormaPagamento* AchaFPGDescricao(const std::string& Descricao,
                                                     bool BuscaExata = false,
                                                     bool IgnorarCase = true,
                                                     bool IgnorarAcentos = false);  // 86
    virtual TFiscECFFormaPagamento* AchaFPGIndice(const std::string& Indice);       // 87
    virtual void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                                        const std::string& Posicao = "");  // 88
    virtual void CarregaRelatoriosGerenciais();                            // 89
    virtual void LerTotaisRelatoriosGerenciais();                          // 90
    virtual TFiscECFRelatorioGerencial* AchaRGDescricao(const std::string& Descricao,
                                                        bool BuscaExata = false,
                                                        bool IgnorarCase = true);  // 91
    virtual TFiscECFRelatorioGerencial* AchaRGIndice(const std::string& Indice);   // 92
    virtual void ProgramaRelatorioGerencial(std::string& Descricao,
                                            const std::string& Posicao = "");  // 93
    virtual void CarregaComprovantesNaoFiscais();                              // 94
    virtual void LerTotaisComprovanteNaoFiscal();                              // 95
    virtual TFiscECFComprovanteNaoFiscal* AchaCNFDescricao(const std::string& Descricao,
                                                           bool BuscaExata = false,
                                                           bool IgnorarCase = true);         // 96
    virtual TFiscECFComprovanteNaoFiscal* AchaCNFIndice(const std::string& Indice);          // 97
    virtual TFiscECFComprovanteNaoFiscal* AchaCNFFormaPagamento(const std::string& CodFPG);  // 98
    virtual void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                              const std::string& Posicao = "");     // 99
    virtual void CarregaUnidadesMedida();                                           // 100
    virtual TFiscECFUnidadeMedida* AchaUMDDescricao(const std::string& Descricao);  // 101
    virtual TFiscECFUnidadeMedida* AchaUMDIndice(const std::string& Indice);        // 102
    virtual void ProgramaUnidadeMedida(std::string& Descricao);                     // 103
    virtual bool EmLinha(int TimeOut = 1);                                          // 104

    // Coupon operations (105-118). AbreCupom reads the consumer from Consumidor and the
    // pre-sale flag from ModoPreVenda; VendeItem gets the aliquot already translated.
    virtual void AbreCupom();
    virtual void LegendaInmetroProximoItem();
    virtual void VendeItem(const std::string& Codigo, const std::string& Descricao,
                           const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                           double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                           const std::string& TipoDescontoAcrescimo = "%",
                           const std::string& DescontoAcrescimo = "D", int CodDepartamento = -1);
    virtual void VendeItemEx(const std::string& Codigo, const std::string& Descricao,
                             const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                             double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                             const std::string& TipoDescontoAcrescimo = "%",
                             const std::string& DescontoAcrescimo = "D", int CodDepartamento = -1);
    virtual void DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo = 0,
                                               const std::string& DescontoAcrescimo = "D",
                                               const std::string& TipoDescontoAcrescimo = "%",
                                               int NumItem = 0);
    virtual void SubtotalizaCupom(double DescontoAcrescimo = 0,
                                  const std::string& MensagemRodape = "");  // 110
    virtual void CancelaDescontoAcrescimoSubTotal(char TipoAcrescimoDesconto);
    virtual void EfetuaPagamento(const std::string& CodFormaPagto, double Valor,
                                 const std::string& Observacao = "", bool ImprimeVinculado = false,
                                 int CodMeioPagamento = 0);
    virtual void EstornaPagamento(const std::string& CodFormaPagtoEstornar,
                                  const std::string& CodFormaPagtoEfetivar, double Valor,
                                  bool ImprimeVinculado = false,
                                  const std::string& Observacao = "");
    virtual void FechaCupom(const std::string& Observacao = "", int IndiceBMP = 0);
    virtual void CancelaCupom();  // 115
    virtual void CancelaItemVendido(int NumItem);
    virtual void CancelaItemVendidoParcial(int NumItem, double Quantidade);
    virtual void CancelaDescontoAcrescimoItem(int NumItem);  // 118

    virtual void NaoFiscalCompleto(const std::string& CodCNF, double Valor,
                                   const std::string& CodFormaPagto, const std::string& Obs = "",
                                   int IndiceBMP = 0);  // 119
    virtual void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                               const std::string& Endereco = "");
    virtual void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor,
                                       const std::string& Obs = "");
    virtual void SubtotalizaNaoFiscal(double DescontoAcrescimo = 0,
                                      const std::string& MensagemRodape = "");
    virtual void EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                          const std::string& Observacao = "",
                                          bool ImprimeVinculado = false);
    virtual void FechaNaoFiscal(const std::string& Observacao = "", int IndiceBMP = 0);
    virtual void CancelaNaoFiscal();                 // 125
    virtual void CancelaItemNaoFiscal(int NumItem);  // 126
    virtual void Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                         const std::string& DescricaoFPG);  // 127
    virtual void Suprimento(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                            const std::string& DescricaoFPG);  // 128
    virtual int EstornaCCD(bool Todos = true);                 // 129
    virtual void AbreGaveta();                                 // 130

    virtual void LeituraX();                                  // 131
    virtual void LeituraXSerial(TFiscECFLinhas& Linhas);      // 132
    virtual void ReducaoZ(TDateTime DataHora = TDateTime());  // 133
    virtual void AbreRelatorioGerencial(int Indice = 0);      // 134
    virtual void LinhaRelatorioGerencial(const std::string& Linha, int IndiceBMP = 0);
    virtual void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                                    const std::string& CodComprovanteNaoFiscal, double Valor);
    virtual void LinhaCupomVinculado(const std::string& Linha);
    virtual void SegundaViaVinculado();
    virtual void ReimpressaoVinculado();
    virtual void FechaRelatorio();                       // 140
    virtual void PulaLinhas(int NumLinhas = 0);          // 141
    virtual void CortaPapel(bool CorteParcial = false);  // 142
    virtual void ImprimeCheque(const std::string& Banco, double Valor,
                               const std::string& Favorecido, const std::string& Cidade,
                               TDateTime Data, const std::string& Observacao = "");  // 143
    virtual void CancelaImpressaoCheque();                                           // 144
    virtual std::string LeituraCMC7();                                               // 145
    virtual void MudaHorarioVerao();                                                 // 146
    virtual void MudaHorarioVerao(bool EHorarioVerao);                               // 147
    virtual void MudaArredondamento(bool Arredondar);                                // 148
    virtual void RecarregaTabelas();                                                 // 149
    // Brings the printer back to estLivre; a pending Z reduction is printed only when
    // ReducaoZ is true.
    virtual void CorrigeEstadoErro(bool ReducaoZ = true);  // 150
    virtual void ImpactoAgulhas(int NivelForca = 2);       // 151

    virtual void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal,
                                      bool Simplificada = false);  // 152
    virtual void LeituraMemoriaFiscal(int ReducaoInicial, int ReducaoFinal,
                                      bool Simplificada = false);
    virtual void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal,
                                            TFiscECFLinhas& Linhas, bool Simplificada = false);
    virtual void LeituraMemoriaFiscalSerial(int ReducaoInicial, int ReducaoFinal,
                                            TFiscECFLinhas& Linhas, bool Simplificada = false);
    virtual void LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal,
                                  TFiscECFLinhas& Linhas,
                                  TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos);
    virtual void LeituraMFDSerial(int COOInicial, int COOFinal, TFiscECFLinhas& Linhas,
                                  TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos);  // 157
    virtual void EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal,
                                const std::string& NomeArquivo,
                                TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos);  // 158
    virtual void EspelhoMFD_DLL(int COOInicial, int COOFinal, const std::string& NomeArquivo,
                                TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos);
    virtual void ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal,
                                const std::string& NomeArquivo,
                                TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos,
                                int Finalidade = 0);
    virtual void ArquivoMFD_DLL(int ContInicial, int ContFinal, const std::string& NomeArquivo,
                                TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos,
                                int Finalidade = 0);
    virtual void ArquivoMF_DLL(const std::string& NomeArquivo);
    virtual void ArquivoMFD_DLL(const std::string& NomeArquivo);  // 163
    virtual void ArquivosCAT52_DLL(const std::string& Pasta, TDateTime DataInicial,
                                   TDateTime DataFinal);       // 164
    virtual void IdentificaOperador(const std::string& Nome);  // 165
    virtual void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5);
    virtual std::string RetornaInfoECF(const std::string& Registrador);
    // True when a coupon can be opened now; otherwise the reason as EFiscECFCMDInvalido.
    virtual bool TestaPodeAbrirCupom();  // 168
    virtual std::string DecodificaTexto(const std::string& Operacao);
    virtual void ProgramarBitmapPromocional(int Indice, const std::string& NomeArquivo);
    virtual std::string TraduzirTag(const std::string& ATag);  // 171
    virtual std::string TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo);
    virtual bool PossuiTagCodBarra(const std::string& ATexto);
    virtual std::string CodificarPaginaDeCodigo(const std::string& ATexto);    // 174
    virtual std::string DecodificarPaginaDeCodigo(const std::string& ATexto);  // 175

    // The widths of this model's command fields, for the checks made before a coupon opens;
    // the base gives fields too wide to refuse anything.
    virtual TFiscECFLimitesCampos LimitesCampos() { return {}; }

  protected:
    // The not-implemented error naming the operation, through the base error handler.
    void ErroAbstrato(const std::string& NomeProcedure);
    // The base error path: the handler receives the error when set, else it is raised.
    template <class E>
    void DoException(const E& erro) {
        if (OnErroBase)
            OnErroBase(erro);
        else
            throw erro;
    }
    // The read loop of LerResposta, without the window around it.
    void LerRespostaLoop();

    std::string fpModeloStr = "Não Definido";
    TFiscECFEstado fpEstado = estNaoInicializada;
    bool fpAtivo = false;

    std::unique_ptr<TFiscECFAliquotas> fpAliquotas;
    std::unique_ptr<TFiscECFTotalizadoresNaoTributados> fpTotalizadoresNaoTributados;
    std::unique_ptr<TFiscECFFormasPagamento> fpFormasPagamento;
    std::unique_ptr<TFiscECFRelatoriosGerenciais> fpRelatoriosGerenciais;
    std::unique_ptr<TFiscECFComprovantesNaoFiscais> fpComprovantesNaoFiscais;
    std::unique_ptr<TFiscECFUnidadesMedida> fpUnidadesMedida;

    // The owner's services and clocks.
    UIServices& fpUI;
    const Clock& fpRelogio;
    const MonotonicClock& fpRelogioMonotonico;

  private:
    std::string EnviaComandoCiclo(const std::string& cmd);

    TFiscECFDono* fpECF;
    TFiscDevice* fpDevice;
    // Whether the failure ending a command means the printer is gone.
    bool FalhaDeComunicacao(const std::exception_ptr& falha) const;
    void GravaArquivoLog(const std::string& linha);
    std::string LinhaPrivada(const std::string& linha);

    TFiscPrazo fpPrazoComando{};
    bool fpSemComunicacao = false;
    bool fpLiberada = false;
    bool fpAguardandoResposta = false;
    size_t fpUltimoTamanhoResposta = 0;
    // Wait window.
    bool fpFormMsgAtiva = false;
    char fpFormMsgTeclaAbort = 0;
    uint8_t fpFormMsgEstado = 1;
    bool fpFormMsgControle = true;
    std::exception_ptr fpFormMsgErro;
    bool fpEntradaBloqueada = false;

    std::unique_ptr<TFiscECFRodape> fpInfoRodapeCupom;
    std::vector<std::string> fpInformacoes;
    std::string fpRespostaAnterior;
    TDateTime fpMsgPoucoPapel;  // time of the last paper-low warning
    bool fpPapelErroSuprimido = false;
    std::string fpComandoLOG;
    std::unique_ptr<TFiscECFConsumidor> fpConsumidor;
    std::unique_ptr<TFiscECFDadosRZ> fpDadosRZ;
};

}  // namespace zorv
