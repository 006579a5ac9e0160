// How the port names of the shops' machines (COM1, \\.\COM10, LPT1, C:\...) become paths on
// this system: COMn and LPTn through section [Portas] of ZorvECF.ini, drive paths onto the
// program's folder, device paths as they are.
#pragma once

#include <string>

namespace zorv {

// COMn (also \\.\COMn, any case) → [Portas] COMn, default /dev/ttyS<n-1>; other names as
// they are, without a leading \\.\ .
std::string SerialDevicePath(const std::string& porta);

// LPTn → [Portas] LPTn, default /dev/lp<n-1>; PRN as LPT1; a drive path (C:\...) onto the
// program's folder; anything else as it is.
std::string PrinterDevicePath(const std::string& porta);

}  // namespace zorv
