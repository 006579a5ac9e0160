// The product name search of the product and price windows, one screenful at a time: the
// rows of PR whose folded NOME (upper case without accents) is like the folded pattern, in
// NOME order, so "acucar" finds "AÇÚCAR CRISTAL". A text matching most of the registry is
// read page by page in name order and shows its first rows at once; a rarer one is read
// whole through the name index. Between pages no statement stays open, so other
// workstations can write meanwhile.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/monotonic_clock.h"
#include "dados/database.h"
#include "dados/indice_nomes.h"

namespace zorv {

// One row of PR as the result grids show it.
struct LinhaProduto {
    int64_t Id = 0;  // the row id in PR
    std::string CODIGO1, CODIGO2, NOME, UNIDADE, ALIQ_ECF;
    double PRCO_VSTA = 0, PRCO_PRZO = 0, ALIQ_ICMS = 0;
};

// How a search chooses its way. A text whose rarest piece has fewer rows than
// `pedacoRaro` reads that piece's rows; otherwise the name order is tried first, within
// `orcamentoVarredura` thousand engine steps (a frequent text fills its screenful early),
// and past that budget the rows of its rarest piece. Rows the index does not hold yet, or
// holds by an older name, are read by themselves. While the index is being built the first
// screenful takes `esperaPendentes` at most and waits `esperaBloqueioNoPreparo` at most for
// a batch's lock; past either the result is partial. On a server a page is first looked for
// among the next `janelaServidor` names per row asked, in name order; a page not filled
// there is read through the trigram index.
struct LimitesPesquisaNome {
    int64_t pedacoRaro = 5000;
    int orcamentoVarredura = 25;
    int janelaServidor = 40;
    std::chrono::milliseconds esperaPendentes{40};
    std::chrono::milliseconds esperaBloqueioNoPreparo{50};
};

class TPesquisaNome {
  public:
    static constexpr int kLinhasPorPagina = 60;

    // `relogio` times the first screenful while the index is being built.
    TPesquisaNome(TDatabase& database, const MonotonicClock& relogio,
                  LimitesPesquisaNome limites = {})
        : database_(database), limites_(limites), relogio_(relogio) {}

    // The search of the operator's text: the pattern is the folded text followed by "%",
    // preceded by "%" when `qualquerParte`; "%" and "_" typed act as wildcards. An empty text
    // leaves the search closed without running anything. Reads the first page.
    void Abrir(const std::string& texto, bool qualquerParte);
    // The rows of one product just stored: upper-cased NOME equal to the upper-cased name,
    // CODIGO1 and CODIGO2 equal. Reads every row.
    void AbrirExato(const std::string& nome, const std::string& codigo1,
                    const std::string& codigo2);
    void Fechar();

    bool Aberta() const { return aberta_; }
    int Carregadas() const { return static_cast<int>(linhas_.size()); }
    bool TemMais() const { return aberta_ && !fim_; }
    // Reads up to `linhas` more rows; returns how many came.
    int CarregarMais(int linhas = kLinhasPorPagina);
    void CarregarTudo();
    const LinhaProduto& Linha(int indice) const { return linhas_.at(indice); }
    const std::vector<LinhaProduto>& Linhas() const { return linhas_; }

    // How the open search reads: by a piece of the name index, or in name order.
    bool UsaIndicePedacos() const { return pelosPedacos_; }
    // Whether it reads the rows holding a pair of the text's pieces, its pieces being frequent.
    bool UsaParDePedacos() const { return pelosPedacos_ && par_.has_value(); }
    // Whether rows may be missing: the name index is still being built and the scan of the
    // rows it does not hold yet spent its budget.
    bool Parcial() const { return parcial_; }
    // On a server: whether the search has turned to the trigram index.
    bool UsaIndiceTrigramas() const { return servidorPorIndice_; }

  private:
    void EscolherPlano();
    std::string Sql(bool continuar) const;
    int Ler(int quantas, int orcamento);
    void LerPelosPedacos();
    // The clock of the first screenful's time while the index is being built; null otherwise.
    const MonotonicClock* RelogioDoPreparo() const { return emPreparo_ ? &Relogio() : nullptr; }
    const MonotonicClock& Relogio() const { return relogio_; }

    TDatabase& database_;
    std::vector<LinhaProduto> linhas_;
    LimitesPesquisaNome limites_;
    const MonotonicClock& relogio_;
    std::string padrao_;
    std::vector<PedacoPadrao> candidatos_;  // every piece of the text, rarest first
    std::optional<ParPedacos> par_;         // read by, when its pieces are all frequent
    int64_t indexadasAte_ = 0;              // rows up to this row id are in the name index
    int64_t maiorId_ = 0;
    int64_t sujas_ = 0;       // indexed rows written since
    bool emPreparo_ = false;  // the index is being built: the first screenful has a time
    MonoTime prazo_{};
    bool pelosPedacos_ = false;
    bool parcial_ = false;
    std::vector<LinhaProduto> achadas_;  // read through the index, in order, not yet shown
    size_t proximaAchada_ = 0;
    bool tentarVarredura_ = false;
    bool servidorPorIndice_ = false;
    bool aberta_ = false, fim_ = true, exato_ = false;
    std::string nomeExato_, codigo1Exato_, codigo2Exato_;
};

}  // namespace zorv
