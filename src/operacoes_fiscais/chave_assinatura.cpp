/*
 * Makes the RSA signing pair, writes it to two PEM files, and can work out the public key again
 * from the private file alone. Keys are turned into text through OpenSSL memory buffers, and smart
 * pointers own each OpenSSL object, so an exception on the way releases them. GerarChaveAssinatura
 * reports failure by throwing; GerarChaveNaPastaDoPrograma wraps it with the operator's consent
 * and shows the failure.
 */
#include "operacoes_fiscais/chave_assinatura.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "core/atomic_file.h"
#include "core/paths.h"
#include "core/ui_services.h"

namespace zorv {
namespace {

constexpr int kBitsChave = 2048;
// The reading limit, 64 × 1024 = 65536 bytes, which fits easily in the int length that OpenSSL
// takes below.
constexpr size_t kTamanhoMaximoChave = 64u * 1024u;

struct LiberaBIO {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct LiberaChave {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Chave = std::unique_ptr<EVP_PKEY, LiberaChave>;

std::string TextoDoBIO(BIO* bio) {
    char* dados = nullptr;
    // OpenSSL hands out a pointer into the buffer's own memory, with no terminating zero promised.
    // The text is therefore copied by length, while the BIO is still alive.
    const long tamanho = BIO_get_mem_data(bio, &dados);
    return tamanho > 0 ? std::string(dados, static_cast<size_t>(tamanho)) : std::string();
}

// The PEM text written by `escreve` into a memory buffer.
template <typename Escreve>
std::string Pem(Escreve&& escreve) {
    std::unique_ptr<BIO, LiberaBIO> bio(BIO_new(BIO_s_mem()));
    // The PEM writers return 1 on success; a buffer that could not be made is caught before
    // `escreve` would use it.
    if (!bio || escreve(bio.get()) != 1)
        throw std::runtime_error("Não foi possível escrever a chave de assinatura.");
    return TextoDoBIO(bio.get());
}

std::string PublicaPEM(EVP_PKEY* chave) {
    return Pem([&](BIO* bio) { return PEM_write_bio_PUBKEY(bio, chave); });
}

}  // namespace

TChaveGerada GerarChaveAssinatura(const std::string& arquivoPrivada,
                                  const std::string& arquivoPublica) {
    Chave chave(EVP_RSA_gen(kBitsChave));
    if (!chave) throw std::runtime_error("Não foi possível gerar a chave de assinatura.");
    // The null cipher leaves the private PEM unencrypted, so the owner-only mode given to its file
    // below is what limits who can read it.
    const std::string privada = Pem([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, chave.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    // Both texts are complete before the first file is replaced, so a failure to encode either key
    // leaves the old pair in place.
    TChaveGerada gerada{arquivoPrivada, arquivoPublica, PublicaPEM(chave.get())};
    ReplaceFileAtomically(arquivoPrivada, privada, /*ownerOnly=*/true);
    ReplaceFileAtomically(arquivoPublica, gerada.PublicaPEM);
    return gerada;
}

std::optional<TChaveGerada> GerarChaveNaPastaDoPrograma(UIServices& ui) {
    const std::string privada = ResolveProgramFile(kArquivoChavePrivada);
    std::error_code ec;
    if (std::filesystem::exists(privada, ec) &&
        ui.MessageBox("Já existe uma chave em " + privada +
                          ".\rSubstituí-la? Os arquivos assinados com ela não poderão mais "
                          "ser conferidos com a nova chave pública.",
                      MsgIcon::Warning, MsgButtons::YesNo) != MsgAnswer::Yes)
        return std::nullopt;
    try {
        return GerarChaveAssinatura(privada, ResolveProgramFile(kArquivoChavePublica));
    } catch (const std::exception& e) {
        ui.MessageBox(e.what(), MsgIcon::Error, MsgButtons::OK);
        return std::nullopt;
    }
}

std::string ChavePublicaDoArquivo(const std::string& arquivoPrivada) {
    std::string pem;
    if (ReadWholeFile(arquivoPrivada, pem, kTamanhoMaximoChave) != ReadResult::Ok) return "";
    // The BIO reads straight from `pem` without copying it, so `pem` must outlive it and stay
    // unchanged meanwhile.
    std::unique_ptr<BIO, LiberaBIO> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return "";
    // No pass-phrase prompt: a protected key reads as no key here.
    Chave chave(PEM_read_bio_PrivateKey(
        bio.get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr));
    return chave ? PublicaPEM(chave.get()) : "";
}

}  // namespace zorv
