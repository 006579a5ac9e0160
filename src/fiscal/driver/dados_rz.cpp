#include "fiscal/driver/dados_rz.h"

#include <cmath>
#include <cstdio>

#include "core/money.h"
#include "core/number_format.h"

namespace zorv {

namespace {

constexpr const char* kFimLinha = "\r\n";

bool Conhecido(double valor) {
    return valor > -1;
}

// Sums of money in exact units, so derived totals never drift by a cent.
Money Dinheiro(double valor) {
    return Money::FromDouble(valor);
}

std::string Valor(double valor) {
    return FormatFloat("0.00", valor);
}

std::string Digitos(long long valor, int largura) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", largura, valor);
    return buffer;
}

std::string IndiceLargura2(const std::string& indice) {
    return indice.size() >= 2 ? indice : indice + std::string(2 - indice.size(), ' ');
}

class Texto {
  public:
    void Linha(const std::string& linha) { texto_ += linha + kFimLinha; }
    void Secao(const std::string& nome) {
        Linha("");
        Linha("[" + nome + "]");
    }
    void Contador(const char* chave, int valor) {
        if (valor >= 0) Linha(std::string(chave) + " = " + Digitos(valor, 6));
    }
    void Total(const char* chave, double valor) {
        if (valor >= 0) Linha(std::string(chave) + " = " + Valor(valor));
    }
    void Data(const char* chave, const char* formato, TDateTime valor) {
        if (valor.value != 0) Linha(std::string(chave) + " = " + FormatDateTime(formato, valor));
    }
    void Info(const char* chave, const std::string& valor) {
        if (!valor.empty()) Linha(std::string(chave) + " = " + valor);
    }
    const std::string& Resultado() const { return texto_; }

  private:
    std::string texto_;
};

}  // namespace

void TFiscECFDadosRZ::SetDataMovimento(TDateTime value) {
    const TDateTime dia = DateOf(value);
    if (dia != dataMovimento_) dataMovimento_ = dia;
}

void TFiscECFDadosRZ::Limpar() {
    for (int* contador : {&NumCOO, &NumCFD, &NumGNFC, &NumCRO, &NumCRZ, &NumGRG, &NumGNF, &NumCFC,
                          &NumCCF, &NumCDC, &NumCCDC, &NumNCN})
        *contador = -1;
    for (double* total : {&TotalCancelamentosISSQN,
                          &VendaBruta,
                          &TotalAcrescimos,
                          &TotalDescontos,
                          &TotalNaoTributado,
                          &GrandeTotal,
                          &TotalAcrescimosISSQN,
                          &TotalNaoTributadoISSQN,
                          &TotalIsencao,
                          &TotalSubstituicaoTributaria,
                          &TotalNaoFiscal,
                          &TotalDescontosISSQN,
                          &TotalCancelamentosOPNF,
                          &TotalAcrescimosOPNF,
                          &TotalDescontosOPNF,
                          &TotalCancelamentos,
                          &TotalIsencaoISSQN,
                          &TotalSubstituicaoTributariaISSQN,
                          &VendaLiquida,
                          &TotalISSQN,
                          &TotalICMS,
                          &TotalTroco})
        *total = -1;
    DataECF = TDateTime();
    DataHoraEmissao = TDateTime();
    dataMovimento_ = TDateTime();
    for (std::string* texto : {&NumCOOInicial, &NumECF, &NumSerie, &NumSerieMFD, &NumLoja})
        texto->clear();
    ICMS.clear();
    ISSQN.clear();
    NaoFiscais.Clear();
    TodasAliquotas.Clear();
    RelatoriosGerenciais.Clear();
    MeiosDePagamento.Clear();
}

TFiscECFAliquota& TFiscECFDadosRZ::AdicionaAliquota(std::unique_ptr<TFiscECFAliquota> aliquota) {
    TFiscECFAliquota& added = TodasAliquotas.Add(std::move(aliquota));
    (added.Tipo() == 'S' ? ISSQN : ICMS).push_back(&added);
    return added;
}

void TFiscECFDadosRZ::CalculaValoresVirtuais() {
    if (TotalNaoFiscal < 0) {
        Money soma;
        for (const auto& comprovante : NaoFiscais) soma += Dinheiro(comprovante.Total);
        TotalNaoFiscal = NaoFiscais.Empty() ? -1 : soma.ToDouble();
    }
    auto somaAliquotas = [](const std::vector<TFiscECFAliquota*>& lista) {
        Money soma;
        for (const TFiscECFAliquota* a : lista) soma += Dinheiro(a->Total);
        return lista.empty() ? -1.0 : soma.ToDouble();
    };
    if (TotalICMS < 0) TotalICMS = somaAliquotas(ICMS);
    if (TotalISSQN < 0) TotalISSQN = somaAliquotas(ISSQN);

    if (VendaBruta < 0) {
        Money soma;
        for (double parcela :
             {TotalIsencao, TotalNaoTributado, TotalSubstituicaoTributaria, TotalDescontos,
              TotalCancelamentos, TotalIsencaoISSQN, TotalNaoTributadoISSQN,
              TotalSubstituicaoTributariaISSQN, TotalDescontosISSQN, TotalCancelamentosISSQN})
            if (Conhecido(parcela)) soma += Dinheiro(parcela);
        for (const auto& aliquota : TodasAliquotas) soma += Dinheiro(aliquota.Total);
        if (soma > Money()) VendaBruta = soma.ToDouble();
    }

    if (VendaLiquida < 0 && Conhecido(VendaBruta)) {
        Money liquida = Dinheiro(VendaBruta);
        for (double deducao :
             {TotalCancelamentos, TotalDescontos, TotalISSQN, TotalCancelamentosISSQN,
              TotalDescontosISSQN, TotalSubstituicaoTributariaISSQN, TotalNaoTributadoISSQN,
              TotalIsencaoISSQN})
            if (Conhecido(deducao)) liquida -= Dinheiro(deducao);
        VendaLiquida = liquida.ToDouble();
    }
}

std::string TFiscECFDadosRZ::MontaDadosReducaoZ() const {
    Texto t;
    t.Linha("[ECF]");
    t.Data("DataECF", "dd/mm/yy", DataECF);
    t.Data("DataMovimento", "dd/mm/yy", dataMovimento_);
    t.Data("DataHoraEmissao", "dd/mm/yy hh:nn:ss", DataHoraEmissao);
    t.Info("NumSerie", NumSerie);
    t.Info("NumSerieMFD", NumSerieMFD);
    t.Info("NumECF", NumECF);
    t.Info("NumLoja", NumLoja);
    t.Info("NumCOOInicial", NumCOOInicial);
    t.Contador("NumCOO", NumCOO);
    t.Contador("NumCRZ", NumCRZ);
    t.Contador("NumCRO", NumCRO);
    t.Contador("NumGNF", NumGNF);
    t.Contador("NumCCF", NumCCF);
    t.Contador("NumCFD", NumCFD);
    t.Contador("NumCDC", NumCDC);
    t.Contador("NumGRG", NumGRG);
    t.Contador("NumNFC", NumGNFC);
    t.Contador("NumGNFC", NumGNFC);
    t.Contador("NumCFC", NumCFC);
    t.Contador("NumNCN", NumNCN);
    t.Contador("NumCCDC", NumCCDC);

    t.Secao("Totalizadores");
    t.Total("VendaBruta", VendaBruta);
    t.Total("VendaLiquida", VendaLiquida);
    t.Total("GrandeTotal", GrandeTotal);
    t.Total("TotalDescontos", TotalDescontos);
    t.Total("TotalCancelamentos", TotalCancelamentos);
    t.Total("TotalAcrescimos", TotalAcrescimos);
    t.Total("TotalDescontosISSQN", TotalDescontosISSQN);
    t.Total("TotalCancelamentosISSQN", TotalCancelamentosISSQN);
    t.Total("TotalAcrescimosISSQN", TotalAcrescimosISSQN);
    t.Total("TotalNaoFiscal", TotalNaoFiscal);
    t.Total("TotalDescontosOPNF", TotalDescontosOPNF);
    t.Total("TotalCancelamentosOPNF", TotalCancelamentosOPNF);
    t.Total("TotalAcrescimosOPNF", TotalAcrescimosOPNF);
    t.Total("TotalTroco", TotalTroco);

    if (!TodasAliquotas.Empty()) {
        t.Secao("Aliquotas");
        int posicao = 0;
        for (const auto& a : TodasAliquotas)
            t.Linha(Digitos(++posicao, 2) + a.Tipo() + Digitos(std::llround(a.Aliquota * 100), 4) +
                    " = " + Valor(a.Total));
    }

    t.Secao("OutrasICMS");
    t.Total("TotalICMS", TotalICMS);
    t.Total("TotalISSQN", TotalISSQN);
    t.Total("TotalSubstituicaoTributaria", TotalSubstituicaoTributaria);
    t.Total("TotalNaoTributado", TotalNaoTributado);
    t.Total("TotalIsencao", TotalIsencao);
    t.Total("TotalSubstituicaoTributariaISSQN", TotalSubstituicaoTributariaISSQN);
    t.Total("TotalNaoTributadoISSQN", TotalNaoTributadoISSQN);
    t.Total("TotalIsencaoISSQN", TotalIsencaoISSQN);

    if (!NaoFiscais.Empty()) {
        t.Secao("NaoFiscais");
        for (const auto& c : NaoFiscais)
            t.Linha(IndiceLargura2(c.Indice) + "_" + c.Descricao + " = " + Valor(c.Total));
        for (const auto& c : NaoFiscais)
            t.Linha("CON_" + c.Descricao + " = " + Digitos(c.Contador, 4));
        t.Linha("");
    }

    if (!RelatoriosGerenciais.Empty()) {
        t.Secao("RelatoriosGerenciais");
        for (const auto& r : RelatoriosGerenciais)
            t.Linha(IndiceLargura2(r.Indice) + "_" + r.Descricao + " = " + Digitos(r.Contador, 4));
    }

    if (!MeiosDePagamento.Empty()) {
        t.Secao("MeiosDePagamento");
        for (const auto& f : MeiosDePagamento)
            t.Linha(IndiceLargura2(f.Indice) + "_" + f.Descricao + " = " + Valor(f.Total));
    }
    return t.Resultado();
}

}  // namespace zorv
