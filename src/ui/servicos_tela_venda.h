// What the sale screen asks of the rest of the program at its first show, at its close, at
// F9 and on its timers. The application implements it over its data module and its windows;
// tests hand in fakes. A step reports failure by raising.
#pragma once

#include <string>

namespace zorv {

class TServicosTelaVenda {
  public:
    virtual ~TServicosTelaVenda() = default;

    // First show: opens the products and clients tables.
    virtual void AbrirTabelas() = 0;
    // Close: writes the backup copy to `path`.
    virtual void CopiaSeguranca(const std::string& path) = 0;
    // F9: the "Relatórios" window.
    virtual void AbrirRelatorios() = 0;
    // The shared server's line of the status ("N venda(s) aguardando o servidor"), read
    // every second; empty without a server.
    virtual std::string SituacaoServidor() = 0;
    // The periodic sending of the sales that wait for the server.
    virtual void EnviarVendasAguardando() = 0;
};

}  // namespace zorv
