/*
 * Puts small scenes through activation, stepping, copying and quitting, and checks the exact order
 * of the hook calls that follow. Recorders append "label:hook" to the test's own Journal, and
 * take() hands the entries over and empties it, so a check sees what happened since the last take.
 * Awake and OnEnable run inside the call that makes a component active, while Start waits for the
 * next step or for startPending.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "tests/core/recorder.hpp"

namespace tb {
namespace {

using testing::addRecorder;
using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

TEST(Lifecycle, ActivationThroughAParentRunsHooksInsideTheCallInSceneOrder) {
    Scene scene;
    Journal j;
    // The child is active itself, but its inactive root holds back the hooks of both until the
    // root is switched on.
    SceneObject& root = scene.createObject("root", nullptr, false);
    SceneObject& child = scene.createObject("child", &root);
    addRecorder(root, j, "root");
    addRecorder(child, j, "child");
    EXPECT_TRUE(j.entries.empty());

    root.setActive(true);
    EXPECT_THAT(j.take(),
                ElementsAre("root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"));
    scene.step(0.01);
    EXPECT_THAT(j.take(), ElementsAre("root:Start", "child:Start"));

    // Switching the root off leaves the child's own flag set, which is why the next activation of
    // the root brings the child back as well.
    root.setActive(false);
    EXPECT_THAT(j.take(), ElementsAre("root:OnDisable", "child:OnDisable"));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    root.setActive(true);  // Awake and Start only ever once
    scene.step(0.01);
    EXPECT_THAT(j.take(), ElementsAre("root:OnEnable", "child:OnEnable"));
}

TEST(Lifecycle, ChildInactiveOnItsOwnStaysQuietWhenTheParentActivates) {
    Scene scene;
    Journal j;
    SceneObject& root = scene.createObject("root", nullptr, false);
    SceneObject& child = scene.createObject("child", &root, false);
    addRecorder(child, j, "child");
    root.setActive(true);
    EXPECT_TRUE(j.entries.empty());
    child.setActive(true);
    EXPECT_THAT(j.take(), ElementsAre("child:Awake", "child:OnEnable"));
}

TEST(Lifecycle, FrameOrderIsPhysicsThenFrameThenLate) {
    Scene scene;
    Journal j;
    SceneObject& a = scene.createObject("a");
    SceneObject& b = scene.createObject("b");
    addRecorder(a, j, "a").tickLog = true;
    addRecorder(b, j, "b").tickLog = true;
    j.take();
    // At 0.02 s a physics step, 0.04 s gives two passes. A pass visits both objects before the
    // next begins, and the frame and late ticks then run once each, after all physics.
    scene.step(0.04);  // two physics steps
    EXPECT_THAT(j.take(), ElementsAre("a:Start", "b:Start", "a:physics", "b:physics", "a:physics",
                                      "b:physics", "a:frame", "b:frame", "a:late", "b:late"));
}

TEST(Lifecycle, TimeScaleZeroStopsPhysicsTicksButNotFrameTicks) {
    Scene scene;
    Journal j;
    SceneObject& a = scene.createObject("a");
    addRecorder(a, j, "a").tickLog = true;
    scene.clock().setTimeScale(0);
    scene.step(0.1);
    // The journal was not emptied after set-up, so Awake and OnEnable are in the list too. Start
    // still runs at a time scale of zero; only the physics tick is absent.
    EXPECT_THAT(j.take(), ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:frame", "a:late"));
    EXPECT_EQ(scene.clock().deltaTime(), 0.0f);
}

TEST(Lifecycle, DisablingAComponentOnlyCallsItsOwnHooks) {
    Scene scene;
    Journal j;
    SceneObject& a = scene.createObject("a");
    Recorder& r1 = addRecorder(a, j, "r1");
    addRecorder(a, j, "r2");
    j.take();
    // The switch acts on one component, not on the object, so r2 logs nothing, and r1 is not woken
    // a second time.
    r1.setEnabled(false);
    r1.setEnabled(true);
    EXPECT_THAT(j.take(), ElementsAre("r1:OnDisable", "r1:OnEnable"));
}

TEST(Lifecycle, TemplateCopyIsPlacedFirstAndActivatedLast) {
    Scene scene;
    Journal j;
    SceneObject& holder = scene.createObject("holder");
    SceneObject& tmpl = scene.createObject("shell", nullptr, false);
    SceneObject& part = scene.createObject("part", &tmpl);
    addRecorder(tmpl, j, "shell");
    addRecorder(part, j, "part");

    // The copy carries the pointer over from the template, so its Awake writes to the same
    // seenAtAwake. Awake reads through the pointer unchecked, so it must be set before the object
    // is activated.
    struct Placement : ComponentOf<Placement> {
        Vec3* seen = nullptr;
        void Awake() override { *seen = transform().position(); }
    };
    Vec3 seenAtAwake{0};
    tmpl.addComponent<Placement>().seen = &seenAtAwake;

    SceneObject& copy = scene.instantiate(tmpl, &holder);
    EXPECT_TRUE(j.entries.empty());  // the template is inactive, so is its copy
    EXPECT_FALSE(copy.activeSelf());
    // The position has to be set before setActive, because Awake runs inside that call and reads
    // it there.
    copy.transform().setPosition({3, 4, 5});
    copy.setActive(true);
    EXPECT_THAT(j.take(),
                ElementsAre("shell:Awake", "shell:OnEnable", "part:Awake", "part:OnEnable"));
    EXPECT_EQ(seenAtAwake, Vec3(3, 4, 5));
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_EQ(copy.child(0).name(), "part");

    // The overload that takes a position places the copy, but it too leaves the copy inactive like
    // its template.
    SceneObject& placed = scene.instantiate(tmpl, Vec3(7, 0, 0));
    EXPECT_FALSE(placed.activeSelf());
    EXPECT_EQ(placed.transform().position(), Vec3(7, 0, 0));
}

TEST(Lifecycle, QuitReachesEveryActiveComponent) {
    Scene scene;
    Journal j;
    addRecorder(scene.createObject("a"), j, "a");
    addRecorder(scene.createObject("b", nullptr, false), j, "b");
    scene.step(0.01);
    j.take();
    scene.broadcastQuit();
    EXPECT_THAT(j.take(), ElementsAre("a:Quit"));
}

// A start-up may make the first frame's Start calls itself, a few at a time: a disabled
// component is passed over without counting, and the frame then starts nobody again.
TEST(Lifecycle, PendingStartsRunAFewAtATimeBeforeTheFirstFrame) {
    Scene scene;
    Journal j;
    addRecorder(scene.createObject("a"), j, "a");
    addRecorder(scene.createObject("b"), j, "b").setEnabled(false);
    addRecorder(scene.createObject("c"), j, "c").tickLog = true;
    j.take();
    // With a limit of one, the first call starts a and returns false because c is still due. The
    // second passes over the disabled b, starts c and returns true; the third finds nothing to do
    // and returns true again.
    EXPECT_FALSE(scene.startPending(1));
    EXPECT_THAT(j.take(), ElementsAre("a:Start"));
    EXPECT_TRUE(scene.startPending(1));
    EXPECT_THAT(j.take(), ElementsAre("c:Start"));
    EXPECT_TRUE(scene.startPending(1));
    // A step of no time runs no physics but still gives the frame and late ticks. A second c:Start
    // here would mean the frame had repeated the early calls.
    scene.step(0.0);
    EXPECT_THAT(j.take(), ElementsAre("c:frame", "c:late"));
}

TEST(Lifecycle, ComponentAddedToAnActiveObjectWakesAtOnce) {
    Scene scene;
    Journal j;
    SceneObject& a = scene.createObject("a");
    addRecorder(a, j, "late");
    EXPECT_THAT(j.take(), ElementsAre("late:Awake", "late:OnEnable"));
}

}  // namespace
}  // namespace tb
