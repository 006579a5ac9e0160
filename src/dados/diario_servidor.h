// What passes between the till's journal of sales and the shared server: the journal sent in
// order once the server answers again, and the copy of the products refreshed from it. Used
// by the sale record, the main window's timer and the start-up.
#pragma once

namespace zorv {

class TDM1;

// Sends every journal entry, oldest first, each sale in one transaction of the server keyed
// by its CHAVE (a sale the server already holds only takes its journal state), then removes
// it from the journal. Stops where the server stops answering, or where it refuses an entry:
// the entry stays, and the refusal is kept in the journal's `Recusa` for the status. Returns
// how many entries went.
int EnviarDiarioVendas(TDM1& dm);

// The timer's turn: nothing when the journal is empty and the products come from the
// server; otherwise asks whether the server answers (a short connection attempt) and, when
// it does, sends the journal and leaves the copy of the products.
int EnviarDiarioSeServidorResponde(TDM1& dm);

// The start of a till on the shared server (after the first connection attempt named it):
// opens the journal, sends what waits and refreshes the copy of the products. A server that
// does not answer leaves both for later, and the copy is in use. Nothing on the file engine.
// Raises EDatabaseError when the journal cannot be opened.
void IniciarDiarioVendas(TDM1& dm);

// Replaces the journal's copy of the products with the server's PR. Returns how many.
int AtualizarCopiaProdutos(TDM1& dm);

}  // namespace zorv
