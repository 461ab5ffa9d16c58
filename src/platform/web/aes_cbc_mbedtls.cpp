// The browser build's AES-256-CBC: mbed TLS's block cipher with the padding done here, byte for
// byte what OpenSSL gives on the desktop (PKCS#7: every pad byte holds the pad length, 1 to 16).
#include <mbedtls/aes.h>


#include "platform/store/aes_cbc.h"

namespace plat {
namespace {

constexpr size_t kBlock = 16;

// Ties the cipher context to a scope, so that each early return below still frees the key schedule
// held in it.
struct Aes {
  mbedtls_aes_context ctx;
  Aes() { mbedtls_aes_init(&ctx); }
  ~Aes() { mbedtls_aes_free(&ctx); }
};

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

AesOutcome AesCbcEncrypt(std::string_view plain, std::string_view key, std::string* out) {
  Aes aes;
  // 256 is the key length in bits: mbed TLS reads 32 bytes from the pointer whatever the view's
  // length, so the caller must pass a full 32-byte key.
  if (mbedtls_aes_setkey_enc(&aes.ctx, Bytes(key), 256) != 0) return AesOutcome::Internal;
  // Runs from 1 to 16, never 0: 20 bytes get 12 more, and 16 bytes get a whole extra block, so
  // that the last byte can be read as a pad length when decrypting.
  const size_t pad = kBlock - plain.size() % kBlock;
  std::string padded(plain);
  padded.append(pad, static_cast<char>(pad));
  out->assign(padded.size(), '\0');
  unsigned char iv[kBlock] = {};
  if (mbedtls_aes_crypt_cbc(&aes.ctx, MBEDTLS_AES_ENCRYPT, padded.size(), iv, Bytes(padded),
                            reinterpret_cast<unsigned char*>(out->data())) != 0)
    return AesOutcome::Internal;
  return AesOutcome::Ok;
}

AesOutcome AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string* out) {
  if (cipher.empty() || cipher.size() % kBlock != 0) return AesOutcome::BadPadding;
  Aes aes;
  if (mbedtls_aes_setkey_dec(&aes.ctx, Bytes(key), 256) != 0) return AesOutcome::Internal;
  out->assign(cipher.size(), '\0');
  unsigned char iv[kBlock] = {};
  auto* o = reinterpret_cast<unsigned char*>(out->data());
  if (mbedtls_aes_crypt_cbc(&aes.ctx, MBEDTLS_AES_DECRYPT, cipher.size(), iv, Bytes(cipher), o) != 0)
    return AesOutcome::Internal;
  const size_t pad = o[cipher.size() - 1];
  // This check comes before the loop: with at least 16 bytes of output, a pad of at most 16 keeps
  // the start index from wrapping below zero.
  if (pad < 1 || pad > kBlock) return AesOutcome::BadPadding;
  for (size_t i = cipher.size() - pad; i < cipher.size(); ++i)
    if (o[i] != pad) return AesOutcome::BadPadding;
  out->resize(cipher.size() - pad);
  return AesOutcome::Ok;
}

}  // namespace plat
