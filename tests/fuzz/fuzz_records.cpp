// libFuzzer target: the readers of the fiscal records' text forms and of the device's
// settings text. A reader may refuse a text with its own error, never crash, and what it
// accepts must read back to the same text form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/monotonic_clock.h"
#include "core/ui_services.h"
#include "fiscal/device/fisc_device.h"
#include "fiscal/driver/fisc_ecf_erro.h"
#include "fiscal/driver/records_aliquota.h"
#include "fiscal/driver/records_comprovante_nao_fiscal.h"
#include "fiscal/driver/records_forma_pagamento.h"
#include "fiscal/driver/records_relatorio_gerencial.h"
#include "fiscal/driver/records_totalizador_nao_tributado.h"

namespace {

template <class Record>
void RoundTrip(const std::string& text) {
    Record first;
    try {
        first.SetAsString(text);
    } catch (const zorv::EFiscECFErro&) {
        return;
    }
    // The text the record writes is read back to the same text.
    const std::string written = first.AsString();
    Record second;
    second.SetAsString(written);
    if (second.AsString() != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RoundTrip<zorv::TFiscECFAliquota>(text);
    RoundTrip<zorv::TFiscECFTotalizadorNaoTributado>(text);
    RoundTrip<zorv::TFiscECFFormaPagamento>(text);
    RoundTrip<zorv::TFiscECFRelatorioGerencial>(text);
    RoundTrip<zorv::TFiscECFComprovanteNaoFiscal>(text);

    static zorv::SilentUIServices ui;  // no window to keep alive while reading
    static const zorv::SteadyMonotonicClock relogio;
    static zorv::TFiscDevice device(ui, relogio);
    try {
        device.AtribuiParamsTexto(text);
    } catch (const zorv::EFiscDeviceErro&) {
        return 0;
    }
    const std::string params = device.ParamsTexto(false);
    device.AtribuiParamsTexto(params);
    if (device.ParamsTexto(false) != params) std::abort();
    return 0;
}
