// A player's link to the match server: says hello, sends the controls of every frame with a
// sequence number, and keeps what the server's messages tell (seat, countdown, names, every
// fighter from the snapshots, knock-outs, the result). A link simulator can hold messages back
// and lose inputs, to play as over a slow phone link.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "net/Protocol.h"
#include "platform/net/websocket.h"

namespace net {

// Delay each way, its jitter (uniform, +/-) and the share of inputs lost (a lost input is as a
// dropped datagram: the next one carries the controls on). Order is kept, as on the stream.
struct LinkSim {
  double delayMs = 0, jitterMs = 0, lossPercent = 0;
  uint64_t seed = 1;
  bool active() const { return delayMs > 0 || jitterMs > 0 || lossPercent > 0; }
};
// "DELAY,JITTER,LOSS" (milliseconds, milliseconds, percent); nothing when it does not read.
std::optional<LinkSim> ParseLinkSim(const std::string& text);

class MatchClient {
 public:
  // Every fighter as one snapshot left it, with the time it arrived here (seconds, steady clock).
  struct Sample {
    double at = 0;
    uint32_t tick = 0;
    uint32_t ackSeq = 0;  // the newest of this client's inputs applied by then
    std::array<FighterState, kSeats> fighters{};
    std::vector<ObjectState> objects;  // every item box, mine and throw there was, by id
  };
  static constexpr size_t kSamplesKept = 16;  // 0.8 s of snapshots at 20 a second

  static std::unique_ptr<MatchClient> Connect(const std::string& host, int port, const std::string& name,
                                              std::optional<Token> token, LinkSim sim, std::string* error,
                                              uint8_t grade = 1);

  // Handles the link and what is due; waits up to `waitMs` for something to arrive.
  void Service(int waitMs);
  // This frame's controls: steering on the floor (-127..127 each) and whether it attacks.
  void SendControls(int8_t x, int8_t z, bool attack);
  void Leave();

  bool ended() const;  // the link is gone and nothing is left to read
  const std::optional<Welcome>& welcome() const { return welcome_; }
  const std::optional<Lobby>& lobby() const { return lobby_; }
  const std::optional<Start>& start() const { return start_; }
  const std::optional<Result>& result() const { return result_; }
  const std::optional<Bye>& bye() const { return bye_; }
  const std::vector<KnockOut>& knockOuts() const { return knockOuts_; }
  // Every fighter as the snapshots left it; `known` counts the seats heard of.
  const std::array<FighterState, kSeats>& fighters() const { return fighters_; }
  bool known(int seat) const { return known_[seat]; }
  const std::deque<Sample>& samples() const { return samples_; }  // oldest first
  double Now() const;
  uint32_t tick() const { return tick_; }
  uint32_t ackedSeq() const { return acked_; }
  uint32_t sentSeq() const { return seq_; }
  size_t bytesIn() const { return bytesIn_; }
  int snapshots() const { return snapshots_; }
  const std::string& fault() const { return fault_; }  // why a server message was refused

 private:
  struct Held {
    double due;
    std::vector<uint8_t> bytes;
  };
  double Delay();
  void Receive(std::span<const uint8_t> bytes);
  void Out(std::vector<uint8_t> bytes, bool mayBeLost);

  std::unique_ptr<plat::WebSocketClient> ws_;
  LinkSim sim_;
  std::mt19937_64 rng_;
  std::deque<Held> in_, out_;
  double lastInDue_ = 0, lastOutDue_ = 0;
  std::string hello_;
  std::optional<Token> helloToken_;
  uint8_t grade_ = 1;
  std::optional<Welcome> welcome_;
  std::optional<Lobby> lobby_;
  std::optional<Start> start_;
  std::optional<Result> result_;
  std::optional<Bye> bye_;
  std::vector<KnockOut> knockOuts_;
  std::array<FighterState, kSeats> fighters_{};
  std::array<bool, kSeats> known_{};
  std::map<uint16_t, ObjectState> objects_;
  std::deque<Sample> samples_;
  uint32_t tick_ = 0, acked_ = 0, seq_ = 0;
  uint8_t attacks_ = 0;
  size_t bytesIn_ = 0;
  int snapshots_ = 0;
  std::string fault_;
};

// Computer control for a client: steers at the nearest fighter still in, back toward the middle
// when far out, and attacks when close, no more than once a second of frames.
class AutoPilot {
 public:
  struct Controls {
    int8_t x = 0, z = 0;
    bool attack = false;
  };
  Controls Next(const MatchClient& c);

 private:
  int sinceAttack_ = 0;
};

}  // namespace net
