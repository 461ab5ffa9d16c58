#include "presentation/SoundManager.h"

#include "platform/scene/log.h"

namespace presentation {

void SoundManager::PlayBGSND() {
  bgmPlaying = true;
  plat::Info("background music on");
}

}  // namespace presentation
