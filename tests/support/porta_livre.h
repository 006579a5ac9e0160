// A loopback TCP port that nothing listens on at the moment of asking: for a server a test
// starts, or as the address of a peer that is not there.
#pragma once

namespace zorv::test {

int PortaLivreLocal();

}  // namespace zorv::test
