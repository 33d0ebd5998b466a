/*
 * Loads scene files and inline scene text into real engines and checks what arrives, what survives
 * and how failures are reported. testAssets points each engine at the test data, which holds the
 * Yard scene and the Zombie template. loadSceneNow has done its work when it returns, while
 * loadScene waits for the end of the frame. On failure, loadSceneFromText returns false and
 * describes the problem in the string it is given.
 */
#include <gtest/gtest.h>

#include "Probe.h"

namespace ql::test {
namespace {

EngineConfig testAssets() {
  EngineConfig c;
  c.assetsDir = QL_TEST_DATA_DIR;
  return c;
}

}  // namespace

TEST(SceneFiles, LoadBuildsObjectsFieldsReferencesAndTemplateInstances) {
  Engine e(testAssets());
  ASSERT_TRUE(e.loadSceneNow("Yard"));
  EXPECT_EQ(e.activeSceneName(), "Yard");
  GameObject* spawner = e.find("Spawner");
  GameObject* first = e.find("Horde/First");
  ASSERT_TRUE(spawner && first);
  auto* sp = spawner->getComponent<Probe>();
  EXPECT_EQ(sp->hits, 3);
  EXPECT_EQ(spawner->transform().position(), (Vec3{1, 0, 2}));
  EXPECT_EQ(sp->peer.get(), first->getComponent<Probe>());
  ASSERT_EQ(sp->list.size(), 3u);
  EXPECT_EQ(sp->list[0].get(), e.find("Horde"));
  EXPECT_EQ(sp->list[1].get(), e.find("Horde/First/Head"));
  // An empty reference still keeps its place in the list, hence the size of 3.
  EXPECT_FALSE(sp->list[2]);
  // "@Zombie" is the template itself, which never runs.
  ASSERT_TRUE(sp->other);
  EXPECT_FALSE(sp->other->live());
  EXPECT_EQ(sp->other.get(), e.templateObject("Zombie"));
  // The instance overrides its component's field and keeps the template's inner references.
  auto* fp = first->getComponent<Probe>();
  EXPECT_EQ(fp->hits, 7);
  EXPECT_EQ(fp->label, "zombie");
  EXPECT_EQ(fp->other.get(), e.find("Horde/First/Head"));
  // The link is checked in both directions: the head has to point back to this instance's root,
  // not to the template's.
  EXPECT_EQ(e.find("Horde/First/Head")->getComponent<Probe>()->other.get(), first);
  // find passes over inactive objects, so null does not mean that Second is missing; the next
  // check shows it was loaded.
  EXPECT_EQ(e.find("Horde/Second"), nullptr);  // inactive
  EXPECT_NE(e.findIncludingInactive("Horde/Second"), nullptr);
}

TEST(SceneFiles, SceneLoadReplacesObjectsButKeepsSurvivors) {
  Engine e(testAssets());
  auto& keeper = e.createObject("keeper");
  // Without this mark keeper would go the same way as doomed.
  e.dontDestroyOnLoad(keeper);
  e.createObject("doomed");
  e.loadScene("Yard");
  EXPECT_NE(e.find("doomed"), nullptr);  // deferred to the end of the frame
  e.step();
  EXPECT_EQ(e.find("doomed"), nullptr);
  EXPECT_NE(e.find("keeper"), nullptr);
  EXPECT_NE(e.find("Spawner"), nullptr);
  // Exactly zero, because the scene changes at the end of the step, after that frame's time has
  // been counted.
  EXPECT_EQ(e.time().timeSinceLevelLoad, 0.0);
}

struct BadScene {
  const char* name;
  const char* json;
  // Fragments the error has to contain, such as the object's path, the type and the field; the
  // rest of the wording is free to change.
  std::vector<const char*> mustMention;
};

TEST(SceneFiles, BadFilesFailWithOneMessageAndLoadNothing) {
  // Nested objects are named by path, as in "A/B", and list elements by an index from zero, so the
  // 5 in the last case is "list"[1]. The out-of-range number 4294967296 is 2^32: cut down to 32
  // bits it would become 0 and pass for a valid value.
  const BadScene cases[] = {
      {"unknown type", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", {"\"A\"", "Nope"}},
      {"unknown field",
       R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","hitz":1}]}]}]})",
       {"\"A/B\"", "Probe", "hitz"}},
      {"wrong type",
       R"({"objects":[{"name":"A","components":[{"type":"Probe","hits":"three"}]}]})",
       {"\"A\"", "Probe", "\"hits\"", "integer"}},
      {"int out of range",
       R"({"objects":[{"name":"A","components":[{"type":"Probe","hits":4294967296}]}]})",
       {"\"hits\"", "32 bits"}},
      {"dangling reference",
       R"({"objects":[{"name":"A","components":[{"type":"Probe","other":"Nowhere/X"}]}]})",
       {"\"A\"", "\"other\"", "Nowhere/X"}},
      {"reference of the wrong type",
       R"({"objects":[{"name":"A","components":[{"type":"Probe","peer":"B"}]},{"name":"B"}]})",
       {"\"peer\"", "\"B\""}},
      {"missing template", R"({"objects":[{"template":"Ghost"}]})", {"Ghost"}},
      {"template outside its folder",
       R"({"objects":[{"template":"../scenes/Yard"}]})",
       {"not a template name"}},
      {"template reference outside its folder",
       R"({"objects":[{"name":"A","components":[{"type":"Probe","other":"@../x"}]}]})",
       {"not a template name"}},
      {"not json", R"({"objects":[)", {"JSON"}},
      {"not a scene", R"([1,2,3])", {"objects"}},
      {"bad layer", R"({"objects":[{"name":"A","layer":40}]})", {"\"A\"", "layer"}},
      {"list element",
       R"({"objects":[{"name":"A","components":[{"type":"Probe","list":["A", 5]}]}]})",
       {"\"list\"[1]"}},
  };
  for (const auto& c : cases) {
    // A new engine for each case keeps one case's objects and messages out of the next.
    Engine e(testAssets());
    e.createObject("previous");
    // Drops anything logged during setup, so the count below covers the failed load alone.
    e.log().clearCaptured();
    std::string err;
    EXPECT_FALSE(e.loadSceneFromText("bad.json", c.json, &err)) << c.name;
    EXPECT_EQ(e.log().captured().size(), 1u) << c.name;
    EXPECT_NE(err.find("bad.json"), std::string::npos) << c.name << ": " << err;
    for (const char* m : c.mustMention) EXPECT_NE(err.find(m), std::string::npos) << c.name << ": " << err;
    // Nothing of the bad scene arrived and the previous scene is untouched.
    ASSERT_EQ(e.objects().size(), 1u) << c.name;
    EXPECT_EQ(e.objects()[0]->name, "previous");
  }
}

TEST(SceneFiles, NamesThatLeaveTheAssetsFolderAreRefused) {
  Engine e(testAssets());
  std::string err;
  // Yard itself loads under its plain name, so it is the ".." that is refused here.
  EXPECT_FALSE(e.loadSceneNow("../scenes/Yard", &err));
  EXPECT_FALSE(e.loadSceneNow("Missing", &err));
  // Both calls share err, but "Missing" can only have come from the second.
  EXPECT_NE(err.find("Missing"), std::string::npos);
}

}  // namespace ql::test
