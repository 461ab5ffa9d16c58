// The online match on this machine's loopback: a match server with headless clients playing a
// whole match, a player who drops and comes back, a slow lossy link, and hostile bytes. Every
// server is started here on a port the system picks and stopped at the end of its test; the
// rooms play at eight times the game's pace so a match takes seconds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "net/MatchClient.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A `brawler serve` process for one test; its output is kept for the checks.
class ServerProcess {
 public:
  explicit ServerProcess(const std::string& extra = "") {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(out[1], 2);
      close(out[0]);
      const std::string exe = std::string(BRAWLER_TEST_BIN_DIR) + "/brawler";
      const std::string cmd =
          "exec " + exe + " serve --port 0 --fill-seconds 1.5 --speed 8 --log-level warning " + extra;
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    fd_ = out[0];
    fcntl(fd_, F_SETFL, O_NONBLOCK);
    const auto until = Clock::now() + std::chrono::seconds(10);
    std::smatch m;
    static const std::regex listening("listening on 127\\.0\\.0\\.1:(\\d+)");
    while (Clock::now() < until && !std::regex_search(Drain(), m, listening))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (std::regex_search(output_, m, listening)) port_ = std::stoi(m[1]);
  }
  ~ServerProcess() {
    Stop();
    if (fd_ >= 0) close(fd_);
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      const auto until = Clock::now() + std::chrono::seconds(10);
      while (waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (Clock::now() > until) kill(pid_, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      pid_ = -1;
    }
  }
  int port() const { return port_; }
  // The room processes it runs now, by their start (process ids rise).
  std::vector<pid_t> Rooms() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
    std::vector<pid_t> out;
    for (pid_t p; in >> p;) out.push_back(p);
    std::sort(out.begin(), out.end());
    return out;
  }
  const std::string& Drain() {
    char buf[4096];
    ssize_t n;
    while ((n = read(fd_, buf, sizeof buf)) > 0) output_.append(buf, n);
    return output_;
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  int port_ = 0;
  std::string output_;
};

struct Played {
  testing_support::ProgramRun run;
  std::vector<std::string> ranking;  // names by rank, as this client printed them
  int myRank = 0, shownRank = 0, gold = -1, sent = 0, applied = 0;
  std::set<std::string> held;  // "seat:item" for every item drawn in a fighter's hand here
};

// Every "seat S holds item T" line (the room's, or a client's for the fighter it drew), as "S:T".
std::set<std::string> ItemsHeld(const std::string& output) {
  static const std::regex line("seat (\\d+) holds item (\\d+)");
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
    out.insert((*it)[1].str() + ":" + (*it)[2].str());
  return out;
}

Played Parse(testing_support::ProgramRun run) {
  Played p{std::move(run)};
  static const std::regex row("^ *(\\d+)  (\\S+) +seat (\\d+)( +\\(you\\))?$");
  static const std::regex reward("your rank (\\d+): (\\d+) gold");
  static const std::regex inputs("inputs: (\\d+) sent, applied up to (\\d+)");
  static const std::regex shown("the match shown here ranked you (\\d+)");
  p.held = ItemsHeld(p.run.output);
  std::istringstream in(p.run.output);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, row)) p.ranking.push_back(m[2].str() + "#" + m[3].str());
    if (std::regex_search(line, m, reward)) p.myRank = std::stoi(m[1]), p.gold = std::stoi(m[2]);
    if (std::regex_search(line, m, shown)) p.shownRank = std::stoi(m[1]);
    if (std::regex_search(line, m, inputs)) p.sent = std::stoi(m[1]), p.applied = std::stoi(m[2]);
  }
  return p;
}

// Headless clients with computer control, started together so they share a room.
std::vector<Played> PlayClients(const ServerProcess& server, int count, const fs::path& dir,
                                const std::string& extra = "") {
  std::vector<testing_support::ProgramRun> runs(count);
  std::vector<std::thread> threads;
  threads.reserve(count);
  for (int i = 0; i < count; ++i)
    threads.emplace_back([&, i] {
      const fs::path data = dir / ("client" + std::to_string(i));
      runs[i] = testing_support::RunProgram("--headless --autoplay --log-level warning --server " + server.address() +
                                            " --data-dir " + data.string() + " " + extra);
    });
  for (auto& t : threads) t.join();
  std::vector<Played> out;
  out.reserve(runs.size());
  for (auto& r : runs) out.push_back(Parse(std::move(r)));
  return out;
}

struct OnlineMatch : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("brawler_online_" + std::to_string(getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  // The server's own line for the room's result, as names.
  static std::vector<std::string> ServerRanking(ServerProcess& s) {
    std::smatch m;
    static const std::regex result("room \\d+: result after \\d+ steps:(.*)");
    const std::string out = s.Drain();
    if (!std::regex_search(out, m, result)) return {};
    std::vector<std::string> names;
    std::istringstream in(m[1].str());
    for (std::string n; in >> n;) names.push_back(n);
    return names;
  }
  static std::vector<std::string> Names(const std::vector<std::string>& ranking) {
    std::vector<std::string> out;
    out.reserve(ranking.size());
    for (const auto& r : ranking) out.push_back(r.substr(0, r.find('#')));
    return out;
  }

  void ExpectAgreedMatch(ServerProcess& server, const std::vector<Played>& clients) {
    for (const auto& c : clients) {
      ASSERT_EQ(c.run.exitCode, 0) << c.run.output;
      ASSERT_EQ(c.ranking.size(), 10u) << c.run.output;
      EXPECT_EQ(c.ranking, clients[0].ranking) << "every client tells the same ranking";
      EXPECT_GE(c.myRank, 1);
      EXPECT_GE(c.gold, 0);
      // The match drawn here (knock-outs applied from the server's events) ends where the server
      // ranked this player, and its result screen paid for that rank.
      EXPECT_EQ(c.shownRank, c.myRank) << c.run.output;
      // Almost every input reached the server: the last one applied is close to the last sent.
      EXPECT_GT(c.applied, c.sent * 9 / 10) << c.run.output;
    }
    EXPECT_NE(clients[0].myRank, clients[1].myRank) << "two players, two seats";
    // Two clients seated in one room, and the server agrees with them.
    EXPECT_EQ(Names(clients[0].ranking), ServerRanking(server));
    // Every item a client drew in a fighter's hand that fighter took on the server; an item held
    // for a snapshot's interval or more reaches every client (one held for less may not).
    const std::set<std::string> taken = ItemsHeld(server.Drain());
    for (const auto& c : clients) {
      EXPECT_TRUE(std::includes(taken.begin(), taken.end(), c.held.begin(), c.held.end())) << c.run.output;
      if (!taken.empty()) {
        EXPECT_FALSE(c.held.empty()) << "the server's items are drawn in their fighters' hands";
      }
    }
  }
};

TEST_F(OnlineMatch, TwoHeadlessClientsPlayAMatchToItsEndAndAgreeOnTheRanking) {
  ServerProcess server;
  ASSERT_GT(server.port(), 0) << server.Drain();
  const auto clients = PlayClients(server, 2, dir);
  ExpectAgreedMatch(server, clients);
}

TEST_F(OnlineMatch, TheLobbyOffersOnlinePlayOnlyOnceAServerIsKept) {
  ServerProcess server;
  ASSERT_GT(server.port(), 0) << server.Drain();
  fs::create_directories(dir);
  auto write = [&](const std::string& name, const std::string& before) {
    const fs::path script = dir / name;
    std::ofstream out(script);
    out << "wait until lobby 30\nwait 0.5\n" << before;
    // The tile comes last in the lobby's list of modes: two swipes bring it on screen.
    for (int swipe = 0; swipe < 2; ++swipe) {
      for (int x = 1200; x >= 100; x -= 275) out << "drag " << x << " 170\nwait 0.05\n";
      out << "release 100 170\n";
    }
    out << "wait 2\npress UI/Lobby/ModeList/Content/Mode_Online\nwait until match 30\n"
        << "wait 180\n";  // the run ends with the server's result
    return " --script " + script.string();
  };
  const std::string field = "press UI/Popups/Popup_Setting/Panel/Server/Field\n";
  const std::string settings = write("settings.txt", "press UI/Lobby/SettingButton\nwait 0.5\n" + field +
                                                         "type not a server\nkey tap Enter\nwait 0.2\n" + field +
                                                         "type " + server.address() + "\nkey tap Enter\nwait 0.2\n" +
                                                         "press UI/Popups/Popup_Setting/Panel/Close\nwait 0.5\n");
  const std::string tile = write("tile.txt", "");
  const std::string common = "--headless --autoplay --data-dir " + (dir / "tile").string();
  const std::string quiet = common + " --log-level warning";
  // No server kept: the tile is not there to press.
  const auto none = testing_support::RunProgram(quiet + tile);
  EXPECT_EQ(none.exitCode, 1) << none.output;
  EXPECT_NE(none.output.find("Mode_Online"), std::string::npos) << none.output;
  // Typed in the settings (a text that is no HOST:PORT is refused), the tile joins it and the
  // match is played to its result.
  const Played typed = Parse(testing_support::RunProgram(common + " --log-level info" + settings));
  ASSERT_EQ(typed.run.exitCode, 0) << typed.run.output;
  EXPECT_NE(typed.run.output.find("notice: THE SERVER IS WRITTEN HOST:PORT"), std::string::npos);
  EXPECT_EQ(typed.ranking.size(), 10u) << typed.run.output;
  EXPECT_EQ(typed.shownRank, typed.myRank) << typed.run.output;
  // The profile keeps it for the next start; --online-server "" forgets it.
  const Played again = Parse(testing_support::RunProgram(quiet + tile));
  EXPECT_EQ(again.run.exitCode, 0) << again.run.output;
  EXPECT_EQ(again.ranking.size(), 10u) << again.run.output;
  const auto forgotten = testing_support::RunProgram(quiet + tile + " --online-server \"\"");
  EXPECT_EQ(forgotten.exitCode, 1) << forgotten.output;
  EXPECT_NE(forgotten.output.find("Mode_Online"), std::string::npos) << forgotten.output;
}

TEST_F(OnlineMatch, AServerThatGoesAwayEndsTheMatchWithAClearMessage) {
  ServerProcess server;
  ASSERT_GT(server.port(), 0) << server.Drain();
  testing_support::ProgramRun run;
  std::thread client([&] {
    run = testing_support::RunProgram("--headless --autoplay --log-level warning --server " + server.address() +
                                      " --data-dir " + (dir / "client").string());
  });
  std::this_thread::sleep_for(std::chrono::seconds(4));  // seated, the room filling or playing
  server.Stop();
  client.join();
  EXPECT_EQ(run.exitCode, 3) << run.output;
  EXPECT_NE(run.output.find("online: the server ended the match: the server is shutting down"), std::string::npos)
      << run.output;
}

TEST_F(OnlineMatch, PlayStaysCorrectOverASlowLossyLink) {
  ServerProcess server;
  ASSERT_GT(server.port(), 0) << server.Drain();
  const auto clients = PlayClients(server, 2, dir, "--link-sim 150,30,5");
  ExpectAgreedMatch(server, clients);
}

// Serves `c` until `done` or the time is up.
template <class F>
bool ServeUntil(net::MatchClient& c, F done, double seconds = 20) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && Clock::now() < until && !c.ended()) {
    c.Service(5);
    if (c.start()) c.SendControls(0, 0, false);  // a player standing still, at about 200 a second at most
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST_F(OnlineMatch, ADroppedPlayerComesBackToTheSameFighterWithItsToken) {
  ServerProcess server;
  ASSERT_GT(server.port(), 0) << server.Drain();
  std::string error;
  auto first = net::MatchClient::Connect("127.0.0.1", server.port(), "Dropper", std::nullopt, {}, &error);
  ASSERT_TRUE(first) << error;
  ASSERT_TRUE(ServeUntil(*first, [&] { return first->snapshots() > 5; })) << server.Drain();
  const net::Welcome seat = *first->welcome();
  ASSERT_EQ(first->start()->names.at(seat.seat), "Dropper");
  first.reset();  // the link drops mid-match

  // A token that names no seat is refused.
  net::Token wrong = seat.token;
  wrong[0] ^= 1;
  auto stranger = net::MatchClient::Connect("127.0.0.1", server.port(), "Stranger", wrong, {}, &error);
  ASSERT_TRUE(stranger) << error;
  ASSERT_TRUE(ServeUntil(*stranger, [&] { return stranger->bye().has_value(); }));
  EXPECT_FALSE(stranger->welcome());

  auto back = net::MatchClient::Connect("127.0.0.1", server.port(), "Dropper", seat.token, {}, &error);
  ASSERT_TRUE(back) << error;
  ASSERT_TRUE(ServeUntil(*back, [&] { return back->start() && back->snapshots() > 0; })) << server.Drain();
  EXPECT_EQ(back->welcome()->room, seat.room);
  EXPECT_EQ(back->welcome()->seat, seat.seat);
  EXPECT_EQ(back->start()->names.at(seat.seat), "Dropper");
  for (int s = 0; s < 10; ++s) EXPECT_TRUE(back->known(s)) << "the first snapshot back names every fighter, seat " << s;
  // It plays on to the result.
  ASSERT_TRUE(ServeUntil(
      *back, [&] { return back->result().has_value(); }, 60))
      << server.Drain();
  EXPECT_EQ(back->result()->order.size(), 10u);
}

TEST_F(OnlineMatch, ARoomThatDiesStopsNoOtherRoom) {
  ServerProcess server;
  ASSERT_GT(server.port(), 0) << server.Drain();
  std::string error;
  auto first = net::MatchClient::Connect("127.0.0.1", server.port(), "First", std::nullopt, {}, &error);
  ASSERT_TRUE(first) << error;
  ASSERT_TRUE(ServeUntil(*first, [&] { return first->start().has_value(); })) << server.Drain();
  // The first room is playing, so the next player opens a second one.
  auto second = net::MatchClient::Connect("127.0.0.1", server.port(), "Second", std::nullopt, {}, &error);
  ASSERT_TRUE(second) << error;
  ASSERT_TRUE(ServeUntil(*second, [&] { return second->start().has_value(); })) << server.Drain();
  ASSERT_NE(first->welcome()->room, second->welcome()->room);
  const auto rooms = server.Rooms();
  ASSERT_EQ(rooms.size(), 2u);
  kill(rooms[0], SIGKILL);
  fs::remove_all(fs::temp_directory_path() / ("brawler_room_" + std::to_string(rooms[0])));  // it cannot tidy up now
  // A room's process id says nothing of which room it plays: whoever sat in the killed room is
  // told so, and the other plays its match to the end.
  const auto settled = [&] {
    return (first->bye() && !first->result() && second->result()) ||
           (second->bye() && !second->result() && first->result());
  };
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (!settled() && Clock::now() < until) {
    for (net::MatchClient* c : {first.get(), second.get()}) {
      if (c->ended()) continue;
      c->Service(5);
      if (c->start()) c->SendControls(0, 0, false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(settled()) << server.Drain();
  net::MatchClient& told = first->result() ? *second : *first;
  net::MatchClient& played = first->result() ? *first : *second;
  EXPECT_EQ(told.bye()->reason, "the room stopped") << server.Drain();
  EXPECT_EQ(played.result()->order.size(), 10u);
}

TEST_F(OnlineMatch, HostileBytesAreRefusedAndTheServerPlaysOn) {
  ServerProcess server;
  ASSERT_GT(server.port(), 0) << server.Drain();
  const struct {
    std::vector<uint8_t> bytes;
    bool toldWhy;  // a goodbye with the reason; an over-long message is cut off at the link
  } hostile[] = {
      {{0x81, 0, 0}, true},                              // a server message from a client
      {{2, 1, 0, 0, 0, 5, 5, 0}, true},                  // controls before any hello
      {std::vector<uint8_t>(300, 1), false},             // far longer than any client message
      {{1, net::kVersion, 3, 'a', '\n', 'b', 0}, true},  // a name against the nickname rules
  };
  for (const auto& h : hostile) {
    bool closed = false;
    std::vector<uint8_t> got;
    plat::SocketEvents ev;
    ev.message = [&](int, std::span<const uint8_t> b) { got.assign(b.begin(), b.end()); };
    ev.closed = [&](int) { closed = true; };
    std::string error;
    auto raw = plat::WebSocketClient::Connect("127.0.0.1", server.port(), net::kMaxServerMessage, ev, &error);
    ASSERT_TRUE(raw) << error;
    bool sent = false;
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!closed && Clock::now() < until) {
      raw->Service(5);
      if (raw->open() && !sent) raw->Send(h.bytes), sent = true;
    }
    EXPECT_TRUE(closed) << "the link is closed";
    if (h.toldWhy) {
      auto bye = net::DecodeServer(got);
      ASSERT_TRUE(bye);
      EXPECT_TRUE(std::holds_alternative<net::Bye>(*bye));
    }
  }
  // And a player still gets a seat.
  std::string error;
  auto player = net::MatchClient::Connect("127.0.0.1", server.port(), "After", std::nullopt, {}, &error);
  ASSERT_TRUE(player) << error;
  EXPECT_TRUE(ServeUntil(*player, [&] { return player->welcome().has_value(); }));
}

}  // namespace
