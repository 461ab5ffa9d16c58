// Keeps everything the game remembers about the player between runs: the encrypted profile
// (currencies, grade, characters, levels, stage and tournament progress) and the plain settings
// and counters record. Creates the profile on first run, loads it at start-up, writes it back
// after every change, recomputes the grade from experience and counts login days.
//
// Start-up calls Load() once, after the game tables have loaded (it reads the character and
// grade tables), then CheckDayLogin(). When Load() had to set an unreadable save aside,
// profileRecovered() is true and profileRecoveredMessage() holds the text to show the player.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "data/UserData.h"
#include "data/UserEtcInfo.h"

namespace plat {
class SettingsStore;
}

namespace data {

class UserDataManager : public core::Immortal<UserDataManager> {
  BRAWLER_COMPONENT(UserDataManager)
 public:
  // Settings-store entries.
  static constexpr const char* kProfileEntry = "Quilmore";
  static constexpr const char* kEtcEntry = "EtcUserInfo";
  // An unreadable entry is kept under its own name followed by this and a number (1, 2, ...).
  static constexpr const char* kUnreadableSuffix = ".unreadable.";
  // The key texts (32 characters each) are settings of the game scene ("storeKey" and
  // "transferKey" of this component); these environment variables override them, so a build or
  // a tester can change them without touching the data.
  static constexpr const char* kStoreKeyVariable = "BRAWLER_STORE_KEY";
  static constexpr const char* kTransferKeyVariable = "BRAWLER_TRANSFER_KEY";
  // A transfer text longer than this is refused unread (a real one is a few kilobytes).
  static constexpr size_t kMaxTransferTextLength = 1 << 20;

  bool loadComplete = false;
  UserData userData;
  UserEtcInfo userEtcInfo;
  std::string countryCode;

  // Key settings: "storeKey" and "transferKey" (32 characters each), then the environment.
  void Serialize(plat::Fields& f) override;
  // Sets a key text; refused (false, logged) unless it is exactly 32 bytes.
  bool SetStoreKey(std::string key);
  bool SetTransferKey(std::string key);

  // Store and life cycle.
  void Load();
  bool Save();
  bool SaveEtcInfo();
  void InitUserInfo();
  void ResetData();
  // The profile as transfer text (encrypted Base64); "" when it cannot be made.
  std::string GetUserInfoSaveData() const;
  // Replaces the profile with the one in a transfer text and saves it. A text that is too long
  // or does not decode changes nothing and returns false.
  bool SetUserInfoSaveData(std::string_view text);

  // Set by Load when an unreadable save was set aside and a new one started.
  bool profileRecovered() const { return !recoveredMessage_.empty(); }
  const std::string& profileRecoveredMessage() const { return recoveredMessage_; }
  // Called once the screens have shown the notice.
  void ClearProfileRecoveredMessage() { recoveredMessage_.clear(); }
  // Adds a line to that notice (start-up's own news of the store, such as a damaged file set aside).
  void AddNotice(const std::string& text);

  // The settings store refused a write (found by a test write when the profile loads, or by any
  // save during play). The player is told once: TakeStoreNotice() hands the text over one time.
  static constexpr const char* kWriteCheckEntry = "StoreWriteCheck";
  bool storeWriteFailed() const { return storeWriteFailed_; }
  std::optional<std::string> TakeStoreNotice();

  // Currencies.
  int GetGold() const;
  int AddGold(int amount);
  bool UseGold(int amount);
  int GetGem() const;
  int AddGem(int amount);
  bool UseGem(int amount);

  // Progress.
  int GetGrade() const { return userData.grade; }
  int GetExp() const { return userData.exp; }
  void AddExp(int exp);
  void UpgradeGrade();
  int GetStageNo() const { return userData.currentStageNo; }
  void SetStageNo(int no);
  int GetAttackLv() const { return userData.attackLv; }
  void SetAttackLv(int lv);
  int GetDefenceLv() const { return userData.defenceLv; }
  void SetDefenceLv(int lv);

  // Characters.
  const UserCharacterInfo* GetCharacterInfo(int characterNo) const;
  void UnlockCharacter(int characterNo);
  int GetSelectCharacter() const { return userData.selectCharacterNo; }
  void SelectCharacter(int characterNo);

  // Tournament.
  int GetCurrentTournamentRound() const { return userData.currentTournamentRound; }
  void SetCurrentTournamentRound(int round);
  int GetStartTournamentTime() const { return userData.startTournamentTime; }
  void SetStartTournamentTime(int time);
  int GetTournamentRewardStep() const { return userData.tournamentRewardStep; }
  void SetTournamentRewardStep(int step);

  // Identity. Texts must be valid UTF-8 (false, nothing changed, otherwise).
  const std::string& GetUserKey() const { return userData.UserKey; }
  bool SetUserKey(std::string key);
  const std::string& GetNickName() const { return userData.nickName; }
  bool SetNickName(std::string nickName);
  std::string GetFullUserKey() const;
  const std::string& GetCountryCode() const { return countryCode; }

  // Settings and counters (written with SaveEtcInfo).
  int GetSoundState() const { return userEtcInfo.soundState; }
  void SetSoundState(int state);
  int GetNotificationState() const { return userEtcInfo.notificationState; }
  void SetNotificationState(int state);
  int GetReviewState() const { return userEtcInfo.reviewState; }
  void SetReviewState(int state);
  int GetVibState() const { return userEtcInfo.vibState; }
  void SetVibState(int state);
  // The match server the lobby's ONLINE tile joins ("HOST:PORT"; "" for none): an entry of its
  // own in the settings store. Refused (false, nothing changed) unless it reads as HOST:PORT.
  static constexpr const char* kOnlineServerEntry = "onlineServer";
  std::string GetOnlineServer() const;
  bool SetOnlineServer(const std::string& server);
  void UpdateBattleCount();
  int GetBattleCount() const { return userEtcInfo.battleCount; }
  void UpdateEnemyIndex(int enemyIndex);
  int GetEnemyIndex() const { return userEtcInfo.enemyIndex; }
  bool ChangeNickNameEnable() const { return userEtcInfo.changeNickNameCount == 0; }
  void UpdateChangeNickName();
  int GetLoginDayCount() const { return userEtcInfo.loginCount; }
  int GetGameCount() const { return userEtcInfo.gameCount; }
  void SetGameCount();
  // True when a new universal day has begun since the last counted login.
  bool CheckDayLogin();

  // Advert-watch counters (saved with Save).
  const UserShowAdsInfo* GetShowAdsInfo(int itemType, int itemNo) const;
  int GetShowAdsCount(int itemType, int itemNo) const;
  void AddShowAdsAmount(int itemType, int itemNo);

  std::vector<UnlockItemInfo> CheckUnlockItem(int type) const { return {}; }

 private:
  plat::SettingsStore* Store() const;
  bool Write(const char* entry, const std::string& text);
  void StoreWriteFailed();
  void CreateFirstProfile();
  bool EnsureCurrencies();
  // Moves an unreadable entry to a free "…unreadable N" key; its name, or nullopt when it stays.
  std::optional<std::string> KeepAside(const char* entry);
  // A stored entry as read: its text ("" when absent), or nullopt (reason in *why) when it holds
  // no text; `failed` when the store could not be read at all.
  struct Read {
    std::optional<std::string> text;
    bool failed = false;
  };
  Read ReadEntry(const char* entry, std::string* why) const;

  // Empty until set: a profile is neither read nor written without its key.
  std::string storeKey_;
  std::string transferKey_;
  std::string recoveredMessage_;
  // Set when an unreadable entry could not be kept aside: it is then never overwritten.
  bool profileWritesBlocked_ = false;
  bool etcWritesBlocked_ = false;
  // While set, Save writes nothing (the caller saves once at the end).
  bool holdSaves_ = false;
  bool storeWriteFailed_ = false;
  bool storeNoticeTaken_ = false;
};

}  // namespace data
