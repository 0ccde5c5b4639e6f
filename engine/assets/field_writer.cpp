/*
 * Turns a registered field back into JSON by switching on its kind, in forms that readField
 * accepts for ordinary values. Arrays recurse with the same writeRef, which must be callable if a
 * reference may turn up. Floats pass through floatJson, alone or as parts of vectors and colours,
 * to keep their decimals short.
 */
#include "engine/assets/field_writer.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/assets/json_file.hpp"

namespace tb {

Json floatJson(float value) {
    // std::to_chars for floats is missing from the browser build's library.
    char text[32];
    // Nine significant digits are enough to tell any two floats apart, so the last round succeeds
    // for every finite value. 0.1f stops at six digits, as %g drops trailing zeros; 16777216 needs
    // eight, since seven give 16777220.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    // Read back as a double, not a float: widening 0.1f would put 0.10000000149 in the file.
    return std::strtod(text, nullptr);
}

namespace {

Json floats(std::initializer_list<float> values) {
    Json out = Json::array();
    for (float v : values)
        out.push_back(floatJson(v));
    return out;
}

}  // namespace

Json writeField(const void* address, const FieldType& type, const RefWriter& writeRef) {
    switch (type.kind) {
        case FieldKind::Int:
            return *static_cast<const int*>(address);
        case FieldKind::Float:
            return floatJson(*static_cast<const float*>(address));
        case FieldKind::Bool:
            return *static_cast<const bool*>(address);
        case FieldKind::String:
            return *static_cast<const std::string*>(address);
        case FieldKind::Vec2: {
            const Vec2& v = *static_cast<const Vec2*>(address);
            return floats({v.x, v.y});
        }
        case FieldKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(address);
            return floats({v.x, v.y, v.z});
        }
        case FieldKind::Color: {
            const Color& c = *static_cast<const Color*>(address);
            return floats({c.r, c.g, c.b, c.a});
        }
        case FieldKind::LayerMask: {
            const LayerMask& m = *static_cast<const LayerMask*>(address);
            Json out = Json::array();
            // Written as numbers, so no project settings are needed here; layers 0 and 5 give [0,
            // 5].
            for (int layer = 0; layer < 32; ++layer) {
                if (m.contains(layer)) out.push_back(layer);
            }
            return out;
        }
        case FieldKind::Enum: {
            int index = 0;
            std::memcpy(&index, address, sizeof index);
            // The sign is tested before the cast, which would turn a negative index into a huge
            // one. An index without a name is written as its number.
            if (index >= 0 && static_cast<std::size_t>(index) < type.enumNames.size())
                return type.enumNames[index];
            return index;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return writeRef(static_cast<const RefBase*>(address)->target(), type);
        case FieldKind::Asset: {
            const std::string name = type.assetName ? type.assetName(address) : std::string();
            // An empty name becomes null, which readAsset takes as no asset.
            return name.empty() ? Json() : Json(name);
        }
        case FieldKind::Array: {
            Json out = Json::array();
            void* array = const_cast<void*>(address);  // `at` hands out mutable elements
            const std::size_t n = type.size(address);
            for (std::size_t i = 0; i < n; ++i)
                out.push_back(writeField(type.at(array, i), *type.element, writeRef));
            return out;
        }
    }
    return Json();
}

}  // namespace tb
