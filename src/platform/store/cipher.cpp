/*
 * Turns UTF-8 text into Base64 of its AES ciphertext and back again. Encrypting checks the key,
 * the text and its length, then encrypts and encodes; decrypting undoes those steps in reverse
 * order and checks the result of each before going on. The first check that fails decides the
 * error returned, so a caller can tell a malformed text from a wrong key size. The functions share
 * no mutable state.
 */
#include "platform/store/cipher.h"

#include "platform/store/aes_cbc.h"

#include <climits>
#include <cstdint>

namespace plat {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kBlock = 16;

// Gives -1 for '=' as well, so the decoder must deal with padding before it calls this.
int Sextet(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

CipherResult Fail(CipherError e) {
  CipherResult r;
  r.error = e;
  return r;
}

}  // namespace

const char* CipherErrorName(CipherError e) {
  switch (e) {
    case CipherError::None: return "none";
    case CipherError::BadKey: return "key is not 32 bytes";
    case CipherError::BadBase64: return "not valid Base64";
    case CipherError::BadLength: return "ciphertext length is not a whole number of blocks";
    case CipherError::BadPadding: return "bad padding (wrong key or damaged text)";
    case CipherError::BadUtf8: return "decrypted bytes are not valid UTF-8";
    case CipherError::Internal: return "crypto library error";
  }
  return "unknown";
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Going through uint8_t first matters where char is signed: a byte such as 0xFF would
    // otherwise widen to a negative number and set the bits of its neighbours.
    const uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                       uint32_t(uint8_t(bytes[i + 2]));
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    // The single byte 0x4D becomes 0x4D0000, whose top two sextets are 19 and 16, giving "TQ==".
    const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // Empty text passes and decodes to an empty string; DecryptFromBase64 then rejects it by length.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int s[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      if (c == '=') {
        // Padding only in the last group, only in its last two places, and only at the end.
        if (!last || k < 2) return std::nullopt;
        ++pad;
        s[k] = 0;
      } else {
        if (pad) return std::nullopt;  // a character after padding
        s[k] = Sextet(c);
        if (s[k] < 0) return std::nullopt;
      }
    }
    const uint32_t v = (uint32_t(s[0]) << 18) | (uint32_t(s[1]) << 12) | (uint32_t(s[2]) << 6) | uint32_t(s[3]);
    out += static_cast<char>((v >> 16) & 0xFF);
    if (pad == 2) {
      // "TQ==" passes but "TR==" leaves 0x1000 here and is refused, so each byte string has just
      // one accepted spelling.
      if (v & 0xFFFF) return std::nullopt;  // unused bits must be zero
    } else {
      out += static_cast<char>((v >> 8) & 0xFF);
      if (pad == 1) {
        if (v & 0xFF) return std::nullopt;
      } else {
        out += static_cast<char>(v & 0xFF);
      }
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;  // continuation byte, overlong lead (C0, C1) or past F4
    }
    // Since i < n, the subtraction cannot wrap, and a sequence cut off at the end is refused
    // before its missing bytes are read.
    if (n - i < static_cast<size_t>(len)) return false;
    for (int k = 1; k < len; ++k) {
      const uint8_t cc = static_cast<uint8_t>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms and surrogates: E0 80 80 decodes to 0, which belongs in one byte.
    if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    // The lead byte F4 alone does not keep the value in range: F4 90 80 80 gives 0x110000.
    if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
    i += len;
  }
  return true;
}

CipherResult EncryptToBase64(std::string_view plainText, std::string_view key) {
  // The cipher layer receives only a pointer to the key and reads 32 bytes from it, so the length
  // must be checked before the call.
  if (key.size() != kCipherKeyBytes) return Fail(CipherError::BadKey);
  if (!IsValidUtf8(plainText)) return Fail(CipherError::BadUtf8);
  // Padding adds up to one block, so this margin keeps the ciphertext length within an int too.
  if (plainText.size() > static_cast<size_t>(INT_MAX) - kBlock) return Fail(CipherError::BadLength);
  std::string cipher;
  if (AesCbcEncrypt(plainText, key, &cipher) != AesOutcome::Ok) return Fail(CipherError::Internal);
  CipherResult r;
  r.text = Base64Encode(cipher);
  return r;
}

CipherResult DecryptFromBase64(std::string_view base64Text, std::string_view key) {
  if (key.size() != kCipherKeyBytes) return Fail(CipherError::BadKey);
  std::optional<std::string> cipher = Base64Decode(base64Text);
  if (!cipher) return Fail(CipherError::BadBase64);
  // Even empty plain text encrypts to one full block of padding, so a valid ciphertext is never
  // empty.
  if (cipher->empty() || cipher->size() % kBlock != 0 || cipher->size() > static_cast<size_t>(INT_MAX))
    return Fail(CipherError::BadLength);
  std::string plain;
  switch (AesCbcDecrypt(*cipher, key, &plain)) {
    case AesOutcome::Ok: break;
    case AesOutcome::BadPadding: return Fail(CipherError::BadPadding);
    case AesOutcome::Internal: return Fail(CipherError::Internal);
  }
  // A wrong key can by chance produce valid padding; the bytes it yields are often not UTF-8 and
  // are then caught here.
  if (!IsValidUtf8(plain)) return Fail(CipherError::BadUtf8);
  CipherResult r;
  r.text = std::move(plain);
  return r;
}

}  // namespace plat
