#include "app/GameSceneBuild.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "arena/StageManager.h"
#include "core/GameConfig.h"
#include "core/TimeManager.h"
#include "core/UIMessage.h"
#include "core/singleton.h"
#include "data/CSVReader.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "fighters/CameraController.h"
#include "fighters/CharacterAbilityTable.h"
#include "fighters/CharacterList.h"
#include "flow/GameManager.h"
#include "gear/ItemTally.h"
#include "match/GamePlayManager.h"
#include "platform/scene/log.h"
#include "platform/scene/resources.h"
#include "platform/scene/template.h"
#include "presentation/EffectManager.h"
#include "presentation/SoundManager.h"
#include "services/AdManager.h"
#include "services/AdNetworkClient.h"
#include "services/AnalyticsReporter.h"
#include "services/SocialSdkInit.h"
#include "ui/UIGoldThrow.h"
#include "ui/UIGradeList.h"
#include "ui/UIManager.h"

namespace app {
namespace {

constexpr const char* kGameScene = "Scenes/Game";

// Whether `piece` holds the manager of type T; with `record`, records it as the one built.
using Adopter = bool (*)(plat::GameObject* piece, bool record);
template <class T>
bool Adopt(plat::GameObject* piece, bool record) {
  T* built = piece->GetComponentInChildren<T>(true);
  if (built && record) T::Adopt(built);
  return built != nullptr;
}
template <class T>
std::pair<Adopter, std::string> Manager() {
  return {&Adopt<T>, core::ShortTypeName(typeid(T))};
}

// One object of the scene's top level: its name in Scenes/Game.json and the managers it carries.
struct Piece {
  std::string_view name;
  std::vector<std::pair<Adopter, std::string>> managers;
};

// The order the managers are built and wake in, each after those it relies on: the clock, tuning
// and the screens' bus first; the tables and the profile they feed; the outside services; sound,
// fighters' tuning, effects and the camera; the stage, the items' tally, the match; the screens;
// the adverts; and last the flow, whose Start runs the start-up sequence once every other
// manager exists.
std::vector<Piece> Order() {
  return {
      {"TimeManager", {Manager<core::TimeManager>()}},
      {"GameConfig", {Manager<core::GameConfig>()}},
      {"UIMessageProcess", {Manager<core::UIMessageProcess>()}},
      {"CSVReader", {Manager<data::CSVReader>()}},
      {"TableManager", {Manager<data::TableManager>()}},
      {"UserDataManager", {Manager<data::UserDataManager>()}},
      {"SocialSdkInit", {Manager<services::SocialSdkInit>(), Manager<services::AnalyticsReporter>()}},
      {"SoundManager", {Manager<presentation::SoundManager>()}},
      {"Fighters",
       {Manager<fighters::CharacterAbilityTable>(), Manager<fighters::CharacterList>(),
        Manager<presentation::EffectManager>()}},
      {"CameraRig", {Manager<fighters::CameraController>()}},
      {"StageManager", {Manager<arena::StageManager>()}},
      {"ItemTally", {Manager<gear::ItemTally>()}},
      {"GamePlayManager", {Manager<match::GamePlayManager>()}},
      {"EventSystem", {}},
      {"UIGradeList", {Manager<ui::UIGradeList>()}},
      {"UI", {Manager<ui::UIManager>(), Manager<ui::UIGoldThrow>()}},
      {"AdManager", {Manager<services::AdManager>(), Manager<services::AdNetworkClient>()}},
      {"GameManager", {Manager<flow::GameManager>()}},
  };
}

// The data's top-level nodes put in the written order, each found by its name; the fault, or
// nothing.
std::string Arrange(const plat::TemplateNode& data, const std::vector<Piece>& order, plat::TemplateNode& out) {
  const plat::Json* kids = data.json.is_object() && data.json.contains("children") ? &data.json["children"] : nullptr;
  if (!kids || !kids->is_array()) return data.source + " lists no managers";
  auto nameOf = [](const plat::Json& node) {
    return node.is_object() && node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                                                                                 : std::string();
  };
  for (const plat::Json& node : *kids) {
    const std::string name = nameOf(node);
    bool known = false;
    for (const Piece& p : order) known = known || p.name == name;
    if (!known) return data.source + " places '" + name + "', which the game does not build";
  }
  out.source = data.source;
  out.depth = data.depth;
  out.json = plat::Json::object();
  if (data.json.contains("name")) out.json["name"] = data.json["name"];
  plat::Json& arranged = out.json["children"] = plat::Json::array();
  for (const Piece& p : order) {
    const plat::Json* found = nullptr;
    for (const plat::Json& node : *kids)
      if (nameOf(node) == p.name) {
        if (found) return data.source + " places '" + std::string(p.name) + "' twice";
        found = &node;
      }
    if (!found) return data.source + " has no '" + std::string(p.name) + "'";
    arranged.push_back(*found);
  }
  return {};
}

plat::GameObject* Build(plat::Scene& scene, std::string& fault) {
  plat::Resources* resources = scene.resources();
  const plat::TemplateNode* data = resources ? resources->Template(kGameScene) : nullptr;
  if (!data) {
    if (!resources) fault = "no resources";
    else fault = resources->lastError().empty() ? std::string(kGameScene) + " is missing" : resources->lastError();
    return nullptr;
  }
  const std::vector<Piece> order = Order();
  plat::TemplateNode arranged;
  if (fault = Arrange(*data, order, arranged); !fault.empty()) return nullptr;
  bool active = true;
  plat::GameObject* root = plat::BuildFromTemplate(scene, arranged, nullptr, &active);
  if (!root) {
    fault = data->source + " could not be built (its faults are logged)";
    return nullptr;
  }
  const std::vector<plat::GameObject*> pieces = root->children();
  for (size_t i = 0; i < order.size(); ++i)
    for (const auto& [adopt, type] : order[i].managers)
      if (!adopt(pieces[i], false)) {
        fault = data->source + ": '" + std::string(order[i].name) + "' carries no " + type;
        scene.DestroyImmediate(root);
        return nullptr;
      }
  for (size_t i = 0; i < order.size(); ++i)
    for (const auto& [adopt, type] : order[i].managers) adopt(pieces[i], true);
  root->SetActive(active);
  return root;
}

}  // namespace

plat::GameObject* BuildGameScene(plat::Scene& scene, std::string* why) {
  std::string fault;
  plat::GameObject* root = Build(scene, fault);
  if (root) return root;
  if (why) *why = fault;
  else plat::Error("the game scene could not be built: {}", fault);
  return nullptr;
}

}  // namespace app
