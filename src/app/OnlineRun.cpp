#include "app/OnlineRun.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "arena/Stage.h"
#include "arena/StageManager.h"
#include "data/UserDataManager.h"
#include "fighters/Player.h"
#include "flow/GameManager.h"
#include "match/PlayModeDefault.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/log.h"
#include "platform/scene/scene.h"
#include "ui/UIMain.h"
#include "ui/UIManager.h"
#include "ui/UIPlay.h"
#include "ui/UIPlayerInfo.h"
#include "ui/UI_GameModeList.h"

namespace app {

namespace {

constexpr double kStartTimeout = 60;   // real seconds to wait for a room to start
constexpr double kMatchTimeout = 900;  // and for its result
constexpr double kTicksPerSecond = 60;  // the server's fixed step
// A fighter is drawn no lower than this until the server tells its knock-out: the game's own
// fall below -10 would knock it out here first, by the drawn place rather than the server's.
constexpr float kLowestShown = -9.5f;
const char* const kTitle = "Online match";

double Since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

match::PlayModeDefault* LastOneStanding() {
  auto* play = match::GamePlayManager::instance();
  return play ? dynamic_cast<match::PlayModeDefault*>(play->GetCurrentPlayMode()) : nullptr;
}

ShownState Shown(const net::FighterState& f) {
  return {
      f.alive,  f.x * net::kPositionUnit, f.y * net::kPositionUnit, f.z * net::kPositionUnit, f.yaw / 256.0f, f.item,
      f.swings, f.charge / 255.0f};
}

// The earlier of the two snapshots around `renderTick` and how far toward the later one it is
// (the later one is null before the oldest and past the newest).
struct Between {
  const net::MatchClient::Sample* a;
  const net::MatchClient::Sample* b;
  float t;
};
Between Around(const std::deque<net::MatchClient::Sample>& samples, double renderTick) {
  if (renderTick <= samples.front().tick) return {&samples.front(), nullptr, 0};
  for (size_t i = 1; i < samples.size(); ++i) {
    const auto& a = samples[i - 1];
    const auto& b = samples[i];
    if (renderTick >= b.tick) continue;
    const double span = static_cast<double>(b.tick) - a.tick;
    return {&a, &b, span > 0 ? static_cast<float>((renderTick - a.tick) / span) : 1.0f};
  }
  return {&samples.back(), nullptr, 0};
}

float Lerp(float p, float q, float t) { return p + (q - p) * t; }
float LerpTurn(float p, float q, float t) {  // the short way round
  float turn = q - p;
  turn -= std::round(turn);
  return p + turn * t;
}

// A copy of the server's object that is only drawn: its own behaviour and colliders stay off,
// since the server's copy is the one that acts.
void KeepDrawingOnly(plat::GameObject& o) {
  static constexpr std::string_view kDrawn[] = {"MeshRenderer", "Animation", "ParticleEmitter", "BlobShadow"};
  for (const auto& c : o.components())
    if (std::find(std::begin(kDrawn), std::end(kDrawn), c->TypeName()) == std::end(kDrawn)) c->SetEnabled(false);
  for (plat::GameObject* child : o.children()) KeepDrawingOnly(*child);
}

}  // namespace

bool SplitServer(const std::string& s, std::string& host, int& port) {
  const size_t colon = s.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = s.substr(0, colon);
  auto r = std::from_chars(s.data() + colon + 1, s.data() + s.size(), port);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && port >= 1 && port <= 65535;
}

void AddOnlineClientOptions(CLI::App& cli, Options& o) {
  auto address = [](bool orNothing) {
    return [orNothing](const std::string& s) {
      std::string host;
      int port = 0;
      return (orNothing && s.empty()) || SplitServer(s, host, port) ? std::string() : "\"" + s + "\" is not HOST:PORT";
    };
  };
  cli.add_option("--server", o.server, "join a match on this server (HOST:PORT) once the lobby is up")
      ->check(address(false));
  cli.add_option("--online-server", o.setOnlineServer,
                 "keep this match server (HOST:PORT) in the profile: the lobby then offers an ONLINE tile "
                 "that joins it; \"\" forgets it")
      ->check(address(true));
  cli.add_option("--link-sim", o.linkSim, "with --server: play as over a slow link, DELAY_MS,JITTER_MS,LOSS_PERCENT")
      ->check([](const std::string& s) {
        return net::ParseLinkSim(s)
                   ? std::string()
                   : "\"" + s + "\" is not DELAY_MS,JITTER_MS,LOSS_PERCENT (jitter <= delay, loss <= 50)";
      })
      ->needs("--server");
}

std::optional<net::ObjectKind> ObjectKindOf(std::string_view objectName) {
  for (size_t k = 0; k < kObjectTemplates.size(); ++k) {
    const std::string_view path = kObjectTemplates[k];
    if (path.substr(path.rfind('/') + 1) == objectName) return static_cast<net::ObjectKind>(k);
  }
  return std::nullopt;
}

ShownState Interpolate(const std::deque<net::MatchClient::Sample>& samples, int seat, double renderTick) {
  if (samples.empty()) return {};
  const Between w = Around(samples, renderTick);
  ShownState p = Shown(w.a->fighters[seat]);
  if (!w.b) return p;
  const ShownState q = Shown(w.b->fighters[seat]);
  p.x = Lerp(p.x, q.x, w.t), p.y = Lerp(p.y, q.y, w.t), p.z = Lerp(p.z, q.z, w.t);
  p.yaw = LerpTurn(p.yaw, q.yaw, w.t);
  return p;
}

std::vector<ShownObject> ObjectsAt(const std::deque<net::MatchClient::Sample>& samples, double renderTick) {
  std::vector<ShownObject> out;
  if (samples.empty()) return out;
  const Between w = Around(samples, renderTick);
  const float u = net::kPositionUnit;
  for (const net::ObjectState& o : w.a->objects) {
    ShownObject s{o.kind, o.id, o.x * u, o.y * u, o.z * u, o.yaw / 256.0f};
    const net::ObjectState* next = nullptr;
    if (w.b)
      for (const auto& n : w.b->objects)
        if (n.id == o.id) next = &n;
    if (next) {
      s.x = Lerp(s.x, next->x * u, w.t), s.y = Lerp(s.y, next->y * u, w.t), s.z = Lerp(s.z, next->z * u, w.t);
      s.yaw = LerpTurn(s.yaw, next->yaw / 256.0f, w.t);
    }
    out.push_back(s);
  }
  return out;
}

OnlyStage::OnlyStage(uint8_t index) {
  auto* stages = arena::StageManager::instance();
  valid_ = stages && index < stages->normalStageList.size();
  if (!valid_) return;
  kept_ = stages->normalStageList;
  stages->normalStageList = {kept_[index]};
}

OnlyStage::~OnlyStage() {
  if (valid_) arena::StageManager::instance()->normalStageList = std::move(kept_);
}

OnlineRun::~OnlineRun() {
  if (auto* play = match::GamePlayManager::instance(); play && play->remoteControls == this)
    play->remoteControls = nullptr;
  if (auto* uim = ui::UIManager::instance()) {
    uim->playOnline = nullptr;
    uim->onlineServerChanged = nullptr;
  }
}

void OnlineRun::Steer(const glm::vec3& dir) { steer_ = dir; }
void OnlineRun::Attack() {
  attack_ = true;
  // The attack spends the charge, as it does on the server: the gauge on the screen starts again.
  if (auto* play = match::GamePlayManager::instance())
    if (fighters::Player* me = play->GetPlayerMy()) me->attackGaugeTime = 0;
}

bool OnlineRun::LocalMatchOn() const {
  auto* uim = ui::UIManager::instance();
  return uim && !uim->lobbyShown;
}

void OnlineRun::Offer() {
  offered_ = true;
  auto* user = data::UserDataManager::instance();
  auto* uim = ui::UIManager::instance();
  if (!user || !uim) return;
  uim->onlineServerChanged = [this] { offered_ = false; };  // offered again from the new setting
  uim->playOnline = nullptr;
  if (o_.setOnlineServer && !setOnce_) {
    setOnce_ = true;
    const std::string& kept = *o_.setOnlineServer;
    if (!user->SetOnlineServer(kept)) plat::Error("online: \"{}\" could not be kept as the match server", kept);
    else plat::Info("online: the lobby's ONLINE tile {}", kept.empty() ? "is gone" : "joins " + kept);
  }
  server_ = !o_.server.empty() ? o_.server : user->GetOnlineServer();
  std::string host;
  int port = 0;
  if (!SplitServer(server_, host, port)) {
    if (!server_.empty()) plat::Warn("online: the match server \"{}\" is not HOST:PORT; no ONLINE tile", server_);
    server_.clear();
  } else {
    uim->playOnline = [this] { requested_ = true; };
  }
  if (auto* main = uim->Main())
    if (auto* list = main->modeList.get()) list->Refresh();
}

void OnlineRun::AfterFrame() {
  if (!offered_) Offer();
  auto* gm = flow::GameManager::instance();
  if (!gm || !gm->startupFinished()) return;
  if (phase_ == Phase::idle) {
    const bool lobby = ui::UIManager::instance()->lobbyShown;
    if (requested_ || (!joinedOnce_ && !o_.server.empty() && lobby)) {
      requested_ = false;
      joinedOnce_ = true;
      if (lobby && !server_.empty()) Join();
    }
    return;
  }
#ifndef __EMSCRIPTEN__
  // The link paces the run: no more than a frame every 1/60 s of real time, serving the link
  // meanwhile, so that game time keeps to the server's (a headless run or a window's
  // screenshot run would step its clock faster otherwise). The browser paces its own frames
  // and hands over the link's messages between them.
  constexpr double kFrame = 1.0 / 60.0;
  for (double left; (left = kFrame - Since(lastFrame_)) > 0;)
    client_->Service(std::max(1, static_cast<int>(left * 1000)));
  lastFrame_ =
      Since(lastFrame_) > 4 * kFrame ? std::chrono::steady_clock::now() : lastFrame_ + std::chrono::microseconds(16667);
#endif
  client_->Service(0);
  switch (phase_) {
    case Phase::waiting:
      return Wait();
    case Phase::playing:
      return Play();
    case Phase::over:
      // The result is on the screen: the session ends when the player leaves it for the lobby.
      if (!LocalMatchOn()) EndSession();
      return;
    case Phase::idle:
      return;
  }
}

void OnlineRun::Join() {
  std::string host, error;
  int port = 0;
  SplitServer(server_, host, port);
  std::string name = data::UserDataManager::instance()->GetNickName();
  if (!net::ValidName(name)) name = "Player";
  const net::LinkSim sim = o_.linkSim.empty() ? net::LinkSim{} : *net::ParseLinkSim(o_.linkSim);
  const int grade = data::UserDataManager::instance()->GetGrade();
  client_ = net::MatchClient::Connect(host, port, name, std::nullopt, sim, &error,
                                      static_cast<uint8_t>(std::clamp(grade, 1, int{net::kMaxGrade})));
  if (!client_) return Stop(3, error);
  joinedAt_ = lastFrame_ = std::chrono::steady_clock::now();
  phase_ = Phase::waiting;
  lastCountdown_ = -1;
  std::printf("joining %s as %s\n", server_.c_str(), name.c_str());
  ui::UIManager::instance()->ShowNotice("Online: joining the match server");
  std::fflush(stdout);
}

void OnlineRun::Wait() {
  if (client_->start()) return Begin();
  if (client_->ended()) {
    const auto& bye = client_->bye();
    return Stop(3, bye ? "the server ended the match: " + bye->reason
                       : (client_->welcome() ? "the server went away" : "could not join the server at " + server_));
  }
  if (Since(joinedAt_) > kStartTimeout) return Stop(3, "no room started in time");
  if (const auto& lobby = client_->lobby()) {
    const int seconds = (lobby->countdownTenths + 9) / 10;
    auto* uim = ui::UIManager::instance();
    // The countdown stays on screen: a notice hides itself when its first timer ends, so it is
    // shown again whenever it went or its line changed.
    if (seconds != lastCountdown_ || !uim->noticeShown())
      uim->ShowNotice("Online: " + std::to_string(lobby->seated) + " in the room, the match starts in " +
                      std::to_string(seconds) + " s");
    if (seconds != lastCountdown_) {
      lastCountdown_ = seconds;
      std::printf("room filling: %d seated, starting in %d s\n", lobby->seated, seconds);
      std::fflush(stdout);
    }
  }
}

void OnlineRun::Begin() {
  const net::Start& start = *client_->start();
  const int mySeat = client_->welcome()->seat;
  if (LocalMatchOn()) return Stop(3, "a match was already being played here; the online match was left");
  auto* play = match::GamePlayManager::instance();
  auto* normal = dynamic_cast<match::PlayModeDefault*>(play->playModeList[core::GameMode::normal]);
  if (!normal) return Stop(3, "this game has no last-one-standing match to show the online one in");
  goldBefore_ = data::UserDataManager::instance()->GetGold();
  {
    OnlyStage only(start.stage);
    if (!only.valid()) return Stop(3, "the server plays on a stage this game does not have");
    const int enemies = normal->enemyPlayerCount;
    normal->enemyPlayerCount = static_cast<int>(start.names.size()) - 1;
    flow::GameManager::instance()->StartGame(core::GameMode::normal);
    normal->enemyPlayerCount = enemies;
  }
  // The server's items are not shown: the stage here drops none of its own.
  if (auto* stage = arena::StageManager::instance()->GetCurrentStage()) stage->itemCreateTime.clear();

  // Seats to fighters: this player's seat is the human fighter, the others take the computer
  // fighters in seat order. Each one is moved as the snapshots say, never by physics here.
  std::vector<fighters::Player*> others;
  for (fighters::Player* p : play->playerActiveList)
    if (p != play->GetPlayerMy()) others.push_back(p);
  std::sort(others.begin(), others.end(), [](auto* a, auto* b) { return a->playerIndex < b->playerIndex; });
  bySeat_ = {};
  out_ = {};
  swingsShown_.fill(-1);
  ClearObjects();
  seats_ = static_cast<int>(start.names.size());
  for (int seat = 0, next = 0; seat < seats_; ++seat) {
    fighters::Player* p =
        seat == mySeat ? play->GetPlayerMy() : (next < static_cast<int>(others.size()) ? others[next++] : nullptr);
    if (!p) continue;
    bySeat_[seat] = p;
    p->StopAI();
    p->playerInfo.userName = start.names[seat];
    p->playerInfo.grade = start.grades[seat];
    p->ShowItemInHand(-1);
    if (auto* label = p->playerInfoUI.get()) label->SetInfo(p->playerInfo);
    if (plat::RigidBody* rb = p->body()) rb->SetKinematic(true);
  }
  play->remoteControls = this;
  koSeen_ = 0;
  pending_.clear();
  probes_.clear();
  latencies_.clear();
  resultApplied_ = false;
  clockOffset_ = 1e18;
  phase_ = Phase::playing;
  std::printf("match started in room %d, seat %d\n", client_->welcome()->room, mySeat);
  std::fflush(stdout);
  Show();
}

void OnlineRun::Play() {
  if (!LocalMatchOn()) {  // the player left the match (its pause panel's home button)
    std::printf("left the online match\n");
    std::fflush(stdout);
    return EndSession();
  }
  const double now = client_->Now();
  const int mySeat = client_->welcome()->seat;
  for (; koSeen_ < client_->knockOuts().size(); ++koSeen_) {
    const auto& k = client_->knockOuts()[koSeen_];
    // The others are drawn a little behind: their knock-out waits until their fall is drawn.
    pending_.push_back({k, k.seat == mySeat ? now : now + kInterpolationDelay});
  }
  while (!pending_.empty() && pending_.front().due <= now) {
    ApplyKnockOut(pending_.front().ko);
    pending_.pop_front();
  }
  Show();
  if (client_->result() && pending_.empty() && !resultApplied_) ApplyResult();
  auto* mode = LastOneStanding();
  if (resultApplied_ && mode && mode->showGameResult) return Finish();
  if (client_->ended() && !client_->result()) {
    const auto& bye = client_->bye();
    return Stop(3, bye ? "the server ended the match: " + bye->reason : "the server went away");
  }
  if (Since(joinedAt_) > kMatchTimeout) return Stop(3, "the match did not end in time");
  SendControls();
}

void OnlineRun::Show() {
  const auto& samples = client_->samples();
  if (samples.empty()) return;
  // The server's clock as seen here, from the snapshot that came the soonest after its step.
  const auto& newest = samples.back();
  clockOffset_ = std::min(clockOffset_, newest.at - newest.tick / kTicksPerSecond);
  const double renderTick = (client_->Now() - clockOffset_ - kInterpolationDelay) * kTicksPerSecond;
  const int mySeat = client_->welcome()->seat;
  for (; !probes_.empty() && probes_.front().first <= newest.ackSeq; probes_.pop_front())
    latencies_.push_back(client_->Now() - probes_.front().second);
  for (int seat = 0; seat < seats_; ++seat) {
    fighters::Player* p = bySeat_[seat];
    if (!p || out_[seat]) continue;
    // The player's own fighter as the newest snapshot has it: the least delay from its controls.
    const ShownState s = seat == mySeat ? Shown(newest.fighters[seat]) : Interpolate(samples, seat, renderTick);
    const glm::vec3 at(s.x, std::max(s.y, kLowestShown), s.z);
    plat::GameObject* o = p->gameObject();
    o->SetPosition(at);
    o->SetRotation(glm::angleAxis(s.yaw * 6.2831853f, glm::vec3(0, 1, 0)));
    p->prevPos = at;
    ShowActions(seat, *p, s);
  }
  ShowObjects(renderTick);
}

void OnlineRun::ShowActions(int seat, fighters::Player& p, const ShownState& s) {
  const int item = s.item - 1;
  if (item != p.ItemShownInHand()) {
    p.ShowItemInHand(item);
    if (item >= 0) {
      std::printf("seat %d holds item %d\n", seat, item);
      std::fflush(stdout);
    }
  }
  if (swingsShown_[seat] >= 0 && swingsShown_[seat] != s.swings) p.ShowSwing();
  swingsShown_[seat] = s.swings;
  // The player's own gauge charges here and empties on its release; the others' as the server's.
  if (seat != client_->welcome()->seat) p.ShowCharge(s.charge);
}

void OnlineRun::ShowObjects(double renderTick) {
  const auto shown = ObjectsAt(client_->samples(), renderTick);
  for (auto it = objects_.begin(); it != objects_.end();) {
    const bool still = std::any_of(shown.begin(), shown.end(), [&](const ShownObject& s) { return s.id == it->first; });
    if (still && it->second) {
      ++it;
      continue;
    }
    if (plat::GameObject* o = it->second.get()) scene_.Destroy(o);
    it = objects_.erase(it);
  }
  for (const ShownObject& s : shown) {
    plat::Ref<plat::GameObject>& drawn = objects_[s.id];
    if (!drawn) {
      plat::GameObject* o = scene_.Instantiate(kObjectTemplates[static_cast<size_t>(s.kind)]);
      if (!o) continue;
      KeepDrawingOnly(*o);
      drawn = o;
    }
    drawn->SetPosition({s.x, s.y, s.z});
    drawn->SetRotation(glm::angleAxis(s.yaw * 6.2831853f, glm::vec3(0, 1, 0)));
  }
}

void OnlineRun::ClearObjects() {
  for (auto& [id, drawn] : objects_)
    if (plat::GameObject* o = drawn.get()) scene_.Destroy(o);
  objects_.clear();
}

void OnlineRun::ApplyKnockOut(const net::KnockOut& k) {
  if (k.seat >= seats_ || out_[k.seat] || !bySeat_[k.seat]) return;
  out_[k.seat] = true;
  fighters::Player* p = bySeat_[k.seat];
  const fighters::Player* by = k.by < seats_ ? bySeat_[k.by] : nullptr;
  p->attackEnemyIndex = by && by != p ? by->playerIndex : 0;
  p->lastPushItem = -1;
  p->Die();
  // The rank is the server's, whatever order the knock-outs were shown in here.
  if (k.seat == client_->welcome()->seat)
    if (auto* mode = LastOneStanding()) mode->myRank = k.place;
}

void OnlineRun::ApplyResult() {
  resultApplied_ = true;
  // A match the server decided with more than one left (its time ran out): those it ranked
  // lower go out here, last first, so that the one it ranked first is left.
  const auto& order = client_->result()->order;
  for (size_t i = order.size(); i-- > 1;)
    if (order[i] < seats_ && !out_[order[i]]) ApplyKnockOut({order[i], static_cast<uint8_t>(i + 1), net::kNoSeat});
}

void OnlineRun::SendControls() {
  // Out of the match, or the match is over: nothing left to steer (the result screen may wait
  // a few seconds more here).
  const int mySeat = client_->welcome()->seat;
  if (out_[mySeat] || client_->result()) return;
  int8_t x = 0, z = 0;
  bool attack = attack_;
  if (o_.autoplay) {
    const auto c = pilot_.Next(*client_);
    x = c.x, z = c.z, attack = c.attack;
  } else if (glm::dot(steer_, steer_) > 1e-6f) {
    const glm::vec3 d = glm::normalize(glm::vec3(steer_.x, 0, steer_.z));
    x = static_cast<int8_t>(std::lround(d.x * 127));
    z = static_cast<int8_t>(std::lround(d.z * 127));
  }
  steer_ = glm::vec3(0);
  attack_ = false;
  client_->SendControls(x, z, attack);
  if (client_->sentSeq() % 15 == 0) probes_.emplace_back(client_->sentSeq(), client_->Now());
}

void OnlineRun::Finish() {
  phase_ = Phase::over;
  const auto& order = client_->result()->order;
  const auto& names = client_->start()->names;
  const int seat = client_->welcome()->seat;
  int rank = 0;
  std::printf("final ranking (%zu fighters)\n", order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const bool me = order[i] == seat;
    if (me) rank = static_cast<int>(i) + 1;
    std::printf("%4zu  %-20s seat %d%s\n", i + 1, order[i] < names.size() ? names[order[i]].c_str() : "?", order[i],
                me ? "  (you)" : "");
  }
  // The match shown here paid the profile as any match played here pays its rank.
  const auto* mode = LastOneStanding();
  const int shownRank = mode ? mode->myRank : 0;
  const int gold = data::UserDataManager::instance()->GetGold() - goldBefore_;
  std::printf("your rank %d: %d gold, %d experience\n", rank, gold, mode ? mode->gameResult.addExp : 0);
  std::printf("the match shown here ranked you %d\n", shownRank);
  std::printf("received %zu bytes in %d snapshots\n", client_->bytesIn(), client_->snapshots());
  std::printf("inputs: %u sent, applied up to %u\n", client_->sentSeq(), client_->ackedSeq());
  if (!latencies_.empty()) {
    std::sort(latencies_.begin(), latencies_.end());
    std::printf("input to motion on screen: median %.0f ms, 90%% %.0f ms (%zu inputs)\n",
                1000 * latencies_[latencies_.size() / 2], 1000 * latencies_[latencies_.size() * 9 / 10],
                latencies_.size());
  }
  std::fflush(stdout);
  client_->Leave();
  client_->Service(0);
  if (o_.autoplay) scene_.RequestQuit();
}

void OnlineRun::EndSession() {
  if (auto* play = match::GamePlayManager::instance(); play && play->remoteControls == this)
    play->remoteControls = nullptr;
  if (client_) {
    client_->Leave();
    client_->Service(0);
    client_.reset();
  }
  // The fighters go back to the game's own matches with a bare hand.
  for (fighters::Player* p : bySeat_)
    if (p) p->ShowItemInHand(-1);
  ClearObjects();
  bySeat_ = {};
  pending_.clear();
  phase_ = Phase::idle;
}

void OnlineRun::Stop(int code, const std::string& why) {
  std::fprintf(stderr, "online: %s\n", why.c_str());
  const bool inMatch = phase_ == Phase::playing && LocalMatchOn();
  EndSession();
  if (o_.autoplay) {
    exitCode_ = code;
    scene_.RequestQuit();
    return;
  }
  // Back to the lobby with the reason on the screen.
  auto* uim = ui::UIManager::instance();
  if (inMatch)
    if (auto* hud = uim->Play()) hud->OnHome();
  std::string text = why + ".";
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  uim->ShowMessage(kTitle, text);
}

}  // namespace app
