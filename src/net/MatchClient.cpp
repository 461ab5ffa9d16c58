/*
 * Runs the client end of a match link. The socket's callbacks feed server messages to Receive,
 * either at once or through a queue of held messages that Service empties when they fall due;
 * outgoing messages take the same two ways through Out. Receive decodes each message and folds it
 * into the state the accessors return, and AutoPilot reads that state to work out the controls for
 * a frame. Nothing moves unless Service is called regularly.
 */
#include "net/MatchClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/scene/log.h"

namespace net {

std::optional<LinkSim> ParseLinkSim(const std::string& text) {
  LinkSim s;
  char tail = 0;
  // The extra %c catches trailing text: "80,20,5" fills three fields and passes, "80,20,5x" fills
  // four and is refused.
  if (std::sscanf(text.c_str(), "%lf,%lf,%lf%c", &s.delayMs, &s.jitterMs, &s.lossPercent, &tail) != 3)
    return std::nullopt;
  // Written as a negated whole so that a NaN, which fails every comparison, is refused too. Jitter
  // may not exceed the delay, so a drawn delay cannot fall below zero.
  if (!(s.delayMs >= 0 && s.delayMs <= 5000 && s.jitterMs >= 0 && s.jitterMs <= s.delayMs && s.lossPercent >= 0 &&
        s.lossPercent <= 50))
    return std::nullopt;
  return s;
}

std::unique_ptr<MatchClient> MatchClient::Connect(const std::string& host, int port, const std::string& name,
                                                  std::optional<Token> token, LinkSim sim, std::string* error,
                                                  uint8_t grade) {
  if (!ValidName(name)) {
    if (error) *error = "the name does not pass the nickname rules";
    return nullptr;
  }
  std::unique_ptr<MatchClient> c(new MatchClient());
  MatchClient* self = c.get();
  plat::SocketEvents ev;
  // The callbacks hold a bare pointer to the client. It stays good because the client lives on the
  // heap and owns the socket that calls them.
  ev.opened = [self](int) {
    self->Out(Encode(ClientMessage{Hello{self->hello_, self->grade_, self->helloToken_}}), false);
  };
  ev.message = [self](int, std::span<const uint8_t> b) {
    self->bytesIn_ += b.size();
    if (!self->sim_.active()) return self->Receive(b);
    // A message is never due before the one ahead of it: if the last is due at 10.12 and this one
    // draws 10.09, it waits until 10.12 as well.
    self->lastInDue_ = std::max(self->lastInDue_, self->Now() + self->Delay());
    self->in_.push_back({self->lastInDue_, std::vector<uint8_t>(b.begin(), b.end())});
  };
  // All of this is set before the socket is made, since the callbacks read it.
  c->sim_ = sim;
  c->rng_.seed(sim.seed);
  c->hello_ = name;
  c->helloToken_ = token;
  c->grade_ = std::clamp<uint8_t>(grade, 1, kMaxGrade);
  c->ws_ = plat::WebSocketClient::Connect(host, port, kMaxServerMessage, ev, error);
  if (!c->ws_) return nullptr;
  return c;
}

double MatchClient::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// In seconds, from settings in milliseconds: 100 with a jitter of 30 gives 0.07 to 0.13.
double MatchClient::Delay() {
  std::uniform_real_distribution<double> j(-sim_.jitterMs, sim_.jitterMs);
  return std::max(0.0, sim_.delayMs + (sim_.jitterMs > 0 ? j(rng_) : 0)) / 1000.0;
}

void MatchClient::Out(std::vector<uint8_t> bytes, bool mayBeLost) {
  if (!sim_.active()) {
    if (ws_) ws_->Send(std::move(bytes));
    return;
  }
  // A lost message is dropped before it gets a due time, so it does not hold up those after it.
  if (mayBeLost && std::uniform_real_distribution<double>(0, 100)(rng_) < sim_.lossPercent) return;
  lastOutDue_ = std::max(lastOutDue_, Now() + Delay());
  out_.push_back({lastOutDue_, std::move(bytes)});
}

void MatchClient::Service(int waitMs) {
  ws_->Service(waitMs);
  const double now = Now();
  // Held messages stay queued until the link is open, even when they are due.
  while (!out_.empty() && out_.front().due <= now && ws_->open()) {
    ws_->Send(std::move(out_.front().bytes));
    out_.pop_front();
  }
  while (!in_.empty() && in_.front().due <= now) {
    Receive(in_.front().bytes);
    in_.pop_front();
  }
}

bool MatchClient::ended() const { return ws_->ended() && in_.empty(); }

void MatchClient::SendControls(int8_t x, int8_t z, bool attack) {
  if (!welcome_) return;
  // A running count rather than a flag: if this input is lost, the next one still shows the higher
  // number. It wraps from 255 to 0.
  if (attack) ++attacks_;
  // DecodeClient refuses -128, which would cost the player the link, so it becomes -127.
  Out(Encode(ClientMessage{Input{++seq_, x == -128 ? int8_t(-127) : x, z == -128 ? int8_t(-127) : z, attacks_}}), true);
}

void MatchClient::Leave() {
  // Goes straight to the socket, ahead of inputs the simulator still holds.
  if (ws_->open()) ws_->Send(Encode(ClientMessage{net::Leave{}}));
}

void MatchClient::Receive(std::span<const uint8_t> bytes) {
  std::string why;
  auto m = DecodeServer(bytes, &why);
  if (!m) {
    fault_ = why;
    plat::Warn("online: the server sent a message that does not read ({}); the link is closed", why);
    ws_->Close();
    return;
  }
  if (auto* w = std::get_if<Welcome>(&*m)) welcome_ = *w;
  else if (auto* l = std::get_if<Lobby>(&*m)) lobby_ = *l;
  else if (auto* s = std::get_if<Start>(&*m)) start_ = *s;
  else if (auto* snap = std::get_if<Snapshot>(&*m)) {
    ++snapshots_;
    tick_ = snap->tick;
    acked_ = snap->ackSeq;
    for (const auto& f : snap->fighters) {
      fighters_[f.seat] = f;
      known_[f.seat] = true;
    }
    // A full snapshot replaces the objects, others amend them: with 3 and 5 known, "gone 3, listed
    // 7" leaves 5 and 7.
    if (snap->full) objects_.clear();
    for (uint16_t id : snap->gone) objects_.erase(id);
    for (const auto& o : snap->objects) objects_[o.id] = o;
    // Taken after the merge, so a sample is complete even when the snapshot carried only changes.
    Sample sample{Now(), tick_, acked_, fighters_, {}};
    sample.objects.reserve(objects_.size());
    for (const auto& [id, o] : objects_) sample.objects.push_back(o);
    samples_.push_back(std::move(sample));
    if (samples_.size() > kSamplesKept) samples_.pop_front();
  } else if (auto* k = std::get_if<KnockOut>(&*m)) knockOuts_.push_back(*k);
  else if (auto* r = std::get_if<Result>(&*m)) result_ = *r;
  else if (auto* b = std::get_if<Bye>(&*m)) {
    if (!bye_) bye_ = *b;  // the first reason is the one that counts
    ws_->Close();
  }
}

AutoPilot::Controls AutoPilot::Next(const MatchClient& c) {
  Controls out;
  ++sinceAttack_;
  if (!c.welcome() || !c.known(c.welcome()->seat)) return out;
  const FighterState& me = c.fighters()[c.welcome()->seat];
  if (!me.alive) return out;
  const float mx = me.x * kPositionUnit, mz = me.z * kPositionUnit;
  // With no other fighter in, the heading stays toward the origin and `best` too large to attack.
  float best = 1e9f, dx = -mx, dz = -mz;
  for (int i = 0; i < kSeats; ++i) {
    const FighterState& f = c.fighters()[i];
    if (i == c.welcome()->seat || !c.known(i) || !f.alive) continue;
    const float ex = f.x * kPositionUnit - mx, ez = f.z * kPositionUnit - mz;
    const float d = std::hypot(ex, ez);
    if (d < best) best = d, dx = ex, dz = ez;
  }
  const float out_of_middle = std::hypot(mx, mz);
  // Far out, half the own position is taken off: at x 6 with the target at x 8, 2 - 3 = -1 steers
  // back inward.
  if (out_of_middle > 5) dx -= mx * 0.5f, dz -= mz * 0.5f;
  const float len = std::hypot(dx, dz);
  if (len > 1e-3f) {
    // Scaled to full steering whatever the distance: an offset of (3, 4) gives 76 and 102.
    out.x = static_cast<int8_t>(std::lround(dx / len * 127));
    out.z = static_cast<int8_t>(std::lround(dz / len * 127));
  }
  if (best < 2.0f && sinceAttack_ >= 60) {
    out.attack = true;
    sinceAttack_ = 0;
  }
  return out;
}

}  // namespace net
