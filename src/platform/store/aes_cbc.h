// The block cipher under the profile cipher: AES-256-CBC with a zero initialisation vector and
// PKCS#7 padding. Two back ends give the same bytes: OpenSSL's libcrypto on the desktop and
// mbed TLS's AES in the browser build, so a profile or transfer text moves between them.
#pragma once
#include <string>
#include <string_view>

namespace plat {

enum class AesOutcome {
  Ok,
  BadPadding,  // decryption only: wrong key, or a damaged or cut ciphertext
  Internal,    // the library refused
};

// `key` is 32 bytes; `out` receives the padded ciphertext (a whole number of 16-byte blocks).
AesOutcome AesCbcEncrypt(std::string_view plain, std::string_view key, std::string* out);
// `cipher` is a non-empty whole number of 16-byte blocks; `out` receives the unpadded bytes.
AesOutcome AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string* out);

}  // namespace plat
