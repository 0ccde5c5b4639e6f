/*
 * Turns lifecycle calls into text that a test can compare: the hooks go through note(), which adds
 * "label:hook" to the test's Journal. Tests attach recorders with addRecorder, act on the scene,
 * then read and clear the entries with take().
 */
#pragma once
// A component that writes every lifecycle call it gets into a shared journal.
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/core/scene.hpp"

namespace tb::testing {

struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& e) { entries.push_back(e); }
    // Swapping with an empty vector returns the entries and clears the journal in one go.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(entries);
        return out;
    }
};

class Recorder : public ComponentOf<Recorder> {
public:
    Journal* journal = nullptr;
    std::string label;
    // Off by default, so tests about activation can step the scene without tick lines among their
    // entries.
    bool tickLog = false;
    int pings = 0;
    Ref<SceneObject> buddy;

    static void describe(ClassBuilder<Recorder>& b) {
        b.field("label", &Recorder::label);
        b.field("buddy", &Recorder::buddy);
        b.method("Ping", &Recorder::Ping);
    }

    void Ping() {
        ++pings;
        note("Ping");
    }

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void OnApplicationQuit() override { note("Quit"); }
    void physicsTick(float) override {
        if (tickLog) note("physics");
    }
    void frameTick(float) override {
        if (tickLog) note("frame");
    }
    void lateTick(float) override {
        if (tickLog) note("late");
    }

    // Without a journal the call is dropped silently.
    void note(const std::string& what) {
        if (journal) journal->add(label + ":" + what);
    }
};

inline void registerRecorder() {
    ComponentRegistry::instance().add<Recorder>("Recorder");
}

inline Recorder& addRecorder(SceneObject& o, Journal& j, const std::string& label) {
    registerRecorder();
    // Journal and label are set before the component is attached, because attaching to an active
    // object runs Awake at once, and that entry would otherwise be lost.
    auto r = std::make_unique<Recorder>();
    r->journal = &j;
    r->label = label;
    return static_cast<Recorder&>(o.addComponent(std::move(r)));
}

}  // namespace tb::testing
