// The rules of the main window's creation, first show and close that need no window: panel
// centring, title, unit price decimals, item counter text and the backup file name.
#pragma once

#include <string>

#include "core/date_time.h"

namespace zorv {

// The maker's web address shown in the window title.
constexpr char kEnderecoWeb[] = "www.zorvcomercio.com.br";

// Where the logo picture and the backup copies live, as the shops' paths name them.
constexpr char kArquivoLogotipo[] = "C:\\Zorv\\ZorvECF\\ZorvECF.jpg";
constexpr char kPastaBackup[] = "C:\\Zorv\\ZorvECF\\Backup\\";

struct PanelOrigin {
    int left, top;
};

// The central panel centred on the screen, each coordinate truncated toward zero (a panel
// larger than the screen gets a negative origin).
PanelOrigin CentralizarPainel(int screenWidth, int screenHeight, int panelWidth, int panelHeight);

// "ZorvComércio - " + web address + 13 spaces + "Usuário: " + company name.
std::string TituloJanelaPrincipal(const std::string& razaoSocial);

struct PriceFormat {
    int decimals;
    const char* displayFormat;
};

// Unit price decimals by Empresa_QtdeDecimais: 3 and 4 as given, any other value 2.
PriceFormat FormatoPrecoUnitario(int qtdeDecimais);

// "sem registros", "1 registro", "<n> registros".
std::string TextoContadorRegistros(int rows);

// Eight characters from the local date and time texts plus ".abs": last digit of the year,
// month, day, hour and the last digit of the minutes (14/12/2026 15:48:34 → "61214158.abs").
std::string NomeArquivoBackup(TDateTime moment);

// The backup folder (translated onto the program's folder) followed by NomeArquivoBackup.
std::string CaminhoArquivoBackup(TDateTime moment);

}  // namespace zorv
