/*
 * Turns the whole fiscal memory into JSON text and back, and loads or replaces the file that holds
 * it. Each ToJson function has a FromJson partner using the same Portuguese keys, so a field added
 * to one must be added to the other. Reading is strict: a missing key, a wrong type or an unknown
 * name throws, and StateFromJson wraps the failure in one message. LoadState starts from the
 * caller's fresh state only when the file does not exist; SaveStateAtomically writes the complete
 * memory each time.
 */
#include "ecf-emulator/fiscal_state_json.h"

#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/atomic_file.h"

namespace zorv::emulator {
namespace {

using nlohmann::json;

// A fiscal memory of years of documents stays far below this; a bigger file is not ours.
constexpr size_t kMaxStateBytes = size_t{1} << 30;

// Indexed by the numeric value of DocKind, so the order must match the enum. These names are
// stored in files: renaming one makes files that contain it unreadable.
constexpr const char* kKindNames[] = {"cupom",     "nao_fiscal", "relatorio",       "vinculado",
                                      "leitura_x", "reducao_z",  "leitura_memoria", "cancelamento"};
// Same rule as above, for Phase: entry 0 is Items and entry 3 is Closed.
constexpr const char* kPhaseNames[] = {"itens", "totalizado", "pago", "fechado"};

// A zero date, which the state uses for "none yet", becomes an empty string so that ParseDate can
// restore it as zero. Text goes down to whole seconds, so any fraction is lost on a round trip.
std::string DateText(TDateTime dt) {
    return dt.value == 0 ? std::string() : FormatDateTime("yyyy-mm-dd hh:nn:ss", dt);
}

TDateTime ParseDate(const json& j) {
    std::string text = j.get<std::string>();
    if (text.empty()) return TDateTime();
    DateParts p;
    // sscanf returns how many fields it converted; a date without its time gives 3 and is refused,
    // so all six parts are required.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &p.year, &p.month, &p.day, &p.hour,
                    &p.minute, &p.second) != 6)
        throw std::runtime_error("data inválida: " + text);
    return EncodeDateTime(p);
}

// N is deduced from the name table, so the loop follows the table's length. The position of the
// matching name becomes the enum value, for example "pago" at index 2 gives Phase::Paid. Matching
// is exact, including case, and an unknown name throws rather than falling back to a default.
template <typename Enum, size_t N>
Enum EnumFrom(const json& j, const char* const (&names)[N]) {
    std::string text = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<Enum>(i);
    throw std::runtime_error("valor desconhecido: " + text);
}

// Amounts are written as integers in the units the state uses, so saving and loading involve no
// decimal rounding. The aliquot array is written with all its kMaxAliquots slots, however many
// rates are programmed.
json TotalsToJson(const DayTotals& t) {
    return json{{"aliquotas", t.aliquot},
                {"isencao_icms", t.isencaoIcms},
                {"nao_tributado_icms", t.naoTributadoIcms},
                {"substituicao_icms", t.substituicaoIcms},
                {"isencao_iss", t.isencaoIss},
                {"nao_tributado_iss", t.naoTributadoIss},
                {"substituicao_iss", t.substituicaoIss},
                {"descontos_icms", t.descontosIcms},
                {"acrescimos_icms", t.acrescimosIcms},
                {"cancelamentos_icms", t.cancelamentosIcms},
                {"descontos_iss", t.descontosIss},
                {"acrescimos_iss", t.acrescimosIss},
                {"cancelamentos_iss", t.cancelamentosIss},
                {"descontos_opnf", t.descontosOpnf},
                {"acrescimos_opnf", t.acrescimosOpnf},
                {"cancelamentos_opnf", t.cancelamentosOpnf},
                {"sangria", t.sangria},
                {"suprimento", t.suprimento},
                {"sangrias", t.sangriaCount},
                {"suprimentos", t.suprimentoCount},
                {"troco", t.troco}};
}

// Every key is required because at() throws on a missing one. A new total read this way would make
// files saved before it fail to load.
DayTotals TotalsFromJson(const json& j) {
    DayTotals t;
    // The fixed-size array needs kMaxAliquots elements in the file; a shorter list throws.
    t.aliquot = j.at("aliquotas").get<std::array<int64_t, kMaxAliquots>>();
    j.at("isencao_icms").get_to(t.isencaoIcms);
    j.at("nao_tributado_icms").get_to(t.naoTributadoIcms);
    j.at("substituicao_icms").get_to(t.substituicaoIcms);
    j.at("isencao_iss").get_to(t.isencaoIss);
    j.at("nao_tributado_iss").get_to(t.naoTributadoIss);
    j.at("substituicao_iss").get_to(t.substituicaoIss);
    j.at("descontos_icms").get_to(t.descontosIcms);
    j.at("acrescimos_icms").get_to(t.acrescimosIcms);
    j.at("cancelamentos_icms").get_to(t.cancelamentosIcms);
    j.at("descontos_iss").get_to(t.descontosIss);
    j.at("acrescimos_iss").get_to(t.acrescimosIss);
    j.at("cancelamentos_iss").get_to(t.cancelamentosIss);
    j.at("descontos_opnf").get_to(t.descontosOpnf);
    j.at("acrescimos_opnf").get_to(t.acrescimosOpnf);
    j.at("cancelamentos_opnf").get_to(t.cancelamentosOpnf);
    j.at("sangria").get_to(t.sangria);
    j.at("suprimento").get_to(t.suprimento);
    j.at("sangrias").get_to(t.sangriaCount);
    j.at("suprimentos").get_to(t.suprimentoCount);
    j.at("troco").get_to(t.troco);
    return t;
}

// Used for the running counters and also for the copy kept in each reduction, so a change here
// affects both places in the file.
json CountersToJson(const Counters& c) {
    return json{{"cro", c.cro}, {"crz", c.crz},   {"coo", c.coo}, {"ccf", c.ccf},
                {"gnf", c.gnf}, {"grg", c.grg},   {"cdc", c.cdc}, {"cfc", c.cfc},
                {"cfd", c.cfd}, {"gnfc", c.gnfc}, {"ncn", c.ncn}};
}

Counters CountersFromJson(const json& j) {
    Counters c;
    j.at("cro").get_to(c.cro);
    j.at("crz").get_to(c.crz);
    j.at("coo").get_to(c.coo);
    j.at("ccf").get_to(c.ccf);
    j.at("gnf").get_to(c.gnf);
    j.at("grg").get_to(c.grg);
    j.at("cdc").get_to(c.cdc);
    j.at("cfc").get_to(c.cfc);
    j.at("cfd").get_to(c.cfd);
    j.at("gnfc").get_to(c.gnfc);
    j.at("ncn").get_to(c.ncn);
    return c;
}

json AliquotsToJson(const std::vector<Aliquot>& list) {
    // Starting from an explicit array makes an empty list come out as [] instead of null.
    json out = json::array();
    // The inner braces become a JSON object because each element is a pair that starts with a
    // string.
    for (const auto& a : list) out.push_back({{"taxa", a.rate}, {"iss", a.iss}});
    return out;
}

std::vector<Aliquot> AliquotsFromJson(const json& j) {
    std::vector<Aliquot> out;
    // The values fill Aliquot by position, rate and then iss, so reordering that struct's fields
    // would break this line.
    for (const auto& a : j) out.push_back({a.at("taxa").get<int64_t>(), a.at("iss").get<bool>()});
    return out;
}

json DocumentToJson(const Document& d) {
    json items = json::array();
    // Cancelled items are written too, with their flag, so the document keeps its full list. Net()
    // is not stored, since it can be worked out again from gross, discount and surcharge.
    for (const auto& i : d.items)
        items.push_back({{"numero", i.number},
                         {"codigo", i.code},
                         {"descricao", i.description},
                         {"aliquota", i.aliquot},
                         {"unidade", i.unit},
                         {"quantidade", i.quantity},
                         {"unitario", i.unitPrice},
                         {"bruto", i.gross},
                         {"desconto", i.discount},
                         {"acrescimo", i.surcharge},
                         {"cancelado", i.cancelled}});
    json payments = json::array();
    for (const auto& p : d.payments)
        payments.push_back({{"forma", p.form}, {"valor", p.value}, {"observacao", p.note}});
    // The kind and phase are used directly as indexes into the name tables, so a new enum value
    // needs its name there before a document can carry it.
    return json{
        {"tipo", kKindNames[static_cast<int>(d.kind)]},
        {"coo", d.coo},
        {"ccf", d.ccf},
        {"data", DateText(d.when)},
        {"fase", kPhaseNames[static_cast<int>(d.phase)]},
        {"cancelado", d.cancelled},
        {"consumidor",
         {{"documento", d.consumerDoc}, {"nome", d.consumerName}, {"endereco", d.consumerAddress}}},
        {"itens", items},
        {"ajuste", d.adjustment},
        {"subtotalizado", d.adjusted},
        {"pagamentos", payments},
        {"linhas", d.lines}};
}

Document DocumentFromJson(const json& j) {
    Document d;
    d.kind = EnumFrom<DocKind>(j.at("tipo"), kKindNames);
    j.at("coo").get_to(d.coo);
    j.at("ccf").get_to(d.ccf);
    d.when = ParseDate(j.at("data"));
    d.phase = EnumFrom<Phase>(j.at("fase"), kPhaseNames);
    j.at("cancelado").get_to(d.cancelled);
    // A reference into j, not a copy; it is used only while j is alive.
    const json& c = j.at("consumidor");
    c.at("documento").get_to(d.consumerDoc);
    c.at("nome").get_to(d.consumerName);
    c.at("endereco").get_to(d.consumerAddress);
    for (const auto& i : j.at("itens")) {
        Item item;
        i.at("numero").get_to(item.number);
        i.at("codigo").get_to(item.code);
        i.at("descricao").get_to(item.description);
        i.at("aliquota").get_to(item.aliquot);
        i.at("unidade").get_to(item.unit);
        i.at("quantidade").get_to(item.quantity);
        i.at("unitario").get_to(item.unitPrice);
        i.at("bruto").get_to(item.gross);
        i.at("desconto").get_to(item.discount);
        i.at("acrescimo").get_to(item.surcharge);
        i.at("cancelado").get_to(item.cancelled);
        d.items.push_back(std::move(item));
    }
    j.at("ajuste").get_to(d.adjustment);
    j.at("subtotalizado").get_to(d.adjusted);
    for (const auto& p : j.at("pagamentos"))
        d.payments.push_back({p.at("forma").get<int>(), p.at("valor").get<int64_t>(),
                              p.at("observacao").get<std::string>()});
    j.at("linhas").get_to(d.lines);
    return d;
}

// A reduction carries its own totals, counters and rates instead of pointing at the current
// tables, so programming other rates later does not alter what an earlier reduction recorded.
json ReductionToJson(const Reduction& r) {
    return json{{"crz", r.crz},
                {"cro", r.cro},
                {"coo", r.coo},
                {"data", DateText(r.when)},
                {"movimento", DateText(r.movementDate)},
                {"grande_total", r.grandTotal},
                {"totais", TotalsToJson(r.totals)},
                {"contadores", CountersToJson(r.counters)},
                {"aliquotas", AliquotsToJson(r.aliquots)},
                {"totais_nao_fiscais", r.voucherTotals},
                {"totais_pagamentos", r.paymentTotals},
                {"contadores_nao_fiscais", r.voucherCounts},
                {"contadores_relatorios", r.reportCounts}};
}

Reduction ReductionFromJson(const json& j) {
    Reduction r;
    j.at("crz").get_to(r.crz);
    j.at("cro").get_to(r.cro);
    j.at("coo").get_to(r.coo);
    r.when = ParseDate(j.at("data"));
    // An empty text comes back as the zero date, the same as in the live state.
    r.movementDate = ParseDate(j.at("movimento"));
    j.at("grande_total").get_to(r.grandTotal);
    r.totals = TotalsFromJson(j.at("totais"));
    r.counters = CountersFromJson(j.at("contadores"));
    r.aliquots = AliquotsFromJson(j.at("aliquotas"));
    j.at("totais_nao_fiscais").get_to(r.voucherTotals);
    j.at("totais_pagamentos").get_to(r.paymentTotals);
    j.at("contadores_nao_fiscais").get_to(r.voucherCounts);
    j.at("contadores_relatorios").get_to(r.reportCounts);
    return r;
}

}  // namespace

// Builds the tables and lists first, then the outer object around them. The index of the open
// document is saved with the rest, so a coupon left open is still open after a reload.
std::string StateToJson(const FiscalState& s) {
    json forms = json::array();
    for (const auto& f : s.paymentForms)
        forms.push_back(
            {{"descricao", f.description}, {"vinculado", f.linkedAllowed}, {"total", f.total}});
    json vouchers = json::array();
    for (const auto& v : s.vouchers)
        vouchers.push_back(
            {{"descricao", v.description}, {"contador", v.count}, {"total", v.total}});
    json reports = json::array();
    for (const auto& r : s.reports)
        reports.push_back({{"descricao", r.description}, {"contador", r.count}});
    json documents = json::array();
    for (const auto& d : s.documents) documents.push_back(DocumentToJson(d));
    json reductions = json::array();
    for (const auto& r : s.reductions) reductions.push_back(ReductionToJson(r));
    json j{{"numero_serie", s.serial},
           {"numero_serie_mfd", s.serialMfd},
           {"cnpj", s.cnpj},
           {"ie", s.ie},
           {"im", s.im},
           {"cliche", s.cliche},
           {"ecf", s.ecf},
           {"loja", s.shop},
           {"usuario", s.user},
           {"horario_verao", s.daylightSaving},
           {"arredonda", s.rounds},
           {"contadores", CountersToJson(s.counters)},
           {"grande_total", s.grandTotal},
           {"aliquotas", AliquotsToJson(s.aliquots)},
           {"formas_pagamento", forms},
           {"nao_fiscais", vouchers},
           {"relatorios", reports},
           {"dia", TotalsToJson(s.day)},
           {"data_movimento", DateText(s.movementDate)},
           {"ultima_reducao", DateText(s.lastZ)},
           {"documento_aberto", s.openDocument},
           {"paf", s.pafText},
           {"documentos", documents},
           {"reducoes", reductions}};
    // Indents by one space per level. dump throws on text that is not valid UTF-8, so strings must
    // be UTF-8 before they enter the state; when a command is being executed, that exception also
    // rolls the command back.
    return j.dump(1);
}

// Fills a local state and returns it only after all checks pass, so a bad file never yields a
// half-read memory.
FiscalState StateFromJson(const std::string& text) {
    try {
        json j = json::parse(text);
        FiscalState s;
        j.at("numero_serie").get_to(s.serial);
        j.at("numero_serie_mfd").get_to(s.serialMfd);
        j.at("cnpj").get_to(s.cnpj);
        j.at("ie").get_to(s.ie);
        j.at("im").get_to(s.im);
        // Assigning the list replaces the default header lines; they are not added to.
        j.at("cliche").get_to(s.cliche);
        j.at("ecf").get_to(s.ecf);
        j.at("loja").get_to(s.shop);
        j.at("usuario").get_to(s.user);
        j.at("horario_verao").get_to(s.daylightSaving);
        j.at("arredonda").get_to(s.rounds);
        s.counters = CountersFromJson(j.at("contadores"));
        j.at("grande_total").get_to(s.grandTotal);
        s.aliquots = AliquotsFromJson(j.at("aliquotas"));
        // File order is kept because a payment form's number is its position plus one.
        for (const auto& f : j.at("formas_pagamento"))
            s.paymentForms.push_back({f.at("descricao").get<std::string>(),
                                      f.at("vinculado").get<bool>(), f.at("total").get<int64_t>()});
        for (const auto& v : j.at("nao_fiscais"))
            s.vouchers.push_back({v.at("descricao").get<std::string>(), v.at("contador").get<int>(),
                                  v.at("total").get<int64_t>()});
        for (const auto& r : j.at("relatorios"))
            s.reports.push_back(
                {r.at("descricao").get<std::string>(), r.at("contador").get<int>()});
        s.day = TotalsFromJson(j.at("dia"));
        s.movementDate = ParseDate(j.at("data_movimento"));
        s.lastZ = ParseDate(j.at("ultima_reducao"));
        j.at("documento_aberto").get_to(s.openDocument);
        j.at("paf").get_to(s.pafText);
        for (const auto& d : j.at("documentos")) s.documents.push_back(DocumentFromJson(d));
        for (const auto& r : j.at("reducoes")) s.reductions.push_back(ReductionFromJson(r));
        // Size limits are inclusive: 16 aliquots pass, 17 are refused. The document count is cast
        // to int so that -1, meaning no open document, is compared as a signed number. With 3
        // documents the index may run from -1 to 2; FiscalPrinter uses it without a further range
        // check.
        if (s.aliquots.size() > kMaxAliquots || s.vouchers.size() > kMaxVouchers ||
            s.reports.size() > kMaxReports || s.openDocument >= int(s.documents.size()) ||
            s.openDocument < -1)
            throw std::runtime_error("tabelas fora dos limites");
        return s;
    } catch (const std::exception& e) {
        // The limit error thrown above is caught here as well, so parse, key, date and range
        // failures all reach the caller as runtime_error with the same opening words.
        throw std::runtime_error(std::string("Arquivo de estado da impressora inválido: ") +
                                 e.what());
    }
}

// Only a missing file leads to the fresh state. Any other failure throws, so a file that exists
// but cannot be read or understood is not quietly taken for a new printer and overwritten by the
// next save.
FiscalState LoadState(const std::string& path, const FiscalState& fresh) {
    std::string text;
    switch (ReadWholeFile(path, text, kMaxStateBytes)) {
        case ReadResult::Ok:
            return StateFromJson(text);
        case ReadResult::Missing:
            return fresh;
        case ReadResult::TooLarge:
            throw std::runtime_error("Arquivo de estado da impressora grande demais: " + path);
        case ReadResult::Unreadable:
            // Leaves the switch for the throw below, which also catches any result not listed
            // here.
            break;
    }
    throw std::runtime_error("Não foi possível ler o arquivo de estado da impressora " + path);
}

void SaveStateAtomically(const std::string& path, const FiscalState& state) {
    // The JSON text is complete before the replace call begins, so a failure while building it
    // leaves the existing file untouched.
    ReplaceFileAtomically(path, StateToJson(state));
}

}  // namespace zorv::emulator
