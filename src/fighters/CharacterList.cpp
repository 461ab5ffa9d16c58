/*
 * Picks one roster path through the scene's random generator; an empty roster returns before any
 * draw.
 */
#include "fighters/CharacterList.h"

#include "platform/scene/scene.h"

namespace fighters {

std::string CharacterList::GetCharacter() {
  if (characterList.empty()) return {};
  const int i = scene()->random().Range(0, static_cast<int>(characterList.size()));
  return characterList[static_cast<size_t>(i)];
}

}  // namespace fighters
