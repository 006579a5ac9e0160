// How the port names of the shops' machines (COM1, \\.\COM10, LPT1, C:\...) become paths on
// this system: COMn and LPTn through the devices the shop set for them (given by whoever opens
// the port, from the settings), drive paths onto the program's folder, device paths as they
// are.
#pragma once

#include <functional>
#include <string>

namespace zorv {

// The device the shop set for a port name in upper case ("COM1", "LPT2"), or `padrao` when it
// set none. An empty function sets none.
using TPortasConfiguradas =
    std::function<std::string(const std::string& nome, const std::string& padrao)>;

// COMn (also \\.\COMn, any case) → the device set for COMn; when that is not set, the machine's
// n-th serial device (ListSerialDevices), else /dev/ttyS<n-1>. Other names as they are, without a
// leading \\.\ .
std::string SerialDevicePath(const std::string& porta, const TPortasConfiguradas& portas);

// Whether a device is set for this COM name.
bool SerialPortConfigured(const std::string& porta, const TPortasConfiguradas& portas);

// The name as the operator reads it, with its device: "COM1 (/dev/ttyUSB0)"; a device path
// as it is.
std::string SerialPortDescription(const std::string& porta, const TPortasConfiguradas& portas);

// LPTn → the device set for LPTn, default /dev/lp<n-1>; PRN as LPT1; a drive path (C:\...) onto the
// program's folder; anything else as it is.
std::string PrinterDevicePath(const std::string& porta, const TPortasConfiguradas& portas);

}  // namespace zorv
