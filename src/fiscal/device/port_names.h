// How the port names of the shops' machines (COM1, \\.\COM10, LPT1, C:\...) become paths on
// this system: COMn and LPTn through section [Portas] of ZorvECF.ini, drive paths onto the
// program's folder, device paths as they are.
#pragma once

#include <string>

namespace zorv {

// COMn (also \\.\COMn, any case) → [Portas] COMn; when that is not set, the machine's n-th
// serial device (ListSerialDevices), else /dev/ttyS<n-1>. Other names as they are, without a
// leading \\.\ .
std::string SerialDevicePath(const std::string& porta);

// Whether [Portas] sets the device of this COM name.
bool SerialPortConfigured(const std::string& porta);

// The name as the operator reads it, with its device: "COM1 (/dev/ttyUSB0)"; a device path
// as it is.
std::string SerialPortDescription(const std::string& porta);

// LPTn → [Portas] LPTn, default /dev/lp<n-1>; PRN as LPT1; a drive path (C:\...) onto the
// program's folder; anything else as it is.
std::string PrinterDevicePath(const std::string& porta);

}  // namespace zorv
