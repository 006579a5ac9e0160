// Turns the formatting tags of a text into printer codes through two callbacks, one for single
// tags and one for blocks (opening tag, text, closing tag). The fiscal printer component
// owns one and connects the callbacks to its model driver.
#pragma once

#include <functional>
#include <string>

#include "fiscal/device/fisc_tag.h"

namespace zorv {

// Single tag ("<n>", "</linha_simples>") → its printer codes.
using TFiscTraduzirTag = std::function<std::string(const std::string& tag)>;
// Block tag ("<ce>") and its already translated inner text → the whole block's codes.
using TFiscTraduzirTagBloco =
    std::function<std::string(const std::string& tag, const std::string& conteudo)>;

class TFiscTagProcessor {
  public:
    TFiscTags Tags;
    bool Habilitado = true;    // off: texts pass unchanged
    bool IgnorarTags = false;  // single tags become nothing, blocks their bare content
    TFiscTraduzirTag OnTraduzirTag;
    TFiscTraduzirTagBloco OnTraduzirTagBloco;

    void AdicionaTags(const std::vector<std::string>& tags,
                      const std::vector<std::string>& explicacoes, bool bloco) {
        Tags.AdicionaTags(tags, explicacoes, bloco);
    }

    // Replaces the known tags of the text; unknown tags stay; a block without its closing
    // tag loses its opening tag; "<ignorar_tags>" blocks keep their content untranslated.
    std::string TraduzTexto(const std::string& texto) const;
};

}  // namespace zorv
