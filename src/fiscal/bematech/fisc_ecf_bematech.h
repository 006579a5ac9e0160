// TFiscECFBematech, the model driver of the Bematech fiscal printers: their serial protocol
// (frame, acknowledge, status bytes, end of printing, variant probe), the information
// registers and tables they keep, and the coupon, report and non-fiscal commands.
// The component creates it for ecfBematech; it only works over a serial port.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/driver/fisc_ecf_class.h"

namespace zorv {

// Comando records the expected reply size and the wait for printing, then calls the inherited
// EnviaComando. EnviaComando_ECF clears the previous status, frames the command, waits for the
// acknowledge, reads and splits the reply, and leaves the status in the fields read by ACK() to
// ST3(). All of it sits in plain members, so one object can carry only one exchange at a time.
// Ativar has to come first, because its status probe settles the protocol variant on which both
// the framing and the reply split depend.
class TFiscECFBematech : public TFiscECFClass {
  public:
    // Sets code page 850 and the brand code "BE". The RTS/CTS handshake is set only if the owner
    // already has a device at this moment.
    explicit TFiscECFBematech(TFiscECFDono* AOwner);
    // Calls this class's own Desativar by qualified name and swallows whatever it raises, since an
    // exception leaving a destructor would end the program.
    ~TFiscECFBematech() override;

    // --- protocol state of the last command
    int ACK() const { return fpACK; }
    // The status is stored before an error status raises, so a caller that catches the exception
    // can still read here why the printer refused. It is 0 when the command was never
    // acknowledged.
    uint8_t ST1() const { return fpST1; }
    uint8_t ST2() const { return fpST2; }
    uint16_t ST3() const { return fpST3; }
    // False until ProbeStatus has tried the extended protocol; afterwards it tells which of the
    // two variants the printer answered in.
    bool ModoST3() const { return fpModoST3; }
    // Means something only while a command is running: a guard in EnviaComando_ECF puts it back to
    // 0 on every way out, exceptions included.
    int TamanhoResposta() const { return fpTamanhoResposta; }
    int FalhasStatus() const { return fpFalhasStatus; }
    // The complete frame as sent, not the bare command. It is stored only after the acknowledge,
    // so it is empty when the last command got none.
    const std::string& UltimoComando() const { return fpUltimoComando; }
    // The last command was acknowledged and answered with an error status: the printer
    // refused it (as opposed to a line failure: no acknowledge, no or a cut reply).
    bool RecusouComando() const { return fpACK == 6 && (fpST1 != 0 || fpST2 != 0 || fpST3 != 0); }

    // --- protocol
    std::string EnviaComando_ECF(const std::string& cmd) override;
    // False means "read on and ask again". When the bytes so far could be either a whole reply or
    // the start of one, it waits up to one second, cut short by TempoLimite: silence gives true,
    // while new bytes are appended to Retorno and give false.
    bool VerificaFimLeitura(std::string& Retorno, TFiscPrazo& TempoLimite) override;
    // One poll per call. An off-line printer costs 100 ms and gives false; otherwise a status
    // request is sent and true needs the acknowledge plus two more bytes. Those bytes are only
    // counted, so ST1 and ST2 keep the values of the real command. A vanished port raises at once,
    // and so does a failure count above 10.
    bool VerificaFimImpressao(TFiscPrazo& TempoLimite) override;
    // Does nothing when already active and refuses a port that is not serial. The inherited
    // activation runs first, then the caches are emptied, the protocol is probed, and version,
    // user and serial number are read. A failure from the cache reset onward calls Desativar
    // before the exception goes on; if no byte ever came back, the message is replaced by one
    // about a printer that is off or unplugged.
    void Ativar() override;
    // Adds nothing to the inherited step; the caches keep their values until the next Ativar
    // empties them.
    void Desativar() override;
    // Takes the register number as decimal text: "23" sends "#" followed by the byte 23.
    // TamanhoRegistrador supplies the reply length and whether it is BCD, in which case the bytes
    // 12 34 (hex) come back as "1234"; other replies are returned as raw bytes.
    std::string RetornaInfoECF(const std::string& Registrador) override;

    // --- information registers
    TDateTime DataHora() override;
    std::string NumCupom() override;
    std::string NumECF() override;
    std::string NumLoja() override;
    // Ativar reads it last and sets Colunas to 40 when it begins with "5708".
    std::string NumSerie() override;
    std::string NumSerieMFD() override;
    // The first register Ativar asks for after the status probe; if it raises, the activation is
    // undone.
    std::string NumVersao() override;
    double Subtotal() override;
    double TotalPago() override;
    std::string NumReducoesZRestantes() override;
    std::string CNPJ() override;
    std::string IE() override;
    std::string IM() override;
    std::string Cliche() override;
    std::string UsuarioAtual() override;
    TDateTime DataHoraSB() override;
    std::string SubModeloECF() override;
    std::string PAF() override;
    TDateTime DataMovimento() override;
    TDateTime DataHoraUltimaReducaoZ() override;
    double GrandeTotal() override;
    std::string NumCRO() override;
    std::string NumCCF() override;
    std::string NumGNF() override;
    std::string NumGRG() override;
    std::string NumCDC() override;
    std::string NumCFC() override;
    std::string NumGNFC() override;
    std::string NumCRZ() override;
    std::string NumCFD() override;
    std::string NumNCN() override;
    std::string NumCCDC() override;
    double VendaBruta() override;
    double TotalTroco() override;
    double TotalAcrescimos() override;
    double TotalCancelamentos() override;
    double TotalDescontos() override;
    double TotalSubstituicaoTributaria() override;
    double TotalNaoTributado() override;
    double TotalIsencao() override;
    double TotalAcrescimosISSQN() override;
    double TotalCancelamentosISSQN() override;
    double TotalDescontosISSQN() override;
    double TotalIsencaoISSQN() override;
    double TotalNaoTributadoISSQN() override;
    double TotalSubstituicaoTributariaISSQN() override;
    double TotalAcrescimosOPNF() override;
    double TotalCancelamentosOPNF() override;
    double TotalDescontosOPNF() override;
    std::string NumCOOInicial() override;
    int NumUltimoItem() override;
    std::string DadosUltimaReducaoZ() override;
    TFiscECFEstado Estado() override;
    // Bit 5 of register 17 with no coupon open: the last document is a coupon that can still
    // be cancelled, that is, issued and not cancelled.
    TFiscECFTipoDocumento TipoUltimoDocumento() override;
    bool GavetaAberta() override;
    bool PoucoPapel() override;
    bool HorarioVerao() override;
    // The answer has three states in fcArredonda, so "not read yet" can be told apart from "no".
    bool Arredonda() override;
    bool ChequePronto() override;
    bool PermiteISS() override;

    // --- tables
    void CarregaAliquotas() override;
    void LerTotaisAliquota() override;
    using TFiscECFClass::AchaICMSAliquota;
    // Declaring this override would hide the inherited overloads of the same name, which the using
    // line above brings back. The rate text is a non-const reference, so the caller's variable may
    // come back changed.
    TFiscECFAliquota* AchaICMSAliquota(std::string& Aliquota) override;
    // Default arguments follow the static type of the call, not the override that runs. Here and
    // in the other overrides they have to equal those of TFiscECFClass, or a call through the base
    // would send different values.
    void ProgramaAliquota(double Aliquota, char Tipo = 'T',
                          const std::string& Posicao = "") override;
    void CarregaFormasPagamento() override;
    void LerTotaisFormaPagamento() override;
    TFiscECFFormaPagamento* AchaFPGDescricao(const std::string& Descricao, bool BuscaExata = false,
                                             bool IgnorarCase = true,
                                             bool IgnorarAcentos = false) override;
    // Descricao is a non-const reference: pass a variable and use its value after the call, since
    // it may have been rewritten.
    void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                                const std::string& Posicao = "") override;
    void CarregaRelatoriosGerenciais() override;
    void LerTotaisRelatoriosGerenciais() override;
    void ProgramaRelatorioGerencial(std::string& Descricao,
                                    const std::string& Posicao = "") override;
    void CarregaComprovantesNaoFiscais() override;
    void LerTotaisComprovanteNaoFiscal() override;
    void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                      const std::string& Posicao = "") override;

    // --- coupon
    void AbreCupom() override;
    void VendeItem(const std::string& Codigo, const std::string& Descricao,
                   const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                   double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                   const std::string& TipoDescontoAcrescimo = "%",
                   const std::string& DescontoAcrescimo = "D", int CodDepartamento = -1) override;
    void DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo = 0,
                                       const std::string& DescontoAcrescimo = "D",
                                       const std::string& TipoDescontoAcrescimo = "%",
                                       int NumItem = 0) override;
    void SubtotalizaCupom(double DescontoAcrescimo = 0,
                          const std::string& MensagemRodape = "") override;
    void EfetuaPagamento(const std::string& CodFormaPagto, double Valor,
                         const std::string& Observacao = "", bool ImprimeVinculado = false,
                         int CodMeioPagamento = 0) override;
    void FechaCupom(const std::string& Observacao = "", int IndiceBMP = 0) override;
    void CancelaCupom() override;
    void CancelaItemVendido(int NumItem) override;

    // --- non-fiscal vouchers
    void NaoFiscalCompleto(const std::string& CodCNF, double Valor,
                           const std::string& CodFormaPagto, const std::string& Obs = "",
                           int IndiceBMP = 0) override;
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

    // --- day operations and reports
    void AbreGaveta() override;
    void LeituraX() override;
    void LeituraXSerial(TFiscECFLinhas& Linhas) override;
    void ReducaoZ(TDateTime DataHora = TDateTime()) override;
    void AbreRelatorioGerencial(int Indice = 0) override;
    void LinhaRelatorioGerencial(const std::string& Linha, int IndiceBMP = 0) override;
    void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                            const std::string& CodComprovanteNaoFiscal, double Valor) override;
    void LinhaCupomVinculado(const std::string& Linha) override;
    void FechaRelatorio() override;
    void CortaPapel(bool CorteParcial = false) override;
    void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido,
                       const std::string& Cidade, TDateTime Data,
                       const std::string& Observacao = "") override;
    void CancelaImpressaoCheque() override;
    void MudaHorarioVerao() override;
    // Both forms are declared here because overriding only one would hide the other from callers
    // holding this type.
    void MudaHorarioVerao(bool EHorarioVerao) override;
    void MudaArredondamento(bool Arredondar) override;
    void CorrigeEstadoErro(bool ReducaoZ = true) override;
    void ImpactoAgulhas(int NivelForca = 2) override;
    void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal,
                              bool Simplificada = false) override;
    // Two int arguments select this form, a range of reduction numbers; dates must be passed as
    // TDateTime to reach the other one.
    void LeituraMemoriaFiscal(int ReducaoInicial, int ReducaoFinal,
                              bool Simplificada = false) override;
    void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal,
                                    TFiscECFLinhas& Linhas, bool Simplificada = false) override;
    void LeituraMemoriaFiscalSerial(int ReducaoInicial, int ReducaoFinal, TFiscECFLinhas& Linhas,
                                    bool Simplificada = false) override;
    void LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, TFiscECFLinhas& Linhas,
                          TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos) override;
    // Int bounds are COOs here, not the reduction numbers that the fiscal memory reading takes.
    void LeituraMFDSerial(int COOInicial, int COOFinal, TFiscECFLinhas& Linhas,
                          TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos) override;
    void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) override;

    // --- files made through the printer maker's library (the component's PathDLL)
    void EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                        TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos) override;
    void EspelhoMFD_DLL(int COOInicial, int COOFinal, const std::string& NomeArquivo,
                        TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos) override;
    // Finality 0 to 4 through ArquivoMFDPath (1: Ato Cotepe 17/04), 7 the Sintegra file of
    // one month, 8 the SPED registers; 5 and 6 do nothing.
    void ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                        TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos,
                        int Finalidade = 0) override;
    // The counters are COOs.
    void ArquivoMFD_DLL(int ContInicial, int ContFinal, const std::string& NomeArquivo,
                        TFiscECFTipoDocumentoSet Documentos = kTodosDocumentos,
                        int Finalidade = 0) override;
    void ArquivoMF_DLL(const std::string& NomeArquivo) override;
    void ArquivoMFD_DLL(const std::string& NomeArquivo) override;
    // The library's CAT 52 call covers a single day and names its file itself, which is why a
    // folder is given here and not a file name.
    void ArquivosCAT52_DLL(const std::string& Pasta, TDateTime DataInicial,
                           TDateTime DataFinal) override;

    // --- field widths of the item form the next sale will use
    TFiscECFLimitesCampos LimitesCampos() override;

    // --- formatting tags
    std::string TraduzirTag(const std::string& ATag) override;
    std::string TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) override;

  private:
    // The maker's library: one operation between letting go of the port and taking it back.
    class BibliotecaFabricante;
    // `chamada` gets the library object by reference for this one operation and must not keep it
    // afterwards. The class is only declared here, so code that uses its members needs the full
    // definition.
    void ExecutaBiblioteca(const std::vector<std::string>& apagar, const std::string& pastaSaida,
                           const std::vector<std::string>& funcoes,
                           const std::function<void(BibliotecaFabricante&)>& chamada);
    // The maker's library opens the port named in its INI file and answers -4 when that file is
    // missing, so the file has to exist before the port is opened through it.
    void GravaIniBiblioteca(const std::string& ini, const std::string& pastaSaida);
    // Tipo decides how the library reads Inicial and Final: "D" dates as dd/mm/yyyy, "Z" reduction
    // numbers of 4 digits, "C" COOs of 6 digits, such as "000123".
    void ArquivoMFDPath(const std::string& Inicial, const std::string& Final,
                        const std::string& Tipo, const std::string& NomeArquivo, int Finalidade);
    // The library's mirror function knows only "D" for a period and "C" for a COO range; "Z" is
    // not among its types.
    void EspelhoMFD(const std::string& Inicial, const std::string& Final, const std::string& Tipo,
                    const std::string& NomeArquivo);
    // The library's Sintegra call takes one month and one year, not two dates, so a single call
    // cannot span months.
    void RelatorioSintegra(TDateTime DataInicial, TDateTime DataFinal,
                           const std::string& NomeArquivo);
    // The library builds these registers from a file made by DownloadMFD, not from the printer, so
    // the download has to come first.
    void RegistrosSped(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo);

    void LerFormasPagamento();  // fills the list CarregaFormasPagamento has just made
    // One command: announces the reply length (0 status only, -1 variable), the wait for
    // the end of printing and, when positive, a longer time-out in seconds for this command.
    std::string Comando(const std::string& cmd, int tamanho = 0, int timeOut = 0,
                        bool aguardaImpressao = false);
    // Tries the extended protocol first, with Config.ReTentar off because a printer that lacks it
    // is expected to fail. The setting is restored on both paths before anything else is sent. The
    // second try uses the plain protocol, and its failure reaches Ativar.
    void ProbeStatus();  // the status request of activation
    // Runs on each activation before the probe, since another printer may be on the port by then.
    // It also puts MFD and Termica back to false.
    void LimpaCaches();
    // A text for the printer: UTF-8 converted to the printer's code page, bytes unchanged.
    std::string TextoImpressora(const std::string& texto);

    // Registers and the totalizers block.
    std::string Registrador(int numero);
    std::string BlocoTotalizadores();
    double TotalDoBloco(int posicao);
    // Drops the totalizers block alone; version, numbers and the other cached values stay.
    void LimpaTotalizadores() { fsTotalizadores.clear(); }
    int NumVersaoInt();
    // Ativar calls it and ignores the result, yet an exception from it still undoes the
    // activation.
    std::string NumUsuario();
    bool EstadoReg17Bit(int bit);

    // Parts of the Z-reduction data.
    void DadosRZSemMFD();
    // Takes and returns nothing, so whatever it reads has to be left in the object's own state.
    void DadosRZComMFD();

    // Report lines of thermal printers, in pieces.
    void LinhasTermica(char comando, const std::string& texto, bool relatorio);
    void EnviaLinhasRelatorio(char comando, const std::string& Linha);

    void VendeItemFormaA(const std::string& Codigo, const std::string& Descricao,
                         const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                         double ValorDescontoAcrescimo, const std::string& Unidade,
                         const std::string& TipoDescontoAcrescimo,
                         const std::string& DescontoAcrescimo);
    void VendeItemFormaB(const std::string& Codigo, const std::string& Descricao,
                         const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                         double ValorDescontoAcrescimo, const std::string& Unidade,
                         const std::string& TipoDescontoAcrescimo,
                         const std::string& DescontoAcrescimo);
    // Unlike forms A and B it has no DescontoAcrescimo parameter, so the caller cannot tell it
    // whether the value is a discount or a surcharge.
    void VendeItemFormaC(const std::string& Codigo, const std::string& Descricao,
                         const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                         double ValorDescontoAcrescimo, const std::string& Unidade,
                         const std::string& TipoDescontoAcrescimo);

    // Protocol.
    int fpACK = 0;
    // One of its bits signals low paper and is reported through DoOnMsgPoucoPapel before the
    // status is judged as a whole.
    uint8_t fpST1 = 0;
    uint8_t fpST2 = 0;
    // Cleared with ST1 and ST2 at the start of each command; a leftover value would make
    // RecusouComando report a refusal that did not happen.
    uint16_t fpST3 = 0;
    // Must not change between sending a frame and splitting its reply: both sides use it, and the
    // status bytes would be cut at the wrong place.
    bool fpModoST3 = false;
    // Positive values are an exact byte count for the reply's data. It falls back to 0 after each
    // command, so Comando has to set it anew every time.
    int fpTamanhoResposta = 0;
    // Consecutive failed polls of the end of printing. An acknowledged poll resets it, a failed
    // one counts only while a variable-length reply is expected, and the eleventh raises.
    int fpFalhasStatus = 0;
    std::string fpUltimoComando;

    // Caches, emptied at Ativar.
    std::string fsNumVersao, fsNumECF, fsNumLoja, fsNumCRO, fsSubModeloECF, fsNumCOOInicial;
    // Being digits, each byte of the block takes two characters: the byte at offset 10 starts at
    // character 21, counted from 1.
    std::string fsTotalizadores;  // BCD digits of the totalizers block
    // The unread state is the null character, not the digit '0'.
    char fcArredonda = 0;         // 'S', 'N' or 0 when not read yet
    std::string fsUsuario;
    // LimpaCaches does not touch this one, so its value outlives a new activation.
    std::string fsPAF;

    // Open coupon.
    double fpTotalPago = 0;
    // Non-fiscal voucher collected in the driver without the extended protocol.
    std::string fsCNFCodigo;
    // One code, one value and one payment form: room for a single item. LimpaCaches clears the
    // three together, so a half-collected voucher does not survive into the next activation.
    double fpCNFValor = 0;
    std::string fsCNFFormaPagamento;
};

}  // namespace zorv
