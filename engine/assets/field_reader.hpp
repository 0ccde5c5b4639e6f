#pragma once
// Writes an authored JSON value into a registered field, whatever its type, through the
// registry's description of the type. Every value that does not fit is reported with its JSON
// path and left at what the field held before; the rest of the value is still read.
//
// Values by kind: int 3; float 0.5; bool true; string "text"; vec2 [x, y]; vec3 [x, y, z];
// colour [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa"; layer mask an array of layer
// names or numbers; enum a name; asset a name (null: none); array a JSON array of elements;
// object and component references as the scene loader resolves them (see reference_lookup).
#include <functional>
#include <optional>
#include <string>

#include "engine/assets/asset_error.hpp"
#include "engine/assets/asset_resolver.hpp"
#include "engine/assets/json_value.hpp"
#include "engine/assets/project_settings.hpp"
#include "engine/core/reflection.hpp"

namespace tb {

struct FieldReadContext {
    const AssetResolver* assets = nullptr;
    // Off: asset names are only checked, and the fields get a handle with no asset behind it.
    bool fetchAssets = true;
    const ProjectSettings* settings = nullptr;
    // The target a reference value names; null with no problem for an empty reference, null
    // with a problem when nothing fits.
    std::function<const Trackable*(const Json&, const FieldType&, std::string& problem)> resolve;
    std::string file;
    AssetErrors* errors = nullptr;

    void fail(const std::string& path, std::string reason) const {
        errors->add(file, path, std::move(reason));
    }
};

// `address` is the field inside its component (FieldInfo::address).
void readField(void* address, const FieldType& type, const Json& value,
               const FieldReadContext& context, const std::string& path);

// A layer by name or number (0..31); empty with a problem otherwise.
std::optional<int> readLayer(const Json& value, const ProjectSettings& settings,
                             std::string& problem);

// "an int", "[x, y, z]", "one of Left, Center, Right"...: what a field of this type takes.
std::string expectedValue(const FieldType& type);

}  // namespace tb
