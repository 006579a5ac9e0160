// The Z-reduction data of the driver base, filled from the driver's own getters: each value
// read on its own, so a value the printer cannot tell only leaves its key out.
#include "core/number_format.h"
#include "fiscal/driver/fisc_ecf_class.h"
#include "fiscal/driver/fisc_ecf_dono.h"
#include "fiscal/driver/listas_ecf.h"

namespace zorv {
namespace {

// Runs one step and swallows a std::exception from it, so the steps after it still run. What the
// step had stored before it threw stays stored; an exception of another type passes through.
template <class Passo>
void Guardado(Passo&& passo) {
    try {
        passo();
    } catch (const std::exception&) {  // the field keeps its unavailable value
    }
}

// A text that is not a number gives 0, whereas a getter that throws never gets here and leaves the
// field as Limpar set it.
int Contador(const std::string& texto) {
    return static_cast<int>(StrToIntDef(texto, 0));
}

}  // namespace

std::string TFiscECFClass::DadosReducaoZ() {
    TFiscECFDadosRZ& rz = DadosRZ();
    // The record comes by reference and outlives the call, so it must be cleared first: a step
    // that fails leaves its field alone, and without this the value of an earlier call would stay
    // in it.
    rz.Limpar();
    Guardado([&] { rz.DataECF = DataHora(); });
    Guardado([&] { rz.NumSerie = NumSerie(); });
    Guardado([&] { rz.NumSerieMFD = NumSerieMFD(); });
    Guardado([&] { rz.NumECF = NumECF(); });
    Guardado([&] { rz.NumLoja = NumLoja(); });

    Guardado([&] { rz.SetDataMovimento(DataMovimento()); });
    Guardado([&] { rz.NumCOOInicial = NumCOOInicial(); });
    struct ContadorRZ {
        int TFiscECFDadosRZ::*campo;
        // Called on this object through the pointer, so a getter that is virtual still runs the
        // model's override.
        std::string (TFiscECFClass::*leitura)();
    };
    // The names match on both sides except in the first row, where NumCOO is filled from NumCupom.
    static const ContadorRZ kContadores[] = {
        {&TFiscECFDadosRZ::NumCOO, &TFiscECFClass::NumCupom},
        {&TFiscECFDadosRZ::NumGNF, &TFiscECFClass::NumGNF},
        {&TFiscECFDadosRZ::NumCRO, &TFiscECFClass::NumCRO},
        {&TFiscECFDadosRZ::NumCRZ, &TFiscECFClass::NumCRZ},
        {&TFiscECFDadosRZ::NumCCF, &TFiscECFClass::NumCCF},
        {&TFiscECFDadosRZ::NumCDC, &TFiscECFClass::NumCDC},
        {&TFiscECFDadosRZ::NumCFC, &TFiscECFClass::NumCFC},
        {&TFiscECFDadosRZ::NumGRG, &TFiscECFClass::NumGRG},
        {&TFiscECFDadosRZ::NumGNFC, &TFiscECFClass::NumGNFC},
        {&TFiscECFDadosRZ::NumCFD, &TFiscECFClass::NumCFD},
        {&TFiscECFDadosRZ::NumNCN, &TFiscECFClass::NumNCN},
        {&TFiscECFDadosRZ::NumCCDC, &TFiscECFClass::NumCCDC},
    };
    // The guard is inside the loop, so one counter that fails does not cost the ones after it.
    for (const auto& c : kContadores)
        Guardado([&] { rz.*c.campo = Contador((this->*c.leitura)()); });

    struct TotalRZ {
        double TFiscECFDadosRZ::*campo;
        double (TFiscECFClass::*leitura)();
    };
    static const TotalRZ kTotais[] = {
        {&TFiscECFDadosRZ::GrandeTotal, &TFiscECFClass::GrandeTotal},
        {&TFiscECFDadosRZ::VendaBruta, &TFiscECFClass::VendaBruta},
        {&TFiscECFDadosRZ::TotalCancelamentos, &TFiscECFClass::TotalCancelamentos},
        {&TFiscECFDadosRZ::TotalDescontos, &TFiscECFClass::TotalDescontos},
        {&TFiscECFDadosRZ::TotalAcrescimos, &TFiscECFClass::TotalAcrescimos},
        {&TFiscECFDadosRZ::TotalCancelamentosISSQN, &TFiscECFClass::TotalCancelamentosISSQN},
        {&TFiscECFDadosRZ::TotalDescontosISSQN, &TFiscECFClass::TotalDescontosISSQN},
        {&TFiscECFDadosRZ::TotalAcrescimosISSQN, &TFiscECFClass::TotalAcrescimosISSQN},
        {&TFiscECFDadosRZ::TotalCancelamentosOPNF, &TFiscECFClass::TotalCancelamentosOPNF},
        {&TFiscECFDadosRZ::TotalDescontosOPNF, &TFiscECFClass::TotalDescontosOPNF},
        {&TFiscECFDadosRZ::TotalAcrescimosOPNF, &TFiscECFClass::TotalAcrescimosOPNF},
    };
    for (const auto& t : kTotais) Guardado([&] { rz.*t.campo = (this->*t.leitura)(); });

    // One guard covers the whole table: if the load or the totals fail, no aliquot is added; if a
    // copy fails, those added before it stay. The load is asked for even when the driver already
    // holds a table, and the totals are read before the copies are made because a copy would not
    // see them later.
    Guardado([&] {
        ECF()->CarregaAliquotas();
        ECF()->LerTotaisAliquota();
        for (const auto& a : Aliquotas()) {
            auto copia = std::make_unique<TFiscECFAliquota>();
            copia->Assign(a);
            rz.AdicionaAliquota(std::move(copia));
        }
    });

    static const TotalRZ kNaoTributados[] = {
        {&TFiscECFDadosRZ::TotalSubstituicaoTributaria,
         &TFiscECFClass::TotalSubstituicaoTributaria},
        {&TFiscECFDadosRZ::TotalIsencao, &TFiscECFClass::TotalIsencao},
        {&TFiscECFDadosRZ::TotalNaoTributado, &TFiscECFClass::TotalNaoTributado},
        {&TFiscECFDadosRZ::TotalSubstituicaoTributariaISSQN,
         &TFiscECFClass::TotalSubstituicaoTributariaISSQN},
        {&TFiscECFDadosRZ::TotalIsencaoISSQN, &TFiscECFClass::TotalIsencaoISSQN},
        {&TFiscECFDadosRZ::TotalNaoTributadoISSQN, &TFiscECFClass::TotalNaoTributadoISSQN},
    };
    for (const auto& t : kNaoTributados) Guardado([&] { rz.*t.campo = (this->*t.leitura)(); });

    Guardado([&] {
        ECF()->CarregaComprovantesNaoFiscais();
        ECF()->LerTotaisComprovanteNaoFiscal();
        for (const auto& c : ComprovantesNaoFiscais()) rz.NaoFiscais.New() = c;
        // Last in the same step, so a failure in the voucher load or its totals leaves this field
        // unset too.
        rz.TotalNaoFiscal = TotalNaoFiscal();
    });
    Guardado([&] {
        ECF()->CarregaRelatoriosGerenciais();
        for (const auto& r : RelatoriosGerenciais()) rz.RelatoriosGerenciais.New() = r;
    });
    Guardado([&] {
        ECF()->CarregaFormasPagamento();
        ECF()->LerTotaisFormaPagamento();
        for (const auto& f : FormasPagamento()) rz.MeiosDePagamento.New() = f;
    });
    Guardado([&] { rz.TotalTroco = TotalTroco(); });

    // Runs after the last read and before the text is built, so that both work on the filled
    // record. Neither call is guarded: an exception from them reaches the caller.
    rz.CalculaValoresVirtuais();
    return rz.MontaDadosReducaoZ();
}

}  // namespace zorv
