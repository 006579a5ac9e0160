// libFuzzer target: the formatting-tag processor with the fiscal printer component's tag
// set. Any text must translate without a crash, and the invariants below must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fiscal/device/fisc_tag_processor.h"

namespace {

zorv::TFiscTagProcessor& Processor() {
    static zorv::TFiscTagProcessor processor = [] {
        zorv::TFiscTagProcessor p;
        p.AdicionaTags(
            {"<e>", "</e>", "<n>", "</n>", "<s>", "</s>", "<c>", "</c>", "<i>", "</i>", "</fn>"},
            {}, false);
        p.AdicionaTags({"</linha_simples>", "</linha_dupla>", "</pular_linhas>"}, {}, false);
        p.AdicionaTags({"<ad>", "<ae>", "<ce>"}, {}, true);
        p.AdicionaTags({"<ean8>", "<ean13>", "<code39>", "<code128>"}, {}, true);
        // Codes that look like tags themselves must not be translated again.
        p.OnTraduzirTag = [](const std::string& tag) { return "<" + tag + ">"; };
        p.OnTraduzirTagBloco = [](const std::string& tag, const std::string& content) {
            return tag + "<" + content + ">";
        };
        return p;
    }();
    return processor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zorv::TFiscTagProcessor& processor = Processor();

    processor.IgnorarTags = false;
    processor.TraduzTexto(text);

    // Ignoring tags only ever removes text.
    processor.IgnorarTags = true;
    if (processor.TraduzTexto(text).size() > text.size()) std::abort();

    // Without a ">" there is no tag to translate.
    if (text.find('>') == std::string::npos && processor.TraduzTexto(text) != text) std::abort();
    return 0;
}
