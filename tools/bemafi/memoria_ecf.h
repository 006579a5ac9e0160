// The printer's memories as the library works on them: the fiscal memory (identity, counters,
// Z reductions) and the detail-tape memory (every document with its items, payments and
// printed lines), read from the printer or from a file of DownloadMF/DownloadMFD.
//
// File format (ours): one JSON object {"formato": "zorvecf-mfd 1" or "zorvecf-mf 1",
// "modelo": the printer's sub-model text, "memoria": the printer's memory in the emulator's
// state-file form}; a MF file carries no documents.
#pragma once

#include <string>

#include "ecf-emulator/fiscal_state.h"

namespace zorv::bemafi {

struct MemoriaECF {
    std::string modelo;  // "BEMATECH       MP-4000 TH FI          01"
    emulator::FiscalState estado;
};

// The period or counter range a file covers: "D" dates (dd/mm/yyyy), "C" COOs, "Z" CRZs.
struct Filtro {
    char tipo = 'D';
    TDateTime dataInicial, dataFinal;
    int inicial = 0, final = 0;

    // Raises ErroBiblioteca(-2) on a type or a value it cannot read.
    static Filtro De(const std::string& tipo, const std::string& inicial, const std::string& final);
    static Filtro Dia(TDateTime dia);
    bool Aceita(const emulator::Document& doc, const emulator::FiscalState& estado) const;
    bool Aceita(const emulator::Reduction& z) const;
};

// Keeps the documents and reductions the filter accepts.
MemoriaECF Filtra(const MemoriaECF& memoria, const Filtro& filtro);

std::string MemoriaParaTexto(const MemoriaECF& memoria, bool comDocumentos);
// Raises ErroBiblioteca(-2) on a file that is not one of ours.
MemoriaECF MemoriaDeTexto(const std::string& texto);
MemoriaECF LerArquivoMemoria(const std::string& arquivo);
// Raises ErroBiblioteca(-8) when the file cannot be written.
void GravarArquivo(const std::string& arquivo, const std::string& conteudo);

}  // namespace zorv::bemafi
