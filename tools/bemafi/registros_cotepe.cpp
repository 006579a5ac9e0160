/*
 * Turns the printer's memories into text. One entry point writes fixed-width registers, the other
 * copies the printed lines of the documents, and both raise an error when the filter leaves
 * nothing. For the registers, the closed documents and the reductions in range are collected
 * first, then the two opening registers are written, then the reductions, the coupons and the
 * other documents. Each helper appends finished lines to one shared string, so the order of the
 * calls is the order of the file. Reductions are expected in rising order, since the first and
 * last one selected give the range in the opening register.
 */
#include "registros_cotepe.h"

#include <algorithm>
#include <numeric>

#include "ecf-emulator/bcd.h"
#include "ecf-emulator/params.h"
#include "erro_biblioteca.h"

namespace zorv::bemafi {
namespace {

using emulator::DocKind;
using emulator::Document;
using emulator::FiscalState;
using emulator::Reduction;

// One register built field by field: alphanumeric fields left-aligned and padded with blanks,
// numeric ones right-aligned and padded with zeros, both cut to their width.
class Registro {
  public:
    // The register type is taken as it stands, without padding. The setters return the object
    // itself, so the order of the chained calls is the order of the fields, and one wrong width
    // shifts all that follow.
    explicit Registro(const char* tipo) : texto_(tipo) {}
    // Width counts bytes, not characters. The text is cut first, so the padding count can't go
    // below zero.
    Registro& X(const std::string& valor, size_t largura) {
        std::string v = valor.substr(0, std::min(valor.size(), largura));
        texto_ += v + std::string(largura - v.size(), ' ');
        return *this;
    }
    // The sign is dropped and an oversized number loses its leading digits: 1234567 in 6 places
    // becomes "234567". Callers that need the sign must put it in a field of its own.
    Registro& N(int64_t valor, size_t largura) {
        std::string v = std::to_string(valor < 0 ? -valor : valor);
        if (v.size() > largura) v = v.substr(v.size() - largura);
        texto_ += std::string(largura - v.size(), '0') + v;
        return *this;
    }
    Registro& Data(TDateTime d) { return X(FormatDateTime("yyyymmdd", d), 8); }
    // In this format "nn" stands for minutes; "mm" would mean the month.
    Registro& Hora(TDateTime d) { return X(FormatDateTime("hhnnss", d), 6); }
    std::string Linha() const { return texto_ + "\r\n"; }

  private:
    std::string texto_;
};

std::string SoDigitos(const std::string& texto) {
    std::string d;
    for (char c : texto)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

// "BEMATECH       MP-4000 TH FI          01": the make, then the model.
std::string Marca(const std::string& modelo) {
    // In the sample above the first 15 characters trim to "BEMATECH".
    return emulator::Trim(modelo.substr(0, std::min<size_t>(15, modelo.size())));
}
std::string Modelo(const std::string& modelo) {
    // The 23 characters from position 15 give "MP-4000 TH FI" and leave out the final "01". The
    // size test matters because substr throws when the start lies past the end of the text.
    return modelo.size() > 15 ? emulator::Trim(modelo.substr(15, 23)) : std::string();
}

// The fields that open every register of the printer's movement: serial number, additional
// fiscal memory, model and user number.
Registro Cabeca(const char* tipo, const MemoriaECF& m) {
    // With a three-letter type this opening is 3 + 20 + 1 + 20 + 2 = 46 characters long. It is
    // returned by value so that each caller goes on chaining its own fields.
    Registro r(tipo);
    r.X(m.estado.serial, 20).X("", 1).X(Modelo(m.modelo), 20).N(m.estado.user, 2);
    return r;
}

// The grand total at the reduction before `z`, for the day's gross sales.
int64_t TotalAnterior(const FiscalState& estado, const Reduction& z) {
    // Searches all reductions in memory, not just those in the filter's range, so the first one
    // selected still finds its predecessor. Without a predecessor the result stays 0 and the whole
    // grand total counts as the day's sales.
    int64_t anterior = 0;
    for (const auto& outra : estado.reductions)
        if (outra.crz == z.crz - 1) anterior = outra.grandTotal;
    return anterior;
}

// Writes one E12 and its E13 lines. Totals of 10000 before and 15000 at this reduction give gross
// sales of 5000.
void Reducao(std::string& saida, const MemoriaECF& m, const Reduction& z) {
    const int64_t bruta = z.grandTotal - TotalAnterior(m.estado, z);
    saida += Cabeca("E12", m)
                 .N(z.crz, 6)
                 .N(z.coo, 6)
                 .N(z.cro, 6)
                 .Data(z.movementDate)
                 .Data(z.when)
                 .Hora(z.when)
                 .N(bruta, 14)
                 .X("N", 1)
                 .Linha();
    // Totalizers with a zero value get a line too; nothing here filters by value.
    auto linha = [&](const std::string& codigo, int64_t valor) {
        saida += Cabeca("E13", m).N(z.crz, 6).X(codigo, 7).N(valor, 13).Linha();
    };
    const auto& t = z.totals;
    // Stops at the shorter of the two lists and skips unprogrammed rates. The codes come from the
    // table stored with the reduction, so a later change of rates doesn't alter an old day. Index
    // 0 becomes "01".
    for (size_t i = 0; i < z.aliquots.size() && i < t.aliquot.size(); ++i)
        if (z.aliquots[i].rate != 0)
            linha(CodigoTotalizador(emulator::Digits(static_cast<int64_t>(i + 1), 2), z.aliquots),
                  t.aliquot[i]);
    linha("F1", t.substituicaoIcms);
    linha("I1", t.isencaoIcms);
    linha("N1", t.naoTributadoIcms);
    linha("FS1", t.substituicaoIss);
    linha("IS1", t.isencaoIss);
    linha("NS1", t.naoTributadoIss);
    // The 64-bit start value also sets the type of the sum; a plain 0 would add up in int.
    linha("OPNF", std::accumulate(z.voucherTotals.begin(), z.voucherTotals.end(), int64_t{0}));
    linha("DT", t.descontosIcms);
    linha("DS", t.descontosIss);
    linha("AT", t.acrescimosIcms);
    linha("AS", t.acrescimosIss);
    linha("Can-T", t.cancelamentosIcms);
    linha("Can-S", t.cancelamentosIss);
}

// Sums the net values of the items not cancelled, before the adjustment of the whole coupon.
int64_t Bruto(const Document& doc) {
    int64_t soma = 0;
    for (const auto& item : doc.items)
        if (!item.cancelled) soma += item.Net();
    return soma;
}

void Cupom(std::string& saida, const MemoriaECF& m, const Document& doc) {
    const int64_t subtotal = Bruto(doc);
    // One signed adjustment feeds two unsigned fields: -150 gives a discount of 150 and a
    // surcharge of 0. The letter further down, "D", "A" or a blank, follows the same split.
    const int64_t desconto = doc.adjustment < 0 ? -doc.adjustment : 0;
    const int64_t acrescimo = doc.adjustment > 0 ? doc.adjustment : 0;
    saida += Cabeca("E14", m)
                 .N(doc.ccf, 6)
                 .N(doc.coo, 6)
                 .Data(doc.when)
                 .N(subtotal, 14)
                 .N(desconto, 13)
                 .X("V", 1)
                 .N(acrescimo, 13)
                 .X("V", 1)
                 .N(doc.Total(), 14)
                 .X(doc.cancelled ? "S" : "N", 1)
                 .N(0, 13)
                 .X(desconto ? "D" : (acrescimo ? "A" : " "), 1)
                 .X(doc.consumerName, 40)
                 .N(std::stoll("0" + SoDigitos(doc.consumerDoc)), 14)
                 .Linha();
    // Cancelled items keep their line. Cancelling the coupon cancels each of its items here, and
    // quantity and net value are then repeated in the cancellation fields, which otherwise hold 0.
    // The counters stand in the opposite order from E14: COO first, then CCF.
    for (const auto& item : doc.items) {
        const bool cancelado = item.cancelled || doc.cancelled;
        saida += Cabeca("E15", m)
                     .N(doc.coo, 6)
                     .N(doc.ccf, 6)
                     .N(item.number, 3)
                     .X(item.code, 14)
                     .X(item.description, 100)
                     .N(item.quantity, 7)
                     .X(item.unit, 3)
                     .N(item.unitPrice, 8)
                     .N(item.discount, 8)
                     .N(item.surcharge, 8)
                     .N(item.Net(), 14)
                     .X(CodigoTotalizador(item.aliquot, m.estado.aliquots), 7)
                     .X(cancelado ? "S" : "N", 1)
                     .N(cancelado ? item.quantity : 0, 7)
                     .N(cancelado ? item.Net() : 0, 13)
                     .N(0, 13)
                     .X(m.estado.rounds ? "A" : "T", 1)
                     .X("T", 1)
                     .N(3, 1)
                     .N(3, 1)
                     .Linha();
    }
    for (const auto& pagamento : doc.payments) {
        const auto& formas = m.estado.paymentForms;
        // Payment forms count from 1, so form 1 reads element 0. Without the lower test, form 0
        // would pass the size test and index far outside the list. An unknown form leaves the
        // field blank.
        const std::string forma =
            pagamento.form >= 1 && static_cast<size_t>(pagamento.form) <= formas.size()
                ? formas[static_cast<size_t>(pagamento.form - 1)].description
                : "";
        saida += Cabeca("E21", m)
                     .N(doc.coo, 6)
                     .N(doc.ccf, 6)
                     .N(0, 6)
                     .X(forma, 15)
                     .N(pagamento.value, 13)
                     .X(doc.cancelled ? "S" : "N", 1)
                     .N(doc.cancelled ? pagamento.value : 0, 13)
                     .Linha();
    }
}

// The two-letter name of a document other than a fiscal coupon.
const char* Denominacao(DocKind kind) {
    // The default is two blanks rather than empty text, though the field would be padded to its
    // width anyway.
    switch (kind) {
        case DocKind::NonFiscal:
            return "CN";
        case DocKind::Report:
            return "RG";
        case DocKind::Linked:
            return "CC";
        case DocKind::LeituraX:
            return "LX";
        case DocKind::ReducaoZ:
            return "RZ";
        case DocKind::MemoryReading:
            return "MF";
        case DocKind::Cancel:
            return "NC";
        default:
            return "  ";
    }
}

// Only a Z reduction carries a CRZ. It is found by matching the document's COO with that of a
// stored reduction, and stays 0 when none matches.
void OutroDocumento(std::string& saida, const MemoriaECF& m, const Document& doc) {
    int crz = 0;
    if (doc.kind == DocKind::ReducaoZ)
        for (const auto& z : m.estado.reductions)
            if (z.coo == doc.coo) crz = z.crz;
    saida += Cabeca("E16", m)
                 .N(doc.coo, 6)
                 .N(0, 6)
                 .N(0, 6)
                 .N(0, 6)
                 .N(crz, 6)
                 .X(Denominacao(doc.kind), 2)
                 .Data(doc.when)
                 .Hora(doc.when)
                 .Linha();
}

}  // namespace

std::string CodigoTotalizador(const std::string& aliquota,
                              const std::vector<emulator::Aliquot>& aliquotas) {
    // A two-digit text is a position in the table, counted from 1. "04" with an ISS rate of 500
    // gives "04S0500", the rate being in hundredths of a percent. A position outside the table,
    // such as "00", comes back unchanged.
    if (aliquota.size() == 2 && emulator::AllDigits(aliquota)) {
        const size_t i = static_cast<size_t>(std::stoi(aliquota));
        if (i < 1 || i > aliquotas.size()) return aliquota;
        const auto& a = aliquotas[i - 1];
        return aliquota + (a.iss ? "S" : "T") + emulator::Digits(a.rate, 4);
    }
    static constexpr struct {
        const char* chave;
        const char* codigo;
    } kNaoTributados[] = {{"FF", "F1"},  {"II", "I1"},  {"NN", "N1"},
                          {"SF", "FS1"}, {"SI", "IS1"}, {"SN", "NS1"}};
    // A text found in neither place is returned as it came, so the caller still has something to
    // write.
    for (const auto& n : kNaoTributados)
        if (aliquota == n.chave) return n.codigo;
    return aliquota;
}

std::string RegistrosCotepe1704(const MemoriaECF& memoria, const Filtro& filtro) {
    // Holds pointers into the caller's memory image instead of copies, so that image must stay
    // unchanged until the text is built. Documents still open are left out.
    std::vector<const Document*> documentos;
    for (const auto& doc : memoria.estado.documents)
        if (doc.phase == emulator::Phase::Closed && filtro.Aceita(doc, memoria.estado))
            documentos.push_back(&doc);
    std::vector<const Reduction*> reducoes;
    for (const auto& z : memoria.estado.reductions)
        if (filtro.Aceita(z)) reducoes.push_back(&z);
    // Checked before anything is written. Either list alone is enough to go on.
    if (documentos.empty() && reducoes.empty())
        throw ErroBiblioteca(kSemInformacoes, "nenhum documento no período");

    const FiscalState& e = memoria.estado;
    const int crzInicial = reducoes.empty() ? 0 : reducoes.front()->crz;
    const int crzFinal = reducoes.empty() ? 0 : reducoes.back()->crz;
    TDateTime inicio = filtro.dataInicial, fim = filtro.dataFinal;
    // Type 'D' keeps the dates the user filtered by. The other types take the days of the first
    // and last selected document, or keep the filter's dates when only reductions were found.
    if (filtro.tipo != 'D' && !documentos.empty()) {
        inicio = DateOf(documentos.front()->when);
        fim = DateOf(documentos.back()->when);
    }
    std::string saida;
    // The leading "0" put before the CNPJ digits lets stoll accept an empty number, which then
    // becomes 0. The filter type completes "MFD" to exactly four characters.
    saida += Registro("E01")
                 .X(e.serial, 20)
                 .X("", 1)
                 .X("ECF-IF", 7)
                 .X(Marca(memoria.modelo), 20)
                 .X(Modelo(memoria.modelo), 20)
                 .X("01.03.00", 10)
                 .X("", 8)
                 .X("", 6)
                 .N(e.ecf, 3)
                 .N(std::stoll("0" + SoDigitos(e.cnpj)), 14)
                 .X(std::string("MFD") + filtro.tipo, 4)
                 .N(crzInicial, 6)
                 .N(crzFinal, 6)
                 .Data(inicio)
                 .Data(fim)
                 .X("06.01.01", 8)
                 .X("AC1704 01.00.00", 15)
                 .Linha();
    // Each heading line is read only after the size of the list is tested, so a short heading
    // gives blank fields.
    saida += Registro("E02")
                 .X(e.serial, 20)
                 .X("", 1)
                 .X(Modelo(memoria.modelo), 20)
                 .N(std::stoll("0" + SoDigitos(e.cnpj)), 14)
                 .X(SoDigitos(e.ie), 14)
                 .X(e.cliche.empty() ? "" : e.cliche[0], 40)
                 .X(e.cliche.size() > 2 ? e.cliche[2] : "", 120)
                 .X("", 8)
                 .X("", 6)
                 .N(e.counters.cro, 6)
                 .N(e.grandTotal, 18)
                 .N(e.user, 2)
                 .Linha();
    for (const Reduction* z : reducoes) Reducao(saida, memoria, *z);
    // Two passes over the same list put all coupons before the other documents while keeping the
    // stored order within each group.
    for (const Document* doc : documentos)
        if (doc->kind == DocKind::Coupon) Cupom(saida, memoria, *doc);
    for (const Document* doc : documentos)
        if (doc->kind != DocKind::Coupon) OutroDocumento(saida, memoria, *doc);
    return saida;
}

// Unlike the registers, this doesn't test the phase, so a document still open is included if the
// filter accepts it.
std::string EspelhoDocumentos(const MemoriaECF& memoria, const Filtro& filtro) {
    std::string saida;
    bool algum = false;
    for (const auto& doc : memoria.estado.documents) {
        if (!filtro.Aceita(doc, memoria.estado)) continue;
        // The blank line goes before each document but the first, so the text doesn't end with
        // one.
        if (algum) saida += "\r\n";
        for (const auto& linha : doc.lines) saida += linha + "\r\n";
        algum = true;
    }
    if (!algum) throw ErroBiblioteca(kSemInformacoes, "nenhum documento no período");
    return saida;
}

}  // namespace zorv::bemafi
