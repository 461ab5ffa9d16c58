/*
 * Carries binary messages over libwebsockets, with one core serving both the listening server and
 * the connecting client. Send and Close only queue work and ask for a writeable callback; the
 * actual writing, receiving and closing happen in Callback, which lws runs from Service. Nothing
 * moves, therefore, unless the owner keeps calling Service, and the message handlers run inside
 * that call. Each connection is known by an integer id that maps to its Link, which holds the
 * outgoing queue and the partly received message.
 */
#include "platform/net/websocket.h"

#include <libwebsockets.h>

#include <deque>
#include <map>

#include "platform/scene/log.h"

namespace plat {

namespace {

// `rx` gathers the pieces of one incoming message until it is complete. `wsi` belongs to lws and
// is not freed here.
struct Link {
  lws* wsi = nullptr;
  std::deque<std::vector<uint8_t>> out;
  std::vector<uint8_t> rx;
  bool closing = false;
};

// lws allots this per connection, sized by the protocol table, and hands it to Callback as `user`.
// It holds just the id, and the rest is looked up in the map.
struct Session {
  int id;
};

// The state shared by the server and the client: one lws context and its links.
class Links {
 public:
  Links(size_t maxMessage, SocketEvents events) : max_(maxMessage), events_(std::move(events)) {
    protocols_[0] = {"brawler", &Links::Callback, sizeof(Session), maxMessage, 0, nullptr, 0};
    // The all-null entry marks the end of the table for lws.
    protocols_[1] = {nullptr, nullptr, 0, 0, 0, nullptr, 0};
    // A static initialiser runs once per process, so the log hook is installed once however many
    // servers and clients are made.
    static const bool quiet =
        (lws_set_log_level(LLL_ERR, [](int, const char* line) { plat::Warn("websocket: {}", line); }), true);
    (void)quiet;
  }
  ~Links() {
    if (ctx_) lws_context_destroy(ctx_);
  }

  bool Create(lws_context_creation_info& info, std::string* error) {
    info.protocols = protocols_;
    // The context keeps pointers to this object and its protocol table, so a Links must stay at
    // one address while the context lives.
    info.user = this;
    info.gid = -1;
    info.uid = -1;
    ctx_ = lws_create_context(&info);
    if (!ctx_ && error) *error = "the WebSocket context could not be made";
    return ctx_ != nullptr;
  }

  void Send(int id, std::vector<uint8_t> m) {
    auto it = links_.find(id);
    // A message for an unknown or closing link is dropped silently.
    if (it == links_.end() || it->second.closing) return;
    it->second.out.push_back(std::move(m));
    lws_callback_on_writable(it->second.wsi);
  }
  void Close(int id) {
    auto it = links_.find(id);
    if (it == links_.end()) return;
    // The link is only marked here: messages already queued are still sent before the close.
    it->second.closing = true;
    lws_callback_on_writable(it->second.wsi);
  }
  void Service(int waitMs) {
    if (waitMs <= 0) {
      lws_service(ctx_, -1);
      return;
    }
    // The wait ends at the latest when this timer is due.
    lws_sul_schedule(
        ctx_, 0, &wake_, [](lws_sorted_usec_list_t*) {}, static_cast<lws_usec_t>(waitMs) * LWS_US_PER_MS);
    lws_service(ctx_, 0);
    // An event may end the wait early. Cancelling keeps the unused timer from firing in a later
    // call and frees `wake_` for reuse.
    lws_sul_cancel(&wake_);
  }
  lws_context* ctx() { return ctx_; }

 private:
  static int Callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
    auto* self = static_cast<Links*>(lws_context_user(lws_get_context(wsi)));
    auto* s = static_cast<Session*>(user);
    switch (reason) {
      case LWS_CALLBACK_ESTABLISHED:
      case LWS_CALLBACK_CLIENT_ESTABLISHED: {
        // Ids start at 1, which leaves 0 free to mean no link, as the connection error below and
        // the client use it. The entry is stored before `opened` runs, so that handler can already
        // send.
        s->id = ++self->next_;
        self->links_[s->id].wsi = wsi;
        if (self->events_.opened) self->events_.opened(s->id);
        return 0;
      }
      case LWS_CALLBACK_RECEIVE:
      case LWS_CALLBACK_CLIENT_RECEIVE: {
        auto it = self->links_.find(s->id);
        if (it == self->links_.end()) return -1;
        Link& l = it->second;
        // Checked before appending, so `rx` never grows past the limit: with a limit of 100 and 60
        // bytes held, 41 more are refused. Returning -1 makes lws close the connection.
        if (!lws_frame_is_binary(wsi) || l.rx.size() + len > self->max_) {
          plat::Warn("websocket: link {} sent text or an over-long message; it is cut off", s->id);
          return -1;
        }
        const auto* p = static_cast<const uint8_t*>(in);
        l.rx.insert(l.rx.end(), p, p + len);
        // lws may deliver a message in several pieces. It is whole only when this is the last
        // fragment and none of its payload is still to come.
        if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
          std::vector<uint8_t> m;
          m.swap(l.rx);
          if (self->events_.message) self->events_.message(s->id, m);
        }
        return 0;
      }
      case LWS_CALLBACK_SERVER_WRITEABLE:
      case LWS_CALLBACK_CLIENT_WRITEABLE: {
        auto it = self->links_.find(s->id);
        if (it == self->links_.end()) return -1;
        Link& l = it->second;
        if (!l.out.empty()) {
          // lws_write puts the frame header in front of the payload, so LWS_PRE bytes must be free
          // there.
          std::vector<uint8_t> buf(LWS_PRE + l.out.front().size());
          std::copy(l.out.front().begin(), l.out.front().end(), buf.begin() + LWS_PRE);
          const size_t n = l.out.front().size();
          l.out.pop_front();
          if (lws_write(wsi, buf.data() + LWS_PRE, n, LWS_WRITE_BINARY) < static_cast<int>(n)) return -1;
          // One message goes out per callback, so another is requested while work remains. Two
          // queued messages and a Close take three callbacks: first, second, then the closing
          // step.
          if (!l.out.empty() || l.closing) lws_callback_on_writable(wsi);
          return 0;
        }
        if (l.closing) {
          lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
          return -1;
        }
        return 0;
      }
      case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        if (self->events_.closed) self->events_.closed(0);
        return 0;
      case LWS_CALLBACK_CLOSED:
      case LWS_CALLBACK_CLIENT_CLOSED: {
        // Only the call that really removes the link reports it, so `closed` comes at most once
        // per id.
        if (!s || !self->links_.erase(s->id)) return 0;
        if (self->events_.closed) self->events_.closed(s->id);
        return 0;
      }
      default:
        return 0;
    }
  }

  size_t max_;
  SocketEvents events_;
  lws_protocols protocols_[2];
  lws_context* ctx_ = nullptr;
  std::map<int, Link> links_;
  int next_ = 0;
  lws_sorted_usec_list_t wake_{};
};

class Server final : public WebSocketServer {
 public:
  Server(size_t max, SocketEvents e) : links_(max, std::move(e)) {}
  bool Start(const std::string& bind, int port, std::string* error) {
    lws_context_creation_info info{};
    info.port = port;
    info.iface = bind.c_str();
    info.options = LWS_SERVER_OPTION_DISABLE_IPV6;
    if (!links_.Create(info, error)) {
      if (error) *error = "cannot listen on " + bind + ":" + std::to_string(port);
      return false;
    }
    vhost_ = lws_get_vhost_by_name(links_.ctx(), "default");
    // Asks for the port really bound: with `port` 0 the system picks a free one, and callers learn
    // it from port().
    port_ = vhost_ ? lws_get_vhost_listen_port(vhost_) : port;
    return true;
  }
  int port() const override { return port_; }
  void Send(int link, std::vector<uint8_t> m) override { links_.Send(link, std::move(m)); }
  void Close(int link) override { links_.Close(link); }
  void Service(int waitMs) override { links_.Service(waitMs); }

 private:
  Links links_;
  lws_vhost* vhost_ = nullptr;
  int port_ = 0;
};

class Client final : public WebSocketClient {
 public:
  Client(size_t max, const SocketEvents& e) : links_(max, Wrap(e)) {}
  bool Start(const std::string& host, int port, std::string* error) {
    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    if (!links_.Create(info, error)) return false;
    host_ = host;
    lws_client_connect_info ci{};
    ci.context = links_.ctx();
    ci.address = host_.c_str();
    ci.port = port;
    ci.path = "/";
    ci.host = host_.c_str();
    ci.origin = host_.c_str();
    ci.protocol = "brawler";
    // Success means only that the attempt has begun; the outcome arrives later through `opened` or
    // `closed`.
    if (!lws_client_connect_via_info(&ci)) {
      if (error) *error = "cannot connect to " + host + ":" + std::to_string(port);
      return false;
    }
    return true;
  }
  // Until the link opens, `link_` is 0 and matches no entry, so Send drops the message and Close
  // does nothing.
  void Send(std::vector<uint8_t> m) override { links_.Send(link_, std::move(m)); }
  void Close() override { links_.Close(link_); }
  void Service(int waitMs) override { links_.Service(waitMs); }
  bool open() const override { return link_ != 0 && !ended_; }
  bool ended() const override { return ended_; }

 private:
  // Puts the client's own bookkeeping ahead of the caller's handlers, so open() and ended() are
  // already up to date inside them. The closures hold `this`, so the client must not move.
  SocketEvents Wrap(const SocketEvents& e) {
    SocketEvents w;
    w.opened = [this, e](int id) {
      link_ = id;
      if (e.opened) e.opened(id);
    };
    w.message = e.message;
    w.closed = [this, e](int id) {
      ended_ = true;
      if (e.closed) e.closed(id);
    };
    return w;
  }
  Links links_;
  std::string host_;
  int link_ = 0;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<WebSocketServer> WebSocketServer::Listen(const std::string& bind, int port, size_t maxMessage,
                                                         SocketEvents events, std::string* error) {
  auto s = std::make_unique<Server>(maxMessage, std::move(events));
  // On failure the half-built object is destroyed on return, and its context with it.
  if (!s->Start(bind, port, error)) return nullptr;
  return s;
}

std::unique_ptr<WebSocketClient> WebSocketClient::Connect(const std::string& host, int port, size_t maxMessage,
                                                          const SocketEvents& events, std::string* error) {
  auto c = std::make_unique<Client>(maxMessage, events);
  if (!c->Start(host, port, error)) return nullptr;
  return c;
}

}  // namespace plat
