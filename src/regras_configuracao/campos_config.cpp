/*
 * Copies settings to and from the form by walking one table, where each row's kind decides which
 * member pointer is used. The pointer a kind does not use is null in the table, so a new row must
 * pair its kind with the matching pointer.
 */
#include "regras_configuracao/campos_config.h"

#include <algorithm>

namespace zorv {
namespace {

constexpr const char* kPortas[] = {"1", "2", "3", "4"};

}  // namespace

// 5 becomes 3 and -1 becomes 0; both directions of the copy pass through here.
int LimitarDecimais(int decimais) {
    return std::clamp(decimais, 0, 3);
}

TFormConfig Restaurar(const TMainSettings& settings) {
    TFormConfig form;
    for (const TCampoConfig& campo : kCamposConfig) {
        switch (campo.tipo) {
            case TTipoCampo::Porta:
                // A stored port outside "1" to "4", such as "7", leaves this empty, which Aplicar
                // takes as "keep the setting".
                form.Porta.clear();
                for (const char* porta : kPortas)
                    if (settings.*campo.texto == porta) form.Porta = porta;
                break;
            case TTipoCampo::Texto:
                form.Textos[campo.controle] = settings.*campo.texto;
                break;
            case TTipoCampo::Marcado:
                form.Marcados[campo.controle] = settings.*campo.flag;
                break;
            case TTipoCampo::MarcadoSN:
                // Only an exact "S" checks the box; any other text shows unchecked and is written
                // back as "N".
                form.Marcados[campo.controle] = settings.*campo.texto == "S";
                break;
            case TTipoCampo::Decimais:
                // The decimals row has no member pointer, so the setting is named directly.
                form.Decimais = LimitarDecimais(settings.Empresa_QtdeDecimais);
                break;
        }
    }
    return form;
}

void Aplicar(const TFormConfig& form, TMainSettings& settings) {
    // A control missing from the form reads as empty text, which clears its setting; a missing
    // check box likewise reads as unchecked.
    auto texto = [&](const char* controle) {
        auto it = form.Textos.find(controle);
        return it == form.Textos.end() ? std::string() : it->second;
    };
    auto marcado = [&](const char* controle) {
        auto it = form.Marcados.find(controle);
        return it != form.Marcados.end() && it->second;
    };
    for (const TCampoConfig& campo : kCamposConfig) {
        switch (campo.tipo) {
            case TTipoCampo::Porta:
                if (!form.Porta.empty()) settings.*campo.texto = form.Porta;
                break;
            case TTipoCampo::Texto:
                settings.*campo.texto = texto(campo.controle);
                break;
            case TTipoCampo::Marcado:
                settings.*campo.flag = marcado(campo.controle);
                break;
            case TTipoCampo::MarcadoSN:
                settings.*campo.texto = marcado(campo.controle) ? "S" : "N";
                break;
            case TTipoCampo::Decimais:
                settings.Empresa_QtdeDecimais = LimitarDecimais(form.Decimais);
                break;
        }
    }
}

}  // namespace zorv
