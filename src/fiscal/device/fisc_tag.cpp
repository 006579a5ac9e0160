/*
 * Keeps formatting tags in one normalized spelling and looks them up by it, so SetTag and Find
 * must both go through NormalizeTag or names would stop matching.
 */
#include "fiscal/device/fisc_tag.h"

#include "core/ascii_case.h"
#include "core/trim.h"

namespace zorv {

std::string NormalizeTag(const std::string& tag) {
    std::string text = AsciiLower(Trim(tag));
    if (text.empty() || text.front() != '<') text.insert(text.begin(), '<');
    // An empty text has become "<" by now, so back() is valid and the result is "<>".
    if (text.back() != '>') text.push_back('>');
    return text;
}

void TFiscTag::SetTag(const std::string& value) {
    tag_ = NormalizeTag(value);
}

TFiscTag& TFiscTags::New() {
    items_.push_back(std::make_unique<TFiscTag>());
    // Count() already includes the new item, so the first gets 1.
    items_.back()->Ordem = Count();
    return *items_.back();
}

void TFiscTags::AdicionaTags(const std::vector<std::string>& tags,
                             const std::vector<std::string>& explicacoes, bool bloco) {
    for (size_t i = 0; i < tags.size(); ++i) {
        TFiscTag& tag = New();
        tag.SetTag(tags[i]);
        tag.Explicacao = i < explicacoes.size() ? explicacoes[i] : "";
        tag.Bloco = bloco;
    }
}

const TFiscTag* TFiscTags::Find(const std::string& tag) const {
    const std::string wanted = NormalizeTag(tag);
    for (const auto& item : items_)
        if (item->Tag() == wanted) return item.get();
    return nullptr;
}

}  // namespace zorv
