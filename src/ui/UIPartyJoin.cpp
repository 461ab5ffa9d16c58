/*
 * Builds the party's screen in code and turns key and pad presses into an ordered list of seats,
 * where a seat's place in the list is its player number. Each frame the host's device is read
 * first, then join presses, then the guests' left and right. Joining, picking and choosing change
 * only the seats or the choice and then redraw the rows and buttons from them. Starting copies the
 * seats into a party, hands it to the match manager, closes the popup and asks the lobby to start
 * the mode.
 */
#include "ui/UIPartyJoin.h"

#include <algorithm>

#include "core/GameTypes.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "match/GamePlayManager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "ui/UIMain.h"
#include "ui/UIManager.h"
#include "ui/UIPopupShared.h"

namespace ui {

namespace {

// Anchor and pivot both sit at the parent's top centre, so a node hangs down from its position: y
// runs negative, and Build lowers it step by step to stack the nodes.
plat::RectTransform* Node(plat::Scene& scene, const char* name, plat::GameObject* parent, glm::vec2 size,
                          glm::vec2 pos) {
  plat::GameObject* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<plat::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = size;
  rt->anchoredPosition = pos;
  return rt;
}

// The text stretches over its parent, 16 units narrower in total. It takes no raycasts, so a tap
// on a button's words still reaches the button.
plat::Text* Label(plat::Scene& scene, plat::GameObject* parent, const std::string& text, int size) {
  plat::GameObject* o = scene.CreateObject("Text", parent);
  auto* rt = o->AddComponent<plat::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {-16, 0};
  auto* t = o->AddComponent<plat::Text>();
  t->text = text;
  t->fontSize = size;
  t->raycastTarget = false;
  return t;
}

// The button comes back with no action; Build attaches one with OnTap.
plat::GameObject* MakeButton(plat::Scene& scene, const char* name, plat::GameObject* parent, const std::string& text,
                             glm::vec2 pos, glm::vec4 colour) {
  plat::RectTransform* rt = Node(scene, name, parent, {300, 50}, pos);
  auto* img = rt->gameObject()->AddComponent<plat::Image>();
  img->color = colour;
  img->shape = plat::Image::Shape::RoundedRectangle;
  img->cornerRadius = 16;
  rt->gameObject()->AddComponent<plat::Button>();
  Label(scene, rt->gameObject(), text, 20);
  return rt->gameObject();
}

// Gives the words for the device a player steers with, not for the button that joins.
const char* JoinKey(core::PartyDevice d) {
  switch (d) {
    case core::PartyDevice::keysLeft:
      return "W A S D";
    case core::PartyDevice::keysRight:
      return "arrows";
    case core::PartyDevice::pad:
      return "pad";
  }
  return "";
}

// A number with no row in the table shows as "?" instead of failing.
std::string CharacterName(int characterNo) {
  const auto* info = data::TableManager::instance()->GetCharacterInfo(characterNo);
  return info ? info->Name : std::string("?");
}

}  // namespace

void UIPartyJoin::Awake() { Build(); }

void UIPartyJoin::Build() {
  // Both Awake and Open come here; a second pass would add another set of rows and tap handlers.
  if (built_) return;
  built_ = true;
  plat::Scene& s = *scene();
  plat::GameObject* root = gameObject();
  if (!root->GetComponent<plat::RectTransform>()) {
    auto* rt = root->AddComponent<plat::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
  }
  // The backdrop keeps pointers off the lobby below.
  if (!root->GetComponent<plat::Image>()) root->AddComponent<plat::Image>()->color = {0.05f, 0.08f, 0.16f, 0.92f};
  // Under the global bar: the title, four seats, the three starts and the way back.
  float y = -64;
  Label(s, Node(s, "Title", root, {360, 40}, {0, y})->gameObject(), "PARTY", 30);
  y -= 40;
  hint.Reset(Label(s, Node(s, "Hint", root, {380, 30}, {0, y})->gameObject(), "", 15));
  y -= 36;
  // Row n goes in at index n - 1, the same index as player n's seat, which Refresh relies on. Each
  // box is 50 high in a step of 58, leaving a gap of 8.
  for (int n = 1; n <= core::Party::kMaxHumans; ++n) {
    plat::RectTransform* row = Node(s, "Seat", root, {360, kRowHeight - 8}, {0, y});
    auto* back = row->gameObject()->AddComponent<plat::Image>();
    back->shape = plat::Image::Shape::RoundedRectangle;
    back->cornerRadius = 12;
    back->raycastTarget = false;
    rowBacks.emplace_back(back);
    rowTexts.emplace_back(Label(s, row->gameObject(), "", 17));
    y -= kRowHeight;
  }
  y -= 6;
  startWithComputers = MakeButton(s, "StartWithComputers", root, "LAST ONE STANDING", {0, y}, {0.2f, 0.55f, 0.95f, 1});
  y -= 58;
  startHumansOnly = MakeButton(s, "StartHumansOnly", root, "HUMANS ONLY", {0, y}, {0.55f, 0.35f, 0.9f, 1});
  y -= 58;
  startCoop = MakeButton(s, "StartCoop", root, "CO-OP SURVIVAL", {0, y}, {0.2f, 0.7f, 0.45f, 1});
  y -= 64;
  backButton = MakeButton(s, "Back", root, "BACK", {0, y}, {0.3f, 0.36f, 0.5f, 1});
  // The plain captions are kept apart from the shown ones, because Refresh wraps the chosen one in
  // "> <" and reading that back would pile up the marks. Their order is that of the choice values
  // 0 to 2.
  for (plat::GameObject* b : {startWithComputers.get(), startHumansOnly.get(), startCoop.get()})
    startLabels_.push_back(b->GetComponentInChildren<plat::Text>()->text);
  // A tap starts its own kind at once and leaves the up and down choice as it was; it passes the
  // same checks in StartParty.
  OnTap(startWithComputers.get(), [this] { StartParty(core::PartyKind::withComputers); });
  OnTap(startHumansOnly.get(), [this] { StartParty(core::PartyKind::humansOnly); });
  OnTap(startCoop.get(), [this] { StartParty(core::PartyKind::coop); });
  OnTap(backButton.get(), [this] { OnClose(); });
}

// Each opening begins with no seats, so whoever presses first becomes player 1 again.
void UIPartyJoin::Open() {
  Build();
  seats.clear();
  choice = 0;
  // Co-op is team survival: locked, it says from which grade, greyed.
  const int coopGrade = UIMain::UnlockGrade(core::GameMode::teamSurvival);
  // The lock only changes the caption and colour here. The button can still be tapped or chosen,
  // and it is StartParty that refuses.
  const bool coopOpen = data::UserDataManager::instance()->GetGrade() >= coopGrade;
  if (startLabels_.size() == 3)
    startLabels_[2] = coopOpen ? "CO-OP SURVIVAL" : "CO-OP (GRADE " + std::to_string(coopGrade) + ")";
  if (auto* img = startCoop ? startCoop->GetComponent<plat::Image>() : nullptr)
    img->color = coopOpen ? glm::vec4(0.2f, 0.7f, 0.45f, 1) : glm::vec4(0.25f, 0.3f, 0.3f, 1);
  SetText(hint.get(), "Join with your button; P1 picks and starts");
  Refresh();
}

std::vector<int> UIPartyJoin::OwnedCharacters() {
  std::vector<int> owned;
  for (const auto& c : data::UserDataManager::instance()->userData.characterList)
    if (data::TableManager::instance()->GetCharacterInfo(c.characterNo)) owned.push_back(c.characterNo);
  // Sorting by character number gives left and right a fixed order, whatever order the profile
  // lists them in.
  std::sort(owned.begin(), owned.end());
  return owned;
}

void UIPartyJoin::Join(core::PartyDevice device, int pad) {
  if (static_cast<int>(seats.size()) >= core::Party::kMaxHumans) return;
  // A keyboard half can sit only once, so its device alone decides; pads are told apart by id, so
  // several can join.
  for (const core::PartySeat& s : seats)
    if (s.device == device && (device != core::PartyDevice::pad || s.pad == pad)) return;
  core::PartySeat seat;
  seat.device = device;
  seat.pad = device == core::PartyDevice::pad ? pad : -1;
  // Player 1 plays in the profile's worn character; a guest starts on the first owned one.
  const std::vector<int> owned = OwnedCharacters();
  // The host's seat holds -1 in place of a character number. A guest on a profile with no usable
  // character keeps the seat's default.
  if (seats.empty()) seat.character = -1;
  else if (!owned.empty()) seat.character = owned.front();
  seats.push_back(seat);
  Refresh();
}

void UIPartyJoin::PickNext(int player, int step) {
  // Players count from 1. Player 1 is turned away because the host does not pick here.
  if (player < 2 || player > static_cast<int>(seats.size())) return;
  const std::vector<int> owned = OwnedCharacters();
  if (owned.empty()) return;
  core::PartySeat& seat = seats[static_cast<size_t>(player - 1)];
  auto it = std::find(owned.begin(), owned.end(), seat.character);
  // A character not in the list counts as standing at the first place. Nothing keeps two guests
  // from picking the same one.
  const int at = it == owned.end() ? 0 : static_cast<int>(it - owned.begin());
  const int n = static_cast<int>(owned.size());
  // The second modulo keeps a step left of the first entry in range: with three owned, at 0 and
  // step -1, -1 % 3 is -1, plus 3 is 2, the last one.
  seat.character = owned[static_cast<size_t>(((at + step) % n + n) % n)];
  Refresh();
}

void UIPartyJoin::Choose(int step) {
  // Wraps both ways, so 2 steps down to 0 and 0 steps up to 2. The result indexes the kinds in
  // HostInput and must stay within 0 to 2.
  choice = ((choice + step) % 3 + 3) % 3;
  Refresh();
}

void UIPartyJoin::Refresh() {
  const plat::GameObject* starts[] = {startWithComputers.get(), startHumansOnly.get(), startCoop.get()};
  // Before Build there are no captions, so the loop does not run and the unset buttons are not
  // touched.
  for (size_t i = 0; i < startLabels_.size(); ++i)
    if (plat::Text* t = starts[i]->GetComponentInChildren<plat::Text>())
      t->text = static_cast<int>(i) == choice ? "> " + startLabels_[i] + " <" : startLabels_[i];
  for (size_t i = 0; i < rowTexts.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    std::string text = core::PartyTag(n) + "  ";
    glm::vec4 back(1, 1, 1, 0.08f);
    if (i < seats.size()) {
      const core::PartySeat& s = seats[i];
      text += JoinKey(s.device);
      // The host's row shows no character name, as its seat carries no number to look up.
      text += n == 1 ? "  host" : "  < " + CharacterName(s.character) + " >";
      back = core::PartyColour(n);
      back.a = 0.35f;
    } else {
      text += "Space, Enter or a pad's south: join";
    }
    SetText(rowTexts[i].get(), text);
    if (plat::Image* b = rowBacks[i].get()) b->color = back;
  }
}

void UIPartyJoin::StartParty(core::PartyKind kind) {
  if (seats.size() < 2) {
    SetText(hint.get(), "Two players or more: press your button to join");
    return;
  }
  // Last one standing and humans only both run as the normal mode; only the party's kind tells
  // them apart.
  const core::GameMode mode = kind == core::PartyKind::coop ? core::GameMode::teamSurvival : core::GameMode::normal;
  if (data::UserDataManager::instance()->GetGrade() < UIMain::UnlockGrade(mode)) {
    SetText(hint.get(), "Co-op opens with team survival, at grade " + std::to_string(UIMain::UnlockGrade(mode)));
    return;
  }
  core::Party party;
  party.seats = seats;
  party.kind = kind;
  auto* uim = UIManager::instance();
  auto* play = match::GamePlayManager::instance();
  // The party is set before the lobby is asked to start, so that it is in place when the match
  // begins.
  play->SetParty(std::move(party));
  uim->ClosePopup(gameObject());
  if (UIMain* lobby = uim->Main()) lobby->OnStartPlay(mode);
  // A start the lobby refused (behind the loading cover) leaves no party behind for its PLAY.
  if (!play->IsGameStart()) play->SetParty({});
}

// Needs at least one seat, since it reads the first; Update checks this before calling.
void UIPartyJoin::HostInput(const plat::Keyboard& kb, const plat::Gamepads& pads) {
  using core::PartyDevice;
  using plat::Key;
  const core::PartySeat& host = seats.front();
  int step = 0;
  bool start = false;
  switch (host.device) {
    case PartyDevice::keysLeft:
      // Each press counts as 1 or 0, so down gives +1, up gives -1, and both in one frame cancel
      // out.
      step = kb.WentDown(Key::S) - kb.WentDown(Key::W);
      start = kb.WentDown(Key::Space);
      break;
    case PartyDevice::keysRight:
      step = kb.WentDown(Key::Down) - kb.WentDown(Key::Up);
      start = kb.WentDown(Key::Enter);
      break;
    case PartyDevice::pad:
      // When the host's pad is not found, step and start stay unset and nothing happens.
      if (const plat::Gamepad* pad = pads.Find(host.pad)) {
        step = pad->WentDown(plat::PadButton::DPadDown) - pad->WentDown(plat::PadButton::DPadUp);
        start = pad->WentDown(plat::PadButton::South);
      }
      break;
  }
  // The choice moves before the start is handled: with choice 0, S and Space in the same frame
  // start choice 1, humans only.
  if (step != 0) Choose(step);
  static constexpr core::PartyKind kKinds[] = {core::PartyKind::withComputers, core::PartyKind::humansOnly,
                                               core::PartyKind::coop};
  if (start) StartParty(kKinds[choice]);
}

// The host is read before the joins, so the press that seats player 1 is not also taken as a
// start. On later presses of that button HostInput starts, and Join ignores the seated device.
void UIPartyJoin::Update() {
  plat::EventSystem* es = plat::EventSystem::Get(*scene());
  // The keys and pads join and pick here: the menu focus leaves them alone while this is open.
  es->ClaimSteeringKeys();
  const plat::Keyboard& kb = es->keyboard();
  using core::PartyDevice;
  using plat::Key;
  // The host's own keys or pad choose and start; a press by anyone else joins them.
  if (!seats.empty()) HostInput(kb, es->pads());
  // Without this return, a press in the frame of the start could still add a seat after the party
  // was handed over.
  if (!gameObject()->activeInHierarchy()) return;  // started
  if (kb.WentDown(Key::Space)) Join(PartyDevice::keysLeft);
  if (kb.WentDown(Key::Enter)) Join(PartyDevice::keysRight);
  for (const plat::Gamepad& pad : es->pads().connected())
    if (pad.WentDown(plat::PadButton::South)) Join(PartyDevice::pad, pad.id);
  // Runs after the joins, so a guest seated in this frame can already step. PickNext adds and
  // removes no seats, so the reference stays valid.
  for (int n = 2; n <= static_cast<int>(seats.size()); ++n) {
    const core::PartySeat& s = seats[static_cast<size_t>(n - 1)];
    int step = 0;
    if (s.device == PartyDevice::keysLeft) step = kb.WentDown(Key::D) - kb.WentDown(Key::A);
    if (s.device == PartyDevice::keysRight) step = kb.WentDown(Key::Right) - kb.WentDown(Key::Left);
    if (s.device == PartyDevice::pad)
      if (const plat::Gamepad* pad = es->pads().Find(s.pad))
        step = pad->WentDown(plat::PadButton::DPadRight) - pad->WentDown(plat::PadButton::DPadLeft);
    if (step != 0) PickNext(n, step);
  }
}

}  // namespace ui
