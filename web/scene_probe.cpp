#include "web/scene_probe.hpp"

#include <set>
#include <typeindex>

#include "engine/assets/scene_dump.hpp"
#include "engine/core/reflection.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

namespace tb {
namespace {

std::string className(const Component& c) {
    const ComponentClass* cls = ComponentRegistry::instance().find(std::type_index(typeid(c)));
    return cls ? cls->name : std::string("?");
}

nlohmann::json describe(const SceneObject& object, PixelSize window) {
    const Vec3 p = object.transform().position();
    nlohmann::json o{{"path", scenePath(object)}, {"position", {p.x, p.y, p.z}}};
    nlohmann::json& classes = o["components"] = nlohmann::json::array();
    for (const auto& c : object.components())
        classes.push_back(className(*c));
    if (const auto* text = object.getComponent<UiText>()) o["text"] = text->text;
    const auto* button = object.getComponent<UiButton>();
    const auto* rect = object.getComponent<UiRect>();
    if (button && rect) {
        if (const auto resolved = rect->resolve(window)) {
            const PixelRect r = resolved->screen.toPixels(resolved->placement.canvasBox());
            o["button"] = {
                {"rect", {r.x, r.y, r.width, r.height}}, {"interactable", button->interactable},
                {"pressed", button->pressed()},          {"holding", button->holding()},
                {"onClick", button->onClickMethod},      {"onHold", button->onHoldMethod}};
        }
    }
    return o;
}

}  // namespace

nlohmann::json probeScene(Scene& scene, PixelSize window,
                          std::span<const std::string_view> preferenceKeys) {
    nlohmann::json objects = nlohmann::json::array();
    std::set<std::string> classes;
    for (const SceneObject* object : scene.ordered()) {
        for (const auto& c : object->components())
            classes.insert(className(*c));
        if (object->activeInHierarchy() && !object->removalPending())
            objects.push_back(describe(*object, window));
    }
    nlohmann::json preferences = nlohmann::json::object();
    auto* prefs = scene.system<Preferences>();
    for (std::string_view key : preferenceKeys) {
        nlohmann::json& value = preferences[std::string(key)];
        if (prefs && prefs->store().hasKey(key)) value = prefs->store().getInt(key);
    }
    return nlohmann::json{{"time", scene.clock().time()},
                          {"classes", classes},
                          {"objects", std::move(objects)},
                          {"preferences", std::move(preferences)}};
}

}  // namespace tb
