// Scenes for the arena tests: the real game scene on real physics (stages, match controller,
// in-match display, fighters from the pool), and a bare scene on real physics for cubes and
// props (tests/support). Error lines are captured.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/StageManager.h"
#include "core/game_scene.h"
#include "platform/scene/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "support/fake_services.h"
#include "support/bare_scene.h"
#include "support/game_fixture.h"

namespace arena_test {

// Collects the error lines logged while it lives.
struct ErrorLines {
  std::vector<std::string> lines;
  ErrorLines() {
    plat::SetLogHook(
        [](plat::LogLevel level, std::string_view text, void* self) {
          if (level == plat::LogLevel::Error) static_cast<ErrorLines*>(self)->lines.emplace_back(text);
        },
        this);
  }
  ~ErrorLines() { plat::SetLogHook(nullptr, nullptr); }
  bool Has(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

class ArenaGame : public testing_support::GameFixture {
 protected:
  ErrorLines errors;

  arena::StageManager* sm() { return arena::StageManager::instance(); }

  // A stage built from a template written in the test, under the stage manager, reset.
  arena::Stage* StageFrom(const std::string& json) {
    plat::TemplateNode t{plat::Json::parse(json), "test stage"};
    plat::GameObject* o = scene.Instantiate(t, sm()->gameObject());
    EXPECT_NE(o, nullptr);
    auto* s = o ? o->GetComponent<arena::Stage>() : nullptr;
    if (s) s->Reset();
    return s;
  }
};

using testing_support::BareScene;

}  // namespace arena_test
