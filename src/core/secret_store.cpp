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
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
// Bound to every value, so a protected value of another kind cannot pass for one of these.
constexpr std::string_view kAssociatedData = "ZorvECF secret v1";

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// False on any character outside the alphabet or a malformed end.
bool FromBase64(std::string_view text, std::string& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    unsigned v = 0;
    int bits = 0;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        int d;
        if (c == '=') {
            if (i + 2 < text.size()) return false;
            ++padding;
            continue;
        }
        if (padding) return false;
        if (c >= 'A' && c <= 'Z')
            d = c - 'A';
        else if (c >= 'a' && c <= 'z')
            d = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            d = c - '0' + 52;
        else if (c == '+')
            d = 62;
        else if (c == '/')
            d = 63;
        else
            return false;
        v = (v << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    return true;
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// The key is wiped from memory when it goes out of use.
class Key {
  public:
    Key() : bytes_(LoadOrCreateSecretKey()) {}
    ~Key() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }
    const unsigned char* data() const {
        return reinterpret_cast<const unsigned char*>(bytes_.data());
    }

  private:
    std::string bytes_;
};

[[noreturn]] void CannotOpen() {
    throw std::runtime_error(
        "Não foi possível abrir a senha protegida (chave de outro usuário ou valor danificado)");
}

}  // namespace

bool IsProtectedSecret(const std::string& stored) {
    return stored.compare(0, kPrefix.size(), kPrefix) == 0;
}

std::string ProtectSecret(const std::string& plain) {
    Key key;
    std::string sealed(kNonceBytes + plain.size() + kTagBytes, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    auto* body = nonce + kNonceBytes;
    if (RAND_bytes(nonce, kNonceBytes) != 1)
        throw std::runtime_error("Não foi possível proteger a senha");

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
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
        OPENSSL_cleanse(plain.data(), plain.size());
        CannotOpen();
    }
    return plain;
}

}  // namespace zorv
