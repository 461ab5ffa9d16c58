// Pieces the screens and popups share: nodes and texts that may be missing, a button with the
// tap sound, a character model shown inside the interface, and the rewarded advert asked for by
// a popup button.
#pragma once
#include <functional>
#include <string>

#include "platform/scene/routine.h"

namespace plat {
class Component;
class GameObject;
class Scene;
class Text;
}  // namespace plat

namespace ui {

// Shows or hides a node that may be missing.
void ShowNode(plat::GameObject* o, bool on);
bool NodeShown(const plat::GameObject* o);
// Writes a text that may be missing.
void SetText(plat::Text* t, const std::string& s);
// The first Button on `node` (when there is one) plays the tap sound, then runs `action`.
void OnTap(plat::GameObject* node, std::function<void()> action);

// Makes the model of a character template under `anchor` (facing the camera, on the "UI"
// layer, standing, its default weapon hidden); none when the template or anchor is missing.
plat::GameObject* MakeUIModel(plat::Scene& scene, const std::string& prefab, plat::GameObject* anchor);
// Moves a model made by MakeUIModel under another anchor, standing as it was made.
void PlaceUIModel(plat::GameObject* model, plat::GameObject* anchor);
// The model plays its first "ui_stand" clip (once it is awake).
void PlayUIStand(plat::GameObject* model);

// A rewarded advert for `adsType`: without network a notice, nothing else, and false; otherwise
// the "ShowAds" event, the loading overlay and the advert, and true. When it was watched to the
// end (result 1), `rewarded` runs, the flow is told a rewarded advert was shown and
// "ShowAdsFinish" is logged; any other answer runs `notWatched`. Neither callback may assume its
// caller still exists.
bool ShowRewardedAdvert(const plat::Component& from, const std::string& adsType, std::function<void()> rewarded,
                        std::function<void()> notWatched = {});

}  // namespace ui
