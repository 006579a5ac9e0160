// The library's line to the printer: the port named in its INI file, opened through the
// project's device layer, and one Bematech command at a time in the extended frame.
#pragma once

#include <memory>
#include <string>

#include "core/monotonic_clock.h"
#include "core/ui_services.h"
#include "memoria_ecf.h"

namespace zorv {
class TFiscDevice;
}

namespace zorv::bemafi {

class ConexaoECF {
  public:
    ConexaoECF();
    ~ConexaoECF();

    // Opens `porta` (COMn through the program's [Portas], or a device path). Raises
    // ErroBiblioteca(-5) when it cannot be opened.
    void Abrir(const std::string& porta);
    void Fechar();
    bool Aberta() const;

    // Sends the command and returns the payload of its variable-length reply. Raises
    // ErroBiblioteca(0) on no or a broken reply, (-1) when the printer refuses it.
    std::string Comando(const std::string& cmd);

    // Both memories, read through the emulator's memory command.
    MemoriaECF LerMemoria();

  private:
    // The library has no windows, and its waits run on the machine's steady clock.
    SilentUIServices ui_;
    SteadyMonotonicClock relogio_;
    std::unique_ptr<TFiscDevice> device_;
};

}  // namespace zorv::bemafi
