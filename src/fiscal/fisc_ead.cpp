/*
 * Signs text with an RSA key through OpenSSL and puts the signature on the last line of a file.
 * AssinarArquivoComEAD takes the PEM text from its event, tests it, loads the whole file, lets
 * AssinaConteudo build the new text and then replaces the file. The static methods share no state,
 * so the key is parsed anew at each use. VerificarArquivoChave puts a key file through the same
 * parser as signing does.
 */
#include "fiscal/fisc_ead.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cctype>
#include <memory>

#include "core/atomic_file.h"
#include "core/hexadecimal.h"

namespace zorv {
namespace {

constexpr size_t kTamanhoMaximoArquivo = 512u * 1024u * 1024u;
// Bounds both the key file and the PEM text, which also keeps the size within the int that
// BIO_new_mem_buf takes.
constexpr size_t kTamanhoMaximoChave = 64u * 1024u;

struct LiberaBIO {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct LiberaChave {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct LiberaContexto {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

std::unique_ptr<EVP_PKEY, LiberaChave> LeChavePrivada(const std::string& pem) {
    if (pem.empty() || pem.size() > kTamanhoMaximoChave) throw EFiscEADErro("Erro ao ler a Chave");
    // The BIO reads the bytes of pem in place, so pem must outlive it; both are used only within
    // this call.
    std::unique_ptr<BIO, LiberaBIO> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) throw EFiscEADErro("Erro ao ler a Chave");
    // No pass-phrase prompt: a protected key without its phrase counts as unreadable.
    std::unique_ptr<EVP_PKEY, LiberaChave> chave(PEM_read_bio_PrivateKey(
        bio.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr));
    // A PEM key of another kind, such as an elliptic curve one, parses well but is refused here.
    if (!chave || EVP_PKEY_base_id(chave.get()) != EVP_PKEY_RSA)
        throw EFiscEADErro("Erro ao ler a Chave");
    return chave;
}

// Where the last line begins when it is a signature line; npos otherwise. Trailing line
// breaks do not count as a line.
size_t InicioLinhaEAD(const std::string& conteudo) {
    // For "abc\r\nEAD12\r\n", fim drops from 12 to 10, the last break before it is at 4 and the
    // result is 5.
    size_t fim = conteudo.size();
    while (fim > 0 && (conteudo[fim - 1] == '\r' || conteudo[fim - 1] == '\n')) --fim;
    // With nothing but line breaks fim is 0, and fim - 1 would wrap around.
    size_t quebra = fim == 0 ? std::string::npos : conteudo.rfind('\n', fim - 1);
    size_t inicio = quebra == std::string::npos ? 0 : quebra + 1;
    if (fim - inicio < 3) return std::string::npos;
    // Only these three letters decide, in either case; the rest of the line is not examined.
    for (size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(conteudo[inicio + i])) != "EAD"[i])
            return std::string::npos;
    return inicio;
}

}  // namespace

std::string TFiscEAD::CalculaEAD(const std::string& Texto, const std::string& ChavePEM) {
    auto chave = LeChavePrivada(ChavePEM);
    std::unique_ptr<EVP_MD_CTX, LiberaContexto> ctx(EVP_MD_CTX_new());
    size_t tamanho = 0;
    // The last call, given no buffer, only reports the room the signature needs: 256 bytes for a
    // 2048-bit key, hence 512 digits in the result.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_md5(), nullptr, chave.get()) != 1 ||
        EVP_DigestSignUpdate(ctx.get(), Texto.data(), Texto.size()) != 1 ||
        EVP_DigestSignFinal(ctx.get(), nullptr, &tamanho) != 1)
        throw EFiscEADErro("Erro ao calcular a assinatura do arquivo");
    std::string assinatura(tamanho, '\0');
    if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()),
                            &tamanho) != 1)
        throw EFiscEADErro("Erro ao calcular a assinatura do arquivo");
    // The second call sets tamanho to the length really written, so only that part is converted.
    return Hexadecimal(std::string_view(assinatura.data(), tamanho));
}

std::string TFiscEAD::AssinaConteudo(const std::string& Conteudo, const std::string& ChavePEM) {
    std::string texto = Conteudo;
    size_t inicio = InicioLinhaEAD(texto);
    // The break before the old line stays, so signing again with the same key yields the same text
    // instead of a second signature line.
    if (inicio != std::string::npos) texto.resize(inicio);
    // Added before the signature is calculated, because the signature covers this break too; empty
    // content is signed as a lone "\r\n".
    if (texto.empty() || texto.back() != '\n') texto += "\r\n";
    return texto + "EAD" + CalculaEAD(texto, ChavePEM);
}

std::string TFiscEAD::LerArquivoChave(const std::string& NomeArquivo) {
    std::string pem;
    if (NomeArquivo.empty() ||
        ReadWholeFile(NomeArquivo, pem, kTamanhoMaximoChave) != ReadResult::Ok)
        return "";
    return pem;
}

void TFiscEAD::VerificarArquivoChave(const std::string& NomeArquivo) {
    if (NomeArquivo.empty())
        throw EFiscEADErro(
            "A chave de assinatura dos arquivos fiscais não está configurada.\r\n"
            "Informe o arquivo PEM da chave privada em [Assinatura] ChavePrivada do ZorvECF.ini.");
    const std::string pem = LerArquivoChave(NomeArquivo);
    if (pem.empty())
        throw EFiscEADErro(
            "Não foi possível ler a chave de assinatura dos arquivos fiscais:\r\n\"" + NomeArquivo +
            "\"");
    try {
        // Only the exception matters here; the parsed key is dropped, and the new message adds the
        // file name.
        LeChavePrivada(pem);
    } catch (const EFiscEADErro&) {
        throw EFiscEADErro("O arquivo \"" + NomeArquivo +
                           "\" não contém uma chave privada RSA utilizável (PEM sem senha).");
    }
}

void TFiscEAD::AssinarArquivoComEAD(const std::string& NomeArquivo) {
    std::string chave;
    // Without a handler the key stays empty, which the next call refuses.
    if (OnGetChavePrivada) OnGetChavePrivada(chave);
    LeChavePrivada(chave);  // refuse before touching the file

    std::string conteudo;
    switch (ReadWholeFile(NomeArquivo, conteudo, kTamanhoMaximoArquivo)) {
        case ReadResult::Ok:
            break;
        case ReadResult::Missing:
            throw EFiscEADErro("Arquivo não encontrado: " + NomeArquivo);
        default:
            throw EFiscEADErro("Erro ao ler o arquivo: " + NomeArquivo);
    }
    // The signed text is complete in memory before anything is written, so a failed signature
    // leaves the file unchanged.
    std::string assinado = AssinaConteudo(conteudo, chave);
    try {
        ReplaceFileAtomically(NomeArquivo, assinado);
    } catch (const std::runtime_error&) {
        throw EFiscEADErro("Erro ao gravar o arquivo: " + NomeArquivo);
    }
}

}  // namespace zorv
