#include "ui/UIMain.h"

#include <cstdio>

#include "core/GameConfig.h"
#include "data/UserDataManager.h"
#include "flow/GameManager.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_events.h"
#include "ui/UIManager.h"

namespace ui {

void UIMain::Serialize(plat::Fields& f) {
  f("playButton", playButton)("nickNameText", nickNameText)("Input_Field", Input_Field)("tournamentButton", tournamentButton)(
      "stageButton", stageButton)("towerDefenceButton", towerDefenceButton)("teamSurvivalButton", teamSurvivalButton)(
      "tournamentLabel", tournamentLabel)("stageLabel", stageLabel)("towerDefenceLabel", towerDefenceLabel)(
      "teamSurvivalLabel", teamSurvivalLabel);
}

void UIMain::Awake() {
  using core::GameMode;
  const std::pair<plat::Button*, GameMode> entries[] = {{playButton.get(), GameMode::normal},
                                                        {tournamentButton.get(), GameMode::tournament},
                                                        {stageButton.get(), GameMode::stage},
                                                        {towerDefenceButton.get(), GameMode::towerDefence},
                                                        {teamSurvivalButton.get(), GameMode::teamSurvival}};
  for (auto [button, mode] : entries)
    if (button) button->onClick.AddListener([this, m = mode] { OnStartPlay(m); });
  if (auto* field = Input_Field.get())
    field->onEndEdit.AddListener([this](const std::string& t) {
      editEndedFrame_ = time().frameCount;
      OnFinishChangeNickName(t);
    });
}

void UIMain::OnEnable() {
  shownFrame_ = time().frameCount;
  RefreshModeLabels();
}

int UIMain::UnlockGrade(core::GameMode mode) {
  auto* config = core::GameConfig::instance();
  switch (mode) {
    case core::GameMode::stage: return config->UnlockGradeStageMode;
    case core::GameMode::teamSurvival: return config->UnlockGradeTeamSurvival;
    case core::GameMode::towerDefence: return config->UnlockGradeTowerDefence;
    default: return 1;
  }
}

void UIMain::RefreshModeLabels() {
  if (!data::UserDataManager::CheckInstance()) return;
  const int grade = data::UserDataManager::instance()->GetGrade();
  const std::pair<plat::Text*, std::pair<core::GameMode, const char*>> labels[] = {
      {stageLabel.get(), {core::GameMode::stage, "STAGE"}},
      {towerDefenceLabel.get(), {core::GameMode::towerDefence, "TOWER DEFENCE"}},
      {teamSurvivalLabel.get(), {core::GameMode::teamSurvival, "TEAM SURVIVAL"}}};
  for (auto [text, entry] : labels) {
    if (!text) continue;
    const int need = UnlockGrade(entry.first);
    text->text = grade >= need ? std::string(entry.second)
                               : std::string(entry.second) + "\nGRADE " + std::to_string(need);
  }
  if (auto* t = tournamentLabel.get()) {
    auto* gm = flow::GameManager::instance();
    t->text = gm->IsOpenTournament() && data::UserDataManager::instance()->GetCurrentTournamentRound() >= 1
                  ? "TOURNAMENT\nROUND " + std::to_string(data::UserDataManager::instance()->GetCurrentTournamentRound())
                  : std::string("TOURNAMENT\nCLOSED");
  }
}

void UIMain::Update() {
  // The Enter that showed the lobby, or that ended typing a nickname, starts nothing.
  if (time().frameCount <= shownFrame_ || time().frameCount == editEndedFrame_) return;
  plat::EventSystem* es = plat::EventSystem::Get(*scene());
  if (!es->WantsTextInput() && es->keyboard().WentDown(plat::Key::Enter)) OnStartPlay(core::GameMode::normal);
}

void UIMain::OnStartPlay(core::GameMode mode) {
  auto* uim = UIManager::instance();
  // Only from the lobby as the player sees it: not behind the loading cover or an advert.
  if (!uim->lobbyShown || uim->loadingShown()) return;
  auto* gm = flow::GameManager::instance();
  auto* user = data::UserDataManager::instance();
  const int need = UnlockGrade(mode);
  if (user->GetGrade() < need) {
    uim->ShowNotice("REACH GRADE " + std::to_string(need) + " TO PLAY THIS MODE");
    return;
  }
  if (mode == core::GameMode::tournament) {
    // Until the tournament popup comes, an open round starts at once.
    if (!gm->IsOpenTournament() || user->GetCurrentTournamentRound() < 1) {
      const int left = static_cast<int>(gm->GetTournamentRemainTime());
      char buf[64];
      std::snprintf(buf, sizeof buf, "NEXT TOURNAMENT IN %02d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
      uim->ShowNotice(gm->IsOpenTournament() ? "TOURNAMENT COMPLETE" : buf);
      return;
    }
  }
  gm->StartGame(mode);
}

void UIMain::SetUserNickName(const std::string& name) {
  nickName = name;
  if (auto* t = nickNameText.get()) t->text = name;
  if (auto* field = Input_Field.get(); field && !name.empty()) field->SetText(name);
  plat::Info("lobby: nickname {}", name);
}

void UIMain::OnFinishChangeNickName(const std::string& input) {
  if (input.empty()) return;  // an empty entry keeps the stored nickname
  auto* user = data::UserDataManager::instance();
  if (!user || input == user->GetNickName()) return;
  user->SetNickName(input);
  nickName = input;
  plat::Info("lobby: nickname changed to {}", input);
}

void UIMain::SetTournamentEnable(bool enable) { tournamentEnable = enable; }

void UIMain::SetTournamentInfo() { ++tournamentInfoRefreshCount; }

void UIMain::SetNewModeUnlock(core::GameMode mode) {
  newModeUnlock = static_cast<int>(mode);
  plat::Info("lobby: new mode unlocked: {}", core::GameModeName(mode));
}

}  // namespace ui
