// The real game scene for the result screens: start a mode, bring its result up, and tap the
// screens' buttons as a finger does.
#pragma once
#include "modes/wave_scene.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_rect.h"
#include "ui/UIGlobal.h"
#include "ui/UIPlay.h"

namespace results_test {

struct ResultScene : modes_test::WaveScene {
  ui::UIManager* uim() { return ui::UIManager::instance(); }
  static bool On(const plat::GameObject* o) { return o && o->activeInHierarchy(); }
  // The pending rewarded video is answered (watched to its reward: 1; closed before it: 0); a
  // watched one answers 0.3 s after it closes.
  void AnswerVideo(int code) {
    fake.adverts.autoReward = code;
    Seconds(0.5f);
    fake.adverts.autoReward.reset();
  }
};

}  // namespace results_test
