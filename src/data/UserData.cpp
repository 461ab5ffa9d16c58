/*
 * Turns a profile into encrypted text and back. Encrypt goes from the record to JSON text, then
 * cipher and Base64; Decrypt undoes those steps and hands the text to FromJsonText, so a decrypted
 * profile meets the same field and currency checks as a plain one. A failure at one step ends the
 * chain with nullopt.
 */
#include "data/UserData.h"

#include "platform/store/cipher.h"

namespace data {

bool operator==(const UserDataInt& a, const UserDataInt& b) { return a.value == b.value && a.randValue == b.randValue; }
bool operator==(const UserCharacterInfo& a, const UserCharacterInfo& b) { return a.characterNo == b.characterNo; }
bool operator==(const UserShowAdsInfo& a, const UserShowAdsInfo& b) {
  return a.itemType == b.itemType && a.itemNo == b.itemNo && a.count == b.count;
}
// Compares the JSON forms, so a field counts towards equality when UserData::Fields lists it.
bool operator==(const UserData& a, const UserData& b) { return a.ToJson() == b.ToJson(); }

OrderedJson UserData::ToJson() const { return WriteRecord(*this); }

std::optional<std::string> UserData::ToJsonText() const { return DumpProfileJson(ToJson()); }

std::optional<UserData> UserData::FromJsonText(std::string_view text, std::string* why) {
  std::optional<UserData> d = ReadRecord<UserData>(text, "UserData", why);
  if (!d) return std::nullopt;
  // The reader has checked the two parts separately, but their sum can still overflow: 2147483647
  // and 1 both fit an int, 2147483648 does not.
  for (const auto* list : {&d->goldList, &d->gemList})
    for (const UserDataInt& v : *list)
      if (!UserDataInt::SumFits(v.value, v.randValue)) {
        if (why) *why = "a currency amount is out of range";
        return std::nullopt;
      }
  return d;
}

std::optional<std::string> UserData::Encrypt(std::string_view key) const {
  std::optional<std::string> text = ToJsonText();
  if (!text) return std::nullopt;
  plat::CipherResult c = plat::EncryptToBase64(*text, key);
  if (!c.ok()) return std::nullopt;
  return std::move(*c.text);
}

std::optional<UserData> UserData::Decrypt(std::string_view text, std::string_view key, std::string* why) {
  plat::CipherResult c = plat::DecryptFromBase64(text, key);
  if (!c.ok()) {
    if (why) *why = plat::CipherErrorName(c.error);
    return std::nullopt;
  }
  return FromJsonText(*c.text, why);
}

}  // namespace data
