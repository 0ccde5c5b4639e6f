/*
 * Turns an authored JSON value into the contents of a registered field. readField picks a path by
 * the field's kind: the small converters answer an optional, which store writes or reports as a
 * mismatch, while layer masks, enums, references, assets and arrays go to readers that report for
 * themselves. Arrays come back into readField for each element, with the index added to the path.
 * A misfit goes to context.fail and reading goes on. The casts from the raw address are unchecked,
 * so it must point at the C++ type that the kind stands for.
 */
#include "engine/assets/field_reader.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/assets/json_file.hpp"

namespace tb {
namespace {

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Shared by store and the readers below, so that a misfit is worded alike for different kinds, as
// in "expected [x, y], got" and a description of the value.
std::string mismatch(const FieldType& type, const Json& value) {
    return "expected " + expectedValue(type) + ", got " + describeJson(value);
}

std::optional<float> readFloat(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    // The range is tested on the double, before the cast, since converting a double beyond the
    // float range is undefined. 1e38 passes and 1e39 is refused; a value too small for a float is
    // not refused and may round to zero.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

// Accepts JSON integers alone: 3.0 is held as a floating-point number and gives an empty result,
// as does an integer that does not fit an int.
std::optional<int> readInt(const Json& value) {
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values, and a huge one read as int64 would turn negative. The parser keeps 3000000000 as
    // unsigned, so it is refused here, while -5 goes on to the signed branch.
    if (value.is_number_unsigned()) {
        const std::uint64_t u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (value.is_number_integer()) {
        const std::int64_t i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

// A fixed number of floats written as an array.
template <std::size_t N>
std::optional<std::array<float, N>> readFloats(const Json& value) {
    // The exact length lets readColor try three floats and then four on the same value without one
    // taking the other's array.
    if (!value.is_array() || value.size() != N) return std::nullopt;
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<float> f = readFloat(value[i]);
        if (!f) return std::nullopt;
        out[i] = *f;
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Text gives bytes divided by 255; arrays give their channels as they stand, with no clamp to
// 0..1.
std::optional<Color> readColor(const Json& value) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
        // Alpha keeps this 1 when the text has three pairs of digits.
        float channels[4] = {1, 1, 1, 1};
        // Pair c sits at characters 1 + 2c and 2 + 2c, after the '#'. "#ff8000" runs for c = 0, 1
        // and 2 and gives 255/255 = 1, 128/255 = 0.502 and 0; nine characters let c = 3 fill alpha
        // too.
        for (std::size_t c = 0; c * 2 + 1 < text.size(); ++c) {
            const int hi = hexDigit(text[1 + c * 2]);
            const int lo = hexDigit(text[2 + c * 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    if (const auto rgb = readFloats<3>(value)) return Color{(*rgb)[0], (*rgb)[1], (*rgb)[2], 1};
    if (const auto rgba = readFloats<4>(value))
        return Color{(*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]};
    return std::nullopt;
}

void readLayerMask(LayerMask& out, const Json& value, const FieldReadContext& context,
                   const std::string& path) {
    if (!value.is_array()) {
        context.fail(path,
                     "expected an array of layer names or numbers, got " + describeJson(value));
        return;
    }
    // Gathered apart from the field, so one bad entry leaves the old mask whole, yet the loop runs
    // on to report the other bad entries. Layers 2 and 5 give 4 + 32 = 36; an empty array gives
    // the default mask.
    LayerMask mask;
    bool fine = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::string problem;
        if (const std::optional<int> layer = readLayer(value[i], *context.settings, problem)) {
            // The one is unsigned because layer 31 shifts it into the top bit.
            mask.bits |= 1u << *layer;
        } else {
            context.fail(indexPath(path, i), problem);
            fine = false;
        }
    }
    if (fine) out = mask;
}

// Enum fields hold the enum itself, of the size of an int; it is written byte for byte.
void readEnum(void* address, const FieldType& type, const Json& value,
              const FieldReadContext& context, const std::string& path) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        // The position in enumNames is the value stored, so the names must follow the enumerators'
        // order and those must count up from 0: the third name stores 2. A number or an unknown
        // name falls through to the failure below.
        for (std::size_t i = 0; i < type.enumNames.size(); ++i) {
            if (type.enumNames[i] == name) {
                const int index = static_cast<int>(i);
                std::memcpy(address, &index, sizeof index);
                return;
            }
        }
    }
    context.fail(path, mismatch(type, value));
}

void readAsset(void* address, const FieldType& type, const Json& value,
               const FieldReadContext& context, const std::string& path) {
    // Null clears the asset and is no error, even for a kind without assignAsset, whose field is
    // then left alone.
    if (value.is_null()) {
        if (type.assignAsset) type.assignAsset(address, "", nullptr);
        return;
    }
    if (!type.assignAsset) {
        context.fail(path, "fields of the asset kind '" + type.name + "' cannot be loaded");
        return;
    }
    if (!value.is_string()) {
        context.fail(path, mismatch(type, value));
        return;
    }
    const std::string name = value.get<std::string>();
    const AssetResolver& assets = *context.assets;
    // Asked before the name, so that an unknown kind gets its own message and does not look like a
    // misspelt asset.
    if (!assets.hasKind(type.name)) {
        context.fail(path, "no assets of the kind '" + type.name + "' are known");
        return;
    }
    if (!assets.contains(type.name, name)) {
        context.fail(path, "no " + type.name + " named '" + name + "'");
        return;
    }
    // With fetching off the field still receives the checked name, but the resolver's fetch is
    // never called.
    type.assignAsset(address, name, context.fetchAssets ? assets.fetch(type.name, name) : nullptr);
}

void readRef(RefBase& ref, const FieldType& type, const Json& value,
             const FieldReadContext& context, const std::string& path) {
    std::string problem;
    const Trackable* target = context.resolve(value, type, problem);
    // The text decides, not the pointer: a null target without a problem is a proper empty
    // reference and clears the field.
    if (!problem.empty()) {
        context.fail(path, problem);
        return;
    }
    ref.reset(target);
}

void readArray(void* address, const FieldType& type, const Json& value,
               const FieldReadContext& context, const std::string& path) {
    if (!value.is_array()) {
        context.fail(path, mismatch(type, value));
        return;
    }
    // The slots must exist before type.at can hand them out. The field takes the new length even
    // if some elements then fail; such an element keeps what the resize left in its slot. An empty
    // array empties the field.
    type.resize(address, value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        readField(type.at(address, i), *type.element, value[i], context, indexPath(path, i));
}

// T must be exactly the field's own type, since the address carries none to check against. An
// empty optional leaves the field untouched.
template <class T>
void store(void* address, const std::optional<T>& v, const FieldType& type, const Json& value,
           const FieldReadContext& context, const std::string& path) {
    if (v) {
        *static_cast<T*>(address) = *v;
    } else {
        context.fail(path, mismatch(type, value));
    }
}

}  // namespace

// Text is looked up as a name even when it looks like a number, so "3" finds a layer called "3"
// and not layer 3.
std::optional<int> readLayer(const Json& value, const ProjectSettings& settings,
                             std::string& problem) {
    if (value.is_string()) {
        if (const std::optional<int> layer = settings.layer(value.get<std::string>())) return layer;
        problem = "unknown layer " + describeJson(value);
        return std::nullopt;
    }
    if (const std::optional<int> n = readInt(value)) {
        // This range also keeps the shift in readLayerMask defined.
        if (*n >= 0 && *n < ProjectSettings::kLayerCount) return n;
        problem = "layer " + std::to_string(*n) + " is outside 0..31";
        return std::nullopt;
    }
    problem = "expected a layer name or number, got " + describeJson(value);
    return std::nullopt;
}

std::string expectedValue(const FieldType& type) {
    switch (type.kind) {
        case FieldKind::Int:
            return "an int";
        case FieldKind::Float:
            return "a number";
        case FieldKind::Bool:
            return "true or false";
        case FieldKind::String:
            return "a string";
        case FieldKind::Vec2:
            return "[x, y]";
        case FieldKind::Vec3:
            return "[x, y, z]";
        case FieldKind::Color:
            return "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\")";
        case FieldKind::LayerMask:
            return "an array of layer names or numbers";
        case FieldKind::Enum:
            return "one of " + joinNames(type.enumNames);
        case FieldKind::ObjectRef:
            return "an object reference";
        case FieldKind::ComponentRef:
            return "a component reference";
        case FieldKind::Asset:
            return "a " + type.name + " name";
        case FieldKind::Array:
            return "an array";
    }
    // Reached just for a kind outside the enumerators; with no default case above, compilers can
    // warn when a new kind is not handled.
    return "a value";
}

void readField(void* address, const FieldType& type, const Json& value,
               const FieldReadContext& context, const std::string& path) {
    switch (type.kind) {
        case FieldKind::Int:
            return store(address, readInt(value), type, value, context, path);
        case FieldKind::Float:
            return store(address, readFloat(value), type, value, context, path);
        case FieldKind::Bool:
            // The explicit optional gives both arms of the choice a common type. 0 and 1 are not
            // taken as bools.
            return store(address,
                         value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt,
                         type, value, context, path);
        case FieldKind::String:
            return store(address,
                         value.is_string() ? std::optional<std::string>(value.get<std::string>())
                                           : std::nullopt,
                         type, value, context, path);
        case FieldKind::Vec2: {
            const auto v = readFloats<2>(value);
            return store(address, v ? std::optional<Vec2>(Vec2{(*v)[0], (*v)[1]}) : std::nullopt,
                         type, value, context, path);
        }
        case FieldKind::Vec3: {
            const auto v = readFloats<3>(value);
            return store(address,
                         v ? std::optional<Vec3>(Vec3{(*v)[0], (*v)[1], (*v)[2]}) : std::nullopt,
                         type, value, context, path);
        }
        case FieldKind::Color:
            return store(address, readColor(value), type, value, context, path);
        case FieldKind::LayerMask:
            return readLayerMask(*static_cast<LayerMask*>(address), value, context, path);
        case FieldKind::Enum:
            return readEnum(address, type, value, context, path);
        // Both kinds are written through RefBase; the type handed on to resolve is what tells them
        // apart.
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return readRef(*static_cast<RefBase*>(address), type, value, context, path);
        case FieldKind::Asset:
            return readAsset(address, type, value, context, path);
        case FieldKind::Array:
            return readArray(address, type, value, context, path);
    }
}

}  // namespace tb
