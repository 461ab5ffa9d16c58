// WebSocket links for the online match: a server that many clients reach, and one client link.
// Binary messages only, each one whole; a peer that sends a longer one than allowed, or text, is
// cut off. Everything runs on the thread that calls Service: the callbacks too.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat {

struct SocketEvents {
  std::function<void(int link)> opened;
  std::function<void(int link, std::span<const uint8_t> message)> message;
  std::function<void(int link)> closed;  // also when a client's connection could not be made
};

class WebSocketServer {
 public:
  // Listens on `bind` (an IP address) and `port` (0: one the system picks); nothing and the
  // reason in `error` when it cannot.
  static std::unique_ptr<WebSocketServer> Listen(const std::string& bind, int port, size_t maxMessage,
                                                 SocketEvents events, std::string* error);
  virtual ~WebSocketServer() = default;
  virtual int port() const = 0;
  virtual void Send(int link, std::vector<uint8_t> message) = 0;
  virtual void Close(int link) = 0;  // after what is queued for it has gone
  // Handles what arrived and sends what is queued, waiting up to `waitMs` for something to happen.
  virtual void Service(int waitMs) = 0;
};

class WebSocketClient {
 public:
  static std::unique_ptr<WebSocketClient> Connect(const std::string& host, int port, size_t maxMessage,
                                                  const SocketEvents& events, std::string* error);
  virtual ~WebSocketClient() = default;
  virtual void Send(std::vector<uint8_t> message) = 0;
  virtual void Close() = 0;
  virtual void Service(int waitMs) = 0;
  virtual bool open() const = 0;   // connected and not yet closed
  virtual bool ended() const = 0;  // closed, or never connected
};

}  // namespace plat
