// The fiscal side of the emulated printer: carries out one command at a time on the fiscal
// memory (coupons, non-fiscal vouchers, reports, the fiscal day, the programmed tables), prints
// on the paper and saves the memory. Refusals are thrown as PrinterError.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "ecf-emulator/fiscal_state.h"
#include "ecf-emulator/frame.h"
#include "ecf-emulator/paper_printer.h"
#include "ecf-emulator/params.h"
#include "ecf-emulator/printer_model.h"

namespace zorv::emulator {

class FiscalPrinter {
  public:
    // `statePath` empty keeps the memory in this process only.
    FiscalPrinter(const PrinterModel& model, FiscalState state, const Clock& clock,
                  PaperPrinter& paper, std::string statePath);

    // Runs `cmd` (command byte and parameters) and returns the reply's payload; the command
    // table says which command exists and how its reply is shaped.
    std::string Execute(std::string_view cmd);
    // ST1 of the status request: the coupon-open bit (paper bits are the server's).
    uint8_t StatusSt1() const;

    const FiscalState& state() const { return state_; }
    const PrinterModel& model() const { return model_; }
    TDateTime Now() const { return clock_.Now(); }
    void Save() const;

    // Derived facts the registers and the blocks read.
    bool BlockedByZ() const;     // a Z reduction was made today
    bool AwaitingZ() const;      // movement left from an earlier day
    bool CancelAllowed() const;  // bit 5 of the status flags
    bool DrawerOpen() const;
    const Document* OpenDocument() const;
    std::string TotalizerBlock(bool extendedLayout) const;
    std::string LastReductionBlock() const;     // 308 bytes, the plain layout
    std::string LastReductionBlockMfd() const;  // 621 bytes

    // Command handlers, one per command of the command table.
    std::string AbreCupom(Params& p);
    std::string VendeItemPlain(Params& p);     // 9: price in hundredths
    std::string VendeItemThreeDec(Params& p);  // 56: price in thousandths
    std::string VendeItemExtended(Params& p);  // 63
    std::string DescontoAcrescimoItem(Params& p);
    std::string CancelaItemVendido(Params& p);
    std::string SubtotalizaCupom(Params& p);
    std::string EfetuaPagamento(Params& p);
    std::string FechaCupom(Params& p);
    std::string CancelaCupom(Params& p);
    std::string ReducaoZ(Params& p);
    std::string LeituraX(Params& p);
    std::string LeituraXSerial(Params& p);
    std::string LeituraMemoriaFiscal(Params& p);
    std::string ProgramaAliquota(Params& p);
    std::string LerAliquotas(Params& p);
    std::string LerTotalizadores(Params& p);     // 27
    std::string LerTotalizadoresMfd(Params& p);  // 87
    std::string LerSubtotal(Params& p);
    std::string LerCoo(Params& p);
    std::string LerRegistrador(Params& p);
    std::string LerDadosReducaoMfd(Params& p);
    std::string Status(Params& p);
    std::string MudaHorarioVerao(Params& p);
    std::string MudaArredondamento(Params& p);
    std::string AbreGaveta(Params& p);
    std::string EstadoGaveta(Params& p);
    std::string CorrigeEstado(Params& p);
    std::string ProgramaFormaPagamento(Params& p);
    std::string ProgramaComprovanteNaoFiscal(Params& p);
    std::string ProgramaRelatorioGerencial(Params& p);
    std::string AbreNaoFiscal(Params& p);
    std::string RegistraItemNaoFiscal(Params& p);
    std::string SubtotalizaNaoFiscal(Params& p);
    std::string CancelaNaoFiscal(Params& p);
    std::string NaoFiscalCompleto(Params& p);
    std::string AbreRelatorioGerencial(Params& p);
    std::string LinhaRelatorio(Params& p);  // 20
    std::string FechaRelatorio(Params& p);  // 21
    std::string AbreCupomVinculado(Params& p);
    std::string LinhaCupomVinculado(Params& p);
    std::string EncerraVinculado(Params& p);  // 102
    std::string Comando62(Params& p);         // the sub-commands of 62
    std::string EntregaMemoria(Params& p);    // the emulator's own, see the README

  private:
    const PrinterModel& model_;
    FiscalState state_;
    const Clock& clock_;
    PaperPrinter& paper_;
    std::string statePath_;
    std::chrono::steady_clock::time_point drawerClosesAt_{};
    std::string nextUnit_, nextDescription_;  // 62 "3" and 62 "4" for the next item

    std::string SellPlainItem(Params& p, int64_t priceToThousandths);  // 9 and 56
    // Sub-commands of 62.
    std::string VendeItemMfd(Params& p);  // 62 "I"
    std::string LeituraMfdSerial(Params& p, char by);
    std::string IdentificaPaf(Params& p);

    // Building blocks of the handlers.
    Document& Open();  // the open document; throws when there is none
    Document* OpenOf(DocKind kind);
    void CheckNoOpenDocument() const;
    void CheckDayOpen() const;  // not blocked by a Z, no Z pending from an earlier day
    Document& StartDocument(DocKind kind, bool movement);
    void Print(Document& doc, const std::vector<std::string>& lines);
    void SellItem(Item item);
    void AccountItem(const Item& item, int sign);
    std::vector<std::pair<std::string, int64_t>> AdjustmentShares(const Document& doc) const;
    void ReverseCoupon(Document& doc);
    void ClosePayments(Document& doc, const std::string& closingText);
    void CancelNonFiscal(Document& doc);
    int64_t ItemTotal(int64_t quantity, int64_t priceThousandths) const;
    int FindPaymentForm(const std::string& description) const;  // 0 when missing

    std::vector<std::string> HeaderLines(const Document& doc, const std::string& title) const;
    std::vector<std::string> ReportLines(bool isZ, const Reduction* z) const;
    std::vector<std::string> MemoryReadingLines(const std::vector<const Reduction*>& list,
                                                bool complete) const;
};

}  // namespace zorv::emulator
