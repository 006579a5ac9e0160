// The settings window's controls and the in-memory setting each one edits, as one table, and
// the two copies between them: Restaurar (settings into the form) and Aplicar (the form back
// into the settings, in table order). The form is plain values keyed by control name, so the
// rules are tested without widgets; the window only draws the table and moves values.
#pragma once

#include <map>
#include <string>

#include "configuracao/secao_config.h"

namespace zorv {

enum class TTipoCampo {
    Porta,      // the four port buttons: the digit of the checked one
    Texto,      // an edit box (or the printer-model list) holding the setting's text
    Marcado,    // a check box for a yes/no setting
    MarcadoSN,  // a check box for a setting kept as "S"/"N"
    Decimais,   // the spin field of price decimals, 0 to 3
};

struct TCampoConfig {
    const char* controle;  // the control's name
    const char* rotulo;    // its visible label ("" when it has none of its own)
    const char* grupo;     // the caption of the group it sits in ("" for none)
    TTipoCampo tipo;
    std::string TMainSettings::*texto;  // Porta, Texto, MarcadoSN
    bool TMainSettings::*flag;          // Marcado
};

constexpr TCampoConfig kCamposConfig[] = {
    {"RdBttnCOM", "", " Porta ", TTipoCampo::Porta, &TMainSettings::ECF_Porta, nullptr},
    {"EdtAliqPadrECF", "Padrão", " Alíquota ECF ", TTipoCampo::Texto, &TMainSettings::AliqPadrECF,
     nullptr},
    {"CmbBxImprFiscal", "", " Impressora ", TTipoCampo::Texto, &TMainSettings::ImprFiscal, nullptr},
    {"EdtMensagemPromocional", "", " Mensagem Cupom ", TTipoCampo::Texto,
     &TMainSettings::MensagemPromocional, nullptr},
    {"CkBxUtilizaImpressoraFiscal", "Utiliza impressora fiscal", "", TTipoCampo::Marcado, nullptr,
     &TMainSettings::UtilizaImpressoraFiscal},
    {"CkBxAbreCadProdutos", "Abre a tela de pesquisa de produtos sempre", "", TTipoCampo::MarcadoSN,
     &TMainSettings::AbreCadProdutos, nullptr},
    {"CkBxECFUsarAliqPadrao", "ECF: usar alíq. padrão quando alíq. prod. for zero", "",
     TTipoCampo::Marcado, nullptr, &TMainSettings::UsarAliqPadraoQuandoProdForZero},
    {"CkBxCupomVinculado", "ECF: Cupom Vinculado ao Sistema de Pagto.", "", TTipoCampo::Marcado,
     nullptr, &TMainSettings::CupomVinculado},
    {"CkBxVisualizarCupomNaoFiscal", "Visualizar cupom não fiscal antes de imprimir", "",
     TTipoCampo::Marcado, nullptr, &TMainSettings::VisualizarCupomNaoFiscal},
    {"EdtRazaoSocial", "Razão Social", " Dados da empresa ", TTipoCampo::Texto,
     &TMainSettings::Empresa_RazaoSocial, nullptr},
    {"EdtCNPJ", "CNPJ", " Dados da empresa ", TTipoCampo::Texto, &TMainSettings::Empresa_CNPJ,
     nullptr},
    {"EdtIE", "Insc. Estadual", " Dados da empresa ", TTipoCampo::Texto, &TMainSettings::Empresa_IE,
     nullptr},
    {"EdtEdrc", "Endereço completo", " Dados da empresa ", TTipoCampo::Texto,
     &TMainSettings::Empresa_Edrc, nullptr},
    {"EdtBairro", "Bairro", " Dados da empresa ", TTipoCampo::Texto, &TMainSettings::Empresa_Bairro,
     nullptr},
    {"EdtCidade", "Cidade", " Dados da empresa ", TTipoCampo::Texto, &TMainSettings::Empresa_Cidade,
     nullptr},
    {"EdtUF", "UF", " Dados da empresa ", TTipoCampo::Texto, &TMainSettings::Empresa_UF, nullptr},
    {"EdtCep", "Cep", " Dados da empresa ", TTipoCampo::Texto, &TMainSettings::Empresa_Cep,
     nullptr},
    {"EdtTlfn", "Telefone", " Dados da empresa ", TTipoCampo::Texto, &TMainSettings::Empresa_Tlfn,
     nullptr},
    {"SpnEdtQtdeCasasDecimais", "Casas Dec. (Vlr Unit)", " Dados da empresa ", TTipoCampo::Decimais,
     nullptr, nullptr},
    {"Edt_IBPT_Perc_Fed", "Perc. % Federal",
     " Lei de Transparência - Valores Aproximados de Impostos - IBPT ", TTipoCampo::Texto,
     &TMainSettings::IBPT_Perc_Fed, nullptr},
    {"Edt_IBPT_Perc_Est", "Perc. % Estadual",
     " Lei de Transparência - Valores Aproximados de Impostos - IBPT ", TTipoCampo::Texto,
     &TMainSettings::IBPT_Perc_Est, nullptr},
    {"Edt_IBPT_Perc_Mun", "Perc. % Municipal",
     " Lei de Transparência - Valores Aproximados de Impostos - IBPT ", TTipoCampo::Texto,
     &TMainSettings::IBPT_Perc_Mun, nullptr},
    {"Edt_IBPT_Chave", "Chave Tabela IBPT (se houver)",
     " Lei de Transparência - Valores Aproximados de Impostos - IBPT ", TTipoCampo::Texto,
     &TMainSettings::IBPT_Chave, nullptr},
    {"EdtFonteDados", "Caminho", " Fonte de Dados ", TTipoCampo::Texto, &TMainSettings::FonteDados,
     nullptr},
    {"CkBxMultiUsuario", "Multi-usuário", " Fonte de Dados ", TTipoCampo::MarcadoSN,
     &TMainSettings::MultiUsuario, nullptr},
};

// The printer models the list offers, in order; any other text may be typed.
constexpr const char* kModelosImpressora[] = {
    "Procurar", "ecfNaoFiscal", "ecfBematech",  "ecfSweda", "ecfDaruma", "ecfSchalter",
    "ecfMecaf", "ecfYanco",     "ecfDataRegis", "ecfUrano", "ecfICash",  "ecfQuattro",
};

// What the controls hold. Porta: the digit of the checked port button, "" when none is.
struct TFormConfig {
    std::map<std::string, std::string> Textos;
    std::map<std::string, bool> Marcados;
    std::string Porta;
    int Decimais = 2;
};

// The decimals field holds 0 to 3: a number outside is brought back into that range.
int LimitarDecimais(int decimais);

// Every control receives its setting's in-memory value.
TFormConfig Restaurar(const TMainSettings& settings);

// Every setting receives its control's value, in table order; nothing is checked. A port
// with no button checked keeps the setting (a port edited by hand in the file stays).
void Aplicar(const TFormConfig& form, TMainSettings& settings);

}  // namespace zorv
