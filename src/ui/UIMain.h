// The lobby: the player's fighter as a model on the "UI" layer, the nickname field, the attack
// and defence upgrade panels (gold or a rewarded advert), the skin button with its new-skin
// badge, the tournament button with its countdown, and the snapping list of mode tiles.
#pragma once
#include <cstdint>
#include <string>

#include "core/GameTypes.h"
#include "core/UIMessage.h"
#include "platform/scene/component.h"
#include "platform/scene/template.h"
#include "platform/ui/ui_widgets.h"

namespace ui {

class UI_GameModeList;

class UIMain : public plat::Component {
  BRAWLER_COMPONENT(UIMain)
 public:
  static constexpr const char* kTournamentClip = "UI_Button_Tournament_Available_01";

  plat::Ref<plat::GameObject> ButtonSetting;
  plat::Ref<plat::InputField> Input_Field;
  // One upgrade panel: the gold button group with its two looks, the advert button, the level
  // text and the price.
  struct UpgradePanel {
    plat::Ref<plat::GameObject> gold, enable, disable, ads, pricePart;
    plat::Ref<plat::Text> lv, price;
  };
  UpgradePanel attack, defence;
  plat::Ref<plat::Button> upgradeAttackGoldButton, upgradeAttackAdsButton;
  plat::Ref<plat::Button> upgradeDefenceGoldButton, upgradeDefenceAdsButton;
  plat::Ref<plat::GameObject> skinNotify;
  plat::Ref<plat::Button> skinButton;
  plat::Ref<plat::Text> tournamentRemainTime;
  plat::Ref<plat::GameObject> tournamentEnable;  // the tournament button (plays its clip)
  plat::Ref<plat::Button> tournamentButton;
  plat::Ref<UI_GameModeList> modeList;
  plat::Ref<plat::GameObject> MyCharacterPos;
  // The PARTY button and the join screen it opens; the button shows always when partyAlways
  // (a desktop's keyboard seats two), else while a game controller is plugged in.
  plat::Ref<plat::Button> partyButton;
  plat::Ref<plat::GameObject> partyJoin;
  bool partyAlways = true;
  plat::Ref<plat::GameObject> character;
  bool openGameMode = false;
  bool openSetting = false;
  plat::Ref<plat::GameObject> UpgradeEffect;
  bool newModeUnlock = false;
  core::GameMode lastUnlockMode = core::GameMode::normal;
  bool tournamentAvailable = false;  // the last SetTournamentEnable

  void Serialize(plat::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void InitUI();
  void OnActive();
  void StartPlay();
  void SetMyCharacter(bool change);
  void ShowPlayerCharacter(bool show);

  void OnStartPlay(core::GameMode mode);
  void OnOpenPopupSkin();
  void OnOpenPopupTournament();
  void OnUpgradeAttack() { UpgradeByGold(true); }
  void OnUpgradeDefence() { UpgradeByGold(false); }
  void OnUpgradeAttackByAds() { UpgradeByAds(true); }
  void OnUpgradeDefenceByAds() { UpgradeByAds(false); }
  void SetAbilityInfo();

  void SetUserNickName(const std::string& name);
  void OnFinishChangeNickName(plat::InputField* input);
  void SetTournamentInfo();
  void SetTournamentEnable(bool flag);
  void SetNewSkin(bool flag);
  // Lights the skin button's badge when a character can be got now (see CharacterToGetNow).
  void ShowNewSkinIfAny();
  // A character not owned that the player can get at once: an advert character whose unlock
  // grade is reached or whose price the gold pays.
  static bool CharacterToGetNow();
  void SetNewModeUnlock(core::GameMode mode);
  void ProcessMessage(const core::UIMessage& message);
  void CompleteGameModeSelect() { openGameMode = false; }

  // The grade from which a mode can be played (1 for the modes that are never locked).
  static int UnlockGrade(core::GameMode mode);
  // "hh:mm:ss", hours not wrapped at 24.
  static std::string FormatRemainTime(int seconds);

 private:
  void SetPanel(UpgradePanel& p, int level, bool isAttack);
  void UpgradeByGold(bool isAttack);
  void UpgradeByAds(bool isAttack);
  void PlayUpgradeEffect(bool isAttack);
  void StartTournamentStandIn();
  plat::Routine ScrollLater(core::GameMode mode);
  core::ListenerToken messageToken_;
  bool typedLastFrame_ = false;
  uint64_t shownFrame_ = 0;  // the frame the lobby came up (the Enter that left a result is not a start)
};

}  // namespace ui
