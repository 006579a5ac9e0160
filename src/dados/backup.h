// The backup copy of the database taken when the program closes: the name built from the
// moment, the folder created when missing, and the compacted copy written by the engine.
// The progress window and the hourglass belong to the caller, which passes `progresso`.
#pragma once

#include <functional>
#include <string>

#include "core/date_time.h"

namespace zorv {

class TDM1;

// The backup folder: "C:\Zorv\ZorvECF\Backup\" mapped onto the program's folder.
std::string PastaBackup();

// Eight characters and ".abs": last digit of the year, month, day, hour and last digit of
// the minutes, from the short date and time texts. 14/12/2026 15:48:34 → "61214158.abs".
std::string NomeArquivoBackup(TDateTime momento);

// PastaBackup() + "/" + NomeArquivoBackup(momento).
std::string CaminhoBackup(TDateTime momento);

// Percentage done (0–100) as the engine reports it; `continuar` may be cleared to stop.
using ProgressoBackup = std::function<void(int percentual, bool& continuar)>;

// Records `caminho` as the module's backup file, disconnects the database when connected,
// creates the folder of `caminho` when missing, removes from it the pieces left by copies
// interrupted before (never one a running copy is writing) and writes the compacted copy
// there. An older
// file of that name is replaced only by a complete copy; on failure no partial file is left,
// the database stays disconnected and EDatabaseError carries the engine's message.
void FazerBackup(TDM1& dm, const std::string& caminho, const ProgressoBackup& progresso);

}  // namespace zorv
