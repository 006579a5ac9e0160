/*
 * Turns a result code of the printer library into the text shown to the user. A fixed table pairs
 * codes with messages, and one linear search over it adds the message to the code number. A code
 * without a row still gives a usable text.
 */
#include "fiscal/bematech/library_messages.h"

namespace zorv::bematech {

namespace {

struct Retorno {
    int codigo;
    const char* mensagem;
};

// The codes have gaps, for example -9 to -17 and -27. The search compares codes, not positions, so
// rows may be added in any order.
constexpr Retorno kRetornos[] = {
    {0, "Erro de Comunicação !"},
    {-1, "Erro de Execução na Função. Verifique!"},
    {-2, "Parâmetro Inválido !"},
    {-3, "Alíquota não programada !"},
    {-4, "Arquivo BemaFI32.INI não encontrado. Verifique!"},
    {-5, "Erro ao Abrir a Porta de Comunicação"},
    {-6, "Impressora Desligada ou Desconectada"},
    {-7, "Banco Não Cadastrado no Arquivo BemaFI32.ini"},
    {-8, "Erro ao Criar ou Gravar no Arquivo Retorno.txt ou Status.txt"},
    {-18, "Não foi possível abrir arquivo INTPOS.001 !"},
    {-19, "Parâmetro diferentes !"},
    {-20, "Transação cancelada pelo Operador !"},
    {-21, "A Transação não foi aprovada !"},
    {-22, "Não foi possível terminal a Impressão !"},
    {-23, "Não foi possível terminal a Operação !"},
    {-24, "Forma de pagamento não programada."},
    {-25, "Totalizador não fiscal não programado."},
    {-26, "Transação já Efetuada !"},
    {-28, "Não há Informações para serem Impressas !"},
};

}  // namespace

// Code -6 gives "Cod.: -6 - Impressora Desligada ou Desconectada", while -27 has no row and gives
// "Cod.: -27".
std::string MensagemRetornoBiblioteca(int codigo) {
    std::string texto = "Cod.: " + std::to_string(codigo);
    for (const auto& r : kRetornos)
        if (r.codigo == codigo) return texto + " - " + r.mensagem;
    return texto;
}

}  // namespace zorv::bematech
