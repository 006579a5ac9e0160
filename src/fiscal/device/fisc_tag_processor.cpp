#include "fiscal/device/fisc_tag_processor.h"

#include "core/ascii_case.h"

namespace zorv {

namespace {

// A block whose content is printed as it is, tags and all.
constexpr const char* kIgnorarTags = "<ignorar_tags>";

}  // namespace

std::string TFiscTagProcessor::TraduzTexto(const std::string& texto) const {
    if (!Habilitado) return texto;

    std::string text = texto;
    size_t from = 0;  // scanning resumes here, after the last replacement
    for (;;) {
        const size_t close = text.find('>', from);
        if (close == std::string::npos) break;
        // With several "<" before the ">", the last one opens the tag.
        const size_t open = text.rfind('<', close);
        if (open == std::string::npos || open < from) {
            from = close + 1;
            continue;
        }
        const std::string tag = AsciiLower(text.substr(open, close - open + 1));
        const bool ignoreBlock = tag == kIgnorarTags;
        const TFiscTag* known = ignoreBlock ? nullptr : Tags.Find(tag);
        if (!ignoreBlock && known == nullptr) {
            from = close + 1;  // unknown tags stay in the text
            continue;
        }

        std::string replacement;
        size_t end = close + 1;  // end of the stretch being replaced
        if (!ignoreBlock && !known->Bloco) {
            if (!IgnorarTags && OnTraduzirTag) replacement = OnTraduzirTag(tag);
        } else {
            const std::string closing = "</" + tag.substr(1);
            const size_t closeAt = AsciiLower(text).find(closing, close + 1);
            if (closeAt == std::string::npos) {
                text.erase(open, close - open + 1);  // a block never closed loses its tag
                from = open;
                continue;
            }
            const std::string inner = text.substr(close + 1, closeAt - close - 1);
            end = closeAt + closing.size();
            if (ignoreBlock) {
                replacement = inner;
            } else {
                const std::string translated = TraduzTexto(inner);
                replacement = !IgnorarTags && OnTraduzirTagBloco
                                  ? OnTraduzirTagBloco(tag, translated)
                                  : translated;
            }
        }
        text.replace(open, end - open, replacement);
        from = open + replacement.size();
    }
    return text;
}

}  // namespace zorv
