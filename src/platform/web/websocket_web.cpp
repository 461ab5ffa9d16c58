// The browser's own WebSocket behind the same link interface: the page's event loop hands over
// what arrived between two frames, so Service has nothing to wait for. A page serves no one.
#include <emscripten/websocket.h>

#include "platform/net/websocket.h"
#include "platform/scene/log.h"

namespace plat {

namespace {

// One link to a match server. The browser's callbacks get `this` as their user pointer and drive
// two flags: `open_` rises in OnOpen and falls in Close or Ended, while `ended_` rises once and
// stays. The object must therefore keep its address while the socket lives.
class BrowserClient final : public WebSocketClient {
 public:
  BrowserClient(size_t maxMessage, SocketEvents events) : max_(maxMessage), events_(std::move(events)) {}
  ~BrowserClient() override {
    if (ws_ > 0) {
      if (open_) emscripten_websocket_close(ws_, 1000, "");
      emscripten_websocket_delete(ws_);  // its callbacks go with it
    }
  }

  bool Start(const std::string& host, int port, std::string* error) {
    if (!emscripten_websocket_is_supported()) {
      if (error) *error = "this browser has no WebSocket";
      return false;
    }
    const std::string url = "ws://" + host + ":" + std::to_string(port) + "/";
    EmscriptenWebSocketCreateAttributes attr;
    emscripten_websocket_init_create_attributes(&attr);
    // The attributes borrow this pointer, so `url` has to live until the socket is created.
    attr.url = url.c_str();
    attr.protocols = "brawler";  // the match server's protocol
    attr.createOnMainThread = EM_TRUE;
    ws_ = emscripten_websocket_new(&attr);
    // Zero or less is a failure, and the destructor's `ws_ > 0` test then skips the handle.
    if (ws_ <= 0) {
      if (error) *error = "the browser could not open a link to " + host + ":" + std::to_string(port);
      return false;
    }
    emscripten_websocket_set_onopen_callback(ws_, this, &BrowserClient::OnOpen);
    emscripten_websocket_set_onmessage_callback(ws_, this, &BrowserClient::OnMessage);
    emscripten_websocket_set_onerror_callback(ws_, this, &BrowserClient::OnError);
    emscripten_websocket_set_onclose_callback(ws_, this, &BrowserClient::OnClose);
    return true;
  }

  void Send(std::vector<uint8_t> message) override {
    // Before the link opens and after it closes, messages are dropped, not queued.
    if (!open_ || message.empty()) return;
    emscripten_websocket_send_binary(ws_, message.data(), static_cast<uint32_t>(message.size()));
  }
  void Close() override {
    if (open_) emscripten_websocket_close(ws_, 1000, "");
    // Falls at once, so later sends and messages still arriving are dropped; `ended_` waits for
    // the browser's report, which is also what calls `closed`.
    open_ = false;
  }
  void Service(int) override {}
  bool open() const override { return open_; }
  bool ended() const override { return ended_; }

 private:
  static EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* user) {
    auto* self = static_cast<BrowserClient*>(user);
    self->open_ = true;
    if (self->events_.opened) self->events_.opened(0);
    return EM_TRUE;
  }
  static EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* e, void* user) {
    auto* self = static_cast<BrowserClient*>(user);
    if (!self->open_) return EM_TRUE;
    // Binary messages only, none longer than allowed: anything else cuts the link.
    if (e->isText || e->numBytes > self->max_) {
      Warn("websocket: the server sent a {} message of {} bytes; the link is closed", e->isText ? "text" : "binary",
           e->numBytes);
      self->Close();
      return EM_TRUE;
    }
    // The span points into memory that lasts for this call alone; a listener that keeps the bytes
    // must copy them.
    if (self->events_.message) self->events_.message(0, std::span<const uint8_t>(e->data, e->numBytes));
    return EM_TRUE;
  }
  static EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void* user) {
    static_cast<BrowserClient*>(user)->Ended();
    return EM_TRUE;
  }
  static EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent*, void* user) {
    static_cast<BrowserClient*>(user)->Ended();
    return EM_TRUE;
  }
  // Both the error and the close callback end here, and a browser follows an error with a close,
  // so `ended_` keeps `closed` to one call. The flags are set before it, so the listener sees the
  // final state. A link that fails to open gets `closed` without `opened`.
  void Ended() {
    open_ = false;
    if (ended_) return;
    ended_ = true;
    if (events_.closed) events_.closed(0);
  }

  size_t max_;
  SocketEvents events_;
  EMSCRIPTEN_WEBSOCKET_T ws_ = 0;
  bool open_ = false, ended_ = false;
};

}  // namespace

std::unique_ptr<WebSocketServer> WebSocketServer::Listen(const std::string&, int, size_t, SocketEvents,
                                                         std::string* error) {
  if (error) *error = "a page cannot serve matches";
  return nullptr;
}

// A returned client is still connecting: `open()` turns true when OnOpen runs. Null means the
// socket could not be created; a server that cannot be reached shows up later through `closed`.
std::unique_ptr<WebSocketClient> WebSocketClient::Connect(const std::string& host, int port, size_t maxMessage,
                                                          const SocketEvents& events, std::string* error) {
  auto c = std::make_unique<BrowserClient>(maxMessage, events);
  if (!c->Start(host, port, error)) return nullptr;
  return c;
}

}  // namespace plat
