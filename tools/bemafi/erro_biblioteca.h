// A failure inside the library, carrying the result code the called function answers
// (the codes of the maker's library: 0 communication, -1 execution, -2 parameter, ...).
#pragma once

#include <stdexcept>
#include <string>

namespace zorv::bemafi {

constexpr int kSucesso = 1;
constexpr int kErroComunicacao = 0;
constexpr int kErroExecucao = -1;
constexpr int kParametroInvalido = -2;
constexpr int kIniNaoEncontrado = -4;
constexpr int kErroAbrirPorta = -5;
constexpr int kErroGravarArquivo = -8;
constexpr int kSemInformacoes = -28;

class ErroBiblioteca : public std::runtime_error {
  public:
    ErroBiblioteca(int codigo, const std::string& motivo)
        : std::runtime_error(motivo), codigo_(codigo) {}
    int Codigo() const { return codigo_; }

  private:
    int codigo_;
};

}  // namespace zorv::bemafi
