/*
 * Moves the main settings between TMainSettings and the settings file, driven by the kConfigKeys
 * table. An entry's member pointer (text, yesNo or number) picks both the field and the
 * conversion: Assign goes from text to field, ValueOf back. The search option is also read and
 * written directly in the file, without a TMainSettings.
 */
#include "configuracao/secao_config.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "core/trim.h"

namespace zorv {
namespace {

const ConfigKey& KeyNamed(std::string_view key) {
    for (const ConfigKey& k : kConfigKeys)
        if (key == k.key) return k;
    // Keys come from the code, not from the operator, so an unknown one is a programming error.
    throw std::logic_error("chave de configuração desconhecida");
}

void Assign(TMainSettings& settings, const ConfigKey& k, const std::string& value) {
    if (k.text)
        settings.*k.text = value;
    else if (k.yesNo)
        settings.*k.yesNo = value == "S";  // anything but "S" counts as no
    else if (k.number)
        settings.*k.number = QtdeDecimaisDoTexto(value);
}

std::string ValueOf(const TMainSettings& settings, const ConfigKey& k) {
    if (k.text) return settings.*k.text;
    if (k.yesNo) return settings.*k.yesNo ? "S" : "N";
    // Reached without testing k.number: the entry must satisfy Held, which goes for every key in
    // kConfigSaveOrder.
    return std::to_string(settings.*k.number);
}

TChave ChaveDe(const ConfigKey& k) {
    return {kSecaoConfig, k.key, k.defaultValue, k.yesNo ? TConversao::SimNao : TConversao::Texto};
}

bool Held(const ConfigKey& k) {
    // An entry without a member pointer has no field here, so the constructor and Load skip it.
    return k.text || k.yesNo || k.number;
}

}  // namespace

int QtdeDecimaisDoTexto(const std::string& text) {
    const std::string_view numero = TrimView(text, " \t");
    if (numero.empty()) return kQtdeDecimaisPadrao;
    const char* begin = numero.data();
    const char* end = numero.data() + numero.size();
    if (*begin == '+') ++begin;  // from_chars takes a minus sign but not a plus
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be a number: " +3 " gives 3, while "2x", a lone "+" or a value too big
    // for int gives the default.
    if (ec != std::errc() || ptr != end) return kQtdeDecimaisPadrao;
    return value;
}

TMainSettings::TMainSettings() {
    // Defaults go through the same conversion as values read from the file.
    for (const ConfigKey& k : kConfigKeys)
        if (Held(k)) Assign(*this, k, k.defaultValue);
}

void TMainSettings::Load(const TConfiguracao& ini) {
    for (const ConfigKey& k : kConfigKeys)
        if (Held(k)) Assign(*this, k, ini.Ler(ChaveDe(k)));
}

void TMainSettings::Save(const TConfiguracao& ini) const {
    std::vector<ChaveValor> valores;
    valores.reserve(kConfigSaveOrder.size());
    for (std::string_view key : kConfigSaveOrder) {
        const ConfigKey& k = KeyNamed(key);
        valores.push_back({k.key, ValueOf(*this, k)});
    }
    // One read-modify-write of the file: the keys another program wrote meanwhile stay.
    ini.GravarVarias(kSecaoConfig, valores);
}

bool PesquisaEmQualquerParte(const TConfiguracao& ini) {
    return ini.LerSimNao(ChaveDe(KeyNamed("Pesquisa")));
}

void GravarPesquisaEmQualquerParte(const TConfiguracao& ini, bool qualquerParte) {
    ini.GravarSimNao(ChaveDe(KeyNamed("Pesquisa")), qualquerParte);
}

}  // namespace zorv
