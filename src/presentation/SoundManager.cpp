#include "presentation/SoundManager.h"

#include "platform/log.h"
#include "platform/registry.h"

namespace presentation {

REGISTER_COMPONENT(SoundManager)

void SoundManager::PlayBGSND() {
  bgmPlaying = true;
  plat::Info("background music on");
}

}  // namespace presentation
