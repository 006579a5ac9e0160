#include "core/config_store.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"
#include "core/file_lock.h"
#include "core/paths.h"
#include "core/secret_store.h"
#include "core/system_error_text.h"
#include "core/text_codec.h"
#include "core/trim.h"

namespace zorv {
namespace {

// A settings file holds a few hundred bytes; anything far larger is not one of ours.
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
// Longer lines (and lines holding NUL bytes) are junk: no section or key is read from them.
constexpr size_t kMaxLineBytes = 64 * 1024;

// The blanks around a settings name or value: space, tab, vertical tab and form feed.
std::string_view TrimLinha(std::string_view s) {
    return TrimView(s, " \t\v\f");
}

bool SameName(std::string_view a, std::string_view b) {
    return Utf8Upper(a) == Utf8Upper(b);
}

enum class LineKind { Other, Section, Key };

struct IniLine {
    std::string raw;  // the bytes as found, without the line break
    LineKind kind = LineKind::Other;
    std::string name;   // section or key name, UTF-8
    std::string value;  // key value, UTF-8
};

IniLine Classify(std::string raw) {
    IniLine line;
    line.raw = std::move(raw);
    if (line.raw.size() > kMaxLineBytes || line.raw.find('\0') != std::string::npos) return line;
    std::string text = DecodeLegacyText(line.raw);
    std::string_view t = TrimLinha(text);
    if (t.empty() || t.front() == ';' || t.front() == '#') return line;
    if (t.front() == '[') {
        size_t close = t.find(']');
        if (close == std::string_view::npos) return line;
        line.kind = LineKind::Section;
        line.name = TrimLinha(t.substr(1, close - 1));
        return line;
    }
    size_t eq = t.find('=');
    if (eq == std::string_view::npos || eq == 0) return line;
    line.kind = LineKind::Key;
    line.name = TrimLinha(t.substr(0, eq));
    line.value = TrimLinha(t.substr(eq + 1));
    return line;
}

struct IniFile {
    std::vector<IniLine> lines;
    std::string newline = "\n";
    bool bom = false;
    bool finalNewline = true;
};

IniFile Parse(std::string content) {
    IniFile file;
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        file.bom = true;
        content.erase(0, 3);
    }
    if (content.find("\r\n") != std::string::npos) file.newline = "\r\n";
    file.finalNewline = content.empty() || content.back() == '\n';
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string raw = content.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        file.lines.push_back(Classify(std::move(raw)));
        start = end + 1;
    }
    return file;
}

std::string Serialize(const IniFile& file) {
    std::string out;
    if (file.bom) out = "\xEF\xBB\xBF";
    for (size_t i = 0; i < file.lines.size(); ++i) {
        out += file.lines[i].raw;
        if (i + 1 < file.lines.size() || file.finalNewline) out += file.newline;
    }
    return out;
}

// Where a key sits: the section's header line and the key's line, when present. The first
// section and the first key of a name win, as with Windows.
struct Location {
    std::optional<size_t> section;
    std::optional<size_t> key;
    size_t sectionEnd = 0;  // one past the last line of the section
};

Location Find(const IniFile& file, std::string_view section, std::string_view key) {
    Location at;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const IniLine& line = file.lines[i];
        if (!at.section) {
            if (line.kind == LineKind::Section && SameName(line.name, section)) at.section = i;
            continue;
        }
        if (line.kind == LineKind::Section) {
            at.sectionEnd = i;
            return at;
        }
        if (!at.key && line.kind == LineKind::Key && SameName(line.name, key)) at.key = i;
    }
    at.sectionEnd = file.lines.size();
    return at;
}

void CheckName(const std::string& name, std::string_view forbidden, const char* what) {
    if (TrimLinha(name).empty() || name.find_first_of(forbidden) != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw std::invalid_argument(std::string("Nome de ") + what +
                                    " inválido no arquivo de configuração: \"" + name + "\"");
}

// A value stays on its own line: line breaks become spaces and NUL bytes are dropped, so a
// value can never add keys or sections of its own.
std::string OneLine(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\r' || c == '\n')
            out += ' ';
        else if (c != '\0')
            out += c;
    }
    return out;
}

// The whole file, or an error naming it: a missing file reads as empty.
std::string ReadForUpdate(const std::string& path) {
    std::string content;
    int error = 0;
    switch (ReadWholeFile(path, content, kMaxFileBytes, &error)) {
        case ReadResult::Ok:
        case ReadResult::Missing:
            return content;
        case ReadResult::Unreadable:
            throw std::runtime_error("Não foi possível ler o arquivo de configuração " + path +
                                     ": " + SystemErrorText(error) + ".");
        case ReadResult::TooLarge:
            break;
    }
    throw std::runtime_error("O arquivo de configuração " + path +
                             " é grande demais para ser um arquivo de configuração.");
}

void SetKey(IniFile& file, const std::string& section, const std::string& key,
            const std::string& text) {
    Location at = Find(file, section, key);
    if (at.key) {
        IniLine& line = file.lines[*at.key];
        line.raw = line.name + "=" + text;  // the key keeps its spelling, now in UTF-8
        return;
    }
    IniLine line = Classify(key + "=" + text);
    if (at.section) {
        // After the section's last non-blank line, so blank separators stay below it.
        size_t insertAt = at.sectionEnd;
        while (insertAt > *at.section + 1 && TrimLinha(file.lines[insertAt - 1].raw).empty())
            --insertAt;
        file.lines.insert(file.lines.begin() + static_cast<long>(insertAt), std::move(line));
    } else {
        if (!file.lines.empty() && !TrimLinha(file.lines.back().raw).empty())
            file.lines.push_back(Classify(""));
        file.lines.push_back(Classify("[" + section + "]"));
        file.lines.push_back(std::move(line));
    }
    file.finalNewline = true;
}

}  // namespace

std::string LerConfiguracao(const std::string& fileName, const std::string& section,
                            const std::string& defaultValue, const std::string& key) {
    std::string content;
    if (ReadWholeFile(ResolveProgramFile(fileName), content, kMaxFileBytes) != ReadResult::Ok)
        return defaultValue;
    IniFile file = Parse(std::move(content));
    Location at = Find(file, section, key);
    if (!at.key) return defaultValue;
    return file.lines[*at.key].value;
}

void GravarConfiguracao(const std::string& fileName, const std::string& section,
                        const std::string& value, const std::string& key) {
    GravarConfiguracoes(fileName, section, {{key, value}});
}

void GravarConfiguracoes(const std::string& fileName, const std::string& section,
                         const std::vector<ChaveValor>& valores) {
    CheckName(section, "[]\r\n", "seção");
    std::vector<ChaveValor> linhas;
    linhas.reserve(valores.size());
    for (const ChaveValor& v : valores) {
        CheckName(v.chave, "=\r\n", "chave");
        std::string text = OneLine(v.valor);
        if (text.size() + v.chave.size() + 1 > kMaxLineBytes)
            throw std::invalid_argument(
                "Valor grande demais para o arquivo de configuração (chave " + v.chave + ")");
        linhas.push_back({v.chave, std::move(text)});
    }

    std::string path = ResolveProgramFile(fileName);
    // Held from the read to the rename: another program's keys written meanwhile are in
    // what we read, and ours are in what it reads next.
    FileLock lock(LockFileFor(path));
    // Never replace a file we could not read: its other settings would be lost.
    IniFile file = Parse(ReadForUpdate(path));
    for (const ChaveValor& linha : linhas) SetKey(file, section, linha.chave, linha.valor);
    ReplaceFileAtomically(path, Serialize(file));
}

void VerificarArquivoConfiguracao(const std::string& fileName) {
    std::string path = ResolveProgramFile(fileName);
    std::string content = ReadForUpdate(path);
    // Text files hold no NUL bytes: this is some other kind of file, or a damaged one.
    if (content.find('\0') != std::string::npos)
        throw std::runtime_error("O arquivo de configuração " + path +
                                 " está danificado: não é um arquivo de texto.");
}

std::string LerSenhaConfiguracao(const std::string& fileName, const std::string& section,
                                 const std::string& key) {
    std::string path = ResolveProgramFile(fileName);
    IniFile file = Parse(ReadForUpdate(path));
    Location at = Find(file, section, key);
    if (!at.key) return "";
    try {
        return UnprotectSecret(file.lines[*at.key].value);
    } catch (const std::runtime_error&) {
        // Said in full: an empty password here would only surface later as a missing one.
        throw std::runtime_error("A senha protegida da chave " + key + " da seção [" + section +
                                 "] de " + path +
                                 " está danificada ou foi gravada com outra chave; grave a "
                                 "senha de novo ou restaure a chave de proteção do usuário.");
    }
}

void GravarSenhaConfiguracao(const std::string& fileName, const std::string& section,
                             const std::string& password, const std::string& key) {
    GravarConfiguracao(fileName, section, password.empty() ? "" : ProtectSecret(password), key);
}

}  // namespace zorv
