// The house adverts of a run: drawn by the scene's overlay when there is a window, and the run
// option that asks for one once the lobby is up, to look at it.
#pragma once
#include <string>

namespace plat {
class LocalAdverts;
class Scene;
}  // namespace plat

namespace app {

// Hands the scene's advert overlay to the house adverts (windowed runs only).
void BindHouseAdverts(plat::LocalAdverts& adverts, plat::Scene& scene);

// Once the lobby is shown, asks the game's advert front end for an "interstitial" or a "reward"
// video, as the game's own sites do.
class AdvertPreview {
 public:
  explicit AdvertPreview(std::string kind) : kind_(std::move(kind)) {}
  void AfterFrame();

 private:
  std::string kind_;
  bool asked_ = false;
};

}  // namespace app
