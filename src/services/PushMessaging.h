// The push-messaging service's component: it has no behaviour of its own.
#pragma once
#include "platform/scene/component.h"

namespace services {

class PushMessaging : public plat::Component {
  BRAWLER_COMPONENT(PushMessaging)
};

}  // namespace services
