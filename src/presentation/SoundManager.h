// Sound: background music and effect clips with a global pause. Playback comes with the screens;
// here it keeps what is playing.
#pragma once
#include "core/singleton.h"

namespace presentation {

class SoundManager : public core::SceneSingleton<SoundManager> {
  BRAWLER_COMPONENT(SoundManager)
 public:
  bool bgmPlaying = false;
  void PlayBGSND();
};

}  // namespace presentation
