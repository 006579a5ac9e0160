// Running sums of the sales kept inside the database file, so a month of a busy shop is
// reported without reading each of its items again: VC_RESUMO holds the sales that are not
// cancelled by day, hour, operator and payment form; VD_RESUMO every item by day and product.
// Triggers on VC and VD keep them in step with every write, whichever program makes it; the
// first report on a file that has none builds them from the rows. The server adds up its
// rows fast enough by itself and keeps none.
#pragma once

namespace zorv {

class TMotorBanco;

// Whether the sums can be read: true on a file that has them or had them built now. False on
// the server, inside the caller's transaction, or on a file that cannot be written (the
// report then reads the rows themselves). Raises EDatabaseError on an engine failure while
// building.
bool GarantirResumoVendas(TMotorBanco& motor);

}  // namespace zorv
