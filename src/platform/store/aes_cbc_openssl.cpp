#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

#include "platform/store/aes_cbc.h"

namespace plat {
namespace {

constexpr size_t kBlock = 16;

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The library readied for the one cipher the game uses, once: without reading the system's
// configuration and without listing every cipher and digest by name (most of the first
// profile write of a start-up went there). Only this file uses the library: the game's
// sockets speak no TLS.
bool Ready() {
  static const bool ready = OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ADD_ALL_CIPHERS |
                                                    OPENSSL_INIT_NO_ADD_ALL_DIGESTS,
                                                nullptr) == 1;
  return ready;
}

AesOutcome Crypt(bool encrypt, std::string_view in, std::string_view key, std::string* out) {
  if (!Ready()) return AesOutcome::Internal;
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return AesOutcome::Internal;
  const unsigned char iv[kBlock] = {};
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), iv, encrypt ? 1 : 0) != 1)
    return AesOutcome::Internal;
  out->assign(in.size() + kBlock, '\0');
  int n1 = 0, n2 = 0;
  auto* o = reinterpret_cast<unsigned char*>(out->data());
  if (EVP_CipherUpdate(ctx.get(), o, &n1, Bytes(in), static_cast<int>(in.size())) != 1) return AesOutcome::Internal;
  // Decrypting, OpenSSL checks every padding byte here.
  if (EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1) return encrypt ? AesOutcome::Internal : AesOutcome::BadPadding;
  out->resize(static_cast<size_t>(n1) + static_cast<size_t>(n2));
  return AesOutcome::Ok;
}

}  // namespace

AesOutcome AesCbcEncrypt(std::string_view plain, std::string_view key, std::string* out) {
  return Crypt(true, plain, key, out);
}

AesOutcome AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string* out) {
  return Crypt(false, cipher, key, out);
}

}  // namespace plat
