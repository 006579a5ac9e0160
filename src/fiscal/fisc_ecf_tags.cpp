// The formatting tags of the component: the four groups it registers in its tag processor
// and the callbacks that ask the driver for the printer codes, with the plain-text fallbacks
// of the line tags and alignment blocks for drivers that have none.
#include <algorithm>

#include "core/text_codec.h"
#include "fiscal/device/fisc_tag_processor.h"
#include "fiscal/fisc_ecf.h"

namespace zorv {
namespace {

// One set of tags registered together. The explanations pair with the tags by position, so both
// lists must be edited together; the bar-code group leaves its list empty. With bloco set, a tag
// encloses content and is answered by the block callback.
struct GrupoTags {
    std::vector<std::string> tags;
    std::vector<std::string> explicacoes;
    bool bloco;
};

const GrupoTags kGruposTags[] = {
    {{"<e>", "</e>", "<n>", "</n>", "<s>", "</s>", "<c>", "</c>", "<i>", "</i>", "</fn>"},
     {"Liga Expandido", "Desliga Expandido", "Liga Negrito", "Desliga Negrito", "Liga Sublinhado",
      "Desliga Sublinhado", "Liga Condensado", "Desliga Condensado", "Liga Italico",
      "Desliga Italico", "Fonte Normal"},
     false},
    {{"</linha_simples>", "</linha_dupla>", "</pular_linhas>"},
     {"Imprime Linha Simples", "Imprime Linha Dupla",
      "Pula N Linhas de acordo com propriedade do componente"},
     false},
    {{"<ad>", "<ae>", "<ce>"},
     {"Texto Alinhado a Direita", "Texto Alinhado a Esquerda", "Texto Centralizado"},
     true},
    {{"<ean8>", "<ean13>", "<std>", "<inter>", "<code11>", "<code39>", "<code93>", "<code128>",
      "<upca>", "<upce>", "<codabar>", "<msi>", "<code128a>", "<code128b>", "<code128c>"},
     {},
     true},
};

}  // namespace

// The callbacks capture the component and look up the driver at each call, so a later change of
// columns or configuration applies without registering again.
void TFiscECF::RegistraTags() {
    TFiscTagProcessor& p = *fpTagProcessor;
    for (const auto& grupo : kGruposTags)
        p.AdicionaTags(grupo.tags, grupo.explicacoes, grupo.bloco);

    p.OnTraduzirTag = [this](const std::string& tag) {
        std::string codigos = fpDriver->TraduzirTag(tag);
        // The driver's own codes win; the plain-text substitutes below are for an empty answer.
        if (!codigos.empty()) return codigos;
        // A negative width is taken as 0 before the conversion, since as size_t it would become an
        // enormous length.
        const size_t colunas = static_cast<size_t>(fpDriver->Colunas > 0 ? fpDriver->Colunas : 0);
        if (tag == "</linha_simples>") return std::string(colunas, '-');
        if (tag == "</linha_dupla>") return std::string(colunas, '=');
        if (tag == "</pular_linhas>")
            return std::string(static_cast<size_t>(std::max(fpDriver->Config.LinhasEntreCupons, 0)), '\n');
        return codigos;
    };

    p.OnTraduzirTagBloco = [this](const std::string& tag, const std::string& conteudo) {
        std::string codigos = fpDriver->TraduzirTagBloco(tag, conteudo);
        // A driver that returns the content unchanged has no codes for the tag. Only the three
        // alignments are then imitated with spaces; a bar code comes out as its bare content.
        if (codigos != conteudo || (tag != "<ad>" && tag != "<ae>" && tag != "<ce>"))
            return codigos;
        const size_t colunas = static_cast<size_t>(fpDriver->Colunas > 0 ? fpDriver->Colunas : 0);
        // Cutting to the width first keeps the subtraction below from wrapping under zero.
        std::string texto = Utf8Left(conteudo, colunas);
        size_t faltam = colunas - Utf8Length(texto);
        if (tag == "<ad>") return std::string(faltam, ' ') + texto;
        if (tag == "<ae>") return texto + std::string(faltam, ' ');
        // An odd remainder goes to the right: "TOTAL" in 40 columns leaves 35 spaces, 17 before
        // and 18 after.
        size_t antes = faltam / 2;
        return std::string(antes, ' ') + texto + std::string(faltam - antes, ' ');
    };
}

}  // namespace zorv
