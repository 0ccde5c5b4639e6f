/*
 * Holds the project's layer names, the table of which layers collide, and the fixed time step, and
 * converts them from and to JSON. The table is one 32-bit row per layer, kept symmetric by both
 * the setter and the reader. Reading starts from default settings and replaces only the parts that
 * pass their checks, so a file with problems still gives settings to use along with a list of
 * errors. Writing gives the same three keys that reading takes.
 */
#include "engine/assets/project_settings.hpp"

#include <cmath>

#include "engine/assets/json_file.hpp"

namespace tb {

std::array<std::string, ProjectSettings::kLayerCount> ProjectSettings::defaultLayerNames() {
    std::array<std::string, kLayerCount> names;
    names[0] = "Default";
    for (int i = 1; i < kLayerCount; ++i)
        names[i] = "Layer " + std::to_string(i);
    return names;
}

// All bits set: each layer collides with every layer, itself included.
std::array<std::uint32_t, ProjectSettings::kLayerCount> ProjectSettings::allCollide() {
    std::array<std::uint32_t, kLayerCount> rows;
    rows.fill(0xffffffffu);
    return rows;
}

// Names must match exactly, and the lowest layer wins if two share one.
std::optional<int> ProjectSettings::layer(std::string_view name) const {
    for (int i = 0; i < kLayerCount; ++i) {
        if (layerNames[i] == name) return i;
    }
    return std::nullopt;
}

bool ProjectSettings::collides(int a, int b) const {
    // Layers out of range collide with nothing; the test also keeps the shift below within the
    // row's 32 bits.
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    // Bit b of row a is the pair: a row of binary 101 collides with layers 0 and 2.
    return (collisionRows[a] >> b) & 1u;
}

// Changes both halves of the table: setCollides(1, 3, false) clears bit 3 of row 1 and bit 1 of
// row 3. Layers out of range are ignored.
void ProjectSettings::setCollides(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    const auto set = [collide](std::uint32_t& row, int bit) {
        row = collide ? row | (1u << bit) : row & ~(1u << bit);
    };
    set(collisionRows[a], b);
    set(collisionRows[b], a);
}

LayerMask ProjectSettings::collisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return {};
    return LayerMask{collisionRows[layer]};
}

namespace {

// A list of the wrong length is refused whole, but one bad name only leaves its own layer with the
// name it had.
void readLayers(const Json& list, const std::string& label, ProjectSettings& out,
                AssetErrors& errors) {
    constexpr int n = ProjectSettings::kLayerCount;
    if (!list.is_array() || list.size() != static_cast<std::size_t>(n)) {
        errors.add(label, "layers", "expected an array of 32 layer names");
        return;
    }
    for (int i = 0; i < n; ++i) {
        const std::string at = indexPath("layers", i);
        if (!list[i].is_string() || list[i].get<std::string>().empty()) {
            errors.add(label, at, "expected a layer name, got " + describeJson(list[i]));
            continue;
        }
        const std::string name = list[i].get<std::string>();
        const std::optional<int> earlier = out.layer(name);
        // Layers after i still have their default names, so a match there is no duplicate. Naming
        // layer 0 "Layer 5" is accepted, and it is layer 5 that is reported if the file calls it
        // "Layer 5" too.
        if (earlier && *earlier < i) {
            errors.add(label, at,
                       "layer name '" + name + "' is already layer " + std::to_string(*earlier));
            continue;
        }
        out.layerNames[i] = name;
    }
}

// All or nothing: rows are gathered apart and copied to the settings only after every check, so a
// bad table leaves the old one whole.
void readCollisions(const Json& rows, const std::string& label, ProjectSettings& out,
                    AssetErrors& errors) {
    constexpr int n = ProjectSettings::kLayerCount;
    if (!rows.is_array() || rows.size() != static_cast<std::size_t>(n)) {
        errors.add(label, "collisions", "expected an array of 32 rows");
        return;
    }
    std::array<std::uint32_t, n> bits{};
    for (int i = 0; i < n; ++i) {
        const std::string at = indexPath("collisions", i);
        // The length is checked here so that the loop below can index all the row's characters.
        const bool fits = rows[i].is_string() && rows[i].get<std::string>().size() == n &&
                          rows[i].get<std::string>().find_first_not_of("01") == std::string::npos;
        if (!fits) {
            errors.add(label, at, "expected a row of 32 '0' or '1', got " + describeJson(rows[i]));
            return;
        }
        const std::string row = rows[i].get<std::string>();
        for (int j = 0; j < n; ++j) {
            // Characters count from the left and bits from the lowest, so a row starting "01" sets
            // bit 1, the value 2.
            if (row[j] == '1') bits[i] |= 1u << j;
        }
    }
    for (int i = 0; i < n; ++i) {
        // Starting past i looks at each pair once and passes over the diagonal, which cannot
        // disagree with itself.
        for (int j = i + 1; j < n; ++j) {
            if (((bits[i] >> j) & 1u) != ((bits[j] >> i) & 1u)) {
                errors.add(label, indexPath("collisions", i),
                           "layers " + std::to_string(i) + " and " + std::to_string(j) +
                               " collide one way only: the matrix must be symmetric");
                return;
            }
        }
    }
    out.collisionRows = bits;
}

}  // namespace

// Keys are independent: a problem in one is noted and the others are still read. A key left out
// keeps its default.
LoadedSettings readProjectSettings(const Json& document, const std::string& label) {
    LoadedSettings out;
    AssetErrors errors;
    if (!document.is_object()) {
        errors.add(label, "", "expected an object with layers, collisions and fixedStep");
        out.errors = errors.list();
        return out;
    }
    for (const auto& [key, value] : document.items()) {
        if (key == "layers") {
            readLayers(value, label, out.settings, errors);
        } else if (key == "collisions") {
            readCollisions(value, label, out.settings, errors);
        } else if (key == "fixedStep") {
            // NaN fails the comparison with 0, and isfinite turns infinity away.
            if (value.is_number() && value.get<double>() > 0 &&
                std::isfinite(value.get<double>())) {
                out.settings.fixedStep = value.get<double>();
            } else {
                errors.add(label, key, "expected a time step above 0, got " + describeJson(value));
            }
        } else {
            errors.add(label, key, "unknown key '" + key + "'");
        }
    }
    out.errors = errors.list();
    return out;
}

LoadedSettings loadProjectSettings(const std::filesystem::path& file, const std::string& label) {
    AssetErrors errors;
    const std::optional<Json> document = valueOrReport(readJsonFile(file), label, errors);
    // A file that gives no document yields default settings, together with the reason.
    if (!document) return LoadedSettings{{}, errors.list()};
    return readProjectSettings(*document, label);
}

// Writes each row as text, with character j for layer j, the form readCollisions takes. Keys are
// saved in the order they are added here.
Json toJson(const ProjectSettings& settings) {
    Json out = Json::object();
    out["fixedStep"] = settings.fixedStep;
    out["layers"] = Json::array();
    for (const std::string& name : settings.layerNames)
        out["layers"].push_back(name);
    out["collisions"] = Json::array();
    for (int i = 0; i < ProjectSettings::kLayerCount; ++i) {
        std::string row(ProjectSettings::kLayerCount, '0');
        for (int j = 0; j < ProjectSettings::kLayerCount; ++j) {
            if (settings.collides(i, j)) row[j] = '1';
        }
        out["collisions"].push_back(row);
    }
    return out;
}

}  // namespace tb
