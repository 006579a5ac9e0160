// The command line of zorvecf-ecf: the port and printer options, one command with its
// arguments, and the options of the coupon sold from the command line.
#pragma once

#include <string>
#include <vector>

#include "core/date_time.h"

namespace zorv::cli {

// One item of "CODIGO;DESCRICAO;ALIQUOTA;QTD;PRECO[;UNIDADE]".
struct ItemCupom {
    std::string Codigo;
    std::string Descricao;
    std::string Aliquota;
    double Qtd = 0;
    double Preco = 0;
    std::string Unidade;
};

// One payment of "CODIGO:VALOR".
struct PagamentoCupom {
    std::string Codigo;
    double Valor = 0;
};

struct OpcoesCLI {
    std::string Porta = "COM1";
    std::string Modelo = "ecfBematech";
    int TimeOut = 3;
    // --timeout was given: it then bounds each command as a whole, print waits included.
    bool TimeOutInformado = false;
    std::string ArqLOG;
    std::string ArquivoChave;  // PEM file that signs the fiscal-memory mirror
    bool Ajuda = false;

    std::string Comando;
    std::vector<std::string> Argumentos;

    // Arguments of the commands, read and checked.
    TDateTime DataInicial, DataFinal;  // lmf, lmf-serial, espelho-lmf
    std::string Arquivo;               // lmf-serial, espelho-lmf
    double Taxa = 0;                   // programa-aliquota
    char TipoAliquota = 'T';

    // Command options.
    bool Simplificada = false;
    bool Confirmar = false;  // cancela-cupom: also a coupon already issued
    std::string CPF;
    std::string Nome;
    std::string Endereco;
    std::vector<ItemCupom> Itens;
    double Desconto = 0;
    std::vector<PagamentoCupom> Pagamentos;
    std::string Mensagem;
};

// Raises std::invalid_argument with a Portuguese message on an unknown command or option,
// a missing value or argument, or a value that is no number or date.
OpcoesCLI LeOpcoes(const std::vector<std::string>& args);

// Numbers with "," or "." as the decimal mark; dates as dd/mm/yyyy.
double LeNumero(const std::string& texto, const std::string& oque);
TDateTime LeData(const std::string& texto);
ItemCupom LeItem(const std::string& texto);
PagamentoCupom LePagamento(const std::string& texto);

extern const char* const kAjuda;

}  // namespace zorv::cli
