/*
 * Loads scenes and templates from JSON, written to a scratch folder or passed as text, and checks
 * the objects, references, errors and wake order that result. A typical test writes its templates,
 * makes a loader, loads into a Scene, requires ok() and then looks at the roots. Templates are
 * found by name under templates/, so their files must be written before the load that mentions
 * them. The last suite loads the same documents whole and in steps and requires equal results.
 */
#include <gtest/gtest.h>

#include "engine/assets/json_file.hpp"
#include "engine/assets/scene_dump.hpp"
#include "engine/assets/scene_templates.hpp"
#include "engine/assets/scene_writer.hpp"
#include "tests/assets/loader_fixture.hpp"

namespace tb::testing {
namespace {

using SceneFiles = LoaderFixture;

// Throws instead of returning null, so a missing component ends the test with the object's name
// and not with a crash. A const object still yields a Gadget that can be changed, which the
// template tests rely on.
Gadget& gadget(const SceneObject& o) {
    Gadget* g = o.getComponent<Gadget>();
    if (!g) throw std::runtime_error("no Gadget on " + o.name());
    return *g;
}

// Gives the same kind of value in several spellings: colours as hex text or a list, layers by name
// or number, references by bare id, ref, path or template. Base refers to "arm" and "/Other",
// which come after its own fields, so a reference can be settled only once the later objects
// exist.
constexpr const char* kEveryKind = R"({"objects": [
  {"id": "base", "name": "Base", "tag": "Object", "layer": "Tank",
   "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Gadget", "fields": {
      "count": -7, "speed": 2.5, "armed": true, "label": "hello", "size": [1, 2],
      "offset": [0.5, 0, -1], "tint": "#ff800080", "hits": ["Tank", 9], "mood": "Angry",
      "target": {"path": "Base/Arm"}, "partner": {"ref": "arm"}, "marker": "arm",
      "anything": {"ref": "arm", "component": "Marker"}, "crate": "wooden", "mesh": "box",
      "prices": [10, 20, 30], "spots": ["arm", null, {"path": "/Other"}],
      "table": [[1, 2], [3.5]]}}],
   "children": [
     {"id": "arm", "name": "Arm", "active": false, "transform": {"position": [0, 1, 0]},
      "components": [{"type": "Gadget", "fields": {"count": 3, "tint": [0.25, 0.5, 1]}},
                     {"type": "Marker", "enabled": false, "fields": {"note": "n"}}]}]},
  {"name": "Other", "components": [{"type": "Gadget", "fields": {"target": {"template": "turret"}}}]}
]})";

// Root and barrel point at each other, by id and by path, so a copy that kept pointers into the
// stored template would be noticed from either end.
constexpr const char* kTurret = R"({"id": "turret", "name": "Turret",
  "components": [{"type": "Gadget", "fields": {"count": 5, "prices": [1, 2, 3],
                  "target": "barrel", "partner": {"path": "Barrel"}}}],
  "children": [{"id": "barrel", "name": "Barrel", "transform": {"position": [0, 0, 2]},
                "components": [{"type": "Gadget", "fields": {"count": 9, "target": "turret"}}]}]})";

TEST_F(SceneFiles, ReadsEveryKindOfField) {
    folder.write("templates/turret.json", kTurret);
    folder.write("scenes/every.json", kEveryKind);
    Scene scene;
    SceneLoader l = loader();
    const LoadResult result = l.loadScene(scene, "scenes/every.json");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(lines(result.errors));
    ASSERT_EQ(result.roots.size(), 2u);
    const SceneObject& base = *result.roots[0];
    const SceneObject& arm = *base.findChild("Arm");
    const SceneObject& other = *result.roots[1];
    EXPECT_EQ(base.tag(), "Object");
    // The name "Tank" becomes 6 through the settings the loader was given, the same number the
    // layer mask below expects for it.
    EXPECT_EQ(base.layer(), 6);
    EXPECT_EQ(base.transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(base.transform().localEulerAngles(), Vec3(0, 90, 0));
    EXPECT_EQ(base.transform().localScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(arm.activeSelf());
    EXPECT_TRUE(base.activeInHierarchy());

    const Gadget& g = gadget(base);
    EXPECT_EQ(g.count, -7);
    EXPECT_EQ(g.speed, 2.5f);
    EXPECT_TRUE(g.armed);
    EXPECT_EQ(g.label, "hello");
    EXPECT_EQ(g.size, Vec2(1, 2));
    EXPECT_EQ(g.offset, Vec3(0.5f, 0, -1));
    // The hex digits are read in pairs as red, green, blue and alpha: ff is 255/255 = 1, 80 is
    // 128/255, 00 is 0, and the last 80 is the alpha.
    EXPECT_EQ(g.tint, (Color{1, 128 / 255.0f, 0, 128 / 255.0f}));
    EXPECT_EQ(g.hits, LayerMask::of({6, 9}));
    EXPECT_EQ(g.mood, Mood::Angry);
    // The id "arm" yields the object, its Gadget or its Marker, depending on the field that holds
    // it. "anything" names the component as well, because arm carries two of them.
    EXPECT_EQ(g.target.get(), &arm);
    EXPECT_EQ(g.partner.get(), &gadget(arm));
    EXPECT_EQ(g.marker.get(), arm.getComponent<Marker>());
    EXPECT_EQ(g.anything.get(), arm.getComponent<Marker>());
    EXPECT_FALSE(arm.getComponent<Marker>()->enabled());
    EXPECT_EQ(g.crate.name(), "wooden");
    // Compares addresses, so an equal copy of the crate would not do: the field has to hold the
    // very object the resolver returned.
    EXPECT_EQ(g.crate.asset(), crates["wooden"]);
    EXPECT_EQ(g.mesh.asset(), cache.get<MeshData>("box")) << "the cache's one shared copy";
    EXPECT_EQ(g.prices, (std::vector<int>{10, 20, 30}));
    ASSERT_EQ(g.spots.size(), 3u);
    EXPECT_EQ(g.spots[0].get(), &arm);
    // A null in the list makes an empty reference that keeps its place, so the path after it still
    // lands at index 2.
    EXPECT_FALSE(g.spots[1]);
    EXPECT_EQ(g.spots[2].get(), &other);
    EXPECT_EQ(g.table, (std::vector<std::vector<float>>{{1, 2}, {3.5f}}));
    // A colour list with three numbers gets an alpha of 1.
    EXPECT_EQ(gadget(arm).tint, (Color{0.25f, 0.5f, 1, 1}));
    // A template reference leads to the one stored object in this scene and makes no copy of it.
    EXPECT_EQ(gadget(other).target.get(), SceneTemplates::of(scene).find("turret"));
}

TEST_F(SceneFiles, SavedSceneLoadsBackTheSame) {
    folder.write("templates/turret.json", kTurret);
    folder.write("scenes/every.json", kEveryKind);
    SceneLoader l = loader();
    Scene first;
    ASSERT_TRUE(l.loadScene(first, "scenes/every.json").ok());
    const Json saved = saveScene(first);

    Scene second;
    const LoadResult again = l.loadSceneText(second, saved.dump(), "saved");
    ASSERT_TRUE(again.ok()) << ::testing::PrintToString(lines(again.errors));
    // Equal saves alone would not reveal a value the writer drops, since it would be missing from
    // both. The dumps are taken from the loaded scenes, so they would differ there.
    EXPECT_EQ(saveScene(second), saved) << saved.dump(2);
    EXPECT_EQ(dumpScene(second), dumpScene(first));

    // References are written as ids named after their objects, or by template.
    const Json& fields = saved["objects"][0]["components"][0]["fields"];
    // The source called this id "arm"; the writer makes its own from the object's name, "Arm", and
    // adds the component's type.
    EXPECT_EQ(fields["partner"], Json::parse(R"({"ref": "Arm", "component": "Gadget"})"));
    EXPECT_EQ(fields["spots"], Json::parse(R"(["Arm", null, "Other"])"));
    EXPECT_EQ(saved["objects"][1]["components"][0]["fields"]["target"],
              Json::parse(R"({"template": "turret"})"));
    // The hex form is not kept: the colour comes back as four numbers, with 128/255 written as
    // 0.5019608.
    EXPECT_EQ(fields["tint"], Json::parse("[1, 0.5019608, 0, 0.5019608]"));
}

TEST_F(SceneFiles, DumpListsEveryFieldThroughTheRegistry) {
    Scene scene;
    const LoadResult result = loader().loadSceneText(scene, R"({"objects": [
      {"name": "Panel", "layer": 9, "active": false, "transform": {"position": [0, 1.5, 0]},
       "components": [{"type": "Wire", "fields": {"target": {"path": "Panel/Label"}}}],
       "children": [{"name": "Label", "tag": "Gun",
                     "components": [{"type": "Marker", "fields": {"note": "hi"}}]}]}]})",
                                                     "panel");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(lines(result.errors));
    // The document never sets Wire's method, yet the dump shows it with its empty value. The
    // header line is the opposite: tag, layer and inactive appear there only for the object that
    // was given them. A reference is shown as the object's path followed by the component's type.
    EXPECT_EQ(dumpObject(*result.roots[0]),
              "Panel  layer 9  inactive\n"
              "  position [0.0,1.5,0.0]  euler [0.0,0.0,0.0]  scale [1.0,1.0,1.0]\n"
              "  [Wire]\n"
              "    target = \"/Panel/Label:Marker\"\n"
              "    method = \"\"\n"
              "  Label  tag Gun\n"
              "    position [0.0,0.0,0.0]  euler [0.0,0.0,0.0]  scale [1.0,1.0,1.0]\n"
              "    [Marker]\n"
              "      note = \"hi\"\n");
}

TEST_F(SceneFiles, ReferencesByIdAndByPath) {
    folder.write("templates/turret.json", kTurret);
    SceneLoader l = loader();
    Scene scene;
    // World goes into the same scene with an earlier load, so "/World" below has to reach an
    // object outside the document being read.
    ASSERT_TRUE(l.loadSceneText(scene, R"({"objects": [{"name": "World"}]})", "world").ok());
    const LoadResult result = l.loadSceneText(scene, R"({"objects": [
      {"name": "Map", "children": [
        {"id": "towers", "name": "Towers", "children": [{"name": "T1"}, {"name": "T2"}]}]},
      {"name": "Probe", "components": [{"type": "Gadget", "fields": {"spots": [
        "towers", {"ref": "towers"}, {"path": "Map/Towers/T2"}, {"ref": "towers", "path": "T1"},
        {"path": "/World"}, {"template": "turret"}, {"template": "turret", "path": "Barrel"}]}}]}
    ]})",
                                              "refs");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(lines(result.errors));
    const SceneObject& towers = *result.roots[0]->findChild("Towers");
    const SceneObject* turret = SceneTemplates::of(scene).find("turret");
    ASSERT_TRUE(turret);
    // In the order of the spots list. A bare id and a ref give the same object, while a path
    // beside a ref or a template starts from that object. World is scene.roots()[0] because it was
    // loaded first.
    const std::vector<const SceneObject*> expected = {
        &towers,          &towers, towers.findChild("T2"),     towers.findChild("T1"),
        scene.roots()[0], turret,  turret->findChild("Barrel")};
    const auto& spots = gadget(*result.roots[1]).spots;
    ASSERT_EQ(spots.size(), expected.size());
    for (std::size_t i = 0; i < spots.size(); ++i)
        EXPECT_EQ(spots[i].get(), expected[i]) << "spot " << i;
}

TEST_F(SceneFiles, TemplateCopiesShareNoStateAndPointIntoThemselves) {
    folder.write("templates/turret.json", kTurret);
    SceneLoader l = loader();
    Scene scene;
    std::vector<AssetError> errors;
    SceneObject* stored = l.loadTemplate(scene, "turret", errors);
    ASSERT_TRUE(stored && errors.empty()) << ::testing::PrintToString(lines(errors));
    // The stored template sits inactive in the scene, which keeps Awake from running.
    // awakePosition therefore still has its starting value of -1 in each coordinate.
    EXPECT_FALSE(stored->activeInHierarchy());
    EXPECT_EQ(gadget(*stored).awakePosition, Vec3(-1.0f)) << "a stored template never wakes";
    EXPECT_EQ(l.loadTemplate(scene, "turret", errors), stored) << "read once per scene";

    SceneObject& a = scene.instantiate(*stored);
    // The position is passed to instantiate and not set afterwards, because the copy wakes during
    // the call and records where it stands at that moment.
    SceneObject& b = scene.instantiate(*stored, Vec3(10, 0, 0));
    for (SceneObject* copy : {&a, &b}) {
        SceneObject* barrel = copy->findChild("Barrel");
        ASSERT_TRUE(barrel);
        EXPECT_TRUE(copy->activeInHierarchy());
        // These links were written as ids and a path inside the turret. In each copy they must
        // lead to that copy's own barrel and root, not to those of the stored template or of the
        // other copy.
        EXPECT_EQ(gadget(*copy).target.get(), barrel);
        EXPECT_EQ(gadget(*copy).partner.get(), &gadget(*barrel));
        EXPECT_EQ(gadget(*barrel).target.get(), copy);
        EXPECT_EQ(gadget(*copy).awakeTarget, "Barrel") << "references were set before Awake";
    }
    EXPECT_EQ(gadget(b).awakePosition, Vec3(10, 0, 0)) << "placed before it woke";

    // Changes a list on the root and a number on the child, then looks for both in the other copy
    // and in the stored template, from which later copies would be made.
    gadget(a).prices.push_back(4);
    gadget(*a.findChild("Barrel")).count = 100;
    EXPECT_EQ(gadget(b).prices, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gadget(*b.findChild("Barrel")).count, 9);
    EXPECT_EQ(gadget(*stored).prices, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gadget(*stored->findChild("Barrel")).count, 9);
}

TEST_F(SceneFiles, TemplateCopiesInASceneTakeOverridesOfTheirOwn) {
    folder.write("templates/turret.json", kTurret);
    Scene scene;
    // A template built from another one: Twin has the turret's own Barrel and also a child Inner,
    // a second turret with a Barrel of its own.
    folder.write("templates/twin.json", R"({"template": "turret", "name": "Twin",
      "children": [{"template": "turret", "name": "Inner"}]})");
    // Listing a Gadget for a copy changes fields of the Gadget it already has, while the Marker on
    // Right has no counterpart in the template and is added. Keys under "overrides" are paths to
    // objects inside the copy.
    const LoadResult result = loader().loadSceneText(scene, R"({"objects": [
      {"id": "left", "template": "turret", "name": "Left", "transform": {"position": [-5, 0, 0]},
       "overrides": {"Barrel": {"tag": "Gun",
                     "components": [{"type": "Gadget", "fields": {"count": 1}}]}}},
      {"id": "right", "template": "turret", "name": "Right",
       "components": [{"type": "Gadget", "fields": {"count": 6,
                        "partner": {"ref": "left", "path": "Barrel"}}},
                      {"type": "Marker", "fields": {"note": "added"}}]},
      {"template": "twin"}
    ]})",
                                                     "copies");
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(lines(result.errors));
    ASSERT_EQ(result.roots.size(), 3u);
    const SceneObject& left = *result.roots[0];
    const SceneObject& right = *result.roots[1];
    const SceneObject& twin = *result.roots[2];
    EXPECT_EQ(left.name(), "Left");
    EXPECT_EQ(gadget(left).awakePosition, Vec3(-5, 0, 0));
    EXPECT_EQ(gadget(*left.findChild("Barrel")).count, 1);
    EXPECT_EQ(left.findChild("Barrel")->tag(), "Gun");
    // Right is made after Left, so its Barrel would show a count of 1 and the tag Gun if Left's
    // overrides had been written into the stored template.
    EXPECT_EQ(gadget(*right.findChild("Barrel")).count, 9);
    EXPECT_EQ(right.findChild("Barrel")->tag(), "Untagged");
    // Left's override touched only the barrel's tag and count, so the partner link from the
    // template still holds and stays within the copy.
    EXPECT_EQ(gadget(left).partner.get(), &gadget(*left.findChild("Barrel")));
    EXPECT_EQ(gadget(right).count, 6);
    EXPECT_EQ(gadget(right).partner.get(), &gadget(*left.findChild("Barrel")))
        << "an override's references are the scene's";
    EXPECT_EQ(gadget(right).target.get(), right.findChild("Barrel"));
    ASSERT_TRUE(right.getComponent<Marker>());
    EXPECT_EQ(right.getComponent<Marker>()->note, "added");
    EXPECT_EQ(twin.name(), "Twin");
    ASSERT_TRUE(twin.findChild("Inner"));
    EXPECT_EQ(gadget(*twin.findChild("Inner")).target.get(),
              twin.findChild("Inner")->findChild("Barrel"));
}

TEST_F(SceneFiles, ActivatesInSceneOrderOnceEverythingIsSet) {
    Scene scene;
    std::vector<std::string> woke;
    // A static pointer to a local vector. It has to be set back to null before the test returns,
    // or a Gadget waking in a later test would write to a vector that is gone.
    Gadget::awakeLog = &woke;
    const LoadResult result = loader().loadSceneText(scene, R"({"objects": [
      {"name": "A", "transform": {"position": [0, 0, 4]}, "components": [{"type": "Gadget"}],
       "children": [
         {"name": "A1", "transform": {"position": [1, 0, 0]},
          "components": [{"type": "Gadget", "fields": {"partner": "b", "target": "b"}}]},
         {"name": "A2", "active": false, "components": [{"type": "Gadget"}]}]},
      {"id": "b", "name": "B", "components": [{"type": "Gadget", "fields": {"count": 12}}]}
    ]})",
                                                     "order");
    Gadget::awakeLog = nullptr;
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(lines(result.errors));
    // A parent wakes before its children, and roots follow the order of the document. A2 is
    // inactive, so it does not appear.
    EXPECT_EQ(woke, (std::vector<std::string>{"A", "A1", "B"}));
    const Gadget& a1 = gadget(*result.roots[0]->findChild("A1"));
    // A stands at z = 4 and A1 at x = 1 relative to it, so (1, 0, 4) is the world position,
    // already worked out through the parent when A1 woke.
    EXPECT_EQ(a1.awakePosition, Vec3(1, 0, 4));
    EXPECT_EQ(a1.awakeTarget, "B");
    EXPECT_EQ(a1.awakePartnerCount, 12) << "a later object's fields are set before any Awake";
}

TEST_F(SceneFiles, NothingWakesInASceneWithProblems) {
    Scene scene;
    std::vector<std::string> woke;
    Gadget::awakeLog = &woke;
    const LoadResult result = loader().loadSceneText(scene, R"({"objects": [
      {"name": "Fine", "components": [{"type": "Gadget", "fields": {"count": 2}}]},
      {"name": "Broken", "components": [{"type": "Gadget", "fields": {"cuont": 2}}]}]})",
                                                     "broken");
    Gadget::awakeLog = nullptr;
    // The message starts with the label given to the load, then the path to the offending key. A
    // misspelt field is enough to hold back the whole scene, Fine included.
    EXPECT_EQ(lines(result.errors),
              (std::vector<std::string>{"broken: objects[1].components[0].fields.cuont: "
                                        "Gadget has no field 'cuont'"}));
    EXPECT_TRUE(woke.empty());
    ASSERT_EQ(result.roots.size(), 2u);
    EXPECT_FALSE(result.roots[0]->activeInHierarchy());
    EXPECT_EQ(gadget(*result.roots[0]).count, 2) << "what could be read is there, inactive";
}

TEST_F(SceneFiles, PathsFindACopyByTheNameItTookEvenAfterALookUpUnderItsTemplatesName) {
    // The inner copy's override looks the scene's roots up while the outer copy still has its
    // template's name; the field below names the outer copy by its own name.
    folder.write("templates/inner.json", R"({"name": "Inner"})");
    // The leading slash makes the override's key start at the scene's roots and not inside the
    // inner copy, so it reaches the outer copy while that is still called Outer.
    folder.write("templates/outer.json", R"({"name": "Outer", "children": [
        {"template": "inner", "overrides": {"/Outer": {"tag": "seen"}}}]})");
    Scene scene;
    const LoadResult result = loader().loadSceneText(scene, R"({"objects": [
      {"template": "outer", "name": "Renamed"},
      {"name": "G", "components": [{"type": "Gadget", "fields": {"target": {"path": "/Renamed"},
        "spots": [{"path": "/Outer"}]}}]}]})",
                                                     "paths");
    // By the time fields are settled the copy is called Renamed, so "/Outer" has to fail. A result
    // remembered from the override's look-up would wrongly be found here.
    EXPECT_EQ(lines(result.errors),
              (std::vector<std::string>{
                  "paths: objects[1].components[0].fields.spots[0]: no object at path '/Outer'"}));
    ASSERT_EQ(result.roots.size(), 2u);
    // The tag shows that the early look-up did find the outer copy, without which the rest of the
    // test would prove little.
    EXPECT_EQ(result.roots[0]->tag(), "seen");
    EXPECT_EQ(gadget(*result.roots[1]).target.get(), result.roots[0]);
}

TEST_F(SceneFiles, ValidationChecksAssetNamesWithoutBuildingThem) {
    Scene scene;
    // With fetchAssets off, each field keeps its asset's name while asset() stays null. With
    // activate off, the objects stay inactive although the load has no errors.
    const LoadResult result =
        loader().loadSceneText(scene, R"({"objects": [
      {"name": "G", "components": [{"type": "Gadget", "fields": {"crate": "steel", "mesh": "box"}}]}]})",
                               "check", LoadOptions{.fetchAssets = false, .activate = false});
    ASSERT_TRUE(result.ok()) << ::testing::PrintToString(lines(result.errors));
    const Gadget& g = gadget(*result.roots[0]);
    EXPECT_EQ(g.crate.name(), "steel");
    EXPECT_EQ(g.crate.asset(), nullptr);
    EXPECT_EQ(g.mesh.name(), "box");
    EXPECT_EQ(g.mesh.asset(), nullptr);
    EXPECT_FALSE(result.roots[0]->activeInHierarchy());
}

// A load a step at a time (the browser's start-up) makes what the whole load makes: the same
// objects in the same order, the same fields, the same problems in the same order, whether
// they come from the document, a plain object deep inside or a template copy.
struct SteppedCase {
    // Becomes the end of the test's name, so it must be unique and limited to letters, digits and
    // underscores.
    const char* name;
    const char* document;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one LoaderFixture already derives from.
class SceneLoadInSteps : public LoaderFixture, public ::testing::WithParamInterface<SteppedCase> {};

TEST_P(SceneLoadInSteps, MakesWhatTheWholeLoadMakes) {
    folder.write("templates/turret.json", kTurret);
    folder.write("templates/twin.json", R"({"template": "turret", "name": "Twin",
      "children": [{"template": "turret", "name": "Inner"}]})");
    // selfish contains a copy of itself, and listed holds an array where an object belongs, so
    // trouble inside template files is compared between the two loads too.
    folder.write("templates/selfish.json",
                 R"({"name": "S", "children": [{"template": "selfish"}]})");
    folder.write("templates/listed.json", "[1]");
    folder.write("scenes/stepped.json", GetParam().document);
    SceneLoader l = loader();
    Scene whole;
    const LoadResult wholeResult = l.loadScene(whole, "scenes/stepped.json");

    // A separate scene, because templates are stored per scene and those from the whole load would
    // otherwise already be there.
    Scene stepped;
    SceneLoad load = l.startLoad(stepped, "scenes/stepped.json");
    // The loop body is skipped for the call that returns true, so counting from 1 includes it:
    // false, false, true gives 3. The limit of 10000 ends a load that never finishes instead of
    // hanging the test.
    int steps = 1;
    for (; !load.advance(1) && steps < 10000; ++steps) {
    }
    const LoadResult steppedResult = load.result();
    // Neither load is required to be ok(), since several documents are wrong on purpose; what
    // counts is that both report the same problems in the same order.
    EXPECT_EQ(lines(steppedResult.errors), lines(wholeResult.errors));
    EXPECT_EQ(dumpScene(stepped), dumpScene(whole));
    ASSERT_EQ(steppedResult.roots.size(), wholeResult.roots.size());
    // The two scenes hold different objects, so the roots are matched by path and not by address.
    for (std::size_t i = 0; i < wholeResult.roots.size(); ++i)
        EXPECT_EQ(scenePath(*steppedResult.roots[i]), scenePath(*wholeResult.roots[i]));
    // More steps than objects: each object's keys were steps of their own.
    EXPECT_GT(static_cast<std::size_t>(steps), stepped.ordered().size());
}

// The cases differ in where the work or the mistake sits. DeepPlainObjects nests objects three
// deep, lists A's components after its children and refers to "t" before it is declared.
// ProblemsEverywhere mixes unknown keys, wrong types and a missing template at several levels.
// TemplateCopies puts copies both at the root and under a plain parent. The last two are wrong at
// the top, with no list of objects to step through.
INSTANTIATE_TEST_SUITE_P(
    Documents, SceneLoadInSteps,
    ::testing::Values(SteppedCase{"EveryKind", kEveryKind},
                      SteppedCase{"DeepPlainObjects", R"({"objects": [
          {"name": "A", "children": [
            {"name": "B", "tag": "b", "children": [
              {"name": "C", "components": [{"type": "Gadget", "fields": {"count": 2,
                "target": {"path": "/A/B"}}}]},
              {"template": "turret", "name": "T"}]},
            {"name": "D", "components": [{"type": "Gadget", "fields": {"target": {"ref": "t"}}}]}],
           "components": [{"type": "Marker", "fields": {"note": "after its children"}}]},
          {"id": "t", "name": "E", "transform": {"position": [1, 2, 3]}}]})"},
                      SteppedCase{"ProblemsEverywhere", R"({"objects": [
          {"name": "A", "children": [
            {"name": "B", "children": "none", "colour": "red"},
            7,
            {"name": "C", "components": [{"type": "NoSuchThing"}], "overrides": {}}]},
          {"template": "missing"}],
          "version": 2})"},
                      SteppedCase{"TemplateCopies", R"({"objects": [
          {"id": "left", "template": "turret", "name": "Left", "transform": {"position": [-5, 0, 0]},
           "overrides": {"Barrel": {"tag": "Gun",
                         "components": [{"type": "Gadget", "fields": {"count": 1}}]}}},
          {"name": "Holder", "children": [
            {"id": "right", "template": "turret", "name": "Right",
             "components": [{"type": "Gadget", "fields": {"count": 6,
                              "partner": {"ref": "left", "path": "Barrel"}}}]},
            {"template": "twin"}]},
          {"template": "selfish"},
          {"template": "listed"},
          {"template": 5}]})"},
                      SteppedCase{"ObjectsNotAList", R"({"objects": {"name": "A"}, "more": []})"},
                      SteppedCase{"NotAnObject", R"([1, 2])"}),
    [](const ::testing::TestParamInfo<SteppedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tb::testing
