// The roster of character models that computer fighters draw a random look from.
#pragma once
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/scene/template.h"

namespace fighters {

class CharacterList : public core::SceneSingleton<CharacterList> {
  BRAWLER_COMPONENT(CharacterList)
 public:
  std::vector<std::string> characterList;  // model template paths ("Prefabs/Character/…")

  void Serialize(plat::Fields& f) override { f("characterList", characterList); }
  // One template of the roster, drawn uniformly; empty when the roster is empty.
  std::string GetCharacter();
};

}  // namespace fighters
