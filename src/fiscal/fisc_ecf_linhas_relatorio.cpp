// The lines of a managerial report or linked voucher. A printer with a small line buffer
// (MaxLinhasBuffer) gets the text wrapped to its columns in blocks of that many lines; a block
// it fails is sent once more after opening the document again, when the printer is then free.
#include <algorithm>

#include "core/text_lines.h"
#include "core/number_format.h"
#include "fiscal/driver/fisc_ecf_erro.h"
#include "fiscal/fisc_ecf.h"

namespace zorv {
namespace {

// The wrapped text in blocks of at most `maximo` lines, each line keeping its line feed.
std::vector<std::string> Blocos(const std::string& texto, size_t maximo) {
    std::vector<std::string> blocos;
    std::string bloco;
    size_t linhas = 0;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fim = texto.find('\n', inicio);
        fim = fim == std::string::npos ? texto.size() : fim + 1;
        bloco += texto.substr(inicio, fim - inicio);
        inicio = fim;
        if (++linhas == maximo) {
            blocos.push_back(std::move(bloco));
            bloco.clear();
            linhas = 0;
        }
    }
    if (!bloco.empty()) blocos.push_back(std::move(bloco));
    return blocos;
}

}  // namespace

void TFiscECF::EnviaLinhas(const std::string& texto,
                           const std::function<void(const std::string&)>& envia,
                           const std::function<void()>& reabre) {
    if (fpDriver->Config.MaxLinhasBuffer <= 0) {
        envia(texto);
        return;
    }
    const auto maximo = static_cast<size_t>(fpDriver->Config.MaxLinhasBuffer);
    for (const std::string& bloco : Blocos(QuebrarEmColunas(texto, Colunas()), maximo)) {
        try {
            envia(bloco);
        } catch (const std::exception& primeiro) {
            const std::string erro = primeiro.what();
            // The recovery talks to a printer that has just failed: give it time.
            struct Restaura {
                TFiscECF& ecf;
                int timeOut;
                ~Restaura() { ecf.SetTimeOut(timeOut); }
            } restaura{*this, TimeOut()};
            SetTimeOut(std::max(restaura.timeOut, 5));
            bool reenviado = false;
            try {
                if (fpDriver->Estado() == estLivre) {
                    reabre();
                    envia(bloco);
                    reenviado = true;
                }
            } catch (const std::exception&) {  // the first failure is the one to report
            }
            if (!reenviado) throw EFiscECFErro(erro);
        }
    }
}

void TFiscECF::LinhaRelatorioGerencial(const std::string& Linha, int IndiceBMP) {
    fpDriver->SetComandoLOG("LinhaRelatorioGerencial( \"" + Linha + "\"," +
                            std::to_string(IndiceBMP) + " )");
    EnviaLinhas(
        TextoParaImpressora(Linha),
        [&](const std::string& bloco) { fpDriver->LinhaRelatorioGerencial(bloco, IndiceBMP); },
        [&] { fpDriver->AbreRelatorioGerencial(fIndiceRelatorio); });
}

void TFiscECF::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                                  double Valor) {
    fpDriver->SetComandoLOG("AbreCupomVinculado( " + COO + " , " + CodFormaPagto + " , " +
                            FloatToStr(Valor) + " )");
    fVinculado = {COO, CodFormaPagto, Valor};
    fpDriver->AbreCupomVinculado(COO, CodFormaPagto, "", Valor);
}

void TFiscECF::LinhaCupomVinculado(const std::string& Linha) {
    fpDriver->SetComandoLOG("LinhaCupomVinculado( " + Linha + " )");
    EnviaLinhas(
        TextoParaImpressora(Linha),
        [&](const std::string& bloco) { fpDriver->LinhaCupomVinculado(bloco); },
        [&] {
            fpDriver->AbreCupomVinculado(fVinculado.COO, fVinculado.CodFormaPagto, "",
                                         fVinculado.Valor);
        });
}

}  // namespace zorv
