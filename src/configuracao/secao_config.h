// The settings of section "Config" of ZorvECF.ini as the sale holds them for the run: loaded
// once at start-up, changed in memory by the settings window, written back once when the main
// window closes. Yes/no keys are booleans, except MultiUsuario and AbreCadProdutos.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "configuracao/configuracao.h"

namespace zorv {

constexpr char kSecaoConfig[] = "Config";

// Company name used until one is configured (window title, receipt header).
constexpr char kRazaoSocialPadrao[] = "Razão Social da Empresa";

// Used when Empresa_QtdeDecimais holds text that is not a whole number.
constexpr int kQtdeDecimaisPadrao = 2;

struct TMainSettings {
    std::string ECF_Porta;
    std::string AliqPadrECF;
    std::string ImprFiscal;
    std::string MensagemPromocional;
    bool UtilizaImpressoraFiscal = false;
    bool UsarAliqPadraoQuandoProdForZero = false;
    std::string IBPT_Perc_Fed;
    std::string IBPT_Perc_Est;
    std::string IBPT_Perc_Mun;
    std::string IBPT_Chave;
    std::string FonteDados;
    std::string MultiUsuario;  // "S" / "N", kept as text
    bool CupomVinculado = false;
    bool VisualizarCupomNaoFiscal = false;
    std::string AbreCadProdutos;  // "S" / "N", kept as text
    std::string Empresa_RazaoSocial;
    std::string Empresa_Edrc;
    std::string Empresa_CNPJ;
    std::string Empresa_IE;
    std::string Empresa_Bairro;
    std::string Empresa_Cidade;
    std::string Empresa_UF;
    std::string Empresa_Cep;
    std::string Empresa_Tlfn;
    int Empresa_QtdeDecimais = kQtdeDecimaisPadrao;
    std::string Empresa_UsuarioAtual;  // the operator, confirmed at each start
    // Longest pause, in milliseconds, between the keys of one barcode scanner reading.
    std::string IntervaloLeitorCodigoBarras;

    TMainSettings();  // every key at its default

    // Reads every held key from the settings file, in the order of the key table; a missing
    // file or key gives the default.
    void Load(const TConfiguracao& ini);

    // Writes every held key back, in the close order, in one write of the file.
    void Save(const TConfiguracao& ini) const;
};

// One key of section "Config". Exactly one of the member pointers is set for a key held in
// memory; none for Pesquisa, which the product windows read and write themselves.
struct ConfigKey {
    const char* key;
    const char* defaultValue;
    std::string TMainSettings::*text;
    bool TMainSettings::*yesNo;
    int TMainSettings::*number;
};

constexpr ConfigKey kConfigKeys[] = {
    {"ECF_Porta", "1", &TMainSettings::ECF_Porta, nullptr, nullptr},
    {"AliqPadrECF", "II", &TMainSettings::AliqPadrECF, nullptr, nullptr},
    {"ImprFiscal", "Bematech", &TMainSettings::ImprFiscal, nullptr, nullptr},
    {"MensagemPromocional", "VOLTE SEMPRE", &TMainSettings::MensagemPromocional, nullptr, nullptr},
    {"UtilizaImpressoraFiscal", "S", nullptr, &TMainSettings::UtilizaImpressoraFiscal, nullptr},
    {"UsarAliqPadraoQuandoProdForZero", "S", nullptr,
     &TMainSettings::UsarAliqPadraoQuandoProdForZero, nullptr},
    {"IBPT_Perc_Fed", "0", &TMainSettings::IBPT_Perc_Fed, nullptr, nullptr},
    {"IBPT_Perc_Est", "0", &TMainSettings::IBPT_Perc_Est, nullptr, nullptr},
    {"IBPT_Perc_Mun", "0", &TMainSettings::IBPT_Perc_Mun, nullptr, nullptr},
    {"IBPT_Chave", "", &TMainSettings::IBPT_Chave, nullptr, nullptr},
    {"FonteDados", "C:\\Zorv\\ZorvECF\\Dados\\ZorvECF.abs", &TMainSettings::FonteDados, nullptr,
     nullptr},
    {"MultiUsuario", "N", &TMainSettings::MultiUsuario, nullptr, nullptr},
    {"CupomVinculado", "S", nullptr, &TMainSettings::CupomVinculado, nullptr},
    {"VisualizarCupomNaoFiscal", "S", nullptr, &TMainSettings::VisualizarCupomNaoFiscal, nullptr},
    {"AbreCadProdutos", "N", &TMainSettings::AbreCadProdutos, nullptr, nullptr},
    {"Empresa_RazaoSocial", kRazaoSocialPadrao, &TMainSettings::Empresa_RazaoSocial, nullptr,
     nullptr},
    {"Empresa_Edrc", "", &TMainSettings::Empresa_Edrc, nullptr, nullptr},
    {"Empresa_CNPJ", "3", &TMainSettings::Empresa_CNPJ, nullptr, nullptr},
    {"Empresa_IE", "7", &TMainSettings::Empresa_IE, nullptr, nullptr},
    {"Empresa_Bairro", "", &TMainSettings::Empresa_Bairro, nullptr, nullptr},
    {"Empresa_Cidade", "", &TMainSettings::Empresa_Cidade, nullptr, nullptr},
    {"Empresa_UF", "", &TMainSettings::Empresa_UF, nullptr, nullptr},
    {"Empresa_Cep", "", &TMainSettings::Empresa_Cep, nullptr, nullptr},
    {"Empresa_Tlfn", "", &TMainSettings::Empresa_Tlfn, nullptr, nullptr},
    {"Empresa_QtdeDecimais", "2", nullptr, nullptr, &TMainSettings::Empresa_QtdeDecimais},
    {"Empresa_UsuarioAtual", "", &TMainSettings::Empresa_UsuarioAtual, nullptr, nullptr},
    {"Pesquisa", "S", nullptr, nullptr, nullptr},
    {"IntervaloLeitorCodigoBarras", "30", &TMainSettings::IntervaloLeitorCodigoBarras, nullptr,
     nullptr},
};

// The order in which the main window writes the section back when it closes.
constexpr std::array<std::string_view, 27> kConfigSaveOrder = {
    "ECF_Porta",
    "AliqPadrECF",
    "ImprFiscal",
    "MensagemPromocional",
    "UtilizaImpressoraFiscal",
    "AbreCadProdutos",
    "Empresa_RazaoSocial",
    "Empresa_Edrc",
    "Empresa_CNPJ",
    "Empresa_IE",
    "Empresa_Bairro",
    "Empresa_Cidade",
    "Empresa_UF",
    "Empresa_Cep",
    "Empresa_Tlfn",
    "Empresa_UsuarioAtual",
    "Empresa_QtdeDecimais",
    "UsarAliqPadraoQuandoProdForZero",
    "IBPT_Perc_Fed",
    "IBPT_Perc_Est",
    "IBPT_Perc_Mun",
    "IBPT_Chave",
    "FonteDados",
    "MultiUsuario",
    "CupomVinculado",
    "VisualizarCupomNaoFiscal",
    "IntervaloLeitorCodigoBarras",
};

// Empresa_QtdeDecimais as read: a whole number, else kQtdeDecimaisPadrao.
int QtdeDecimaisDoTexto(const std::string& text);

// The name search of the product and price windows, key Pesquisa (never held in memory): "S",
// the default, finds the text anywhere in the name; any other value only at its start. Read
// from the file at each showing and written back at each close of those windows.
bool PesquisaEmQualquerParte(const TConfiguracao& ini);
void GravarPesquisaEmQualquerParte(const TConfiguracao& ini, bool qualquerParte);

}  // namespace zorv
