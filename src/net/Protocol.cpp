/*
 * Turns the messages between match client and server into bytes and back. Each message starts with
 * a kind byte; a Writer appends the fields in a fixed order, and a Reader takes them out in that
 * same order, so an Encode and its decoder must change together. The decoders check counts,
 * ranges, text and duplicates as they read and refuse bytes left over, so callers get either a
 * whole message within its limits or nothing and a reason. The name check, token comparison and
 * rate gate used around these messages are here too.
 */
#include "net/Protocol.h"

#include <algorithm>
#include <bitset>

namespace net {

namespace {

// Server kinds have the top bit set and client kinds do not, so a message sent the wrong way is
// refused as an unknown kind. Both ends must agree on these numbers.
enum Kind : uint8_t {
  kHello = 1,
  kInput = 2,
  kLeave = 3,
  kWelcome = 0x81,
  kLobby = 0x82,
  kStart = 0x83,
  kSnapshot = 0x84,
  kKnockOut = 0x85,
  kResult = 0x86,
  kBye = 0x87,
};
// In bytes, not characters. Encode cuts a goodbye's reason to it and DecodeServer refuses a longer
// one.
constexpr size_t kMaxReason = 200;

// Builds one message, kind byte first. Numbers go out low byte first whatever the machine's own
// order: 0x1234 becomes 34 12.
class Writer {
 public:
  explicit Writer(uint8_t kind) { b_.push_back(kind); }
  Writer& U8(uint8_t v) {
    b_.push_back(v);
    return *this;
  }
  Writer& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  Writer& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Writer& Bytes(const uint8_t* p, size_t n) {
    b_.insert(b_.end(), p, p + n);
    return *this;
  }
  Writer& Text(const std::string& s) {  // one length byte, then the bytes (cut at 255)
    const size_t n = std::min<size_t>(s.size(), 255);
    U8(static_cast<uint8_t>(n));
    return Bytes(reinterpret_cast<const uint8_t*>(s.data()), n);
  }
  // Moves the bytes out, so it is the last call on a Writer.
  std::vector<uint8_t> Take() { return std::move(b_); }

 private:
  std::vector<uint8_t> b_;
};

// Reads from a message; any read past its end fails the whole message.
class Reader {
 public:
  // Keeps a view, not a copy: the message's bytes must outlive the Reader.
  explicit Reader(std::span<const uint8_t> b) : b_(b) {}
  bool U8(uint8_t& v) {
    if (at_ + 1 > b_.size()) return false;
    v = b_[at_++];
    return true;
  }
  // A failed read may already have used up a byte, so callers give up at the first failure instead
  // of trying another field.
  bool U16(uint16_t& v) {
    uint8_t lo, hi;
    if (!U8(lo) || !U8(hi)) return false;
    v = static_cast<uint16_t>(lo | hi << 8);
    return true;
  }
  bool U32(uint32_t& v) {
    uint16_t lo, hi;
    if (!U16(lo) || !U16(hi)) return false;
    v = lo | static_cast<uint32_t>(hi) << 16;
    return true;
  }
  // Signed values travel as their two's complement bits: 0xFFFF reads as -1.
  bool I16(int16_t& v) {
    uint16_t u;
    if (!U16(u)) return false;
    v = static_cast<int16_t>(u);
    return true;
  }
  bool Bytes(uint8_t* p, size_t n) {
    if (at_ + n > b_.size()) return false;
    std::copy_n(b_.data() + at_, n, p);
    at_ += n;
    return true;
  }
  // A length above `max` is refused rather than cut, and `s` is left as it was on failure.
  bool Text(std::string& s, size_t max) {
    uint8_t n;
    if (!U8(n) || n > max || at_ + n > b_.size()) return false;
    s.assign(reinterpret_cast<const char*>(b_.data() + at_), n);
    at_ += n;
    return true;
  }
  bool AtEnd() const { return at_ == b_.size(); }

 private:
  std::span<const uint8_t> b_;
  size_t at_ = 0;
};

// Counts the characters of valid UTF-8 (shortest forms, no surrogates); -1 when it is not.
int Utf8Chars(std::string_view s, bool allowControl) {
  int chars = 0;
  for (size_t i = 0; i < s.size(); ++chars) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length. A stray continuation byte, or one from 0xF8 up,
    // gives 0 and fails.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (!len || i + len > s.size()) return -1;
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return -1;
      cp = cp << 6 | (d & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length. C0 AF decodes to 0x2F,
    // below 0x80, so this longer spelling of "/" is refused.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    // Covers the controls below 0x20, DEL, and the second control block from 0x80 to 0x9F.
    if (!allowControl && (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))) return -1;
    i += len;
  }
  return chars;
}

// T appears only in the return type, so each call has to name it.
template <class T>
std::optional<T> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

bool SeatOk(uint8_t s) { return s < kSeats; }
bool GradeOk(uint8_t g) { return g >= 1 && g <= kMaxGrade; }

}  // namespace

bool SameToken(const Token& a, const Token& b) {
  volatile uint8_t differ = 0;  // volatile: the compiler may not stop at the first difference
  // Gathers the differing bits of every byte, so the work is the same wherever two tokens part.
  for (size_t i = 0; i < a.size(); ++i) differ = differ | static_cast<uint8_t>(a[i] ^ b[i]);
  return differ == 0;
}

// Both limits hold: bytes bound the size on the wire, characters the length as read. An accented
// letter can count as one character but two bytes.
bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  const int n = Utf8Chars(name, false);
  return n >= 1 && n <= kMaxNameChars;
}

// A token bucket: time adds `rate_` tokens a second up to `burst_`, and each message let through
// costs one. At rate 90 and burst 30, an empty gate lets 9 messages through after 0.1 s, and a
// long pause earns no more than 30.
bool RateGate::Take(double now) {
  // A negative `last_` means no call yet, so there is no elapsed time to credit.
  if (last_ >= 0) tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
  last_ = now;
  // The fraction stays in `tokens_`, so refused calls lose none of the credit built up so far.
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

std::vector<uint8_t> Encode(const ClientMessage& m) {
  // std::visit picks the overload for the message held; a new message type without one does not
  // compile.
  struct V {
    std::vector<uint8_t> operator()(const Hello& h) const {
      Writer w(kHello);
      // The version goes right after the kind, so a decoder can refuse another version before
      // reading fields that may have changed.
      w.U8(kVersion).Text(h.name).U8(h.grade).U8(h.token ? 1 : 0);
      if (h.token) w.Bytes(h.token->data(), h.token->size());
      return w.Take();
    }
    std::vector<uint8_t> operator()(const Input& i) const {
      // Eight bytes with the kind: 1 + 4 for the number + 1 + 1 + 1. DecodeClient accepts no other
      // length.
      return Writer(kInput).U32(i.seq).U8(static_cast<uint8_t>(i.x)).U8(static_cast<uint8_t>(i.z)).U8(i.attacks).Take();
    }
    std::vector<uint8_t> operator()(const Leave&) const { return Writer(kLeave).Take(); }
  };
  return std::visit(V{}, m);
}

std::vector<uint8_t> Encode(const ServerMessage& m) {
  struct V {
    std::vector<uint8_t> operator()(const Welcome& w) const {
      return Writer(kWelcome).U8(w.room).U8(w.seat).Bytes(w.token.data(), w.token.size()).Take();
    }
    std::vector<uint8_t> operator()(const Lobby& l) const {
      return Writer(kLobby).U8(l.seated).U16(l.countdownTenths).Take();
    }
    std::vector<uint8_t> operator()(const Start& s) const {
      Writer w(kStart);
      w.U8(static_cast<uint8_t>(s.names.size())).U8(s.stage);
      // A seat without an entry in `grades` goes out as grade 1, so every name is followed by a
      // grade as DecodeStart expects.
      for (size_t i = 0; i < s.names.size(); ++i) w.Text(s.names[i]).U8(i < s.grades.size() ? s.grades[i] : 1);
      return w.Take();
    }
    std::vector<uint8_t> operator()(const Snapshot& s) const {
      Writer w(kSnapshot);
      // The header is 11 bytes with the kind, a fighter 12, an object 10 and an id gone 2, plus a
      // count byte before each of the last two lists. Four fighters, two objects and one gone make
      // 11 + 48 + 1 + 20 + 1 + 2 = 83. Counts are single bytes, so the lists must keep to the
      // decoder's limits of kSeats and kMaxObjects.
      w.U32(s.tick).U32(s.ackSeq).U8(s.full ? 1 : 0).U8(static_cast<uint8_t>(s.fighters.size()));
      for (const auto& f : s.fighters)
        w.U8(f.seat)
            .U8(f.alive ? 1 : 0)
            .U16(static_cast<uint16_t>(f.x))
            .U16(static_cast<uint16_t>(f.y))
            .U16(static_cast<uint16_t>(f.z))
            .U8(f.yaw)
            .U8(f.item)
            .U8(f.swings)
            .U8(f.charge);
      w.U8(static_cast<uint8_t>(s.objects.size()));
      for (const auto& o : s.objects)
        w.U16(o.id)
            .U8(static_cast<uint8_t>(o.kind))
            .U16(static_cast<uint16_t>(o.x))
            .U16(static_cast<uint16_t>(o.y))
            .U16(static_cast<uint16_t>(o.z))
            .U8(o.yaw);
      w.U8(static_cast<uint8_t>(s.gone.size()));
      for (uint16_t id : s.gone) w.U16(id);
      return w.Take();
    }
    std::vector<uint8_t> operator()(const KnockOut& k) const {
      return Writer(kKnockOut).U8(k.seat).U8(k.place).U8(k.by).Take();
    }
    std::vector<uint8_t> operator()(const Result& r) const {
      Writer w(kResult);
      w.U8(static_cast<uint8_t>(r.order.size()));
      return w.Bytes(r.order.data(), r.order.size()).Take();
    }
    std::vector<uint8_t> operator()(const Bye& b) const {
      return Writer(kBye).U8(b.code).Text(b.reason.substr(0, kMaxReason)).Take();
    }
  };
  return std::visit(V{}, m);
}

std::optional<ClientMessage> DecodeClient(std::span<const uint8_t> bytes, std::string* error) {
  using R = ClientMessage;
  if (bytes.empty()) return Fail<R>(error, "empty message");
  if (bytes.size() > kMaxClientMessage) return Fail<R>(error, "message too long");
  Reader r(bytes);
  uint8_t kind = 0;
  // Cannot fail, as an empty message was refused above.
  r.U8(kind);
  switch (kind) {
    case kHello: {
      Hello h;
      uint8_t version = 0, hasToken = 0;
      if (!r.U8(version)) return Fail<R>(error, "short hello");
      // Checked before the rest is read, so a peer of another version gets this reason and not a
      // misleading one about its fields.
      if (version != kVersion) return Fail<R>(error, "another protocol version");
      if (!r.Text(h.name, kMaxNameBytes) || !r.U8(h.grade) || !r.U8(hasToken)) return Fail<R>(error, "short hello");
      if (!ValidName(h.name)) return Fail<R>(error, "the name does not pass the nickname rules");
      if (!GradeOk(h.grade)) return Fail<R>(error, "grade out of range");
      // Only 0 and 1 are accepted, which leaves one spelling for each meaning.
      if (hasToken > 1) return Fail<R>(error, "bad token flag");
      if (hasToken) {
        Token t;
        if (!r.Bytes(t.data(), t.size())) return Fail<R>(error, "short token");
        h.token = t;
      }
      if (!r.AtEnd()) return Fail<R>(error, "bytes after the hello");
      return h;
    }
    case kInput: {
      Input in;
      uint8_t x, z;
      if (!r.U32(in.seq) || !r.U8(x) || !r.U8(z) || !r.U8(in.attacks) || !r.AtEnd())
        return Fail<R>(error, "an input is 8 bytes");
      in.x = static_cast<int8_t>(x);
      in.z = static_cast<int8_t>(z);
      // Keeps steering symmetric at -127 to 127; a signed byte could also hold -128.
      if (in.x == -128 || in.z == -128) return Fail<R>(error, "steering out of range");
      return in;
    }
    case kLeave:
      if (!r.AtEnd()) return Fail<R>(error, "bytes after the leave");
      return Leave{};
    default:
      return Fail<R>(error, "not a client message");
  }
}

// The server messages that carry a list, each read and checked on its own.
static std::optional<ServerMessage> DecodeStart(Reader& r, std::string* error) {
  using R = ServerMessage;
  Start s;
  uint8_t n = 0;
  // The count is bounded before it sizes anything, so a message cannot ask for more entries than
  // there are seats.
  if (!r.U8(n) || n < 1 || n > kSeats) return Fail<R>(error, "bad seat count");
  if (!r.U8(s.stage)) return Fail<R>(error, "short start");
  s.names.resize(n);
  s.grades.resize(n);
  for (int i = 0; i < n; ++i) {
    if (!r.Text(s.names[i], kMaxNameBytes) || !ValidName(s.names[i])) return Fail<R>(error, "bad name");
    if (!r.U8(s.grades[i]) || !GradeOk(s.grades[i])) return Fail<R>(error, "bad grade");
  }
  return s;
}

static std::optional<ServerMessage> DecodeSnapshot(Reader& r, std::string* error) {
  using R = ServerMessage;
  Snapshot s;
  uint8_t flags = 0, n = 0;
  if (!r.U32(s.tick) || !r.U32(s.ackSeq) || !r.U8(flags) || !r.U8(n)) return Fail<R>(error, "short snapshot");
  // Only the lowest flag bit has a meaning; a message with another bit set is refused, not half
  // understood.
  if (flags > 1 || n > kSeats) return Fail<R>(error, "bad snapshot header");
  s.full = flags == 1;
  std::bitset<kSeats> seen;
  s.fighters.resize(n);
  for (auto& f : s.fighters) {
    uint8_t alive = 0;
    if (!r.U8(f.seat) || !r.U8(alive) || !r.I16(f.x) || !r.I16(f.y) || !r.I16(f.z) || !r.U8(f.yaw) || !r.U8(f.item) ||
        !r.U8(f.swings) || !r.U8(f.charge))
      return Fail<R>(error, "short fighter");
    // The seat's range is tested first because it then indexes `seen`, which does no bounds check
    // of its own.
    if (!SeatOk(f.seat) || seen[f.seat] || alive > 1) return Fail<R>(error, "bad fighter");
    // Here kItemKinds itself is still a valid value, unlike the object kinds below, which stop one
    // short of their count.
    if (f.item > kItemKinds) return Fail<R>(error, "no such item in hand");
    seen[f.seat] = true;
    f.alive = alive == 1;
  }
  // An object is named once a snapshot: listed or gone, never twice, never both.
  auto named = [&](uint16_t id) {
    // A plain search of both lists is enough, as each holds at most kMaxObjects. It sees the
    // entries read so far, so each new id is checked against all before it.
    return std::any_of(s.objects.begin(), s.objects.end(), [id](const ObjectState& o) { return o.id == id; }) ||
           std::find(s.gone.begin(), s.gone.end(), id) != s.gone.end();
  };
  if (!r.U8(n) || n > kMaxObjects) return Fail<R>(error, "bad object count");
  s.objects.reserve(n);
  for (int i = 0; i < n; ++i) {
    ObjectState o;
    uint8_t kind = 0;
    if (!r.U16(o.id) || !r.U8(kind) || !r.I16(o.x) || !r.I16(o.y) || !r.I16(o.z) || !r.U8(o.yaw))
      return Fail<R>(error, "short object");
    // Tested as a number before the cast, so `kind` never holds a value outside the enum.
    if (kind >= kObjectKinds) return Fail<R>(error, "no such object kind");
    if (named(o.id)) return Fail<R>(error, "an object twice");
    o.kind = static_cast<ObjectKind>(kind);
    s.objects.push_back(o);
  }
  // A full snapshot lists all there is, so one that also names objects gone contradicts itself and
  // is refused.
  if (!r.U8(n) || n > kMaxObjects || (s.full && n > 0)) return Fail<R>(error, "bad count of objects gone");
  for (int i = 0; i < n; ++i) {
    uint16_t id = 0;
    if (!r.U16(id)) return Fail<R>(error, "short object gone");
    if (named(id)) return Fail<R>(error, "an object twice");
    s.gone.push_back(id);
  }
  return s;
}

static std::optional<ServerMessage> DecodeResult(Reader& r, std::string* error) {
  using R = ServerMessage;
  Result res;
  uint8_t n = 0;
  if (!r.U8(n) || n < 1 || n > kSeats) return Fail<R>(error, "bad result count");
  res.order.resize(n);
  if (!r.Bytes(res.order.data(), n)) return Fail<R>(error, "short result");
  std::bitset<kSeats> seen;
  for (uint8_t seat : res.order) {
    // The order may leave seats out, but it cannot name one twice.
    if (!SeatOk(seat) || seen[seat]) return Fail<R>(error, "bad result seat");
    seen[seat] = true;
  }
  return res;
}

std::optional<ServerMessage> DecodeServer(std::span<const uint8_t> bytes, std::string* error) {
  using R = ServerMessage;
  if (bytes.empty()) return Fail<R>(error, "empty message");
  if (bytes.size() > kMaxServerMessage) return Fail<R>(error, "message too long");
  Reader r(bytes);
  uint8_t kind = 0;
  r.U8(kind);
  std::optional<R> out;
  switch (kind) {
    case kWelcome: {
      Welcome w;
      if (!r.U8(w.room) || !r.U8(w.seat) || !r.Bytes(w.token.data(), w.token.size()))
        return Fail<R>(error, "short welcome");
      if (!SeatOk(w.seat)) return Fail<R>(error, "no such seat");
      out = w;
      break;
    }
    case kLobby: {
      Lobby l;
      if (!r.U8(l.seated) || !r.U16(l.countdownTenths)) return Fail<R>(error, "short lobby");
      if (l.seated > kSeats) return Fail<R>(error, "more seated than seats");
      out = l;
      break;
    }
    case kStart:
      out = DecodeStart(r, error);
      break;
    case kSnapshot:
      out = DecodeSnapshot(r, error);
      break;
    case kKnockOut: {
      KnockOut k;
      if (!r.U8(k.seat) || !r.U8(k.place) || !r.U8(k.by)) return Fail<R>(error, "short knock-out");
      // A knock-out may have nobody behind it: `by` is then kNoSeat, the one value allowed outside
      // the seats.
      if (!SeatOk(k.seat) || k.place < 1 || k.place > kSeats || (k.by != kNoSeat && !SeatOk(k.by)))
        return Fail<R>(error, "bad knock-out");
      out = k;
      break;
    }
    case kResult:
      out = DecodeResult(r, error);
      break;
    case kBye: {
      Bye b;
      // Only the text's form matters here: an empty reason counts 0 characters and passes, while
      // bad UTF-8 or a control character gives -1.
      if (!r.U8(b.code) || !r.Text(b.reason, kMaxReason) || Utf8Chars(b.reason, false) < 0)
        return Fail<R>(error, "bad bye");
      out = b;
      break;
    }
    default:
      return Fail<R>(error, "not a server message");
  }
  // A list decoder that failed has already set its reason; going on to the check below would
  // replace it with a wrong one.
  if (!out) return out;
  // Shared by all the kinds, so a case that fills `out` need not check for leftover bytes itself.
  if (!r.AtEnd()) return Fail<R>(error, "bytes after the message");
  return out;
}

}  // namespace net
