#include "web/scene_probe.hpp"

#include <nlohmann/json.hpp>
#include <typeindex>

#include "engine/assets/scene_dump.hpp"
#include "engine/core/reflection.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

namespace tb {
namespace {

nlohmann::json describe(const SceneObject& object, PixelSize window) {
    const Vec3 p = object.transform().position();
    nlohmann::json o{{"path", scenePath(object)}, {"position", {p.x, p.y, p.z}}};
    nlohmann::json& classes = o["components"] = nlohmann::json::array();
    for (const auto& c : object.components()) {
        const ComponentClass* cls = ComponentRegistry::instance().find(std::type_index(typeid(*c)));
        classes.push_back(cls ? cls->name : std::string("?"));
    }
    if (const auto* text = object.getComponent<UiText>()) o["text"] = text->text;
    const auto* button = object.getComponent<UiButton>();
    const auto* rect = object.getComponent<UiRect>();
    if (button && rect) {
        if (const auto resolved = rect->resolve(window)) {
            const PixelRect r = resolved->screen.toPixels(resolved->placement.canvasBox());
            o["button"] = {{"rect", {r.x, r.y, r.width, r.height}},
                           {"interactable", button->interactable}};
        }
    }
    return o;
}

}  // namespace

std::string probeScene(const Scene& scene, PixelSize window) {
    nlohmann::json objects = nlohmann::json::array();
    for (const SceneObject* object : scene.ordered())
        if (object->activeInHierarchy() && !object->removalPending())
            objects.push_back(describe(*object, window));
    return nlohmann::json{{"time", scene.clock().time()}, {"objects", std::move(objects)}}.dump();
}

}  // namespace tb
