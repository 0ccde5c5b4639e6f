// Which objects a pass of ticks reaches: it walks the scene order as it stood when the pass
// began, passes over switched-off subtrees, and sees switches made by earlier ticks of the same
// pass. The order is kept between passes, so these hold across changes of the order too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene.hpp"
#include "tests/core/recorder.hpp"

namespace tb {
namespace {

using testing::addRecorder;
using ::testing::ElementsAre;
using testing::Journal;

// Notes its frame tick and then does what it is told, once.
class Actor : public ComponentOf<Actor> {
public:
    Journal* journal = nullptr;
    std::string label;
    std::function<void()> act;
    void frameTick(float) override {
        journal->add(label + ":frame");
        if (auto a = std::exchange(act, nullptr)) a();
    }
};

Actor& addActor(SceneObject& o, Journal& j, const std::string& label) {
    Actor& a = o.addComponent<Actor>();
    a.journal = &j;
    a.label = label;
    return a;
}

std::vector<std::string> frameOnce(Scene& scene, Journal& j) {
    j.take();
    scene.step(0.01);
    std::vector<std::string> frames;
    for (const std::string& e : j.take()) {
        if (e.find(":frame") != std::string::npos) frames.push_back(e);
    }
    return frames;
}

TEST(TickPass, PassesOverSwitchedOffSubtreesAndReachesWhatFollows) {
    Scene scene;
    Journal j;
    SceneObject& off = scene.createObject("off", nullptr, false);
    SceneObject& inner = scene.createObject("inner", &off);
    SceneObject& deeper = scene.createObject("deeper", &inner);
    SceneObject& after = scene.createObject("after");
    SceneObject& quietChild = scene.createObject("quiet", &after, false);
    SceneObject& last = scene.createObject("last", &after);
    for (SceneObject* o : {&off, &inner, &deeper, &after, &quietChild, &last})
        addActor(*o, j, o->name());
    scene.step(0.01);
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("after:frame", "last:frame"));

    off.setActive(true);
    scene.step(0.01);  // Start comes before the first tick
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("off:frame", "inner:frame", "deeper:frame",
                                                 "after:frame", "last:frame"));
}

TEST(TickPass, SwitchesByEarlierTicksCountInTheSamePass) {
    Scene scene;
    Journal j;
    SceneObject& first = scene.createObject("first");
    SceneObject& parent = scene.createObject("parent");
    SceneObject& child = scene.createObject("child", &parent);
    Actor& switcher = addActor(first, j, "first");
    addActor(parent, j, "parent");
    addActor(child, j, "child");
    scene.step(0.01);

    switcher.act = [&] { parent.setActive(false); };
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("first:frame"));

    switcher.act = [&] { parent.setActive(true); };
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("first:frame", "parent:frame", "child:frame"));
}

TEST(TickPass, ObjectsMadeOrMovedDuringAPassTickFromTheNextOn) {
    Scene scene;
    Journal j;
    SceneObject& maker = scene.createObject("maker");
    SceneObject& holder = scene.createObject("holder", nullptr, false);
    SceneObject& mover = scene.createObject("mover");
    Actor& make = addActor(maker, j, "maker");
    addActor(mover, j, "mover");
    scene.step(0.01);

    make.act = [&] { addActor(scene.createObject("made"), j, "made"); };
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("maker:frame", "mover:frame"));
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("maker:frame", "mover:frame", "made:frame"));

    // Moved in the order: this pass keeps the order it began with, the next one takes the new.
    SceneObject& made = *scene.find("made");
    make.act = [&] { made.transform().setParent(&maker.transform()); };
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("maker:frame", "mover:frame", "made:frame"));
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("maker:frame", "made:frame", "mover:frame"));

    // Moved under a switched-off parent: quiet at once.
    make.act = [&] { mover.transform().setParent(&holder.transform()); };
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("maker:frame", "made:frame"));

    scene.destroy(made);
    scene.step(0.01);
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("maker:frame"));
}

// The scene calls a pass only on the classes that override its hook; these are the ways a class
// may come by one.
class FrameTicking : public Component {
public:
    Journal* journal = nullptr;
    void frameTick(float) override { journal->add(object().name() + ":frame"); }
};
class InheritsItsTick : public ComponentOf<InheritsItsTick, FrameTicking> {};
class MadeByHand : public FrameTicking {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<MadeByHand>(*this);
    }
};

TEST(TickPass, ReachesEveryClassWithTheHookAndComponentsAddedSince) {
    Scene scene;
    Journal j;
    SceneObject& first = scene.createObject("first");
    first.addComponent<InheritsItsTick>().journal = &j;
    SceneObject& second = scene.createObject("second");
    second.addComponent<MadeByHand>().journal = &j;
    SceneObject& third = scene.createObject("third");
    scene.step(0.01);
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("first:frame", "second:frame"));

    // Joins an object the passes already knew; its Start comes first, then its ticks.
    addActor(third, j, "third");
    scene.step(0.01);
    EXPECT_THAT(frameOnce(scene, j), ElementsAre("first:frame", "second:frame", "third:frame"));

    scene.instantiate(first).setName("copy");
    scene.step(0.01);
    EXPECT_THAT(frameOnce(scene, j),
                ElementsAre("first:frame", "second:frame", "third:frame", "copy:frame"));
}

}  // namespace
}  // namespace tb
