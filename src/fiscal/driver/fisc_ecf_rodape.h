// The coupon footer information the caller fills before a coupon is closed: legal
// identifiers, restaurant and fuel lines, state programmes and the approximate-tax line.
// Owned by the model driver, shown by the component as InfoRodapeCupom.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zorv {

struct TFiscECFRodapeRestaurante {
    bool Imprimir = false;
    int ECF = 0;
    int CER = 0;
    int COO = 0;
    std::string Mesa;
};

struct TFiscECFRodapeNotaLegalDF {
    bool Imprimir = false;
    bool ProgramaDeCredito = false;
    double ValorICMS = 0;
    double ValorISS = 0;
};

struct TFiscECFRodapeImposto {
    std::string Texto;
    double ValorAproximado = 0;
    double ValorAproximadoFederal = 0;
    double ValorAproximadoEstadual = 0;
    double ValorAproximadoMunicipal = 0;
    bool ModoCompacto = false;
    std::string Fonte;
    std::string Chave;
};

// One filling of a fuel station: nozzle, totaliser readings, volume.
struct TFiscRodapeAbastecimento {
    int Bico = 0;
    double EncerranteInicial = 0;
    double EncerranteFinal = 0;
    double Volume = 0;
    bool Automatico = false;
};

struct TFiscRodapeAbastecimentos {
    std::vector<std::unique_ptr<TFiscRodapeAbastecimento>> Itens;
    bool Imprimir = false;
};

class TFiscECFRodape {
  public:
    std::string Dav;
    std::string NF;
    std::string DavOs;
    std::string PreVenda;
    TFiscECFRodapeRestaurante Restaurante;
    bool CupomMania = false;
    bool MinasLegal = false;
    bool ParaibaLegal = false;
    TFiscECFRodapeNotaLegalDF NotaLegalDF;
    TFiscECFRodapeImposto Imposto;
    TFiscRodapeAbastecimentos PostoCombustivel;

    const std::string& MD5() const { return fMD5; }
    // A leading "MD-5:", "MD5:" or "MD5" (any case) is dropped; the rest keeps its case.
    void SetMD5(const std::string& value);

    // Takes the footer settings that outlive a change of printer model (the programmes to
    // print and the MD5); the values of a coupon are not taken.
    void CopiaConfiguracao(const TFiscECFRodape& outro);

    // Clears what belongs to one coupon only, after a completed close.
    void ClearPorCupom();

  private:
    std::string fMD5;
};

}  // namespace zorv
