/*
 * Builds a JSON snapshot of a running scene in one pass over its objects. Class names are gathered
 * from all of them, while only active objects that are not awaiting removal get an entry of their
 * own. For a button, the entry also holds its resolved rect and the outcome of a hit test at its
 * middle, both based on the UI system's current window size.
 */
#include "web/scene_probe.hpp"

#include <set>
#include <typeindex>

#include "engine/assets/scene_dump.hpp"
#include "engine/core/reflection.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_text.hpp"

namespace tb {
namespace {

// typeid on a reference yields the object's dynamic type, so the derived class is looked up; one
// that is not registered appears as "?".
std::string className(const Component& c) {
    const ComponentClass* cls = ComponentRegistry::instance().find(std::type_index(typeid(c)));
    return cls ? cls->name : std::string("?");
}

// Whether a finger can press the button: its middle is on the screen and a press there reaches
// it, not something drawn over it.
bool reachable(const SceneObject& button, const PixelRect& r, const UiSystem& ui) {
    const Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    const PixelSize window = ui.windowSize();
    // The far edges are exclusive: in a window 1920 wide, a middle at x = 1920 is already off the
    // screen.
    if (middle.x < 0 || middle.y < 0 || middle.x >= static_cast<float>(window.width) ||
        middle.y >= static_cast<float>(window.height))
        return false;
    // Climbs from the object hit to its ancestors, so a label that is a child of the button still
    // counts, while an unrelated object on top runs out of parents and gives false.
    for (const SceneObject* hit = ui.hitTest(middle); hit; hit = hit->parent())
        if (hit == &button) return true;
    return false;
}

nlohmann::json describe(const SceneObject& object, const UiSystem* ui) {
    const Vec3 p = object.transform().position();
    nlohmann::json o{{"path", scenePath(object)}, {"position", {p.x, p.y, p.z}}};
    nlohmann::json& classes = o["components"] = nlohmann::json::array();
    for (const auto& c : object.components())
        classes.push_back(className(*c));
    if (const auto* text = object.getComponent<UiText>()) o["text"] = text->text;
    const auto* button = object.getComponent<UiButton>();
    const auto* rect = object.getComponent<UiRect>();
    // Without a UI system there is no window to lay out for, so the button entry is left out.
    if (button && rect && ui) {
        // Laid out for the window the UI routes pointers in, as a finger would find it.
        if (const auto resolved = rect->resolve(ui->windowSize())) {
            const PixelRect r = resolved->screen.toPixels(resolved->placement.canvasBox());
            o["button"] = {
                {"rect", {r.x, r.y, r.width, r.height}},  {"interactable", button->interactable},
                {"pressed", button->pressed()},           {"holding", button->holding()},
                {"reachable", reachable(object, r, *ui)}, {"onClick", button->onClickMethod},
                {"onHold", button->onHoldMethod}};
        }
    }
    return o;
}

}  // namespace

nlohmann::json probeScene(Scene& scene, std::span<const std::string_view> preferenceKeys) {
    nlohmann::json objects = nlohmann::json::array();
    // The set drops duplicates and keeps the names sorted, so the output does not depend on object
    // order.
    std::set<std::string> classes;
    const auto* ui = scene.system<UiSystem>();
    for (const SceneObject* object : scene.ordered()) {
        for (const auto& c : object->components())
            classes.insert(className(*c));
        if (object->activeInHierarchy() && !object->removalPending())
            objects.push_back(describe(*object, ui));
    }
    nlohmann::json preferences = nlohmann::json::object();
    auto* prefs = scene.system<Preferences>();
    for (std::string_view key : preferenceKeys) {
        // Indexing creates the entry as null at once, and it stays null when there is no
        // preferences system or no such key.
        nlohmann::json& value = preferences[std::string(key)];
        if (prefs && prefs->store().hasKey(key)) value = prefs->store().getInt(key);
    }
    return nlohmann::json{{"time", scene.clock().time()},
                          {"classes", classes},
                          {"objects", std::move(objects)},
                          {"preferences", std::move(preferences)}};
}

}  // namespace tb
