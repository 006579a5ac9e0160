/*
 * Turns a secret into one line of text and back with OpenSSL's AES-256-GCM. Protecting draws a
 * random nonce, encrypts, and stores nonce, ciphertext and tag together as base64 behind a prefix;
 * opening cuts the same three pieces apart and hands out the text only once the tag has matched.
 * Both directions load the per-user key for the length of the call and wipe it afterwards.
 * Failures surface as std::runtime_error, while text without the prefix passes through the opening
 * side unchanged.
 */
#include "core/secret_store.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>
#include <string_view>

#include "core/secret_key_file.h"

namespace zorv {
namespace {

constexpr std::string_view kPrefix = "ENC1:";
// The nonce and tag sizes are part of the stored format: opening finds the pieces by these
// lengths, so changing either makes values already saved impossible to open.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
// Bound to every value, so a protected value of another kind cannot pass for one of these.
constexpr std::string_view kAssociatedData = "ZorvECF secret v1";

// Used only to check input before decoding. '=' is absent because padding is counted separately.
constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(const std::string& bytes) {
    // Every 3 bytes, or part of 3, become 4 characters: 28 bytes give 40 characters, plus 1 for
    // the NUL that the resize below cuts off.
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');  // the encoder ends with a NUL
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// False on any character outside the alphabet or a malformed end. The decoder alone would
// skip blanks at the ends and keep the bytes that stand for the padding, so both are seen to
// here.
bool FromBase64(std::string_view text, std::string& out) {
    out.clear();
    const size_t data = text.find_last_not_of('=') + 1;  // 0 when there is nothing but '='
    const size_t padding = text.size() - data;
    // Valid base64 comes in groups of 4 with at most two '=' at the end, so "A===" is refused
    // here.
    if (text.size() % 4 != 0 || padding > 2 ||
        text.substr(0, data).find_first_not_of(kBase64) != std::string_view::npos)
        return false;
    out.resize(text.size() / 4 * 3 + 1);
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) < padding) {
        out.clear();
        return false;
    }
    // The decoder returns 3 bytes for each group, padding included: "TQ==" gives n = 3 and padding
    // = 2, which leaves the single byte "M".
    out.resize(static_cast<size_t>(n) - padding);
    return true;
}

// Lets unique_ptr release the OpenSSL context on every way out, including the throws.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// The key is wiped from memory when it goes out of use.
class Key {
  public:
    // Reads the key file, creating it if needed, so constructing a Key can throw.
    Key() : bytes_(LoadOrCreateSecretKey()) {}
    ~Key() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }
    const unsigned char* data() const {
        return reinterpret_cast<const unsigned char*>(bytes_.data());
    }

  private:
    std::string bytes_;
};

// One message serves malformed text, a value that is too short and a failed tag check alike.
[[noreturn]] void CannotOpen() {
    throw std::runtime_error(
        "Não foi possível abrir a senha protegida (chave de outro usuário ou valor danificado)");
}

}  // namespace

bool IsProtectedSecret(const std::string& stored) {
    // Text shorter than the prefix simply compares unequal, so an empty string is not protected.
    return stored.compare(0, kPrefix.size(), kPrefix) == 0;
}

// The nonce is new on each call, so protecting the same text twice gives different results;
// compare secrets after opening them, not in stored form.
std::string ProtectSecret(const std::string& plain) {
    Key key;
    // GCM keeps the length of the text, so "abc" takes 12 + 3 + 16 = 31 bytes. The pointers below
    // write straight into this buffer, which must not be resized while they are in use.
    std::string sealed(kNonceBytes + plain.size() + kTagBytes, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    auto* body = nonce + kNonceBytes;
    if (RAND_bytes(nonce, kNonceBytes) != 1)
        throw std::runtime_error("Não foi possível proteger a senha");

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The order matters: choose the cipher, set the nonce length, and only then give the key and
    // nonce. The update with a null output feeds the associated data, which is authenticated but
    // not stored, and must precede the text. The tag exists only after the final step. The &&
    // chain stops at the first failure.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len,
                                reinterpret_cast<const unsigned char*>(kAssociatedData.data()),
                                static_cast<int>(kAssociatedData.size())) &&
              EVP_EncryptUpdate(ctx.get(), body, &len,
                                reinterpret_cast<const unsigned char*>(plain.data()),
                                static_cast<int>(plain.size())) &&
              EVP_EncryptFinal_ex(ctx.get(), body + len, &len) &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, body + plain.size());
    if (!ok) throw std::runtime_error("Não foi possível proteger a senha");
    return std::string(kPrefix) + ToBase64(sealed);
}

std::string UnprotectSecret(const std::string& stored) {
    if (!IsProtectedSecret(stored)) return stored;
    std::string sealed;
    // An empty secret still takes 28 bytes, nonce plus tag. Refusing anything shorter also keeps
    // the subtraction for bodySize from wrapping around.
    if (!FromBase64(std::string_view(stored).substr(kPrefix.size()), sealed) ||
        sealed.size() < static_cast<size_t>(kNonceBytes + kTagBytes))
        CannotOpen();
    Key key;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
    const auto* body = nonce + kNonceBytes;
    const size_t bodySize = sealed.size() - kNonceBytes - kTagBytes;
    std::string tag = sealed.substr(kNonceBytes + bodySize);
    std::string plain(bodySize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // Mirrors the steps of ProtectSecret, with the same associated data. The update writes text
    // that is not yet verified; the final step compares the tag set just before it, and fails if
    // the key, nonce, ciphertext or associated data differ.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len,
                                reinterpret_cast<const unsigned char*>(kAssociatedData.data()),
                                static_cast<int>(kAssociatedData.size())) &&
              EVP_DecryptUpdate(ctx.get(), out, &len, body, static_cast<int>(bodySize)) &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) &&
              EVP_DecryptFinal_ex(ctx.get(), out + len, &len) > 0;
    if (!ok) {
        // The buffer may already hold decrypted bytes whose tag did not match, so they are wiped
        // before the exception leaves.
        OPENSSL_cleanse(plain.data(), plain.size());
        CannotOpen();
    }
    return plain;
}

}  // namespace zorv
