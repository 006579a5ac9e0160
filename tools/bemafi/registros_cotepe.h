// The fixed-width text registers of the Ato Cotepe 17/04 file (also the content of each
// day's CAT 52 file) and the text image of the documents, made from the printer's memories.
// The README of the tree lists the registers and fields written and those left out.
#pragma once

#include <string>

#include "memoria_ecf.h"

namespace zorv::bemafi {

// E01, E02, then per reduction E12 with its E13 lines, per coupon E14 with its E15 and E21
// lines, per other document E16; lines end in CR LF. Raises ErroBiblioteca(-28) when the
// range has no document and no reduction.
std::string RegistrosCotepe1704(const MemoriaECF& memoria, const Filtro& filtro);

// The printed lines of every document in the range, as they came out on paper, with a blank
// line between documents. Raises ErroBiblioteca(-28) when the range has no document.
std::string EspelhoDocumentos(const MemoriaECF& memoria, const Filtro& filtro);

// The code of a partial totalizer: "01T1800" for aliquot 01 at 18 % of ICMS ("S" for ISS),
// "F1", "I1", "N1" for substitution, exemption and not taxed of ICMS, "FS1", "IS1", "NS1"
// of ISS.
std::string CodigoTotalizador(const std::string& aliquota,
                              const std::vector<emulator::Aliquot>& aliquotas);

}  // namespace zorv::bemafi
