// Templates: building a tree with fields and references, copying a live object, errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "support/test_component.h"
#include "platform/scene/log.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace {

// A record field: read through its own Serialize.
struct Move {
  float at = 0;
  std::string to;
  // Each call of f returns something callable again, so fields can be chained. The strings are the
  // JSON keys, and a key that no call names is refused when a template file is checked.
  void Serialize(plat::Fields& f) { f("at", at)("to", to); }
};

// The test component for field reading: a number, a list, a list of records and a reference to
// another object, which the template gives as a path of names.
struct Spinner : plat::Component {
  BRAWLER_COMPONENT(Spinner)
  float speed = 1;
  std::vector<int> steps;
  std::vector<Move> moves;
  plat::Ref<plat::GameObject> hat;
  bool awakeSawFields = false;
  void Serialize(plat::Fields& f) override { f("speed", speed)("steps", steps)("moves", moves)("hat", hat); }
  // True only when both the plain field and the reference were filled in before Awake ran. The
  // default speed of 1 or an empty hat leaves it false.
  void Awake() override { awakeSawFields = speed == 3.5f && hat; }
};
TEST_COMPONENT(Spinner)

const char* kTemplate = R"({
  "name": "Top", "tag": "Player", "layer": "Player", "position": [1, 2, 3],
  "components": [ { "type": "Spinner", "speed": 3.5, "steps": [1, 2], "moves": [{"at": 0.5, "to": "up"}], "hat": "Body/Hat" } ],
  "children": [ { "name": "Body", "children": [ { "name": "Hat", "active": false } ] } ]
})";

// The whole tree must exist and the fields must be read before the first Awake, since hat points
// at an object two levels below the component that holds it.
TEST(Template, BuildsTreeWithFieldsBeforeAwake) {
  plat::Scene scene;
  plat::TemplateNode t{plat::Json::parse(kTemplate), "test"};
  auto* top = scene.Instantiate(t);
  ASSERT_NE(top, nullptr);
  auto* s = top->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->awakeSawFields);
  EXPECT_EQ(s->steps, (std::vector<int>{1, 2}));
  ASSERT_EQ(s->moves.size(), 1u);
  EXPECT_EQ(s->moves[0].at, 0.5f);
  EXPECT_EQ(s->moves[0].to, "up");
  // The hat is inactive, and both the reference and Find still reach it.
  EXPECT_EQ(s->hat.get(), top->Find("Body/Hat"));
  EXPECT_FALSE(s->hat->activeSelf());
  EXPECT_EQ(top->tag, "Player");
  // The template gives the layer by name while the object holds a layer value, so it is turned
  // back into a name for the check.
  EXPECT_EQ(scene.LayerName(top->layer), "Player");
  EXPECT_EQ(top->localPosition(), glm::vec3(1, 2, 3));
}

// A copy is made from the live object, and its references into the original tree must be turned to
// the matching objects of the copy.
TEST(Template, CloneCopiesFieldsAndRemapsInnerReferences) {
  plat::Scene scene;
  plat::TemplateNode t{plat::Json::parse(kTemplate), "test"};
  auto* top = scene.Instantiate(t);
  // Changed after the build, so that a copy made from the template's text would show 3.5 instead
  // of 7.
  top->GetComponent<Spinner>()->speed = 7;
  auto* copy = scene.Clone(top);
  ASSERT_NE(copy, nullptr);
  auto* s = copy->GetComponent<Spinner>();
  EXPECT_EQ(s->speed, 7);
  EXPECT_EQ(s->hat.get(), copy->Find("Body/Hat")) << "a reference inside the copy points into the copy";
  EXPECT_NE(s->hat.get(), top->Find("Body/Hat"));
}

// The two passes pick every component and then none. The tree and its components are there both
// times, and the choice decides just whether the fields are read.
TEST(Template, AnOutlineReadsOnlyThePickedComponentsAndWakesNothing) {
  plat::Scene scene;
  const plat::TemplateNode t{plat::Json::parse(kTemplate), "test"};
  for (const bool pick : {true, false}) {
    plat::GameObject* top = plat::BuildOutline(scene, t, [pick](const plat::Component&) { return pick; });
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->activeSelf()) << "an outline is left asleep";
    auto* s = top->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr) << "every component is there, picked or not";
    // Awake would have set this in the pass that reads the fields, so false shows that nothing
    // woke.
    EXPECT_FALSE(s->awakeSawFields);
    // An unpicked component keeps the defaults of its class: speed 1 and an empty hat.
    EXPECT_EQ(s->speed, pick ? 3.5f : 1.0f);
    EXPECT_EQ(s->hat.get(), pick ? top->Find("Body/Hat") : nullptr);
    EXPECT_NE(top->Find("Body/Hat"), nullptr);
  }
}

// Each bad file holds one kind of fault, and Good.json shows that the same component loads when
// its fields are right. A refused template is a null pointer, with the reason in lastError.
TEST(Template, UnknownFieldsAndTypesAreErrorsAtLoad) {
  const auto dir = std::filesystem::temp_directory_path() / "brawler_template_test";
  std::filesystem::create_directories(dir / "Prefabs");
  // The stream is a temporary, so the file is written out and closed at the end of the statement,
  // before anything reads it.
  std::ofstream(dir / "Prefabs/Good.json") << kTemplate;
  std::ofstream(dir / "Prefabs/BadField.json") << R"({"components":[{"type":"Spinner","sped":1}]})";
  std::ofstream(dir / "Prefabs/BadType.json") << R"({"components":[{"type":"Nope"}]})";
  std::ofstream(dir / "Prefabs/WrongKind.json") << R"({"components":[{"type":"Spinner","speed":"fast"}]})";
  std::ofstream(dir / "Prefabs/BadRecordField.json") << R"({"components":[{"type":"Spinner","moves":[{"at":1,"too":"up"}]}]})";
  std::ofstream(dir / "Prefabs/Broken.json") << R"({"components":[)";
  plat::Resources res(dir);
  EXPECT_NE(res.Template("Prefabs/Good"), nullptr) << res.lastError();
  EXPECT_EQ(res.Template("Prefabs/BadField"), nullptr);
  EXPECT_NE(res.lastError().find("Prefabs/BadField.json[Spinner]: unknown field sped"), std::string::npos) << res.lastError();
  EXPECT_EQ(res.Template("Prefabs/BadRecordField"), nullptr);
  // The unknown field sits inside a record of the list moves, and the fault is still reported
  // under the component that owns the list.
  EXPECT_NE(res.lastError().find("[Spinner]: unknown field too"), std::string::npos) << res.lastError();
  EXPECT_EQ(res.Template("Prefabs/BadType"), nullptr);
  EXPECT_EQ(res.Template("Prefabs/WrongKind"), nullptr);
  EXPECT_NE(res.lastError().find("field speed has the wrong type"), std::string::npos) << res.lastError();
  EXPECT_EQ(res.Template("Prefabs/Broken"), nullptr);
  // The text is 15 characters long and stops inside a list, so the fault stands at column 16, just
  // past the end.
  EXPECT_NE(res.lastError().find("Prefabs/Broken.json: parse error at line 1, column 16"), std::string::npos)
      << res.lastError();
  EXPECT_EQ(res.Template("Prefabs/Missing"), nullptr);
  // Neither a path that climbs out with ".." nor an absolute one resolves: names are taken from
  // below the folder given to Resources.
  EXPECT_FALSE(res.Resolve("../etc/passwd"));
  EXPECT_FALSE(res.Resolve("/etc/passwd"));

  plat::Scene scene;
  // Instantiate by name finds its templates through these resources, so they have to be set first.
  // A name that cannot be loaded gives null.
  scene.SetResources(&res);
  EXPECT_NE(scene.Instantiate("Prefabs/Good"), nullptr);
  EXPECT_EQ(scene.Instantiate("Prefabs/Missing"), nullptr);
  std::filesystem::remove_all(dir);
}

// A component with more fields than most: the fields it read are kept past the room held in place.
struct Wide : plat::Component {
  BRAWLER_COMPONENT(Wide)
  static constexpr int kFields = 40;
  int values[kFields] = {};
  void Serialize(plat::Fields& f) override {
    // Static, so the list is built once and the pointers from c_str() stay valid after Serialize
    // returns.
    static const auto names = [] {
      std::vector<std::string> n(kFields);
      for (int i = 0; i < kFields; ++i) n[static_cast<size_t>(i)] = "f" + std::to_string(i);
      return n;
    }();
    for (int i = 0; i < kFields; ++i) f(names[static_cast<size_t>(i)].c_str(), values[i]);
  }
};
TEST_COMPONENT(Wide)

TEST(Template, EveryFieldOfAWideComponentIsReadAndOnlyTheUnknownOnesRefused) {
  // The fields f0 to f39 are read by Wide, and two more keys are added that it does not read.
  plat::Json component = {{"type", "Wide"}};
  for (int i = 0; i < Wide::kFields; ++i) component["f" + std::to_string(i)] = i;
  component["f40"] = 1;  // read by no field, and sorted among the ones read
  component["e"] = 2;
  const plat::TemplateNode t{plat::Json{{"name", "W"}, {"components", {component}}}, "wide"};
  // The node includes no other template, so a lookup that finds nothing is enough here.
  const auto errors = plat::ValidateTemplate(t, [](std::string_view) { return nullptr; });
  // The json object keeps its keys sorted, and the errors come in that order: "e" stands before
  // all the f keys, and "f40" falls between "f4" and "f5".
  EXPECT_EQ(errors, (std::vector<std::string>{"wide[Wide]: unknown field e", "wide[Wide]: unknown field f40"}));
  plat::Scene scene;
  // Building from a node leaves the unknown keys aside and still reads the known ones. The first
  // and the last field show that none was lost at either end.
  plat::GameObject* w = scene.Instantiate(t);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetComponent<Wide>()->values[0], 0);
  EXPECT_EQ(w->GetComponent<Wide>()->values[39], 39);
}

// Reading ahead may change when a file is read but nothing that can be seen: the same templates,
// the same errors and the same log lines in the same order. Two Resources over one folder are
// asked the same questions, one after ReadAhead and one without it.
TEST(Template, FilesReadAheadLoadAsFilesReadWhenAsked) {
  // The process id keeps test runs that go on at the same time out of each other's folders.
  const auto dir = std::filesystem::temp_directory_path() / ("brawler_template_ahead_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Prefabs/Sub");
  std::ofstream(dir / "Prefabs/Good.json") << kTemplate;
  std::ofstream(dir / "Prefabs/Sub/Nested.json") << R"({"name":"N","children":[{"template":"Prefabs/Good"}]})";
  std::ofstream(dir / "Prefabs/BadField.json") << R"({"components":[{"type":"Spinner","sped":1}]})";
  std::ofstream(dir / "Prefabs/Broken.json") << "{\n  \"name\": 1,,\n}";
  std::ofstream(dir / "Prefabs/Ref.json") << R"({"name":"R","tag":"Prefabs/Gone"})";
  // A file's own faults and its includes' faults, interleaved in the order they stand.
  std::ofstream(dir / "Prefabs/Mixed.json")
      << R"({"name":"M","bad":1,"children":[{"template":"Prefabs/BadField","scale":"big"},)"
         R"({"name":"C","components":[{"type":"Spinner","sped":2}]},{"template":7},{"template":"Prefabs/Sub/Nested"}]})";
  plat::Resources plain(dir), ahead(dir);
  ahead.ReadAhead({"Prefabs"}, "Prefabs/Sub/Nested", 2);
  // Every error line logged, to compare the two loads line by line.
  std::vector<std::string> lines;
  // The hook gets the list through its void pointer, as a lambda without captures is needed for a
  // plain function pointer. Each text is copied into a string. The hook has to be removed before
  // the list goes away.
  plat::SetLogHook([](plat::LogLevel, std::string_view text, void* to) {
    static_cast<std::vector<std::string>*>(to)->emplace_back(text);
  }, &lines);
  std::vector<std::string> linesAhead, linesPlain;
  // Nested comes before Good, which it includes, so Good is also asked for after it was loaded as
  // a part. Broken comes twice to compare a repeated failure, and it stands last so that the check
  // after the loop finds its message in lastError.
  for (const char* path : {"Prefabs/Sub/Nested", "Prefabs/Good", "Prefabs/Broken", "Prefabs/Mixed", "Prefabs/BadField",
                           "Prefabs/Missing", "Prefabs/Broken"}) {
    const plat::TemplateNode* a = ahead.Template(path);
    // Both loads write to the same list, so it is emptied after each one to keep their lines
    // apart.
    linesAhead.insert(linesAhead.end(), lines.begin(), lines.end());
    lines.clear();
    const plat::TemplateNode* b = plain.Template(path);
    linesPlain.insert(linesPlain.end(), lines.begin(), lines.end());
    lines.clear();
    ASSERT_EQ(a != nullptr, b != nullptr) << path << ": " << ahead.lastError();
    if (a) {
      EXPECT_EQ(a->json, b->json) << path;
      EXPECT_EQ(a->depth, b->depth) << path;
    } else {
      EXPECT_EQ(ahead.lastError(), plain.lastError()) << path;
    }
  }
  // In the second line the two spaces, the key, the colon, the space, the 1 and the first comma
  // fill 12 columns. The second comma, in column 13, is the fault.
  EXPECT_NE(ahead.lastError().find("Prefabs/Broken.json: parse error at line 2, column 13"), std::string::npos)
      << ahead.lastError();
  EXPECT_EQ(linesAhead, linesPlain);
  // Faults of the file and of its children in the order they stand in the text. A child without a
  // name appears as "?", and the sound child at the end adds no line.
  const std::vector<std::string> mixed = {
      "Prefabs/Mixed.json: unknown key bad",
      "Prefabs/Mixed.json/?: template \"Prefabs/BadField\" is missing or unsound",
      "Prefabs/Mixed.json/?: scale has the wrong type",
      "Prefabs/Mixed.json/C[Spinner]: unknown field sped",
      "Prefabs/Mixed.json/?: template 7 is missing or unsound"};
  // Each search starts where the last line was found, so a line that stands too early counts as
  // missing. Other lines may lie in between, since the list holds the output of all seven loads.
  for (size_t i = 0, at = 0; i < mixed.size(); ++i) {
    auto found = std::find(linesAhead.begin() + static_cast<std::ptrdiff_t>(at), linesAhead.end(), mixed[i]);
    ASSERT_NE(found, linesAhead.end()) << "missing or out of order: " << mixed[i];
    at = static_cast<size_t>(found - linesAhead.begin());
  }
  EXPECT_EQ(ahead.CheckAllTemplates({"Prefabs"}), plain.CheckAllTemplates({"Prefabs"}));
  // Takes the hook off while the list it points to still exists.
  plat::SetLogHook(nullptr, nullptr);
  {
    plat::Resources gone(dir);  // put away while its workers may still be reading
    gone.ReadAhead({"Prefabs"}, {}, 3);
  }
  std::filesystem::remove_all(dir);
}

// A chain of `depth` nested children, the innermost carrying `leaf`.
std::string Chain(int depth, const std::string& leaf = "") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"name":"N","children":[)";
  // An empty leaf becomes {}, which is a level of its own: Chain(n) gives n + 1 nested objects,
  // and Chain(2) gives three.
  s += leaf.empty() ? "{}" : leaf;
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

// Covers nesting inside one file, nesting that comes about through includes, and includes that
// lead back to themselves. The message must name the files, because with includes the fault can
// lie in a file other than the one asked for.
TEST(Template, CyclesAndDeepNestingAreRefusedNamingTheFiles) {
  const auto dir = std::filesystem::temp_directory_path() / ("brawler_template_depth_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Prefabs");
  std::ofstream(dir / "Prefabs/A.json") << R"({"name":"A","children":[{"template":"Prefabs/B"}]})";
  std::ofstream(dir / "Prefabs/B.json") << R"({"name":"B","children":[{"template":"Prefabs/A"}]})";
  std::ofstream(dir / "Prefabs/Self.json") << R"({"name":"S","children":[{"template":"Prefabs/Self"}]})";
  std::ofstream(dir / "Prefabs/Deep.json") << Chain(10000);
  // One less than the limit, because the innermost {} adds the last level. The tree is exactly as
  // deep as allowed and must load.
  std::ofstream(dir / "Prefabs/Edge.json") << Chain(plat::kMaxTemplateDepth - 1);
  // Two templates each within the limit, too deep together.
  std::ofstream(dir / "Prefabs/Half.json") << Chain(40);
  // Half alone has 41 levels. Placed below 40 more it reaches about 81, which is past the limit.
  std::ofstream(dir / "Prefabs/Twice.json") << Chain(40, R"({"template":"Prefabs/Half"})");
  std::ofstream(dir / "Prefabs/Names.json") << R"({"name":"X","components":[{"type":"Spinner"}]})";
  plat::Resources res(dir);

  EXPECT_EQ(res.Template("Prefabs/A"), nullptr);
  // The message follows the chain from the file asked for until a file comes up again.
  EXPECT_NE(res.lastError().find("template cycle: Prefabs/A.json includes Prefabs/B.json includes Prefabs/A.json"),
            std::string::npos)
      << res.lastError();
  EXPECT_EQ(res.Template("Prefabs/Self"), nullptr);
  EXPECT_NE(res.lastError().find("template cycle: Prefabs/Self.json includes Prefabs/Self.json"), std::string::npos);
  EXPECT_EQ(res.Template("Prefabs/Deep"), nullptr);
  EXPECT_NE(res.lastError().find("Prefabs/Deep.json"), std::string::npos) << res.lastError();
  EXPECT_NE(res.lastError().find("deeper than"), std::string::npos) << res.lastError();
  const plat::TemplateNode* edge = res.Template("Prefabs/Edge");
  ASSERT_NE(edge, nullptr) << res.lastError();
  EXPECT_EQ(edge->depth, plat::kMaxTemplateDepth);
  EXPECT_NE(res.Template("Prefabs/Half"), nullptr);
  EXPECT_EQ(res.Template("Prefabs/Twice"), nullptr);
  // Twice was asked for, but the message names the included file in which the limit was passed.
  EXPECT_NE(res.lastError().find("Prefabs/Half.json"), std::string::npos) << res.lastError();

  // The whole folder at once: one message per fault.
  const auto faults = res.CheckAllTemplates({"Prefabs"});
  // A and B share one cycle but count as two, one for each file. Edge, Half and Names are sound
  // and add nothing.
  EXPECT_EQ(faults.size(), 5u);  // A, B, Self, Deep, Twice

  // Built straight from a node, without the check, a deep tree stops at the limit.
  plat::Scene scene;
  plat::TemplateNode deep{plat::Json::parse(Chain(10000)), "deep"};
  plat::GameObject* top = scene.Instantiate(deep);
  ASSERT_NE(top, nullptr);
  int levels = 0;
  // Each level of the chain has a single child, so following the first child counts the depth of
  // the tree.
  for (plat::GameObject* o = top; o; o = o->children().empty() ? nullptr : o->children().front()) ++levels;
  EXPECT_EQ(levels, plat::kMaxTemplateDepth);
  std::filesystem::remove_all(dir);
}

// The depth is in a JSON value rather than in the tree of children. Such a file must end as an
// ordinary fault, and the message must not carry the value along.
TEST(Template, AValueNestedFarTooDeepIsRefusedOnTheReadAheadThreadWithAShortMessage) {
  const auto dir = std::filesystem::temp_directory_path() / ("brawler_template_value_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Prefabs");
  // Both values lie far beyond any real template. Just the deeper one is held to the wording of a
  // parse error below, and for the other the file name is enough.
  for (int depth : {200000, 50000})
    std::ofstream(dir / ("Prefabs/Deep" + std::to_string(depth) + ".json"))
        << R"({"name":"D","template":)" << std::string(depth, '[') << std::string(depth, ']') << "}";
  // Within the reader's limit, a list where a template's name belongs is quoted by its kind only.
  std::ofstream(dir / "Prefabs/List.json") << R"({"name":"L","template":[[[1,2,3]]]})";
  plat::Resources res(dir);
  res.ReadAhead({"Prefabs"}, "Prefabs/Deep200000", 2);
  const auto faults = res.CheckAllTemplates({"Prefabs"});
  // An ASSERT, because the lines below index the list. The faults come in the order of the file
  // names: Deep200000, Deep50000, List.
  ASSERT_EQ(faults.size(), 3u);
  for (const std::string& f : faults) EXPECT_LT(f.size(), 200u) << f.substr(0, 300);
  EXPECT_NE(faults[0].find("Prefabs/Deep200000.json: parse error at line 1, column"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("Prefabs/Deep50000.json"), std::string::npos) << faults[1];
  // The outermost list of [[[1,2,3]]] holds one value, the next list, hence "a list of 1 values".
  EXPECT_NE(faults[2].find("template (a list of 1 values) is missing or unsound"), std::string::npos) << faults[2];
  std::filesystem::remove_all(dir);
}

// Even a plain text field such as tag is checked when its value looks like a template in the
// folder. "Body/Hat" in Good.json has a slash too but does not start with the folder's name, and
// it counts as no fault.
TEST(Template, AFieldNamingAMissingTemplateIsAFaultWithItsJsonPath) {
  const auto dir = std::filesystem::temp_directory_path() / ("brawler_template_names_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Prefabs");
  std::ofstream(dir / "Prefabs/Good.json") << kTemplate;
  std::ofstream(dir / "Prefabs/Ref.json") << R"({"name":"R","tag":"Prefabs/Gone"})";
  plat::Resources res(dir);
  const auto faults = res.CheckAllTemplates({"Prefabs"});
  ASSERT_EQ(faults.size(), 1u);
  // The place is given as a JSON pointer, so /tag is the key tag at the top of the file.
  EXPECT_NE(faults[0].find("Prefabs/Ref.json at /tag"), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find("Prefabs/Gone"), std::string::npos) << faults[0];
  std::filesystem::remove_all(dir);
}

}  // namespace

// Logs its wake-up and every Update with its object's name, into one list per scene.
struct Logger : plat::Component {
  BRAWLER_COMPONENT(Logger)
  static inline std::vector<std::string>* log = nullptr;
  // Writes through log without testing it, so log must point to a list before a Logger wakes or
  // updates.
  void Awake() override { log->push_back("awake " + gameObject()->name); }
  void Update() override { log->push_back("update " + gameObject()->name); }
};
TEST_COMPONENT(Logger)

// A copy built ahead wakes only when taken, and from then on runs exactly as a copy built at
// that moment: the same callbacks in the same order, ids after everything made before it.
TEST(Template, APrebuiltCopyRunsAsOneBuiltWhenTaken) {
  const auto dir = std::filesystem::temp_directory_path() / ("brawler_template_stock_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Prefabs");
  // The Spinner reaches its hat by the path "Lid", counted from the box. Box and Lid each carry a
  // Logger, so every box adds two wake-up lines and two lines per frame.
  std::ofstream(dir / "Prefabs/Box.json") << R"({"name":"Box","components":[{"type":"Logger"},{"type":"Spinner",
    "speed":3.5,"hat":"Lid"}],"children":[{"name":"Lid","components":[{"type":"Logger"}]}]})";
  plat::Resources res(dir);

  // The same play twice: a box dropped after another object was made, then a second box.
  auto play = [&](bool prebuilt, std::vector<std::string>& log) {
    // Set before the scene exists, as Logger writes through it from its first Awake on.
    Logger::log = &log;
    plat::Scene scene;
    scene.SetResources(&res);
    if (prebuilt) {
      EXPECT_EQ(scene.Prebuild("Prefabs/Box", 2), 2);
      // Prebuild returns how many copies wait, not how many it built: two are already there, so
      // asking for one builds none and answers 2.
      EXPECT_EQ(scene.Prebuild("Prefabs/Box", 1), 2) << "only the shortfall is built";
      EXPECT_TRUE(log.empty()) << "nothing in a waiting copy wakes";
      EXPECT_EQ(scene.Find("Box"), nullptr) << "a waiting copy is not in play";
    }
    // Made after the copies were prebuilt, so the comparison of ids below can tell an id given on
    // taking from one given on building.
    plat::GameObject* holder = scene.CreateObject("Holder");
    holder->AddComponent<Logger>();
    scene.Frame(1 / 60.f);
    plat::GameObject* box = scene.Instantiate("Prefabs/Box", holder);
    EXPECT_EQ(box->parent(), holder);
    EXPECT_TRUE(box->activeInHierarchy());
    EXPECT_TRUE(box->GetComponent<Spinner>()->awakeSawFields);
    EXPECT_EQ(box->GetComponent<Spinner>()->hat.get(), box->Find("Lid")) << "references point into the copy";
    EXPECT_GT(box->InstanceID(), holder->GetComponent<Logger>()->InstanceID());
    scene.Frame(1 / 60.f);
    // The name changes after the box woke, so the log has "awake Box" but "update Box2", which
    // keeps the two boxes apart in the list.
    scene.Instantiate("Prefabs/Box")->name = "Box2";
    scene.Frame(1 / 60.f);
    if (prebuilt) {
      EXPECT_EQ(scene.PrebuiltCount("Prefabs/Box"), 0);
      // No Frame follows, so this box adds its two wake-up lines and no updates.
      plat::GameObject* fresh = scene.Instantiate("Prefabs/Box");  // the stock is out: built anew
      ASSERT_NE(fresh, nullptr);
      EXPECT_TRUE(fresh->activeInHierarchy());
    }
    Logger::log = nullptr;
  };
  std::vector<std::string> built, taken;
  play(false, built);
  play(true, taken);
  // The 14 lines: Holder wakes and updates (2), the first box wakes (2), a frame runs three
  // Loggers (3), the second box wakes (2), and the last frame runs five (5).
  EXPECT_EQ(built.size(), 14u);
  ASSERT_EQ(taken.size(), built.size() + 2);  // and the wake-up of the box built anew
  // Drops the two lines of the extra box at the end, leaving the part that both plays share.
  taken.resize(built.size());
  EXPECT_EQ(taken, built);
  std::filesystem::remove_all(dir);
}

// A waiting copy is still an object of the scene and can be destroyed there. The stock must notice
// this, and the next Instantiate must build a new object.
TEST(Template, APrebuiltCopyDestroyedWhileWaitingIsNeverHandedOut) {
  const auto dir = std::filesystem::temp_directory_path() / ("brawler_template_gone_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Prefabs");
  std::ofstream(dir / "Prefabs/Box.json") << R"({"name":"Box"})";
  plat::Resources res(dir);
  plat::Scene scene;
  scene.SetResources(&res);
  ASSERT_EQ(scene.Prebuild("Prefabs/Box", 1), 1);
  std::vector<plat::GameObject*> waiting;
  // Goes through the list of all objects, because Find does not report a copy that is still
  // waiting.
  for (plat::GameObject* o : scene.objects())
    if (o->name == "Box") waiting.push_back(o);
  ASSERT_EQ(waiting.size(), 1u);
  scene.DestroyImmediate(waiting[0]);
  // The count falls as soon as the object is gone, with no Frame in between.
  EXPECT_EQ(scene.PrebuiltCount("Prefabs/Box"), 0);
  plat::GameObject* box = scene.Instantiate("Prefabs/Box");
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box, waiting[0]);
  EXPECT_TRUE(box->activeInHierarchy());
  // A template that cannot be loaded leaves nothing waiting, and the answer is 0.
  EXPECT_EQ(scene.Prebuild("Prefabs/Missing", 1), 0);
  std::filesystem::remove_all(dir);
}
