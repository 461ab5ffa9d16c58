// The online match's messages: each kind writes and reads back unchanged, and anything a hostile
// or broken peer could send is refused rather than read.
#include <gtest/gtest.h>

#include <random>

#include "net/Protocol.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The messages are compared by writing them again, so kinds of different shape share one check:
// write, read back, write once more, and the two runs of bytes must be equal. The snapshots'
// fields are also compared directly at the end.
TEST(Protocol, EveryMessageReadsBackAsWritten) {
  net::Token token{};
  // Sixteen different values, 0, 7, 14 up to 105, so a token read back shifted or with bytes
  // swapped cannot look right.
  for (int i = 0; i < 16; ++i) token[i] = static_cast<uint8_t>(i * 7);
  // The values sit at edges: grade 1 is the lowest accepted, as grade 0 is refused below, and -127
  // is the lowest steering, as -128 is refused. One hello goes without a token and one with it,
  // because the token is optional in the message.
  const std::vector<net::ClientMessage> client = {net::Hello{"Ünïcode名前", 1, std::nullopt},
                                                  net::Hello{"Bob", 100, token},
                                                  net::Input{0xFFFFFFF0u, -127, 127, 255}, net::Leave{}};
  for (const auto& m : client) {
    const Bytes b = net::Encode(m);
    auto back = net::DecodeClient(b);
    ASSERT_TRUE(back) << "client kind " << m.index();
    EXPECT_EQ(net::Encode(*back), b);
  }
  // A full snapshot, so its last list stays empty: one that also names objects as gone is refused.
  // The positions reach both ends of a signed 16-bit number, and kItemKinds itself is still a
  // valid item, while kItemKinds + 1 is not.
  net::Snapshot snap{12345,
                     99,
                     true,
                     {{0, true, -32768, 32767, 5, 0, 0, 0, 0}, {9, false, 1, -2, 3, 255, net::kItemKinds, 255, 255}},
                     {{7, net::ObjectKind::itemBox, 100, 0, -250, 0}, {65535, net::ObjectKind::palm, -1, 2, 3, 200}},
                     {}};
  // Not a full snapshot, so it may name objects as gone. Object 8 has to stay out of {7, 9}, since
  // an id both listed and gone is refused.
  net::Snapshot delta{12346, 100, false, {}, {{8, net::ObjectKind::mine, 0, 0, 0, 0}}, {7, 9}};
  const std::vector<net::ServerMessage> server = {net::Welcome{3, 9, token},
                                                  net::Lobby{10, 65535},
                                                  net::Start{2, {"A", "B", "C"}, {1, 40, 100}},
                                                  snap,
                                                  delta,
                                                  net::KnockOut{2, 10, net::kNoSeat},
                                                  net::Result{{3, 1, 0, 2}},
                                                  net::Bye{4, "the server is full"}};
  for (const auto& m : server) {
    const Bytes b = net::Encode(m);
    auto back = net::DecodeServer(b);
    ASSERT_TRUE(back) << "server kind " << m.index();
    EXPECT_EQ(net::Encode(*back), b);
  }
  // The longest hello (sixteen four-byte characters and a token) is within a client's size.
  std::string wide;
  // Each character takes four bytes, so the name is 64 bytes long but still 16 characters, the
  // most the nickname rules allow.
  for (int i = 0; i < 16; ++i) wide += "\xF0\x9F\x98\x80";
  const net::Hello longest{wide, 40, token};
  EXPECT_TRUE(net::DecodeClient(net::Encode(net::ClientMessage{longest})));
  // Equal bytes alone would not notice a field that is dropped both when writing and when reading,
  // so the lists and the tick are held against the values put in.
  const auto s = std::get<net::Snapshot>(*net::DecodeServer(net::Encode(snap)));
  EXPECT_EQ(s.fighters, snap.fighters);
  EXPECT_EQ(s.objects, snap.objects);
  EXPECT_EQ(s.tick, 12345u);
  EXPECT_EQ(std::get<net::Snapshot>(*net::DecodeServer(net::Encode(delta))).gone, delta.gone);
}

// The bytes of a snapshot as written, whatever its values (the writer checks nothing).
Bytes SnapshotBytes(std::vector<net::FighterState> fighters, std::vector<net::ObjectState> objects = {},
                    std::vector<uint16_t> gone = {}, bool full = false) {
  return net::Encode(
      net::ServerMessage{net::Snapshot{1, 1, full, std::move(fighters), std::move(objects), std::move(gone)}});
}

// Each case goes to the reader for its side of the link, which has to refuse it and also give a
// reason.
TEST(Protocol, RefusesMalformedMessages) {
  // A hello is laid out as kind 1, version, name length, name, grade, token flag and then the
  // token. The handwritten hellos carry version 3 except where the version is the point; it has to
  // be one the reader accepts, or they could be refused for that instead of the rule they name.
  const struct {
    const char* what;
    Bytes bytes;
    bool fromClient;
  } cases[] = {
      {"empty", {}, true},
      {"unknown kind", {0x40}, true},
      {"server kind from a client", {0x82, 1, 0, 0}, true},
      {"client kind from the server", {2, 0, 0, 0, 0, 0, 0, 0}, false},
      {"short input", {2, 1, 0, 0, 0, 5}, true},
      {"input with a trailing byte", {2, 1, 0, 0, 0, 5, 5, 0, 0}, true},
      {"steering -128", {2, 1, 0, 0, 0, 0x80, 0, 0}, true},
      {"other protocol version", {1, 2, 1, 'A', 1, 0}, true},
      {"empty name", {1, 3, 0, 1, 0}, true},
      {"name longer than the message", {1, 3, 40, 'A', 'B', 1, 0}, true},
      {"control character in a name", {1, 3, 2, 'A', '\n', 1, 0}, true},
      {"invalid UTF-8 name", {1, 3, 2, 0xC3, 0x28, 1, 0}, true},
      {"overlong UTF-8 name", {1, 3, 2, 0xC0, 0xAF, 1, 0}, true},
      {"grade 0", {1, 3, 1, 'A', 0, 0}, true},
      {"grade past the grades", {1, 3, 1, 'A', net::kMaxGrade + 1, 0}, true},
      {"token flag 2", {1, 3, 1, 'A', 1, 2}, true},
      {"short token", {1, 3, 1, 'A', 1, 1, 1, 2, 3}, true},
      {"longer than a client may send", Bytes(net::kMaxClientMessage + 1, 3), true},
      {"seat 10 in a welcome", {0x81, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"11 seated", {0x82, 11, 0, 0}, false},
      {"start with no seats", {0x83, 0, 0}, false},
      {"start without its stage", {0x83, 1}, false},
      {"start without a seat's grade", {0x83, 1, 0, 1, 'A'}, false},
      {"start with grade 0", {0x83, 1, 0, 1, 'A', 0}, false},
      {"snapshot naming a seat twice", SnapshotBytes({{1}, {1}}), false},
      {"snapshot alive flag 2",
       [] {
         auto b = SnapshotBytes({{1}});
         // Eleven bytes come before the first fighter, the last of them, at index 10, being the
         // fighter count. The seat is then at index 11 and the alive flag at 12, so a change to
         // the snapshot's header moves this index.
         b[12] = 2;
         return b;
       }(),
       false},
      {"snapshot count past its bytes", {0x84, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, false},
      {"snapshot without its objects",
       [] {
         auto b = SnapshotBytes({{1}});
         // Nothing is listed after the fighter, so the two bytes cut off lie in the part that says
         // no objects follow and none are gone.
         b.resize(b.size() - 2);
         return b;
       }(),
       false},
      {"an item past the game's in hand", SnapshotBytes({{.seat = 1, .item = net::kItemKinds + 1}}), false},
      {"an object of no kind", SnapshotBytes({}, {{1, net::ObjectKind{net::kObjectKinds}}}), false},
      {"an object listed twice", SnapshotBytes({}, {{1}, {1, net::ObjectKind::mine}}), false},
      {"an object both listed and gone", SnapshotBytes({}, {{4}}, {4}), false},
      {"an object gone twice", SnapshotBytes({}, {}, {4, 4}), false},
      {"more objects than a snapshot carries",
       [] {
         std::vector<net::ObjectState> many(net::kMaxObjects + 1);
         // Every id is different, otherwise the list could be refused for a repeated object and
         // the limit would go untested.
         for (size_t i = 0; i < many.size(); ++i) many[i].id = static_cast<uint16_t>(i);
         return SnapshotBytes({}, many);
       }(),
       false},
      {"objects gone in a full snapshot", SnapshotBytes({}, {}, {4}, true), false},
      {"knock-out in place 0", {0x85, 1, 0, 255}, false},
      {"knock-out by seat 12", {0x85, 1, 3, 12}, false},
      {"result naming a seat twice", {0x86, 2, 4, 4}, false},
      {"result with 11 seats", {0x86, 11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, false},
      {"bye with a control character", {0x87, 0, 1, 7}, false},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so a reason left by an earlier case cannot pass for this one's.
    std::string why;
    const bool read =
        c.fromClient ? net::DecodeClient(c.bytes, &why).has_value() : net::DecodeServer(c.bytes, &why).has_value();
    EXPECT_FALSE(read) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

// Writing back to the same bytes works as a check only while a message has a single valid form. A
// flag byte of 2 read as true, for example, would come back as 1 and fail here.
TEST(Protocol, DamagedMessagesNeverHalfRead) {
  // Valid messages with bytes changed, cut or added: whatever still reads must write back to the
  // very bytes it came from, so nothing is half-read or read past its end.
  const std::vector<Bytes> seeds = {net::Encode(net::ClientMessage{net::Hello{"Alice", 12, net::Token{}}}),
                                    net::Encode(net::ClientMessage{net::Input{5, 3, -4, 1}}),
                                    net::Encode(net::ServerMessage{net::Start{1, {"A", "Bee"}, {3, 4}}}),
                                    SnapshotBytes({{1, true, 5, 6, 7, 8, 3, 9, 200}, {4, false, 0, 0, 0, 0}},
                                                  {{6, net::ObjectKind::missile, 1, 2, 3, 4}}, {2}),
                                    net::Encode(net::ServerMessage{net::Result{{2, 0, 1}}}),
                                    net::Encode(net::ServerMessage{net::Bye{1, "full"}})};
  // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  int read = 0;
  for (int i = 0; i < 20000; ++i) {
    Bytes b = seeds[rng() % seeds.size()];
    switch (rng() % 3) {
      case 0:
        b[rng() % b.size()] = static_cast<uint8_t>(rng());
        break;
      case 1:
        // The new length is from 0 to one less than the old, so at least one byte is lost and the
        // empty message is tried too.
        b.resize(rng() % b.size());
        break;
      default:
        // The + 1 lets the extra byte land after the last one as well, which tests for trailing
        // bytes.
        b.insert(b.begin() + rng() % (b.size() + 1), static_cast<uint8_t>(rng()));
        break;
    }
    // Both readers get every damaged message, whichever side its seed came from, since a changed
    // first byte can turn it into another kind.
    if (auto m = net::DecodeClient(b)) {
      EXPECT_EQ(net::Encode(*m), b);
      ++read;
    }
    if (auto m = net::DecodeServer(b)) {
      EXPECT_EQ(net::Encode(*m), b);
      ++read;
    }
  }
  EXPECT_GT(read, 0);  // some damage leaves a message that reads (a changed position, say)
}

TEST(Protocol, NamesFollowTheNicknameRules) {
  EXPECT_TRUE(net::ValidName("Player1234"));
  EXPECT_TRUE(net::ValidName("Élodieの名前"));
  EXPECT_TRUE(net::ValidName("abcdefghijklmnop"));    // 16 characters
  EXPECT_FALSE(net::ValidName("abcdefghijklmnopq"));  // 17
  EXPECT_FALSE(net::ValidName(""));
  EXPECT_FALSE(net::ValidName("tab\there"));
  // The length is given because a string built from the bare literal would end at the zero byte
  // and become the valid name "a".
  EXPECT_FALSE(net::ValidName(std::string("a\0b", 3)));
  EXPECT_FALSE(net::ValidName("\xED\xA0\x80"));  // a surrogate
}

TEST(Protocol, TokensMatchOnlyWhenEveryByteDoes) {
  net::Token a{};
  // The cast wraps past 255: byte 7 is 7 * 37 + 1 = 260, stored as 4. The sixteen values still all
  // differ.
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(i * 37 + 1);
  EXPECT_TRUE(net::SameToken(a, a));
  // The first, a middle and the last byte, each differing by a single bit, would expose a
  // comparison that skips an end or stops early.
  for (size_t at : {size_t{0}, size_t{7}, size_t{15}}) {
    net::Token b = a;
    b[at] ^= 0x80;
    EXPECT_FALSE(net::SameToken(a, b)) << "differing at byte " << at;
  }
}

TEST(Protocol, RateGateAllowsItsRateAndBurstOnly) {
  net::RateGate gate(60, 10);
  int passed = 0;
  // The clock stands still, so nothing is refilled and the other 90 calls are refused.
  for (int i = 0; i < 100; ++i) passed += gate.Take(0.0);
  EXPECT_EQ(passed, 10);  // a burst at one instant
  passed = 0;
  // The burst is already spent at time 0, so only the rate counts now. Calls come 1/120 s apart
  // and each gap earns 60/120, half a pass, so about every second call gets through: 300 of 600. A
  // gate still holding its burst would pass about 310, outside the tolerance.
  for (int i = 1; i <= 600; ++i) passed += gate.Take(i / 120.0);  // 120 a second for 5 s
  EXPECT_NEAR(passed, 300, 2);
}

}  // namespace
