#include "fighters/FighterDisplay.h"

namespace fighters {

float NameLabel::NameWidth(const std::string& name, int fontSize) {
  int characters = 0;
  for (unsigned char c : name)
    if ((c & 0xC0) != 0x80) ++characters;  // counts UTF-8 lead bytes, not continuation bytes
  return static_cast<float>(characters) * static_cast<float>(fontSize) * 0.6f;
}

}  // namespace fighters
