/*
 * Builds the aliquot lists, checks a product's index against them, stores products and words the
 * questions. The two-character index ties these together: IndicesDaLista cuts it from each list
 * entry into one string, and IndiceAliquotaValido looks there for the start of a product's
 * ALIQ_ECF. GravarProduto does not check the index, so a caller that needs it valid must test it
 * first.
 */
#include "cadastros/cadastro_produtos.h"

#include "core/number_format.h"
#include "core/text_codec.h"
#include "dados/dm1.h"

namespace zorv {

std::vector<std::string> ListaAliquotasImpressora(
    const std::vector<AliquotaImpressora>& aliquotas) {
    std::vector<std::string> lista;
    for (const AliquotaImpressora& aliquota : aliquotas)
        lista.push_back(aliquota.Indice + " - Alíquota: " + FloatToStr(aliquota.Aliquota));
    lista.insert(lista.end(), std::begin(kAliquotasFixas), std::end(kAliquotasFixas));
    return lista;
}

std::vector<std::string> ListaAliquotasSemImpressora() {
    return {std::begin(kAliquotasSemImpressora), std::end(kAliquotasSemImpressora)};
}

std::string IndicesDaLista(const std::vector<std::string>& lista) {
    std::string indices;
    for (const std::string& entrada : lista) {
        if (!indices.empty()) indices += ", ";
        // Entries "01 - Alíquota: 18" and "II- Isento" give "01, II".
        indices += Utf8Left(entrada, 2);
    }
    return indices;
}

bool IndiceAliquotaValido(const std::string& aliquota, const std::string& indices) {
    std::string indice = Utf8Left(aliquota, 2);
    // The empty test is needed because find() reports an empty text at position 0. With indexes
    // "01, II", "II- Isento" passes and "05" fails.
    return !indice.empty() && indices.find(indice) != std::string::npos;
}

void GravarProduto(TDM1& dm, const DadosProduto& dados, bool alteracao) {
    TTable& pr = dm.TbProdutos;
    pr.Open();
    // Locate() leaves the table on the row that Edit() changes. A new product skips the lookup, so
    // an existing row with the same codes is not noticed here.
    if (alteracao && pr.Locate("CODIGO1", dados.CODIGO1, "CODIGO2", dados.CODIGO2))
        pr.Edit();
    else
        pr.Append();
    try {
        pr.FieldByName("CODIGO1").SetAsString(dados.CODIGO1);
        pr.FieldByName("CODIGO2").SetAsString(dados.CODIGO2);
        pr.FieldByName("NOME").SetAsString(dados.NOME);
        pr.FieldByName("UNIDADE").SetAsString(dados.UNIDADE);
        pr.FieldByName("ALIQ_ECF").SetAsString(dados.ALIQ_ECF);
        pr.FieldByName("PRCO_VSTA").SetAsFloat(dados.PRCO_VSTA);
        pr.FieldByName("PRCO_PRZO").SetAsFloat(dados.PRCO_PRZO);
        pr.FieldByName("ALIQ_ICMS").SetAsFloat(dados.ALIQ_ICMS);
        pr.Post();
    } catch (...) {
        // Post() can raise; the pending row is dropped before the error goes on to the caller.
        pr.Cancel();
        throw;
    }
}

std::string PerguntaCadastro(const DadosProduto& dados, bool alteracao) {
    return std::string("Confirma ") + (alteracao ? "a ALTERAÇÃO" : "o CADASTRO") +
           " do produto: \nCódigo 1: " + dados.CODIGO1 + "\nCódigo 2: " + dados.CODIGO2 +
           "\nNome: " + dados.NOME;
}

std::string PerguntaExclusao(const LinhaProduto& linha) {
    return "Confirma a EXCLUSÃO do produto: \nCódigo 1: " + linha.CODIGO1 +
           "\nCódigo 2: " + linha.CODIGO2 + "\nNome: " + linha.NOME;
}

// The collected text doubles as the result flag: an empty one, also when `linhas` has no rows,
// gives the all-correct message. A failing row reads like "10 - Caneta - Índice: 07".
std::string VerificarIndicesProdutos(const std::vector<LinhaProduto>& linhas,
                                     const std::string& indices) {
    std::string faltando;
    for (const LinhaProduto& linha : linhas)
        if (!IndiceAliquotaValido(linha.ALIQ_ECF, indices))
            faltando += linha.CODIGO1 + " - " + linha.NOME + " - Índice: " + linha.ALIQ_ECF + "\n";
    if (faltando.empty()) return kMsgTodosComAliquota;
    return "Alguns produtos não possuem alíquota/índice\ninformado corretamente, são eles:\n" +
           faltando;
}

}  // namespace zorv
