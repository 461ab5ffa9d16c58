// Loading, creating, saving and moving the player's profile, and what happens to saves that
// cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/scene/log.h"
#include "platform/scene/template.h"
#include "profile_fixture.h"
#include "support/profile_keys.h"

namespace profile_test {
namespace {

using data::UserDataManager;

// Each seed gets its own memory store, scene and manager scope, so a profile made in one pass
// cannot be found by the next.
TEST_F(ProfileFixture, FirstRunMasksCurrenciesAndGivesFreeCharacters) {
  // Several scene seeds: every draw must hide the amount behind a value between -9999 and -100.
  for (uint64_t seed : {1u, 2u, 99u, 12345u}) {
    SCOPED_TRACE(seed);
    plat::MemorySettingsStore mem;
    RecordingStore st(mem);
    plat::Services sv = services;
    sv.settings = &st;
    plat::Scene sc(seed);
    sc.SetServices(&sv);
    // Declared after the scene and the stores, so it is destroyed before them; the managers are
    // fetched while it is alive.
    core::GameSceneScope sco(&sc, core::Managers::onDemand);
    FillTables(*data::TableManager::instance());
    auto& m = testing_support::KeyedProfileManager();
    m.Load();

    EXPECT_TRUE(m.loadComplete);
    EXPECT_FALSE(m.profileRecovered());
    // Built whole and written once, so a run stopped half-way leaves no half-made profile.
    EXPECT_EQ(st.writes[UserDataManager::kProfileEntry], 1);
    EXPECT_EQ(m.GetGold(), 0);
    EXPECT_EQ(m.GetGem(), 0);
    // An amount is kept as two numbers that add up to it: value -250 with randValue 250 makes 0.
    // That is why GetGold gives 0 while the entry itself holds something far from it.
    for (const auto* list : {&m.userData.goldList, &m.userData.gemList}) {
      ASSERT_EQ(list->size(), 1u);
      EXPECT_GE((*list)[0].value, -9999);
      EXPECT_LE((*list)[0].value, -100);
      EXPECT_EQ((*list)[0].randValue, -(*list)[0].value);
    }
    // Read from the store beneath the recording one and decrypted again, so the comparison covers
    // what was written, not just what Load left in memory.
    auto stored = data::UserData::Decrypt(mem.GetString(UserDataManager::kProfileEntry),
                                          testing_support::ShippedProfileKeys().store.c_str());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, m.userData);
    ASSERT_EQ(stored->characterList.size(), 3u);  // the free ones, in table order
    EXPECT_EQ(stored->characterList[0].characterNo, 1);
    EXPECT_EQ(stored->characterList[1].characterNo, 2);
    EXPECT_EQ(stored->characterList[2].characterNo, 4);
    EXPECT_EQ(stored->selectCharacterNo, 1);
    // A fresh start sets these counters to 1, whereas a field merely absent from a stored profile
    // falls back to its default, such as defence level 0 in the next test.
    EXPECT_EQ(stored->currentStageNo, 1);
    EXPECT_EQ(stored->grade, 1);
    EXPECT_EQ(stored->attackLv, 1);
    EXPECT_EQ(stored->defenceLv, 1);
    EXPECT_EQ(stored->currentTournamentRound, 1);
    EXPECT_EQ(stored->tournamentRewardStep, 1);
  }
}

// Both records are seeded before Load. Since characterList holds an entry, the starting values are
// not applied: attack level stays 7 and the absent defence level stays 0.
TEST_F(ProfileFixture, StoredProfileIsRepairedOnLoad) {
  // Stage 0 reads as 1; missing currencies get fresh masked entries (and are saved); unknown
  // fields are ignored and absent ones keep their defaults.
  StoreProfileJson(R"({"UserKey":"abcdefghijKR","grade":4,"exp":300,"currentStageNo":0,)"
                   R"("characterList":[{"characterNo":5}],"attackLv":7,"futureField":[1,2]})");
  memory.SetString(UserDataManager::kEtcEntry, R"({"soundState":1,"gameCount":12})");
  auto& m = Manager();
  m.Load();
  EXPECT_TRUE(m.loadComplete);
  EXPECT_EQ(m.GetStageNo(), 1);
  EXPECT_EQ(m.GetGrade(), 4);
  EXPECT_EQ(m.GetAttackLv(), 7);
  EXPECT_EQ(m.GetDefenceLv(), 0);  // a stored profile keeps its own levels
  // The key abcdefghijKR has 12 characters, and the last two give the country.
  EXPECT_EQ(m.GetCountryCode(), "KR");
  EXPECT_EQ(m.GetSoundState(), 1);
  EXPECT_EQ(m.GetGameCount(), 12);
  EXPECT_EQ(m.GetGold(), 0);
  // No saving call follows Load in this test, so the new currency entries must have been saved by
  // Load itself.
  auto stored = StoredProfile();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->goldList.size(), 1u);
  EXPECT_EQ(stored->gemList.size(), 1u);
  EXPECT_LE(stored->goldList[0].value, -100);
  EXPECT_FALSE(m.profileRecovered());
}

// What triggers the restart is the missing character list, not an unreadable text. Attack level 9
// and round 4 both go back to 1, but the currency survives: 10 + 5 = 15.
TEST_F(ProfileFixture, StoredProfileWithoutCharactersIsGivenTheStartingOnes) {
  StoreProfileJson(R"({"grade":2,"attackLv":9,"currentTournamentRound":4,"goldList":[{"value":10,"randValue":5}]})");
  auto& m = Manager();
  m.Load();
  EXPECT_EQ(m.userData.characterList.size(), 3u);
  EXPECT_EQ(m.GetAttackLv(), 1);  // the start also resets levels and the tournament
  EXPECT_EQ(m.GetCurrentTournamentRound(), 1);
  EXPECT_EQ(m.GetGold(), 15);
}

TEST_F(ProfileFixture, UnreadableProfileIsKeptAsideAndANewOneStarted) {
  // Proper JSON under the transfer key, so nothing but the key is wrong. Its first 8 Base64
  // characters, used for the cut-short case, stand for just 6 bytes.
  const std::string wrongKey =
      *plat::EncryptToBase64(R"({"grade":3})", testing_support::ShippedProfileKeys().transfer.c_str()).text;
  // The cases fail at successive depths: the encoding, the key, the JSON syntax, the kind of the
  // top value, then the kind and range of a field. 2147483648 is one above the largest 32-bit int.
  // In the last case value and randValue each fit, but 2147483647 + 9999 does not.
  struct Case {
    const char* what;
    std::string stored;
  } cases[] = {
      {"not Base64", "%%% not a profile %%%"},
      {"wrong key", wrongKey},
      {"cut short", wrongKey.substr(0, 8)},
      {"not JSON", *plat::EncryptToBase64("{\"grade\":", testing_support::ShippedProfileKeys().store.c_str()).text},
      {"not an object", *plat::EncryptToBase64("[1,2]", testing_support::ShippedProfileKeys().store.c_str()).text},
      {"wrong type",
       *plat::EncryptToBase64(R"({"grade":"3"})", testing_support::ShippedProfileKeys().store.c_str()).text},
      {"fraction", *plat::EncryptToBase64(R"({"exp":1.5})", testing_support::ShippedProfileKeys().store.c_str()).text},
      {"too large",
       *plat::EncryptToBase64(R"({"exp":1e300})", testing_support::ShippedProfileKeys().store.c_str()).text},
      {"past int",
       *plat::EncryptToBase64(R"({"exp":2147483648})", testing_support::ShippedProfileKeys().store.c_str()).text},
      {"null",
       *plat::EncryptToBase64(R"({"nickName":null})", testing_support::ShippedProfileKeys().store.c_str()).text},
      {"bad list",
       *plat::EncryptToBase64(R"({"characterList":[1]})", testing_support::ShippedProfileKeys().store.c_str()).text},
      {"lone surrogate",
       *plat::EncryptToBase64(R"({"nickName":"\ud800"})", testing_support::ShippedProfileKeys().store.c_str()).text},
      {"amount overflows", *plat::EncryptToBase64(R"({"goldList":[{"value":2147483647,"randValue":9999}]})",
                                                  testing_support::ShippedProfileKeys().store.c_str())
                                .text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat::MemorySettingsStore mem;
    RecordingStore st(mem);
    plat::Services sv = services;
    sv.settings = &st;
    plat::Scene sc(3);
    sc.SetServices(&sv);
    core::GameSceneScope sco(&sc, core::Managers::onDemand);
    FillTables(*data::TableManager::instance());
    mem.SetString(UserDataManager::kProfileEntry, c.stored);
    mem.SetString("Quilmore.unreadable.1", "an older unreadable save");

    auto& m = testing_support::KeyedProfileManager();
    m.Load();
    EXPECT_TRUE(m.loadComplete);
    EXPECT_TRUE(m.profileRecovered());
    EXPECT_FALSE(m.profileRecoveredMessage().empty());
    // The older copy stays; this one goes under the next free name.
    EXPECT_EQ(mem.GetString("Quilmore.unreadable.1"), "an older unreadable save");
    // The copy is the raw stored text, not a decoded or repaired form, which some of these cases
    // could not even have.
    EXPECT_EQ(mem.GetString("Quilmore.unreadable.2"), c.stored);
    // A fresh, readable first-run profile is in place.
    auto fresh = data::UserData::Decrypt(mem.GetString(UserDataManager::kProfileEntry),
                                         testing_support::ShippedProfileKeys().store.c_str());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->characterList.size(), 3u);
    EXPECT_EQ(m.GetGold(), 0);
    EXPECT_EQ(m.GetGrade(), 1);
    m.ClearProfileRecoveredMessage();
    EXPECT_FALSE(m.profileRecovered());
  }
}

// When the spare name cannot be written, the entry holds the one remaining copy. The manager then
// plays from memory, and later changes such as AddGold must not save over it either.
TEST_F(ProfileFixture, UnreadableProfileThatCannotBeKeptAsideIsNeverOverwritten) {
  memory.SetString(UserDataManager::kProfileEntry, "garbage");
  store.refusePrefix = "Quilmore.unreadable.";
  auto& m = Manager();
  m.Load();
  EXPECT_TRUE(m.profileRecovered());
  EXPECT_EQ(memory.GetString(UserDataManager::kProfileEntry), "garbage");
  m.AddGold(50);  // play goes on, but the unreadable save stays in place
  EXPECT_EQ(m.GetGold(), 50);
  EXPECT_EQ(memory.GetString(UserDataManager::kProfileEntry), "garbage");
  // Counting writes is stricter than comparing text: writing the same text again would pass the
  // comparison above.
  EXPECT_EQ(store.writes[UserDataManager::kProfileEntry], 0);
}

// The cipher's keys are settings of the scene, and the environment overrides them; a key of the
// wrong length is refused when the scene is read.
TEST(ProfileKeys, TheSceneSetsTheKeysAndTheEnvironmentOverridesThem) {
  const std::string envKey(32, 'E');
  struct Case {
    const char* env;  // nullptr: unset
    std::string expected;
  } cases[] = {{nullptr, testing_support::ShippedProfileKeys().store}, {envKey.c_str(), envKey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env ? "from the environment" : "from the scene");
    // Must come before the component is created and Load runs, as the first save already uses the
    // key.
    if (c.env) setenv(UserDataManager::kStoreKeyVariable, c.env, 1);
    plat::MemorySettingsStore mem;
    plat::Services sv;
    sv.settings = &mem;
    plat::Scene sc(3);
    sc.SetServices(&sv);
    core::GameSceneScope scope(&sc, core::Managers::onDemand);
    FillTables(*data::TableManager::instance());
    const std::string node = R"({"name":"U","components":[{"type":"UserDataManager","storeKey":")" +
                             testing_support::ShippedProfileKeys().store + R"(","transferKey":")" +
                             testing_support::ShippedProfileKeys().transfer + R"("}]})";
    ASSERT_NE(sc.Instantiate(plat::TemplateNode{plat::Json::parse(node), "keys"}), nullptr);
    UserDataManager::instance()->Load();
    // The store starts empty, so Load writes a first-run profile, and the key that decrypts it
    // tells which setting won.
    EXPECT_TRUE(data::UserData::Decrypt(mem.GetString(UserDataManager::kProfileEntry), c.expected));
    // Environment changes last for the whole process, so the variable is removed before the next
    // pass; this does nothing if it was unset.
    unsetenv(UserDataManager::kStoreKeyVariable);
  }
  setenv(UserDataManager::kStoreKeyVariable, "too short", 1);
  plat::Scene sc(3);
  core::GameSceneScope scope(&sc, core::Managers::onDemand);
  std::vector<std::string> errors;
  // The lambda captures nothing and gets the vector through the void pointer. It is installed
  // before Instantiate so that messages from reading the scene are caught.
  plat::SetLogHook([](plat::LogLevel, std::string_view text,
                      void* to) { static_cast<std::vector<std::string>*>(to)->emplace_back(text); },
                   &errors);
  sc.Instantiate(plat::TemplateNode{plat::Json::parse(R"({"components":[{"type":"UserDataManager"}]})"), "bad"});
  UserDataManager::instance()->Load();
  // Removed before errors goes out of scope; a later log line would otherwise write to a destroyed
  // vector.
  plat::SetLogHook(nullptr, nullptr);
  unsetenv(UserDataManager::kStoreKeyVariable);
  EXPECT_FALSE(UserDataManager::instance()->loadComplete) << "no profile is read or written without its key";
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
    return e.find("storeKey must be 32 characters") != std::string::npos;
  }));
}

// A store that cannot be read at all is not an absent profile: nothing stored is set aside or
// written over, play goes on unsaved, and the player is told.
TEST_F(ProfileFixture, AStoreReadErrorOverwritesNothingAndTellsThePlayer) {
  StoreProfileJson(R"({"grade":3,"exp":300,"characterList":[{"characterNo":2}],"selectCharacterNo":2})");
  // Taken while reads still work. The failure is switched on in the recording store, so the final
  // checks can still read the memory store beneath it.
  const std::string stored = memory.GetString(UserDataManager::kProfileEntry);
  memory.SetString(UserDataManager::kEtcEntry, R"({"gameCount":12})");
  store.failReads = true;
  auto& m = Manager();
  m.Load();
  EXPECT_TRUE(m.profileRecovered());
  EXPECT_NE(m.profileRecoveredMessage().find("could not be read"), std::string::npos) << m.profileRecoveredMessage();
  // One change to each record, AddGold for the profile and SetGameCount for the settings, since
  // neither may be written after the failed read.
  m.AddGold(50);
  m.SetGameCount();
  EXPECT_EQ(m.GetGold(), 50) << "play goes on";
  EXPECT_EQ(memory.GetString(UserDataManager::kProfileEntry), stored);
  EXPECT_EQ(memory.GetString(UserDataManager::kEtcEntry), R"({"gameCount":12})");
  EXPECT_EQ(store.writes[UserDataManager::kProfileEntry], 0);
  EXPECT_EQ(store.writes[UserDataManager::kEtcEntry], 0);
  EXPECT_FALSE(memory.HasKey("Quilmore.unreadable.1"));
}

TEST_F(ProfileFixture, UnreadableSettingsAreKeptAsideAndReset) {
  // In order: an unquoted key, which is no JSON; a boolean where a number belongs; a number one
  // below the smallest 32-bit int; and a string where an object belongs.
  for (const char* bad : {"{soundState:1}", R"({"soundState":true})", R"({"gameCount":-2147483649})", "\"x\""}) {
    SCOPED_TRACE(bad);
    memory.SetString(UserDataManager::kEtcEntry, bad);
    // Frees name 1 again; otherwise the second pass would put its copy under name 2 and the check
    // for name 1 would fail.
    memory.DeleteKey("EtcUserInfo.unreadable.1");
    auto& m = Manager();
    m.userEtcInfo = {};
    m.Load();
    EXPECT_TRUE(m.loadComplete);
    EXPECT_TRUE(m.profileRecovered());
    EXPECT_EQ(memory.GetString("EtcUserInfo.unreadable.1"), bad);
    EXPECT_EQ(m.userEtcInfo, data::UserEtcInfo{});
    EXPECT_EQ(memory.GetString(UserDataManager::kEtcEntry), data::UserEtcInfo{}.ToJsonText());
    m.ClearProfileRecoveredMessage();
  }
}

// A record stored as a number instead of text is unreadable, not missing: it is moved aside as it
// is, the player is told, and only then is a fresh record written in its place.
TEST_F(ProfileFixture, ARecordThatIsNoTextIsKeptAsideNotOverwritten) {
  for (const char* entry : {UserDataManager::kProfileEntry, UserDataManager::kEtcEntry}) {
    SCOPED_TRACE(entry);
    const std::string aside = std::string(entry) + ".unreadable.1";
    memory.DeleteKey(aside);
    memory.SetInt(entry, 12345);
    auto& m = Manager();
    m.Load();
    EXPECT_TRUE(m.loadComplete);
    EXPECT_TRUE(m.profileRecovered()) << "the player is told";
    // The kind is checked as well as the value: the copy must still be a number, not 12345 turned
    // into text.
    EXPECT_FALSE(memory.IsText(aside));
    EXPECT_EQ(memory.GetInt(aside), 12345) << "the stored number is kept as it was";
    EXPECT_TRUE(memory.IsText(entry)) << "a fresh record is in place";
    m.ClearProfileRecoveredMessage();
  }
}

TEST_F(ProfileFixture, SaveThenLoadGivesTheSameRecords) {
  auto& m = Manager();
  m.Load();
  m.AddGold(1234);
  m.AddGem(7);
  ASSERT_TRUE(m.SetNickName("\xED\x95\x9C\xEA\xB8\x80 name"));
  m.UnlockCharacter(5);
  // The same pair twice raises one count to 2, while the pair 1 and 4 reads 0 below, so counts are
  // kept per pair.
  m.AddShowAdsAmount(1, 3);
  m.AddShowAdsAmount(1, 3);
  m.SetVibState(1);
  const data::UserData before = m.userData;
  const data::UserEtcInfo etcBefore = m.userEtcInfo;

  // Emptied so that what the equality checks see must come from the store.
  m.userData = {};
  m.userEtcInfo = {};
  m.Load();
  EXPECT_EQ(m.userData, before);
  EXPECT_EQ(m.userEtcInfo, etcBefore);
  EXPECT_EQ(m.GetGold(), 1234);
  EXPECT_EQ(m.GetShowAdsCount(1, 3), 2);
  EXPECT_EQ(m.GetShowAdsCount(1, 4), 0);
  // The plain amount never appears in the stored JSON.
  EXPECT_EQ(StoredProfile()->ToJsonText()->find("1234"), std::string::npos);
}

// ResetData acts on the stored records alone. The next Load must then take the profile as absent,
// not as unreadable, so no recovery notice appears.
TEST_F(ProfileFixture, ResetDataMakesTheNextLoadAFirstRun) {
  auto& m = Manager();
  m.Load();
  m.AddGold(500);
  m.ResetData();
  EXPECT_EQ(m.GetGold(), 500);  // memory untouched
  EXPECT_EQ(memory.GetString(UserDataManager::kProfileEntry), "");
  EXPECT_EQ(memory.GetString(UserDataManager::kEtcEntry), "");
  m.userData = {};
  m.Load();
  EXPECT_EQ(m.GetGold(), 0);
  EXPECT_FALSE(m.profileRecovered());
}

TEST_F(ProfileFixture, TransferTextMovesTheProfile) {
  auto& m = Manager();
  m.Load();
  m.AddGold(321);
  m.SetStageNo(6);
  const std::string text = m.GetUserInfoSaveData();
  ASSERT_FALSE(text.empty());
  // The transfer key, not the store key.
  EXPECT_FALSE(data::UserData::Decrypt(text, testing_support::ShippedProfileKeys().store.c_str()));
  EXPECT_TRUE(data::UserData::Decrypt(text, testing_support::ShippedProfileKeys().transfer.c_str()));
  const data::UserData exported = m.userData;

  // Moves the live profile away from the exported state; otherwise the import would have nothing
  // to undo.
  m.AddGold(1000);
  m.SetStageNo(9);
  ASSERT_TRUE(m.SetUserInfoSaveData(text));
  EXPECT_EQ(m.userData, exported);
  EXPECT_EQ(*StoredProfile(), exported);

  // An imported profile without currencies gets them.
  auto noGold = plat::EncryptToBase64(R"({"grade":2,"characterList":[{"characterNo":1}]})",
                                      testing_support::ShippedProfileKeys().transfer.c_str());
  ASSERT_TRUE(m.SetUserInfoSaveData(*noGold.text));
  EXPECT_EQ(m.userData.goldList.size(), 1u);
  EXPECT_EQ(m.userData.gemList.size(), 1u);
  EXPECT_EQ(m.GetGold(), 0);
}

TEST_F(ProfileFixture, BadTransferTextChangesNothing) {
  auto& m = Manager();
  m.Load();
  m.AddGold(77);
  const data::UserData before = m.userData;
  const std::string storedBefore = memory.GetString(UserDataManager::kProfileEntry);
  // Taken before the export below, so the final comparison also shows that exporting does not
  // write the profile.
  const int writesBefore = store.writes[UserDataManager::kProfileEntry];
  const std::string good = m.GetUserInfoSaveData();
  // Dropping 4 characters removes one whole Base64 group, so the length still divides by 4 and the
  // damage lies in the content. The profile under the store key is intact but has the wrong key.
  // The last text consists of legal Base64 characters and is aimed at the length limit.
  for (const std::string& bad :
       {std::string(""), std::string("hello"), good.substr(0, good.size() - 4),
        m.userData.Encrypt(testing_support::ShippedProfileKeys().store.c_str()).value(),
        *plat::EncryptToBase64(R"({"grade":"high"})", testing_support::ShippedProfileKeys().transfer.c_str()).text,
        std::string(UserDataManager::kMaxTransferTextLength + 4, 'A')}) {
    EXPECT_FALSE(m.SetUserInfoSaveData(bad)) << bad.substr(0, 40);
    EXPECT_EQ(m.userData, before);
  }
  EXPECT_EQ(memory.GetString(UserDataManager::kProfileEntry), storedBefore);
  EXPECT_EQ(store.writes[UserDataManager::kProfileEntry], writesBefore);
}

TEST_F(ProfileFixture, UserKeyAndCountryCode) {
  auto& m = Manager();
  m.Load();
  // The country is units 11 and 12 of the key, and what follows them is ignored. In the emoji case
  // 2 units and 8 digits make ten, with JP next; the literal is split so that the digits are not
  // read as part of the \x80 escape.
  struct Case {
    std::string key, country;
  } cases[] = {
      {"0123456789KR", "KR"},
      {"0123456789USextra", "US"},
      {"short", ""},  // too short for a country code: stored, no crash
      {"", ""},
      // Texts count UTF-16 code units: the emoji takes two of the first ten.
      {"\xF0\x9F\x98\x80" "01234567JP", "JP"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(m.SetUserKey(c.key));
    EXPECT_EQ(m.GetUserKey(), c.key);
    EXPECT_EQ(m.GetCountryCode(), c.country) << c.key;
    EXPECT_EQ(StoredProfile()->UserKey, c.key);
  }
  // \xC3 opens a two-byte UTF-8 character that is never finished, so the key is refused and the
  // last good one stays.
  EXPECT_FALSE(m.SetUserKey("bad\xC3"));
  EXPECT_EQ(m.GetUserKey(), cases[4].key);

  // Load takes the country code only from a key of exactly 12 characters.
  m.SetUserKey("0123456789DE");
  // SetUserKey has already set the code, so it is cleared to show what Load derives by itself.
  m.countryCode.clear();
  m.Load();
  EXPECT_EQ(m.GetCountryCode(), "DE");
  m.SetUserKey("0123456789DEx");
  m.countryCode.clear();
  m.Load();
  EXPECT_EQ(m.GetCountryCode(), "");

  ASSERT_TRUE(m.SetNickName("Bo"));
  // The full key is the user key followed by the nickname in Base64: the bytes 42 6F of Bo become
  // Qm8=.
  EXPECT_EQ(m.GetFullUserKey(), "0123456789DExQm8=");
}

TEST_F(ProfileFixture, KeysAreSettingsAndBadOnesAreRefused) {
  auto& m = Manager();
  EXPECT_FALSE(m.SetStoreKey("too short"));
  const std::string other = "0123456789abcdef0123456789ABCDEF";
  // Set before Load, so that the first-run profile is already written under this key. It has the
  // required 32 characters.
  ASSERT_TRUE(m.SetStoreKey(other));
  m.Load();
  m.AddGold(5);
  EXPECT_FALSE(StoredProfile());  // not readable with the default key any more
  auto mine = data::UserData::Decrypt(memory.GetString(UserDataManager::kProfileEntry), other);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->goldList[0].Get(), 5);
}

}  // namespace
}  // namespace profile_test
