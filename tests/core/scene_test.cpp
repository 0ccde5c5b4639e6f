/*
 * Checks how a scene keeps its tree of objects: lookup, order, copying and removal, with Random
 * and Clock tested on their own at the end. Removal is only requested by destroy and carried out
 * by a later step, so the tests step the scene before they expect a Ref to read null or a count to
 * drop. Recorders log the hooks that removal causes and also serve as components with state and
 * references to copy.
 */
#include "engine/core/scene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "tests/core/recorder.hpp"

namespace tb {
namespace {

using testing::addRecorder;
using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

TEST(Scene, RemovalIsDeferredToTheEndOfTheFrameAndHandlesReadNull) {
    Scene scene;
    Journal j;
    SceneObject& parent = scene.createObject("parent");
    SceneObject& child = scene.createObject("child", &parent);
    addRecorder(parent, j, "parent");
    addRecorder(child, j, "child");
    Ref<SceneObject> parentRef(parent);
    Ref<Recorder> childRec(child.getComponent<Recorder>());
    // This step gets the Start calls out of the way, so the journal later holds nothing but the
    // removal.
    scene.step(0.01);
    j.take();

    scene.destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_EQ(scene.find("child"), &child);
    scene.step(0.01);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRec);
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_EQ(scene.objectCount(), 0u);
    // The whole subtree is disabled before any of it is destroyed, parent before child in both
    // passes, so OnDestroy runs when both are already disabled.
    EXPECT_THAT(j.take(), ElementsAre("parent:OnDisable", "child:OnDisable", "parent:OnDestroy",
                                      "child:OnDestroy"));
}

TEST(Scene, DelayedRemovalWaitsForGameTime) {
    Scene scene;
    Ref<SceneObject> ref(scene.createObject("decal"));
    scene.destroy(*ref, 20.0f);
    // Ninety-nine steps of 0.2 s make 19.8 s, just short of the 20 s delay, and the next step
    // reaches it. A longer step would not get there sooner, since the clock clamps a frame to 0.2
    // s.
    for (int i = 0; i < 99; ++i)
        scene.step(0.2);
    EXPECT_TRUE(ref);
    scene.step(0.2);
    EXPECT_FALSE(ref);
}

TEST(Scene, RemovingAChildDetachesItFromItsParent) {
    Scene scene;
    SceneObject& parent = scene.createObject("parent");
    SceneObject& child = scene.createObject("child", &parent);
    scene.destroy(child);
    scene.step(0.01);
    EXPECT_EQ(parent.childCount(), 0u);
    EXPECT_EQ(scene.ordered().size(), 1u);
}

TEST(Scene, FindSeesActiveObjectsOnly) {
    Scene scene;
    SceneObject& a = scene.createObject("StartController");
    a.setTag("Gun");
    SceneObject& hidden = scene.createObject("Hidden", nullptr, false);
    hidden.setTag("Gun");
    EXPECT_EQ(scene.find("StartController"), &a);
    EXPECT_EQ(scene.find("Hidden"), nullptr);
    EXPECT_THAT(scene.findAllWithTag("Gun"), ElementsAre(&a));
    a.setActive(false);
    // The hidden object has the same tag, but being inactive it is not offered in place of a.
    EXPECT_EQ(scene.findWithTag("Gun"), nullptr);
}

TEST(Scene, FindDescendantFollowsChildNamesDownAPath) {
    Scene scene;
    SceneObject& tower = scene.createObject("Tower");
    SceneObject& head = scene.createObject("Head", &tower, false);
    SceneObject& barrel = scene.createObject("Barrel", &head);
    EXPECT_EQ(tower.findDescendant("Head/Barrel"), &barrel);  // inactive objects count
    EXPECT_EQ(tower.findDescendant("Head"), &head);
    // An empty path names the starting object itself.
    EXPECT_EQ(tower.findDescendant(""), &tower);
    EXPECT_EQ(tower.findDescendant("Head/Nope"), nullptr);
    EXPECT_EQ(tower.findDescendant("Barrel"), nullptr);  // children only, not deeper
}

TEST(Scene, ForEachActivePassesOverSwitchedOffSubtrees) {
    Scene scene;
    SceneObject& a = scene.createObject("a");
    SceneObject& off = scene.createObject("off", &a, false);
    scene.createObject("underOff", &off);  // active itself, off in the hierarchy
    scene.createObject("b", &a);
    scene.createObject("c");
    std::vector<std::string> seen;
    scene.forEachActive([&](SceneObject& o) { seen.push_back(o.name()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Scene, OrderIsDepthFirstInChildOrder) {
    Scene scene;
    SceneObject& a = scene.createObject("a");
    SceneObject& b = scene.createObject("b");
    SceneObject& a1 = scene.createObject("a1", &a);
    SceneObject& a2 = scene.createObject("a2", &a);
    SceneObject& b1 = scene.createObject("b1", &b);
    EXPECT_THAT(scene.ordered(), ElementsAre(&a, &a1, &a2, &b, &b1));
    // Moving b1 under a1 puts it straight after a1 and ahead of a2, so the order must be worked
    // out afresh when a parent changes.
    b1.transform().setParent(&a1.transform());
    EXPECT_THAT(scene.ordered(), ElementsAre(&a, &a1, &b1, &a2, &b));
}

TEST(Scene, TemplateCopiesDoNotShareStateAndPointInsideThemselves) {
    Scene scene;
    Journal j;
    SceneObject& tmpl = scene.createObject("tower", nullptr, false);
    SceneObject& gun = scene.createObject("gun", &tmpl);
    SceneObject& outside = scene.createObject("outside");
    Recorder& r = addRecorder(tmpl, j, "t");
    // This reference points inside the template, so a copy must have it turned to its own gun. The
    // one below points outside and must stay as it is.
    r.buddy = Ref<SceneObject>(gun);
    Recorder& r2 = addRecorder(gun, j, "g");
    r2.buddy = Ref<SceneObject>(outside);

    SceneObject& c1 = scene.instantiate(tmpl);
    SceneObject& c2 = scene.instantiate(tmpl);
    Recorder* c1r = c1.getComponent<Recorder>();
    Recorder* c2r = c2.getComponent<Recorder>();
    EXPECT_EQ(c1r->buddy.get(), &c1.child(0));
    EXPECT_EQ(c2r->buddy.get(), &c2.child(0));
    EXPECT_EQ(c1.child(0).getComponent<Recorder>()->buddy.get(), &outside);  // outside refs stay
    // The count is changed in one copy only; the other copy and the template must still read 0.
    c1r->pings = 5;
    EXPECT_EQ(c2r->pings, 0);
    EXPECT_EQ(r.pings, 0);
}

TEST(Scene, RandomRangeExcludesTheMaximumAndRepeatsForASeed) {
    Random a(42);
    Random b(42);
    bool sawMin = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = a.range(0, 10);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 10);
        // Both generators draw once a round, so equal seeds must keep them in step through all
        // 1000 rounds.
        EXPECT_EQ(v, b.range(0, 10));
        sawMin = sawMin || v == 0;
    }
    EXPECT_TRUE(sawMin);
    // An empty range gives back its minimum, and a range of one value, -3 up to but not including
    // -2, can only give -3.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(-3, -2), -3);
}

TEST(Clock, PhysicsStepsFollowTheAccumulatorWithACap) {
    Clock c;
    // A physics step is 0.02 s, and time left over is carried to the next frame: the first 0.01 s
    // gives no step, the second completes one.
    EXPECT_EQ(c.beginFrame(0.02), 1);
    EXPECT_EQ(c.beginFrame(0.01), 0);
    EXPECT_EQ(c.beginFrame(0.01), 1);
    EXPECT_EQ(c.beginFrame(2.0), 10);  // a phone waking up: clamped to 0.2 s
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.2f);
    c.setTimeScale(0);
    // At a scale of zero the frame adds nothing to the carried time, so no step falls due, though
    // the unscaled time still moves on.
    EXPECT_EQ(c.beginFrame(0.1), 0);
    EXPECT_EQ(c.deltaTime(), 0.0f);
    EXPECT_GT(c.unscaledDeltaTime(), 0.0f);
    int steps = 0;
    c.setTimeScale(1);
    // A frame of about 0.0167 s is shorter than a physics step, so some frames give none. The sum
    // shows that the carried time is not lost: 600 frames are 10 s, or 500 steps.
    for (int i = 0; i < 600; ++i)
        steps += c.beginFrame(1.0 / 60.0);
    EXPECT_EQ(steps, 500);  // ten seconds at 50 steps a second
}

}  // namespace
}  // namespace tb
