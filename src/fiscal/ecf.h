// The fiscal printer component as the program and the tools use it: TFiscECF with its events,
// the records and lists of the printer's tables, the data of a Z reduction, the models and
// states, the component's errors, and the error and TCP client of the communication channel,
// with which a tool tries a printer's network address before handing it to the component;
// the serial port names with their devices, which the settings windows show.
// Outside src/fiscal/ this is the one header of the component that is included: the headers
// of driver/, device/ and bematech/ are its own, and every test run checks that they stay so.
#pragma once

#include "fiscal/device/device_error.h"
#include "fiscal/device/port_names.h"
#include "fiscal/device/serial_devices.h"
#include "fiscal/device/tcp_socket.h"
#include "fiscal/driver/dados_rz.h"
#include "fiscal/driver/fisc_ecf_erro.h"
#include "fiscal/driver/fisc_ecf_tipos.h"
#include "fiscal/driver/listas_ecf.h"
#include "fiscal/fisc_ecf.h"
#include "fiscal/fisc_ecf_eventos.h"
