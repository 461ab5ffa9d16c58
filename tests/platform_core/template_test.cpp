// Templates: building a tree with fields and references, copying a live object, errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_component.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace {

struct Spinner : plat::Component {
  BRAWLER_COMPONENT(Spinner)
  float speed = 1;
  std::vector<int> steps;
  plat::Ref<plat::GameObject> hat;
  bool awakeSawFields = false;
  void Serialize(plat::Fields& f) override { f("speed", speed)("steps", steps)("hat", hat); }
  void Awake() override { awakeSawFields = speed == 3.5f && hat; }
};
TEST_COMPONENT(Spinner)

const char* kTemplate = R"({
  "name": "Top", "tag": "Player", "layer": "Player", "position": [1, 2, 3],
  "components": [ { "type": "Spinner", "speed": 3.5, "steps": [1, 2], "hat": "Body/Hat" } ],
  "children": [ { "name": "Body", "children": [ { "name": "Hat", "active": false } ] } ]
})";

TEST(Template, BuildsTreeWithFieldsBeforeAwake) {
  plat::Scene scene;
  plat::TemplateNode t{plat::Json::parse(kTemplate), "test"};
  auto* top = scene.Instantiate(t);
  ASSERT_NE(top, nullptr);
  auto* s = top->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->awakeSawFields);
  EXPECT_EQ(s->steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(s->hat.get(), top->Find("Body/Hat"));
  EXPECT_FALSE(s->hat->activeSelf());
  EXPECT_EQ(top->tag, "Player");
  EXPECT_EQ(scene.LayerName(top->layer), "Player");
  EXPECT_EQ(top->localPosition, glm::vec3(1, 2, 3));
}

TEST(Template, CloneCopiesFieldsAndRemapsInnerReferences) {
  plat::Scene scene;
  plat::TemplateNode t{plat::Json::parse(kTemplate), "test"};
  auto* top = scene.Instantiate(t);
  top->GetComponent<Spinner>()->speed = 7;
  auto* copy = scene.Clone(top);
  ASSERT_NE(copy, nullptr);
  auto* s = copy->GetComponent<Spinner>();
  EXPECT_EQ(s->speed, 7);
  EXPECT_EQ(s->hat.get(), copy->Find("Body/Hat")) << "a reference inside the copy points into the copy";
  EXPECT_NE(s->hat.get(), top->Find("Body/Hat"));
}

TEST(Template, UnknownFieldsAndTypesAreErrorsAtLoad) {
  const auto dir = std::filesystem::temp_directory_path() / "brawler_template_test";
  std::filesystem::create_directories(dir / "Prefabs");
  std::ofstream(dir / "Prefabs/Good.json") << kTemplate;
  std::ofstream(dir / "Prefabs/BadField.json") << R"({"components":[{"type":"Spinner","sped":1}]})";
  std::ofstream(dir / "Prefabs/BadType.json") << R"({"components":[{"type":"Nope"}]})";
  std::ofstream(dir / "Prefabs/WrongKind.json") << R"({"components":[{"type":"Spinner","speed":"fast"}]})";
  std::ofstream(dir / "Prefabs/Broken.json") << R"({"components":[)";
  plat::Resources res(dir);
  EXPECT_NE(res.Template("Prefabs/Good"), nullptr);
  EXPECT_EQ(res.Template("Prefabs/BadField"), nullptr);
  EXPECT_NE(res.lastError().find("sped"), std::string::npos);
  EXPECT_EQ(res.Template("Prefabs/BadType"), nullptr);
  EXPECT_EQ(res.Template("Prefabs/WrongKind"), nullptr);
  EXPECT_EQ(res.Template("Prefabs/Broken"), nullptr);
  EXPECT_EQ(res.Template("Prefabs/Missing"), nullptr);
  EXPECT_FALSE(res.Resolve("../etc/passwd"));
  EXPECT_FALSE(res.Resolve("/etc/passwd"));

  plat::Scene scene;
  scene.SetResources(&res);
  EXPECT_NE(scene.Instantiate("Prefabs/Good"), nullptr);
  EXPECT_EQ(scene.Instantiate("Prefabs/Missing"), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
