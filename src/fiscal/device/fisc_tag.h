// The formatting tags known to the tag processor ("<n>", "</linha_simples>", "<ce>" …) and
// their owning list, looked up by name without regard to case.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zorv {

class TFiscTag {
  public:
    // The tag text: trimmed, lower case, always enclosed in "<" and ">".
    const std::string& Tag() const { return tag_; }
    void SetTag(const std::string& value);

    std::string Explicacao;  // help text
    bool Bloco = false;      // encloses a text up to its closing tag
    int Ordem = 0;           // 1-based position in its list

  private:
    std::string tag_;
};

class TFiscTags {
  public:
    TFiscTag& New();  // appended, Ordem set
    // Names paired with help texts by position (a name without one gets none).
    void AdicionaTags(const std::vector<std::string>& tags,
                      const std::vector<std::string>& explicacoes, bool bloco);
    // The tag with that name ("n", "<n>", "<N>" …), or nullptr.
    const TFiscTag* Find(const std::string& tag) const;

    int Count() const { return static_cast<int>(items_.size()); }
    const TFiscTag& operator[](int index) const { return *items_[index]; }
    void Clear() { items_.clear(); }

  private:
    std::vector<std::unique_ptr<TFiscTag>> items_;
};

// "name" → "<name>"; trimmed and lower-cased; a text already enclosed stays enclosed.
std::string NormalizeTag(const std::string& tag);

}  // namespace zorv
