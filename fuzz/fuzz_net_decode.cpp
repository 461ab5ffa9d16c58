// Messages off the network: whatever bytes a peer sends, both readers refuse them or read a
// message that writes back to the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (auto m = net::DecodeClient(bytes))
    if (net::Encode(*m) != std::vector<uint8_t>(data, data + size)) std::abort();
  if (auto m = net::DecodeServer(bytes))
    if (net::Encode(*m) != std::vector<uint8_t>(data, data + size)) std::abort();
  return 0;
}
