/*
 * Packs an opcode, a seat and payload bytes into one datagram, so the reader splits them by
 * position alone and needs no length field.
 */
#include "net/RoomLink.h"

#include <sys/socket.h>

#include <cerrno>

namespace net {

bool SendPacket(int fd, RoomOp op, uint8_t seat, std::span<const uint8_t> rest) {
  std::vector<uint8_t> b;
  b.reserve(2 + rest.size());
  b.push_back(static_cast<uint8_t>(op));
  b.push_back(seat);
  b.insert(b.end(), rest.begin(), rest.end());
  return send(fd, b.data(), b.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(b.size());
}

std::optional<RoomPacket> ReadPacket(int fd, bool& closed) {
  uint8_t buf[2048];
  const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    closed = true;
    return std::nullopt;
  }
  // Covers both nothing waiting (n is -1) and a datagram too short to hold opcode and seat;
  // neither sets `closed`.
  if (n < 2) return std::nullopt;
  RoomPacket p{static_cast<RoomOp>(buf[0]), buf[1], std::vector<uint8_t>(buf + 2, buf + n)};
  return p;
}

}  // namespace net
