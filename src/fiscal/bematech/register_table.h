// The information registers of the Bematech printers: how many bytes each one answers and
// whether they are BCD digits or raw bytes. Read by RetornaInfoECF.
#pragma once

namespace zorv::bematech {

struct InfoRegistrador {
    int bytes;
    bool bcd;
};

// Registers missing from the table answer 2 bytes of BCD.
InfoRegistrador TamanhoRegistrador(int registrador);

}  // namespace zorv::bematech
