#include "app/StateDump.h"

#include <fstream>

#include "core/GameTypes.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "gear/Item.h"
#include "match/GamePlayManager.h"
#include "match/WavePlayMode.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_survey.h"
#include "ui/UIManager.h"

namespace app {

using Json = nlohmann::ordered_json;

namespace {

Json Profile() {
  auto* user = data::UserDataManager::instance();
  if (!user || !user->loadComplete) return nullptr;
  Json j = user->userData.ToJson();
  // The currencies are stored masked: show what they are worth.
  j.erase("goldList");
  j.erase("gemList");
  j["gold"] = user->GetGold();
  j["gem"] = user->GetGem();
  j["gameCount"] = user->GetGameCount();
  return j;
}

Json Settings() {
  auto* user = data::UserDataManager::instance();
  if (!user || !user->loadComplete) return nullptr;
  return user->userEtcInfo.ToJson();
}

// The screens are the interface root's children; popups are the shown objects named "Pop…"
// anywhere below it, in the order they lie on screen (later ones on top).
void Screens(Json& out) {
  Json screens = Json::array(), popups = Json::array();
  auto* uim = ui::UIManager::instance();
  if (plat::GameObject* root = uim ? uim->gameObject() : nullptr) {
    for (plat::GameObject* s : root->children())
      if (s->activeInHierarchy() && s->name.rfind("Pop", 0) != 0) screens.push_back(s->name);
    // Depth first, children in order, so the list follows drawing order.
    auto walk = [&](auto&& self, plat::GameObject* o) -> void {
      for (plat::GameObject* c : o->children()) {
        if (!c->activeInHierarchy()) continue;
        if (c->name.rfind("Pop", 0) == 0) popups.push_back(c->Path());
        self(self, c);
      }
    };
    walk(walk, root);
  }
  out["screens"] = std::move(screens);
  out["popups"] = std::move(popups);
  // The screen manager's own stack, bottom first: the last one is the one on top.
  Json stack = Json::array();
  if (uim)
    for (const auto& p : uim->popupList) stack.push_back(p.get() ? Json(p->Path()) : Json(nullptr));
  out["popupStack"] = std::move(stack);
}

Json RectJson(const plat::Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Every shown button and text, in drawing order: where it is on screen (pixels from the bottom
// left: x, y, width, height) and whether something drawn above covers it.
void Shown(plat::Scene& scene, Json& out) {
  Json buttons = Json::array(), texts = Json::array();
  for (const plat::ShownNode& n : plat::SurveyShown(scene)) {
    Json j;
    j["path"] = n.path;
    j["label"] = n.label;
    j["rect"] = RectJson(n.rect);
    if (n.masked) j["visible"] = RectJson(n.visible);
    j["covered"] = n.covered;
    if (n.covered) j["coveredBy"] = n.coveredBy;
    (n.button ? buttons : texts).push_back(std::move(j));
  }
  out["buttons"] = std::move(buttons);
  out["texts"] = std::move(texts);
}

Json Fighter(const fighters::Player& p) {
  Json f;
  const auto& info = p.GetPlayerInfo();
  const glm::vec3 pos = p.gameObject()->position();
  f["index"] = p.PlayerIndex();
  f["name"] = info.userName;
  f["team"] = p.GetPlayerTeam();
  f["position"] = {pos.x, pos.y, pos.z};
  f["grade"] = info.grade;
  f["alive"] = !p.isDie;
  // The fighters people play, and as which player (1 alone; 1 … 4 in a party).
  const auto* play = match::GamePlayManager::instance();
  const int player = p.humanNumber > 0 ? p.humanNumber : (play && play->GetPlayerMy() == &p ? 1 : 0);
  f["human"] = player > 0;
  f["player"] = player > 0 ? Json(player) : Json(nullptr);
  if (const gear::Item* item = p.currentItem.get()) f["item"] = item->gameObject()->name;
  else f["item"] = nullptr;
  // The name label over it as the screen shows it: shown or not (given way, off screen, under a
  // result), and its rectangle from the point it was put at.
  if (const fighters::NameLabel* label = p.playerInfoUI.get())
    f["label"] = {{"shown", label->gameObject()->activeInHierarchy()}, {"rect", RectJson(p.NameLabelRect())}};
  else f["label"] = nullptr;
  return f;
}

Json Match() {
  Json m;
  auto* gm = flow::GameManager::instance();
  auto* play = match::GamePlayManager::instance();
  auto* uim = ui::UIManager::instance();
  const bool inMatch = play && play->IsGameStart();
  m["started"] = inMatch;
  // The mode of the match on screen (still while its result is shown); none in the lobby.
  const bool onScreen = uim && !uim->lobbyShown && gm && gm->startupFinished();
  m["mode"] = onScreen ? Json(std::string(core::GameModeName(gm->GetCurrentGameMode()))) : Json(nullptr);
  m["resultShown"] = uim && uim->Play() && uim->Play()->resultShown;
  auto* wave = play ? dynamic_cast<match::WavePlayMode*>(play->GetCurrentPlayMode()) : nullptr;
  m["wave"] = onScreen && wave ? Json(wave->currentWaveNo) : Json(nullptr);
  Json fighters = Json::array();
  if (play)
    for (const fighters::Player* p : play->playerActiveList)
      if (p) fighters.push_back(Fighter(*p));
  m["fighters"] = std::move(fighters);
  // A party: its kind and each player's device (and pad, while one is held).
  if (play && play->InParty()) {
    Json party;
    party["kind"] = core::PartyKindName(play->party.kind);
    Json seats = Json::array();
    static const char* const kDevices[] = {"keysLeft", "keysRight", "pad"};
    for (const core::PartySeat& s : play->party.seats)
      seats.push_back(
          {{"device", kDevices[static_cast<int>(s.device)]}, {"pad", s.pad >= 0 ? Json(s.pad) : Json(nullptr)}});
    party["seats"] = std::move(seats);
    party["pausedBy"] = play->pausedBy > 0 ? Json(play->pausedBy) : Json(nullptr);
    m["party"] = std::move(party);
  } else {
    m["party"] = nullptr;
  }
  return m;
}

Json Tournament() {
  Json t;
  auto* gm = flow::GameManager::instance();
  auto* user = data::UserDataManager::instance();
  t["open"] = gm && gm->IsOpenTournament();
  t["remainSeconds"] = gm ? gm->GetTournamentRemainTime() : 0.0f;
  t["round"] = user ? user->GetCurrentTournamentRound() : 0;
  t["startTime"] = user ? user->GetStartTournamentTime() : 0;
  return t;
}

// The game controllers plugged in (their ids, in the order they came) and the button the menu
// focus ring is on.
Json Input(plat::Scene& scene) {
  Json in;
  const plat::EventSystem* es = plat::EventSystem::Get(scene);
  Json pads = Json::array();
  for (const plat::Gamepad& p : es->pads().connected()) pads.push_back(p.id);
  in["pads"] = std::move(pads);
  in["focus"] = es->focused() ? Json(es->focused()->Path()) : Json(nullptr);
  return in;
}

}  // namespace

Json DumpState(plat::Scene& scene) {
  Json j;
  j["profile"] = Profile();
  j["settings"] = Settings();
  Screens(j);
  Shown(scene, j);
  j["match"] = Match();
  j["timeScale"] = scene.time().timeScale;
  j["gameTime"] = scene.time().time;
  j["frame"] = scene.time().frameCount;
  j["tournament"] = Tournament();
  j["input"] = Input(scene);
  return j;
}

bool WriteStateDump(plat::Scene& scene, const std::string& file, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << DumpState(scene).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  if (!out) {
    if (error) *error = "the state cannot be written to " + file;
    return false;
  }
  return true;
}

}  // namespace app
