// The save cipher: a known answer from the openssl command line, round trips, and refusal of
// every kind of damaged input.
#include <gtest/gtest.h>

#include <string>

#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "platform/store/cipher.h"
#include "support/profile_keys.h"

namespace {

const char* const kStoreKey = testing_support::ShippedProfileKeys().store.c_str();

// A first-run profile with a nickname outside ASCII, exactly as the game writes it.
constexpr const char* kProfileJson =
    R"({"UserKey":"","nickName":"Zoë","grade":1,"exp":0,"currentStageNo":1,)"
    R"("goldList":[{"value":-1234,"randValue":1234}],"gemList":[{"value":-567,"randValue":567}],)"
    R"("showAdsList":[],"characterList":[{"characterNo":1},{"characterNo":2}],"selectCharacterNo":1,)"
    R"("attackLv":1,"defenceLv":1,"currentTournamentRound":1,"startTournamentTime":0,"tournamentRewardStep":1})";

// Computed once with the openssl command line from the UTF-8 text above and the store key:
//   K=$(printf '%s' "$STORE_KEY" | xxd -p -c 64)
//   printf '%s' "$JSON" | openssl enc -aes-256-cbc -K $K -iv 00000000000000000000000000000000 -base64 -A
constexpr const char* kProfileCipher =
    "pSZsHqKiyT0a5KmP7MWG8UKRVYrNbcKEv0uKfbBB68durmShvcqPnOs9BI9BCNX66fu/eaGt4DhM1i27M+tggJOEmIdibPGM66YftafxxZsLC8D5"
    "iQDWXuwmlar1HXOvvodc0svqt+kpbewXMj+1NscMjVckH3LZdolDiNpAPrPeX95XIco3YVf1cQ7kdP/9QCk917S4D+3fP6PKq7rVgD2+45sTFo7G"
    "hyIgsPc5XTjPvaoe6ax29N7Lb4PfF+wlX71Kthl+Peap6NNqh3ylZEN+8gF9iuIDci8RbB7mxJMSSVPSrtpD30cYRPPX6mr05ZyQ/hHiDUoE6gHu"
    "2RFqE9U5U0tEjzIijiqWf7MDovOAI6kgFiP8foeUBl+JQz+oUWSo/c+gVsZA/zt3Wy5OroIB4ZOe3a4IMxos/z3ndT3hPCABfGqAKcODGVg9Dklg"
    "jpK7Ce256aaLixgAfOGJlBZKj0Gy2scK7FY2MOqxxmw=";
// The same command on an empty text (one block of padding).
constexpr const char* kEmptyCipher = "3Y81LbVBbthgQOHgOkaB2A==";

TEST(Cipher, MatchesOpensslCommandLine) {
  data::UserData d;
  d.nickName = "Zo\xC3\xAB";
  d.currentStageNo = 1;
  d.goldList = {{-1234, 1234}};
  d.gemList = {{-567, 567}};
  d.characterList = {{1}, {2}};
  d.selectCharacterNo = 1;
  d.attackLv = d.defenceLv = 1;
  d.currentTournamentRound = 1;
  d.tournamentRewardStep = 1;
  ASSERT_EQ(d.ToJsonText(), std::optional<std::string>(kProfileJson));  // fields in declaration order
  EXPECT_EQ(d.Encrypt(kStoreKey), std::optional<std::string>(kProfileCipher));

  auto back = plat::DecryptFromBase64(kProfileCipher, kStoreKey);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back.text, kProfileJson);
  EXPECT_EQ(data::UserData::Decrypt(kProfileCipher, kStoreKey), std::optional<data::UserData>(d));

  EXPECT_EQ(plat::EncryptToBase64("", kStoreKey).text, std::optional<std::string>(kEmptyCipher));
  EXPECT_EQ(plat::DecryptFromBase64(kEmptyCipher, kStoreKey).text, std::optional<std::string>(""));
}

TEST(Cipher, RoundTripsAnyLengthAndText) {
  for (const std::string& text : {std::string("a"), std::string(15, 'x'), std::string(16, 'y'), std::string(17, 'z'),
                                 std::string("\xF0\x9F\x98\x80 \xED\x95\x9C"), std::string(5000, 'q')}) {
    auto enc = plat::EncryptToBase64(text, kStoreKey);
    ASSERT_TRUE(enc.ok()) << text.size();
    auto dec = plat::DecryptFromBase64(*enc.text, kStoreKey);
    ASSERT_TRUE(dec.ok()) << text.size();
    EXPECT_EQ(*dec.text, text);
  }
}

TEST(Cipher, Base64IsStandardAndStrict) {
  struct Case {
    std::string bytes, text;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xFB\xFF", "+/8="}};
  for (const auto& c : cases) {
    EXPECT_EQ(plat::Base64Encode(c.bytes), c.text);
    EXPECT_EQ(plat::Base64Decode(c.text), std::optional<std::string>(c.bytes));
  }
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zg==Zg==", "Zm9v\n", " Zm9v", "Zm-v", "Zm_v", "Zh==", "Zm9=",
                          "=Zg=", "Zg=a"})
    EXPECT_FALSE(plat::Base64Decode(bad)) << bad;
}

TEST(Cipher, DamagedInputFailsWithItsReason) {
  const std::string good = *plat::EncryptToBase64("{\"grade\":3}", kStoreKey).text;
  std::string flipped = good;
  flipped[flipped.size() - 4] = flipped[flipped.size() - 4] == 'A' ? 'B' : 'A';  // last block damaged
  // A key of the right length that is not the store key.
  const std::string otherKey = testing_support::ShippedProfileKeys().transfer.c_str();
  // The bytes FF FE 7B 7D (not UTF-8), encrypted with the store key by the same openssl command.
  const std::string notUtf8 = "SQ0xIDnLOauvMQ5IEngHBw==";

  struct Case {
    std::string text, key;
    plat::CipherError error;
  } cases[] = {
      {"not base64!", kStoreKey, plat::CipherError::BadBase64},
      {"", kStoreKey, plat::CipherError::BadLength},
      {plat::Base64Encode("short"), kStoreKey, plat::CipherError::BadLength},
      {plat::Base64Encode(std::string(17, 'a')), kStoreKey, plat::CipherError::BadLength},
      {good.substr(0, good.size() - 3), kStoreKey, plat::CipherError::BadBase64},
      {good.substr(0, good.size() - 4), kStoreKey, plat::CipherError::BadLength},  // a cut block
      {flipped, kStoreKey, plat::CipherError::BadPadding},
      {good, otherKey, plat::CipherError::BadPadding},
      {notUtf8, kStoreKey, plat::CipherError::BadUtf8},
      {good, "short key", plat::CipherError::BadKey},
      {good, std::string(kStoreKey) + "x", plat::CipherError::BadKey},
  };
  for (const auto& c : cases) {
    auto r = plat::DecryptFromBase64(c.text, c.key);
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text << " -> " << plat::CipherErrorName(r.error);
  }
  EXPECT_EQ(plat::EncryptToBase64("x", "short key").error, plat::CipherError::BadKey);
  EXPECT_EQ(plat::EncryptToBase64("\xC3", kStoreKey).error, plat::CipherError::BadUtf8);
}

TEST(Cipher, Utf8Check) {
  for (const char* ok : {"", "abc", "\xC3\xAB", "\xED\x9F\xBF", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"})
    EXPECT_TRUE(plat::IsValidUtf8(ok)) << ok;
  for (const char* bad : {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF",
                          "a\xC3(", "\xF0\x9F\x98"})
    EXPECT_FALSE(plat::IsValidUtf8(bad)) << bad;
}

}  // namespace
