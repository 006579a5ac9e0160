/*
 * Selects, stores and reloads the printer's memory. A Filtro, made from the caller's texts or from
 * a single day, decides which documents and reductions Filtra copies. MemoriaParaTexto and
 * MemoriaDeTexto are the two directions of the file format, and LerArquivoMemoria and
 * GravarArquivo add the disk access. Input that cannot be read is reported as -2 and a failed
 * write as -8.
 */
#include "memoria_ecf.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "core/atomic_file.h"
#include "ecf-emulator/fiscal_state_json.h"
#include "erro_biblioteca.h"

namespace zorv::bemafi {
namespace {

constexpr char kFormatoMFD[] = "zorvecf-mfd 1";
constexpr char kFormatoMF[] = "zorvecf-mf 1";
// 256 MiB; passed to ReadWholeFile as its limit for one file.
constexpr size_t kTamanhoMaximo = 256u * 1024u * 1024u;

int Numero(const std::string& texto) {
    // Nine digits at most, so the largest value, 999999999, fits an int and stoi cannot overflow.
    // Signs and blanks are refused by the loop below.
    if (texto.empty() || texto.size() > 9) throw ErroBiblioteca(kParametroInvalido, texto);
    for (char c : texto)
        if (c < '0' || c > '9') throw ErroBiblioteca(kParametroInvalido, texto);
    return std::stoi(texto);
}

TDateTime DataDe(const std::string& texto) {
    TDateTime d;
    if (!TryStrToDate(texto, d)) throw ErroBiblioteca(kParametroInvalido, texto);
    // Without the time of day, the comparisons in Aceita take in both the first and the last day
    // whole.
    return DateOf(d);
}

}  // namespace

Filtro Filtro::De(const std::string& tipo, const std::string& inicial, const std::string& final) {
    Filtro f;
    if (tipo.size() != 1) throw ErroBiblioteca(kParametroInvalido, "tipo " + tipo);
    // Lower case is accepted too. Only the pair of limits that belongs to the type is filled; the
    // other keeps its defaults.
    f.tipo = static_cast<char>(std::toupper(static_cast<unsigned char>(tipo[0])));
    if (f.tipo == 'D') {
        f.dataInicial = DataDe(inicial);
        f.dataFinal = DataDe(final);
    } else if (f.tipo == 'C' || f.tipo == 'Z') {
        f.inicial = Numero(inicial);
        f.final = Numero(final);
    } else {
        throw ErroBiblioteca(kParametroInvalido, "tipo " + tipo);
    }
    return f;
}

Filtro Filtro::Dia(TDateTime dia) {
    Filtro f;
    // The type stays at its default 'D', so the two equal dates select just this day.
    f.dataInicial = f.dataFinal = DateOf(dia);
    return f;
}

bool Filtro::Aceita(const emulator::Document& doc, const emulator::FiscalState& estado) const {
    switch (tipo) {
        case 'D': {
            const TDateTime dia = DateOf(doc.when);
            return dia.value >= dataInicial.value && dia.value <= dataFinal.value;
        }
        case 'C':
            return doc.coo >= inicial && doc.coo <= final;
        default: {
            // The documents of reductions inicial..final: after the COO of the reduction
            // before the first, up to the COO of the last.
            int depoisDe = 0, ate = INT_MAX;
            // With reductions 4, 5 and 6 at COO 40, 55 and 70, the range 5 to 6 takes documents 41
            // to 70. If the reduction before the first is not in the memory, the lower limit stays
            // 0; if the last is not, there is no upper limit.
            for (const auto& z : estado.reductions) {
                if (z.crz == inicial - 1) depoisDe = z.coo;
                if (z.crz == final) ate = z.coo;
            }
            return doc.coo > depoisDe && doc.coo <= ate;
        }
    }
}

bool Filtro::Aceita(const emulator::Reduction& z) const {
    switch (tipo) {
        case 'D': {
            // A reduction belongs to the day whose sales it closes, which may be earlier than the
            // day it was printed; when the movement date is zero, the printing date stands in.
            const TDateTime dia = DateOf(z.movementDate.value != 0 ? z.movementDate : z.when);
            return dia.value >= dataInicial.value && dia.value <= dataFinal.value;
        }
        case 'C':
            return z.coo >= inicial && z.coo <= final;
        default:
            return z.crz >= inicial && z.crz <= final;
    }
}

MemoriaECF Filtra(const MemoriaECF& memoria, const Filtro& filtro) {
    // Starting from a full copy keeps the identity and counters; just the two lists are emptied
    // and refilled, in their old order.
    MemoriaECF saida = memoria;
    saida.estado.documents.clear();
    saida.estado.reductions.clear();
    for (const auto& doc : memoria.estado.documents)
        if (filtro.Aceita(doc, memoria.estado)) saida.estado.documents.push_back(doc);
    for (const auto& z : memoria.estado.reductions)
        if (filtro.Aceita(z)) saida.estado.reductions.push_back(z);
    // The document list has been rebuilt, so a mark for an open document from the old list must
    // not be carried over.
    saida.estado.openDocument = -1;
    return saida;
}

std::string MemoriaParaTexto(const MemoriaECF& memoria, bool comDocumentos) {
    // A copy, since the caller's memory must keep its documents when they are left out of the
    // text.
    emulator::FiscalState estado = memoria.estado;
    if (!comDocumentos) {
        estado.documents.clear();
        estado.openDocument = -1;
    }
    // The state's text is parsed again so that it sits in the file as a nested object and not as
    // one quoted string; MemoriaDeTexto reverses this with dump().
    nlohmann::json j = {{"formato", comDocumentos ? kFormatoMFD : kFormatoMF},
                        {"modelo", memoria.modelo},
                        {"memoria", nlohmann::json::parse(emulator::StateToJson(estado))}};
    return j.dump(1) + "\n";
}

MemoriaECF MemoriaDeTexto(const std::string& texto) {
    try {
        const nlohmann::json j = nlohmann::json::parse(texto);
        const std::string formato = j.value("formato", "");
        // The tag must match in full, so a file with another number after the name is refused.
        // Both kinds load alike; a MF file just has no documents.
        if (formato != kFormatoMFD && formato != kFormatoMF)
            throw ErroBiblioteca(kParametroInvalido, "formato");
        MemoriaECF m;
        m.modelo = j.value("modelo", "");
        m.estado = emulator::StateFromJson(j.at("memoria").dump());
        return m;
    } catch (const ErroBiblioteca&) {
        throw;
    } catch (const std::exception& e) {
        throw ErroBiblioteca(kParametroInvalido, e.what());
    }
}

MemoriaECF LerArquivoMemoria(const std::string& arquivo) {
    std::string texto;
    if (ReadWholeFile(arquivo, texto, kTamanhoMaximo) != ReadResult::Ok)
        throw ErroBiblioteca(kParametroInvalido, arquivo);
    return MemoriaDeTexto(texto);
}

void GravarArquivo(const std::string& arquivo, const std::string& conteudo) {
    try {
        ReplaceFileAtomically(arquivo, conteudo);
    } catch (const std::exception& e) {
        throw ErroBiblioteca(kErroGravarArquivo, e.what());
    }
}

}  // namespace zorv::bemafi
