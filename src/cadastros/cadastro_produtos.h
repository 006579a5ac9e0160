// The rules of the product window without the window: the aliquot lists, the check of an
// aliquot index against the printer's indexes, storing a product (new or altered), and the
// texts of its questions and notices.
#pragma once

#include <string>
#include <vector>

#include "dados/pesquisa_nome.h"

namespace zorv {

class TDM1;

constexpr char kMsgPesquisaNaoExecutada[] = "pesquisa não executada";
// While the name index of a large file is being prepared a search may show only part of the
// products it finds.
constexpr char kMsgPesquisaParcial[] = "índice de nomes em preparação: pesquisa parcial";
constexpr char kMsgNaoCadastrou[] = "não foi possível cadastrar o produto!";
constexpr char kMsgNenhumProduto[] = "Nenhum produto cadastrado!";
constexpr char kMsgRegistroNaoApagado[] = "registro não apagado!";
constexpr char kMsgIndiceInexistente[] =
    "Campo Alíq. ECF - O índice de alíquota ECF escolhido \n"
    "para o item atual não existe na memória da impressora\n"
    "fiscal. Por favor, selecione um item na lista.";
constexpr char kMsgTodosComAliquota[] =
    "Todos os produtos possuem alíquota cadastrada corretamente.";

// The fixed entries that follow the printer's aliquots in the list.
constexpr const char* kAliquotasFixas[] = {
    "II- Isento",        "NN- Não Tributado",         "FF- Substitução Tributária",
    "SI - Isento ISSQN", "SN - Não Incidência ISSQN", "SF - Substituição Tributária ISSQN",
};
// The list without a fiscal printer.
constexpr const char* kAliquotasSemImpressora[] = {
    "01",
    "02",
    "03",
    "04",
    "05",
    "06",
    "07",
    "08",
    "09",
    "II- Isento",
    "NN- Não Tributado",
    "FF- Substitução Tributária",
};

// One aliquot of the printer's table: its two-character index and its rate in percent.
struct AliquotaImpressora {
    std::string Indice;
    double Aliquota = 0;
};

// "01 - Alíquota: 18" for each aliquot read from the printer, then the fixed entries.
std::vector<std::string> ListaAliquotasImpressora(const std::vector<AliquotaImpressora>& aliquotas);
std::vector<std::string> ListaAliquotasSemImpressora();

// The first two characters of each entry, joined by ", ".
std::string IndicesDaLista(const std::vector<std::string>& lista);

// The first two characters of the aliquot occur in the list of valid indexes (a plain
// substring test); an empty aliquot never does.
bool IndiceAliquotaValido(const std::string& aliquota, const std::string& indices);

// The product fields of the window.
struct DadosProduto {
    std::string NOME, CODIGO1, CODIGO2, UNIDADE, ALIQ_ECF;
    double PRCO_VSTA = 0, PRCO_PRZO = 0, ALIQ_ICMS = 0;
};

// Stores the product in PR. In alteration the row whose CODIGO1 and CODIGO2 equal the fields
// is edited; without one (a changed code) a new row is appended, the old one kept. The PR
// rules run. Raises EDatabaseError when the engine refuses the row.
void GravarProduto(TDM1& dm, const DadosProduto& dados, bool alteracao);

// "Confirma o CADASTRO do produto: …" (or "a ALTERAÇÃO").
std::string PerguntaCadastro(const DadosProduto& dados, bool alteracao);
// "Confirma a EXCLUSÃO do produto: …" of a result row.
std::string PerguntaExclusao(const LinhaProduto& linha);

// The message of the index check over the rows of a search: the rows whose aliquot index is
// not among `indices`, or the message that all of them are.
std::string VerificarIndicesProdutos(const std::vector<LinhaProduto>& linhas,
                                     const std::string& indices);

}  // namespace zorv
