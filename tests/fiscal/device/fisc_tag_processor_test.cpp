// Translation of formatting tags into printer codes, with the component's kind of tag set.
#include <gtest/gtest.h>

#include "fiscal/device/fisc_tag_processor.h"

namespace zorv {
namespace {

// Runs texts through a TFiscTagProcessor loaded with three single tags and three block tags, and
// compares the result. SetUp registers the tags and installs two callbacks that make each
// translation visible: a single tag comes out in braces, a block in square brackets with its
// content. Tests then replace or remove the callbacks or change the processor's flags, and since
// the fixture is built anew for each test, those changes do not spread.
class TagProcessor : public ::testing::Test {
  protected:
    void SetUp() override {
        // Three tags but two help texts: they are paired by position, so the last tag ends up with
        // an empty explanation.
        processor.AdicionaTags({"<n>", "</n>", "</linha_simples>"},
                               {"Liga Negrito", "Desliga Negrito"}, false);
        // The uneven spelling is deliberate: blanks, capitals and missing brackets must all be
        // normalised to the "<ad>" form.
        processor.AdicionaTags({"<ce>", " <AD> ", "ean13"}, {}, true);
        processor.OnTraduzirTag = [](const std::string& tag) {
            return "{" + tag.substr(1, tag.size() - 2) + "}";
        };
        processor.OnTraduzirTagBloco = [](const std::string& tag, const std::string& content) {
            return "[" + tag.substr(1, tag.size() - 2) + ":" + content + "]";
        };
    }

    TFiscTagProcessor processor;
};

TEST_F(TagProcessor, TagListKeepsNormalisedNamesOrderAndHelp) {
    const TFiscTags& tags = processor.Tags;
    ASSERT_EQ(tags.Count(), 6);
    EXPECT_EQ(tags[4].Tag(), "<ad>");
    EXPECT_EQ(tags[5].Tag(), "<ean13>");
    EXPECT_EQ(tags[0].Explicacao, "Liga Negrito");
    EXPECT_EQ(tags[2].Explicacao, "");  // no help text at its position
    // Ordem counts from 1 across the whole list, so index 2 has order 3.
    EXPECT_EQ(tags[2].Ordem, 3);
    EXPECT_TRUE(tags[3].Bloco);
    EXPECT_FALSE(tags[1].Bloco);
    ASSERT_NE(tags.Find("<N>"), nullptr);
    EXPECT_EQ(tags.Find("</LINHA_SIMPLES>")->Ordem, 3);
    EXPECT_EQ(tags.Find("<x>"), nullptr);
}

TEST_F(TagProcessor, TranslatesTagsAndBlocks) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"sem tags", "sem tags"},
        {"<n>Negrito</n> normal", "{n}Negrito{/n} normal"},
        {"<N>X</N>", "{n}X{/n}"},        // case-insensitive
        {"a <b> c <n>", "a <b> c {n}"},  // unknown tags stay
        {"1 < 2 <n>x", "1 < 2 {n}x"},    // the last "<" opens the tag
        {"<<n>>", "<{n}>"},
        {"<ce>TITULO</ce>fim", "[ce:TITULO]fim"},
        {"<CE>a</ce>", "[ce:a]"},
        {"<ce><n>a</n></CE>", "[ce:{n}a{/n}]"},  // inner text translated first
        {"<ce>a<ad>b</ad>c</ce>", "[ce:a[ad:b]c]"},
        {"<ce>sem fechamento", "sem fechamento"},  // opening tag removed
        {"<ce><ce>a</ce></ce>", "[ce:a]</ce>"},    // the first closing tag ends it
        {"<ignorar_tags><n>cru</n></ignorar_tags><n>", "<n>cru</n>{n}"},
        {"<ignorar_tags>aberto", "aberto"},
        {"</linha_simples>", "{/linha_simples}"},
        {"<ean13>789</ean13>", "[ean13:789]"},
        {">><<", ">><<"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(processor.TraduzTexto(c.in), c.out) << c.in;
}

TEST_F(TagProcessor, ReplacementIsNotScannedAgain) {
    // The callback answers with a tag that is itself known. If the output were scanned again, the
    // translation would never end.
    processor.OnTraduzirTag = [](const std::string&) { return std::string("<n>"); };
    EXPECT_EQ(processor.TraduzTexto("<n>x<n>"), "<n>x<n>");
}

TEST_F(TagProcessor, IgnoringTagsDropsSinglesAndKeepsBlockContent) {
    processor.IgnorarTags = true;
    // The block loses its tags but keeps its text, and the single tag inside it is dropped as
    // well: "a" and "b" remain.
    EXPECT_EQ(processor.TraduzTexto("<n>a</n><ce><n>b</ce>"), "ab");
}

TEST_F(TagProcessor, MissingCallbacksBehaveAsIgnoring) {
    processor.OnTraduzirTag = nullptr;
    processor.OnTraduzirTagBloco = nullptr;
    EXPECT_EQ(processor.TraduzTexto("<n>a</n><ce>b</ce>"), "ab");
}

TEST_F(TagProcessor, DisabledProcessorReturnsTheTextUnchanged) {
    // Unlike ignoring, which removes the tags, disabling leaves them in the text.
    processor.Habilitado = false;
    EXPECT_EQ(processor.TraduzTexto("<n>a<ce>b</ce>"), "<n>a<ce>b</ce>");
}

}  // namespace
}  // namespace zorv
