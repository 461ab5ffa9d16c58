/*
 * Keeps the player's profile and settings in memory and writes them to the settings store, the
 * profile encrypted and the settings as their own JSON record. Load comes first: it reads both
 * entries, sets unreadable ones aside or blocks writing over them, fills in what a profile needs,
 * and then sets loadComplete. After that the setters change userData or userEtcInfo and write the
 * whole record again through Save or SaveEtcInfo, which both end in Write. Three flags steer this:
 * holdSaves_ merges several changes into one write, while profileWritesBlocked_ and
 * etcWritesBlocked_ protect an entry that could not be read. The same profile also travels as a
 * transfer text, encrypted with a second key.
 */
#include "data/UserDataManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/TimeManager.h"
#include "data/UserDataTables.h"
#include "platform/store/cipher.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "platform/store/settings_store.h"
#include "platform/scene/template.h"
#include "platform/scene/utf8.h"

namespace data {

namespace {

// Used when KeepAside has moved the old entry, so the new profile can be saved in its place.
constexpr const char* kProfileLostNotice =
    "Your saved progress could not be read, so a new profile has been started. "
    "The old save has been kept so that it can be recovered.";
// Used when the old entry could not be moved; profileWritesBlocked_ is then set so that Save does
// not write over it.
constexpr const char* kProfileBlockedNotice =
    "Your saved progress could not be read and could not be set aside, so progress made now "
    "will not be saved. Please restart the game.";
constexpr const char* kStoreUnwritableNotice =
    "Your progress cannot be saved: the game's save file cannot be written. You can keep playing, "
    "but what you win now will be lost when the game closes.";
// Used when the store itself fails to answer, for the profile or the settings. What it holds may
// still be sound, so no entry is moved.
constexpr const char* kStoreUnreadableNotice =
    "Your saved progress could not be read just now. It has been left as it is, and nothing will be "
    "saved until the game is restarted.";
constexpr const char* kSettingsLostNotice = "Your saved settings could not be read and have been reset.";

// a + b, stopping at the ends of the int range.
int SaturatingAdd(int a, int b) {
  // The sum is made in 64 bits because an int sum could overflow before the clamp. 2147483647 + 1
  // gives 2147483648 here and comes back as 2147483647.
  const int64_t s = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Texts count UTF-16 code units. Decodes one code point of valid UTF-8 at s[i].
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  // The first byte gives the length and the top bits, and each following byte adds six bits. ED 95
  // 9C has length 3: 0x0D, then 0x15, then 0x1C, which makes U+D55C. The input must be valid UTF-8
  // and i must stand on a first byte. A sequence cut off by the end of the text is not read past
  // it, but i still moves by the full length.
  const uint8_t c = static_cast<uint8_t>(s[i]);
  int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = NextCodePoint(utf8, i);
    if (cp >= 0x10000) {
      // Code points above U+FFFF take two units of ten bits each. U+1F600 less 0x10000 is 0xF600;
      // its upper bits give 0xD83D and its lower bits 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// A half of a surrogate pair left alone becomes U+FFFD, so the result is always valid UTF-8.
std::string ToUtf8(std::u16string_view s) {
  std::string out;
  auto put = [&out](uint32_t cp) { plat::AppendUtf8(out, cp); };
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Joins the two halves again, the reverse of the split in ToUtf16: 0xD83D and 0xDE00 give
      // U+1F600.
      put(0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) + (static_cast<uint32_t>(s[i + 1]) - 0xDC00));
      // The second half has been used; without this step it would be met again as a lone half and
      // add a U+FFFD.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      put(0xFFFD);
    } else {
      put(u);
    }
  }
  return out;
}

// The country code carried by a 12-character account key: its characters 11 and 12.
std::string CountryCodeOf(std::string_view key) {
  // Positions count UTF-16 units, not bytes, so a key with non-ASCII characters must be converted
  // before it is cut. "ABCDEFGHIJKR" gives "KR"; fewer than 12 units give an empty code, and units
  // past the twelfth are ignored.
  const std::u16string k = ToUtf16(key);
  if (k.size() < 12) return "";
  return ToUtf8(std::u16string_view(k).substr(10, 2));
}

// Counts bytes, so a key with non-ASCII characters reaches the length with fewer than 32
// characters.
bool KeyUsable(const std::string& key) { return key.size() == plat::kCipherKeyBytes; }

}  // namespace

// ---- settings ----

void UserDataManager::Serialize(plat::Fields& f) {
  // Works on copies so that a key of the wrong length leaves the member as it was. When reading, a
  // non-empty environment variable takes precedence over the value in the settings.
  std::string store = storeKey_, transfer = transferKey_;
  f("storeKey", store)("transferKey", transfer);
  if (f.reading()) {
    if (const char* e = std::getenv(kStoreKeyVariable); e && *e) store = e;
    if (const char* e = std::getenv(kTransferKeyVariable); e && *e) transfer = e;
    // A value equal to the current one skips the setter and with it the length check; Load checks
    // the store key again before using it.
    if (store != storeKey_ && !SetStoreKey(store)) f.Fail("storeKey must be 32 characters");
    if (transfer != transferKey_ && !SetTransferKey(transfer)) f.Fail("transferKey must be 32 characters");
  }
}

bool UserDataManager::SetStoreKey(std::string key) {
  if (!KeyUsable(key)) {
    plat::Error("UserDataManager: the profile store key setting must be 32 characters; it is not changed");
    return false;
  }
  storeKey_ = std::move(key);
  return true;
}

bool UserDataManager::SetTransferKey(std::string key) {
  if (!KeyUsable(key)) {
    plat::Error("UserDataManager: the transfer key setting must be 32 characters; it is not changed");
    return false;
  }
  transferKey_ = std::move(key);
  return true;
}

// ---- store ----

plat::SettingsStore* UserDataManager::Store() const {
  return services().settings;
}

std::string UserDataManager::GetOnlineServer() const {
  const plat::SettingsStore* store = Store();
  // An entry that is missing or not text reads as an empty string, the same as no server set.
  return store && store->IsText(kOnlineServerEntry) ? store->GetString(kOnlineServerEntry) : std::string();
}

bool UserDataManager::SetOnlineServer(const std::string& server) {
  if (!server.empty()) {
    // A host of letters, digits, dots, dashes (or an IPv6 address's colons), then :PORT.
    const size_t colon = server.rfind(':');
    // The last colon separates the port, so the colons of an IPv6 address stay in the host part.
    // Both sides must be non-empty.
    if (colon == std::string::npos || colon == 0 || colon + 1 == server.size() || server.size() > 255) return false;
    for (size_t i = 0; i < colon; ++i)
      if (!std::isalnum(static_cast<unsigned char>(server[i])) && !std::strchr(".-:[]", server[i])) return false;
    int port = 0;
    for (size_t i = colon + 1; i < server.size(); ++i) {
      // Testing port before the next digit keeps the number small however many digits follow: from
      // 6553 it can reach 65539 at most, which the range check below refuses. For "655360" the
      // sixth digit finds 65536 and fails here.
      if (!std::isdigit(static_cast<unsigned char>(server[i])) || port > 6553) return false;
      port = port * 10 + (server[i] - '0');
    }
    if (port < 1 || port > 65535) return false;
  }
  return Write(kOnlineServerEntry, server);
}

// A missing store is logged at each call but does not raise the player's notice; only a store that
// refuses the write does, through StoreWriteFailed.
bool UserDataManager::Write(const char* entry, const std::string& text) {
  plat::SettingsStore* store = Store();
  if (!store) {
    plat::Error("UserDataManager: no settings store; {} is not saved", entry);
    return false;
  }
  if (!store->SetString(entry, text)) {
    plat::Error("UserDataManager: writing {} to the settings store failed", entry);
    StoreWriteFailed();
    return false;
  }
  return true;
}

void UserDataManager::StoreWriteFailed() {
  // Logged once however many writes fail, since nearly every setter here writes.
  if (storeWriteFailed_) return;
  storeWriteFailed_ = true;
  plat::Error("{}", kStoreUnwritableNotice);
}

std::optional<std::string> UserDataManager::TakeStoreNotice() {
  // Hands the notice out once, and only after a write has failed; later calls answer nullopt.
  if (!storeWriteFailed_ || storeNoticeTaken_) return std::nullopt;
  storeNoticeTaken_ = true;
  return std::string(kStoreUnwritableNotice);
}

// True means written, or held back for the write that follows. While holdSaves_ is set nothing
// reaches the store, so whoever sets it must clear it and call Save.
bool UserDataManager::Save() {
  if (holdSaves_) return true;  // one write follows when the profile is complete
  if (profileWritesBlocked_) {
    plat::Error("UserDataManager: the profile is not saved: an unreadable save is still in its place");
    return false;
  }
  std::optional<std::string> text = userData.Encrypt(storeKey_);
  if (!text) {
    plat::Error("UserDataManager: the profile cannot be encrypted; it is not saved");
    return false;
  }
  return Write(kProfileEntry, *text);
}

bool UserDataManager::SaveEtcInfo() {
  if (etcWritesBlocked_) {
    plat::Error("UserDataManager: the settings are not saved: an unreadable record is still in their place");
    return false;
  }
  return Write(kEtcEntry, userEtcInfo.ToJsonText());
}

// Load takes an empty text as nothing stored and starts afresh. The profile and settings in memory
// stay as they are, so a later Save or SaveEtcInfo stores them again.
void UserDataManager::ResetData() {
  Write(kProfileEntry, "");
  Write(kEtcEntry, "");
}

// Tries the numbers 1, 2, 3 and so on after the suffix until a name is free, so copies kept
// earlier are not overwritten. Answers the new name, or nullopt when there is no store or the move
// fails; the callers in Load then block writes to that entry.
std::optional<std::string> UserDataManager::KeepAside(const char* entry) {
  plat::SettingsStore* store = Store();
  if (!store) return std::nullopt;
  for (int n = 1; n < std::numeric_limits<int>::max(); ++n) {
    std::string name = std::string(entry) + kUnreadableSuffix + std::to_string(n);
    if (store->HasKey(name)) continue;
    // Moved whole, whatever it holds (a text, a number or other data), so nothing of it is lost.
    if (!store->RenameKey(entry, name)) return std::nullopt;
    return name;
  }
  return std::nullopt;
}

// Gives Load three cases to tell apart: an empty text when nothing is stored or there is no store,
// no text when the entry holds something other than text, and failed when the store cannot be
// read. `why` is written only in the last two.
UserDataManager::Read UserDataManager::ReadEntry(const char* entry, std::string* why) const {
  plat::SettingsStore* store = Store();
  if (!store) return {std::string()};
  std::string text;
  switch (store->ReadEntry(entry, &text)) {
    case plat::SettingsStore::Found::Absent:
      return {std::string()};
    case plat::SettingsStore::Found::Text:
      return {std::move(text)};
    case plat::SettingsStore::Found::Other:
      *why = "the stored value is not text";
      return {};
    case plat::SettingsStore::Found::Unreadable:
      break;
  }
  *why = "the settings store could not be read";
  return {std::nullopt, true};
}

void UserDataManager::AddNotice(const std::string& text) {
  if (!recoveredMessage_.empty()) recoveredMessage_ += "\n";
  recoveredMessage_ += text;
}

// Makes sure entry 0 of both lists exists, which the currency methods index without a check. New
// entries stand for 0. It does not save; the result tells the caller whether something was added.
bool UserDataManager::EnsureCurrencies() {
  bool changed = false;
  plat::Scene* s = scene() ? scene() : core::GameScene();
  // Used when there is no scene to draw from; static, so its sequence goes on between calls.
  static plat::Random fallback;
  plat::Random& random = s ? s->random() : fallback;
  if (userData.goldList.empty()) {
    userData.goldList.push_back(UserDataInt::CreateMasked(random));
    changed = true;
  }
  if (userData.gemList.empty()) {
    userData.gemList.push_back(UserDataInt::CreateMasked(random));
    changed = true;
  }
  return changed;
}

void UserDataManager::CreateFirstProfile() {
  // Built whole, then written once: a run stopped half-way leaves no half-made profile behind.
  holdSaves_ = true;
  // Unlocking the free characters calls Save for each one; holdSaves_ turns those calls into
  // no-ops.
  InitUserInfo();
  userData.currentStageNo = 1;
  userData.goldList.clear();
  userData.gemList.clear();
  EnsureCurrencies();
  holdSaves_ = false;
  // When profile writes are blocked this only logs an error, and the new profile lives in memory
  // for the run.
  Save();
}

void UserDataManager::Load() {
  // Must come before the entry is read: with a key of the wrong length Decrypt would fail, and a
  // sound save would be set aside as unreadable. Returning here also leaves loadComplete unset, so
  // CheckDayLogin keeps answering false.
  if (!KeyUsable(storeKey_)) {
    plat::Error("UserDataManager: the profile store key setting is not 32 characters; the profile is not loaded");
    return;
  }
  plat::SettingsStore* store = Store();
  if (!store) plat::Error("UserDataManager: no settings store; the profile lives in memory only");
  // A test write: a store that cannot be written is found before the player plays on it.
  if (store && !(store->SetString(kWriteCheckEntry, "1") && store->DeleteKey(kWriteCheckEntry))) StoreWriteFailed();

  std::string why;
  const Read profile = ReadEntry(kProfileEntry, &why);
  const std::optional<std::string>& text = profile.text;
  if (profile.failed) {
    // What is stored may be sound: it is neither set aside nor written over, and this run plays
    // on a profile that is not kept.
    plat::Error("UserDataManager: the saved profile cannot be read ({}); nothing is saved this run", why);
    // Set before CreateFirstProfile, whose closing Save would otherwise write over the stored
    // entry.
    profileWritesBlocked_ = true;
    AddNotice(kStoreUnreadableNotice);
    CreateFirstProfile();
  } else if (text && text->empty()) {
    CreateFirstProfile();
  } else {
    // An entry that is not text skips the decryption and keeps the reason ReadEntry gave, so both
    // kinds of damage take the same way out below.
    std::optional<UserData> loaded = text ? UserData::Decrypt(*text, storeKey_, &why) : std::nullopt;
    if (loaded) {
      userData = std::move(*loaded);
    } else {
      std::optional<std::string> aside = KeepAside(kProfileEntry);
      if (aside) {
        plat::Error("UserDataManager: the saved profile cannot be read ({}); it is kept as {} and a new profile is started",
                    why, *aside);
        AddNotice(kProfileLostNotice);
      } else {
        plat::Error("UserDataManager: the saved profile cannot be read ({}) nor kept aside; it is left in place and "
                    "nothing is saved this run",
                    why);
        profileWritesBlocked_ = true;
        AddNotice(kProfileBlockedNotice);
      }
      // InitUserInfo adds to the character list and leaves a selection other than 0 alone, so the
      // new profile has to start from default values.
      userData = UserData{};
      CreateFirstProfile();
    }
  }

  // Changed in memory only; it reaches the store with the next save.
  if (userData.currentStageNo == 0) userData.currentStageNo = 1;
  // A profile without characters gets the free ones. InitUserInfo also puts the tournament round,
  // reward step and both levels back to 1, while currencies, grade and experience stay.
  if (userData.characterList.empty()) {
    holdSaves_ = true;
    InitUserInfo();
    holdSaves_ = false;
    Save();
  }
  if (EnsureCurrencies()) Save();

  // An empty text means no settings are stored, and userEtcInfo keeps its present values. Text
  // that does not parse, or an entry that is not text, is set aside like the profile.
  const Read etcRead = ReadEntry(kEtcEntry, &why);
  const std::optional<std::string>& etc = etcRead.text;
  if (etcRead.failed) {
    plat::Error("UserDataManager: the saved settings cannot be read ({}); they are not saved this run", why);
    etcWritesBlocked_ = true;
    // When the profile read failed too, the player already has this same notice.
    if (!profile.failed) AddNotice(kStoreUnreadableNotice);
  } else if (!etc || !etc->empty()) {
    std::optional<UserEtcInfo> info = etc ? UserEtcInfo::FromJsonText(*etc, &why) : std::nullopt;
    if (info) {
      userEtcInfo = *info;
    } else {
      std::optional<std::string> aside = KeepAside(kEtcEntry);
      if (aside) {
        plat::Error("UserDataManager: the saved settings cannot be read ({}); they are kept as {} and reset", why, *aside);
        // The old entry has been moved, so its place is free for a new record with the values
        // userEtcInfo still holds.
        SaveEtcInfo();
      } else {
        plat::Error("UserDataManager: the saved settings cannot be read ({}) nor kept aside; they are left in place", why);
        etcWritesBlocked_ = true;
      }
      AddNotice(kSettingsLostNotice);
    }
  }

  // Only a key of exactly 12 UTF-16 units sets the code here; with another length countryCode
  // keeps the value it had.
  if (ToUtf16(userData.UserKey).size() == 12) countryCode = CountryCodeOf(userData.UserKey);
  loadComplete = true;
}

// Each unlock saves unless holdSaves_ is set, so Load and CreateFirstProfile set it around this
// call. The first free number becomes the selected character when none is selected.
void UserDataManager::InitUserInfo() {
  for (int no : FreeCharacterNumbers()) {
    UnlockCharacter(no);
    if (userData.selectCharacterNo == 0) userData.selectCharacterNo = no;
  }
  userData.currentTournamentRound = 1;
  userData.startTournamentTime = 0;
  userData.tournamentRewardStep = 1;
  userData.attackLv = 1;
  userData.defenceLv = 1;
}

// Encrypts the whole profile with transferKey_, the key SetUserInfoSaveData reads with. An empty
// string means failure.
std::string UserDataManager::GetUserInfoSaveData() const {
  std::optional<std::string> text = userData.Encrypt(transferKey_);
  if (!text) {
    plat::Error("UserDataManager: the transfer text cannot be made (transfer key setting or profile text invalid)");
    return "";
  }
  return *text;
}

bool UserDataManager::SetUserInfoSaveData(std::string_view text) {
  // The length is tested before any decoding, so an oversized text costs no further work.
  if (text.size() > kMaxTransferTextLength) {
    plat::Error("UserDataManager: the transfer text is too long ({} characters, at most {}); the profile is unchanged",
                text.size(), kMaxTransferTextLength);
    return false;
  }
  std::string why;
  std::optional<UserData> loaded = UserData::Decrypt(text, transferKey_, &why);
  if (!loaded) {
    plat::Error("UserDataManager: the transfer text cannot be read ({}); the profile is unchanged", why);
    return false;
  }
  // Reached only when the whole text has been read, so a bad one leaves the profile untouched. The
  // result then tells whether the new profile was stored; in memory it is replaced either way.
  userData = std::move(*loaded);
  EnsureCurrencies();
  return Save();
}

// ---- currencies ----

int UserDataManager::GetGold() const { return userData.goldList.empty() ? 0 : userData.goldList[0].Get(); }

// Answers the new total, which stops at the ends of the int range. A negative amount lowers it
// without the check UseGold makes.
int UserDataManager::AddGold(int amount) {
  EnsureCurrencies();
  userData.goldList[0].Add(amount);
  Save();
  return GetGold();
}

bool UserDataManager::UseGold(int amount) {
  if (GetGold() < amount) return false;
  // With an empty list GetGold answers 0, so an amount of 0 passes the test above; entry 0 must
  // exist before it is indexed.
  EnsureCurrencies();
  // The lowest int has no positive counterpart, so it is raised by one before the sign is turned.
  // With 500 gold, 200 becomes Add(-200) and leaves 300, while 600 has already been refused
  // without a save.
  userData.goldList[0].Add(-std::max(amount, std::numeric_limits<int>::min() + 1));
  Save();
  return true;
}

int UserDataManager::GetGem() const { return userData.gemList.empty() ? 0 : userData.gemList[0].Get(); }

int UserDataManager::AddGem(int amount) {
  EnsureCurrencies();
  userData.gemList[0].Add(amount);
  Save();
  return GetGem();
}

bool UserDataManager::UseGem(int amount) {
  if (GetGem() < amount) return false;
  EnsureCurrencies();
  // The same guard against negating the lowest int as in UseGold.
  userData.gemList[0].Add(-std::max(amount, std::numeric_limits<int>::min() + 1));
  Save();
  return true;
}

// ---- progress ----

void UserDataManager::AddExp(int exp) {
  // Only the experience changes; the grade follows when UpgradeGrade is called.
  userData.exp = SaturatingAdd(userData.exp, exp);
  Save();
}

// Finds the first row whose cumulative experience is above the player's and takes the grade before
// it. With rows (1, 0), (2, 100), (3, 250), 120 experience stops at row 3 and gives grade 2; 300
// passes every row and gives 3, the row count. This relies on rows in ascending order with grades
// numbered from 1 without gaps.
void UserDataManager::UpgradeGrade() {
  const std::vector<std::pair<int, int>> rows = GradeExpRows();
  if (rows.empty()) {
    plat::Warn("UserDataManager: the grade table is empty; the grade stays {}", userData.grade);
    return;
  }
  const int count = static_cast<int>(rows.size());
  int grade = count;
  for (const auto& [lv, exp] : rows) {
    if (exp > userData.exp) {
      grade = lv - 1;
      break;
    }
  }
  // Experience below the first row would give lv - 1 = 0; the lowest grade is 1.
  if (grade <= 0) grade = 1;
  if (grade > count) grade = count;
  // An unchanged grade causes no write.
  if (grade != userData.grade) {
    userData.grade = grade;
    Save();
  }
}

void UserDataManager::SetStageNo(int no) {
  userData.currentStageNo = no;
  Save();
}

void UserDataManager::SetAttackLv(int lv) {
  userData.attackLv = lv;
  Save();
}

void UserDataManager::SetDefenceLv(int lv) {
  userData.defenceLv = lv;
  Save();
}

// ---- characters ----

const UserCharacterInfo* UserDataManager::GetCharacterInfo(int characterNo) const {
  // The pointer goes into the vector, so it must not be kept across UnlockCharacter, whose
  // push_back can move the elements.
  for (const auto& c : userData.characterList)
    if (c.characterNo == characterNo) return &c;
  return nullptr;
}

void UserDataManager::UnlockCharacter(int characterNo) {
  // Keeps each number in the list once and avoids a write when the character is already owned.
  if (GetCharacterInfo(characterNo)) return;
  userData.characterList.push_back(UserCharacterInfo{characterNo});
  Save();
}

void UserDataManager::SelectCharacter(int characterNo) {
  userData.selectCharacterNo = characterNo;
  Save();
}

// ---- tournament ----

void UserDataManager::SetCurrentTournamentRound(int round) {
  userData.currentTournamentRound = round;
  Save();
}

void UserDataManager::SetStartTournamentTime(int time) {
  userData.startTournamentTime = time;
  Save();
}

void UserDataManager::SetTournamentRewardStep(int step) {
  userData.tournamentRewardStep = step;
  Save();
}

// ---- identity ----

bool UserDataManager::SetUserKey(std::string key) {
  // The JSON writer refuses text that is not valid UTF-8, so storing such a key would make the
  // later saves fail as well.
  if (!plat::IsValidUtf8(key)) {
    plat::Error("UserDataManager: the account key is not valid UTF-8; it is not changed");
    return false;
  }
  // A key shorter than 12 characters carries no country code.
  countryCode = CountryCodeOf(key);
  // Empties `key`, so the country code has to be taken first.
  userData.UserKey = std::move(key);
  Save();
  return true;
}

bool UserDataManager::SetNickName(std::string nickName) {
  // Refused for the same reason as in SetUserKey: one invalid text would keep the whole profile
  // from being written.
  if (!plat::IsValidUtf8(nickName)) {
    plat::Error("UserDataManager: the nickname is not valid UTF-8; it is not changed");
    return false;
  }
  userData.nickName = std::move(nickName);
  Save();
  return true;
}

// The two parts are joined without a separator: key "ABCDEFGHIJKR" and nickname "Bob" give
// "ABCDEFGHIJKRQm9i". Base64 keeps the nickname part in ASCII whatever its script.
std::string UserDataManager::GetFullUserKey() const { return userData.UserKey + plat::Base64Encode(userData.nickName); }

// ---- settings and counters ----

void UserDataManager::SetSoundState(int state) {
  userEtcInfo.soundState = state;
  SaveEtcInfo();
}

void UserDataManager::SetNotificationState(int state) {
  userEtcInfo.notificationState = state;
  SaveEtcInfo();
}

void UserDataManager::SetReviewState(int state) {
  userEtcInfo.reviewState = state;
  SaveEtcInfo();
}

void UserDataManager::SetVibState(int state) {
  userEtcInfo.vibState = state;
  SaveEtcInfo();
}

void UserDataManager::UpdateBattleCount() {
  userEtcInfo.battleCount = SaturatingAdd(userEtcInfo.battleCount, 1);
  SaveEtcInfo();
}

void UserDataManager::UpdateEnemyIndex(int enemyIndex) {
  userEtcInfo.enemyIndex = enemyIndex;
  SaveEtcInfo();
}

void UserDataManager::UpdateChangeNickName() {
  userEtcInfo.changeNickNameCount = SaturatingAdd(userEtcInfo.changeNickNameCount, 1);
  SaveEtcInfo();
}

void UserDataManager::SetGameCount() {
  userEtcInfo.gameCount = SaturatingAdd(userEtcInfo.gameCount, 1);
  SaveEtcInfo();
}

// True only at the first call on a later UTC day than the stored one; further calls that day
// answer false and write nothing.
bool UserDataManager::CheckDayLogin() {
  // Before Load has finished, loginDay is not yet the saved one, and saving it here would replace
  // the stored settings.
  if (!loadComplete) return false;
  const int d = core::TimeManager::GetCurrentDayUTC();
  if (d <= userEtcInfo.loginDay) return false;  // the same day, or the clock went back
  // A loginDay of 0 stands for no login recorded yet.
  if (userEtcInfo.loginDay == 0) userEtcInfo.loginCount = 1;
  else {
    const int64_t days = static_cast<int64_t>(d) - userEtcInfo.loginDay;
    // Adds the days gone by, not one for each login: a count of 1 on day 100 becomes 4 on day 103.
    // The difference is taken in 64 bits and capped so that it fits an int.
    userEtcInfo.loginCount = SaturatingAdd(userEtcInfo.loginCount, static_cast<int>(std::min<int64_t>(days, std::numeric_limits<int32_t>::max())));
  }
  userEtcInfo.loginDay = d;
  plat::Info("=================== New Login Day ============= {} {}", d, userEtcInfo.loginCount);
  SaveEtcInfo();
  return true;
}

// ---- advert-watch counters ----

const UserShowAdsInfo* UserDataManager::GetShowAdsInfo(int itemType, int itemNo) const {
  // Type and number together identify an entry. The pointer is good only until the list changes,
  // as when AddShowAdsAmount appends to it.
  for (const auto& s : userData.showAdsList)
    if (s.itemType == itemType && s.itemNo == itemNo) return &s;
  return nullptr;
}

int UserDataManager::GetShowAdsCount(int itemType, int itemNo) const {
  const UserShowAdsInfo* s = GetShowAdsInfo(itemType, itemNo);
  // An item with no entry has not been watched and counts as 0.
  return s ? s->count : 0;
}

void UserDataManager::AddShowAdsAmount(int itemType, int itemNo) {
  bool found = false;
  for (auto& s : userData.showAdsList) {
    if (s.itemType == itemType && s.itemNo == itemNo) {
      s.count = SaturatingAdd(s.count, 1);
      found = true;
      break;
    }
  }
  // The first advert for an item creates its entry with a count of 1; the next finds it and makes
  // it 2, so this method adds no second entry for a pair.
  if (!found) userData.showAdsList.push_back(UserShowAdsInfo{itemType, itemNo, 1});
  Save();
}

}  // namespace data
