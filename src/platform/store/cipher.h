// The cipher that keeps the player's profile unreadable in the settings store and in the
// transfer text: AES-256-CBC with a zero initialisation vector and PKCS#7 padding, carried as
// standard Base64 text. The key is the UTF-8 bytes of a 32-character key text, used directly.
// Every function is safe on any input: bad input gives a failure result, never a crash.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The number of key bytes AES-256 takes.
inline constexpr size_t kCipherKeyBytes = 32;

// Why a decryption failed (for log lines; never carries the key or the text).
enum class CipherError {
  None,
  BadKey,      // the key is not exactly 32 bytes
  BadBase64,   // not canonical standard Base64 with "=" padding
  BadLength,   // the ciphertext is empty or not a whole number of 16-byte blocks
  BadPadding,  // wrong key, or a damaged or cut ciphertext
  BadUtf8,     // the decrypted bytes are not valid UTF-8
  Internal,    // the crypto library refused (out of memory and the like)
};

const char* CipherErrorName(CipherError e);

struct CipherResult {
  std::optional<std::string> text;
  CipherError error = CipherError::None;
  bool ok() const { return text.has_value(); }
};

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string Base64Encode(std::string_view bytes);
// Strict: only the standard alphabet, length a multiple of 4, padding only at the end, and
// unused bits of the last character zero (so every accepted text re-encodes to itself).
std::optional<std::string> Base64Decode(std::string_view text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Encrypts the UTF-8 text with the key; fails on a key that is not 32 bytes or on text that is
// not valid UTF-8.
CipherResult EncryptToBase64(std::string_view plainText, std::string_view key);
// Reverses EncryptToBase64; the result is valid UTF-8.
CipherResult DecryptFromBase64(std::string_view base64Text, std::string_view key);

}  // namespace plat
