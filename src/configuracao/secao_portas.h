// Section [Portas] of ZorvECF.ini: the device of this machine behind each COMn and LPTn name
// ("COM1=/dev/ttyUSB0"). Handed to the code that opens a printer's port; read at each opening,
// so a port set meanwhile by the settings is used at once.
#pragma once

#include <functional>
#include <string>

#include "configuracao/configuracao.h"

namespace zorv {

// The device set for a port name ("COM1"), or `padrao`: the form the printer's device takes
// (TPortasConfiguradas), so the settings need nothing of the device.
std::function<std::string(const std::string& nome, const std::string& padrao)> PortasConfiguradas(
    const TConfiguracao& ini);

}  // namespace zorv
