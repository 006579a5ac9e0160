// The printer's status texts: one per bit of ST1 and ST2, one per code of the extended status
// ST3, and the error text the Bematech driver builds from the status bytes of a reply.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zorv::bematech {

extern const std::array<const char*, 8> kMensagensST1;  // by bit, bit 0 the least significant
extern const std::array<const char*, 8> kMensagensST2;
extern const std::array<const char*, 219> kMensagensST3;  // by code

constexpr uint8_t kST1CupomAberto = 0x02;         // bit 1
constexpr uint8_t kST1ComandoInexistente = 0x04;  // bit 2
constexpr uint8_t kST1PoucoPapel = 0x40;          // bit 6
constexpr uint8_t kST1FimPapel = 0x80;            // bit 7
constexpr uint16_t kST3SemPapel = 11;

// The messages of the set bits or of the ST3 code, each followed by CR LF; empty when the
// reply reports no error. Paper low (ST1 bit 6) is never an error, and neither is "coupon
// open" in the reply to the status request itself.
std::string MensagensStatus(uint8_t st1, uint8_t st2, uint16_t st3, bool modoST3,
                            bool pedidoStatus);

// An error that only says "out of paper": handled as paper out rather than a general error.
bool SomenteFimDePapel(uint8_t st1, uint16_t st3);

}  // namespace zorv::bematech
