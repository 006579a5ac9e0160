// The printer's fiscal memory: identity, counters, programmed tables, the totals of the fiscal
// day, every document with its items and payments, and every Z reduction. Plain data; the rules
// that change it live in FiscalPrinter, the file form in fiscal_state_json.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"

namespace zorv::emulator {

constexpr int kMaxAliquots = 16;
constexpr int kMaxVouchers = 50;
constexpr int kMfdVouchers = 28;  // the vouchers the extended blocks carry
constexpr int kMaxReports = 30;

// Money in hundredths (cents), quantities and unit prices in thousandths.
struct Aliquot {
    int64_t rate = 0;  // hundredths of a percent
    bool iss = false;  // bound to the service tax (ISSQN)
};

struct PaymentForm {
    std::string description;
    bool linkedAllowed = true;
    int64_t total = 0;  // received in the fiscal day
};

struct NonFiscalVoucher {
    std::string description;
    int count = 0;
    int64_t total = 0;
};

struct ManagerialReport {
    std::string description;
    int count = 0;
};

struct DayTotals {
    std::array<int64_t, kMaxAliquots> aliquot{};
    int64_t isencaoIcms = 0, naoTributadoIcms = 0, substituicaoIcms = 0;
    int64_t isencaoIss = 0, naoTributadoIss = 0, substituicaoIss = 0;
    int64_t descontosIcms = 0, acrescimosIcms = 0, cancelamentosIcms = 0;
    int64_t descontosIss = 0, acrescimosIss = 0, cancelamentosIss = 0;
    int64_t descontosOpnf = 0, acrescimosOpnf = 0, cancelamentosOpnf = 0;
    int64_t sangria = 0, suprimento = 0;
    int sangriaCount = 0, suprimentoCount = 0;
    int64_t troco = 0;
};

struct Counters {
    int cro = 1;  // restarts
    int crz = 0;  // Z reductions
    int coo = 0;  // documents
    int ccf = 0;  // fiscal coupons
    int gnf = 0;  // non-fiscal operations
    int grg = 0;  // managerial reports
    int cdc = 0;  // linked coupons
    int cfc = 0;  // cancelled fiscal coupons
    int cfd = 0;  // cancelled non-fiscal vouchers
    int gnfc = 0;
    int ncn = 0;  // non-fiscal vouchers
};

struct Item {
    int number = 0;
    std::string code, description, aliquot, unit;
    int64_t quantity = 0;   // thousandths
    int64_t unitPrice = 0;  // thousandths
    int64_t gross = 0;      // quantity × price, cents
    int64_t discount = 0, surcharge = 0;
    bool cancelled = false;
    int64_t Net() const { return gross - discount + surcharge; }
};

struct Payment {
    int form = 0;  // payment form number, 1-based
    int64_t value = 0;
    std::string note;
};

// Kinds of document, as stored and as read back from the state file.
enum class DocKind { Coupon, NonFiscal, Report, Linked, LeituraX, ReducaoZ, MemoryReading, Cancel };

// Where an open coupon or non-fiscal voucher stands.
enum class Phase { Items, Totalized, Paid, Closed };

struct Document {
    DocKind kind = DocKind::Coupon;
    int coo = 0;
    int ccf = 0;  // coupons only
    TDateTime when;
    Phase phase = Phase::Closed;
    bool cancelled = false;
    std::string consumerDoc, consumerName, consumerAddress;
    std::vector<Item> items;  // coupon items, or the non-fiscal voucher lines
    int64_t adjustment = 0;   // subtotal surcharge (+) or discount (−)
    bool adjusted = false;    // the subtotal command came
    std::vector<Payment> payments;
    std::vector<std::string> lines;  // the printed text, for the detail-tape memory
    int64_t Total() const;           // items net of cancellations, with the adjustment
    int64_t Paid() const;
};

struct Reduction {
    int crz = 0, cro = 0, coo = 0;
    TDateTime when, movementDate;
    int64_t grandTotal = 0;
    DayTotals totals;
    Counters counters;
    std::vector<Aliquot> aliquots;
    std::vector<int64_t> voucherTotals, paymentTotals;
    std::vector<int> voucherCounts, reportCounts;
};

struct FiscalState {
    std::string serial, serialMfd;
    std::string cnpj = "12.345.678/0001-95", ie = "123.456.789.110", im = "1234567";
    std::vector<std::string> cliche = {"ZORV COMERCIO DE TESTE LTDA", "LOJA DE TESTE",
                                       "RUA DAS FLORES, 100 - CENTRO - SAO PAULO - SP"};
    int ecf = 1, shop = 1, user = 1;
    bool daylightSaving = false;
    bool rounds = false;  // false: item totals are truncated

    Counters counters;
    int64_t grandTotal = 0;
    std::vector<Aliquot> aliquots;
    std::vector<PaymentForm> paymentForms;  // form i is paymentForms[i - 1]
    std::vector<NonFiscalVoucher> vouchers;
    std::vector<ManagerialReport> reports;

    DayTotals day;
    TDateTime movementDate;  // 0 while the fiscal day has no movement
    TDateTime lastZ;         // 0 before the first reduction
    int openDocument = -1;   // index into documents
    std::string pafText;
    std::vector<Document> documents;
    std::vector<Reduction> reductions;
};

// A fresh printer: a few ICMS and ISS aliquots, the usual payment forms, one report.
FiscalState DefaultState(const std::string& serial);

}  // namespace zorv::emulator
