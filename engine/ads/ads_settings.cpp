/*
 * Turns JSON text or a file into AdsSettings and lays command-line values over them. Both sources
 * meet in readDocument, which calls readSettings and, through it, the readers for placements and
 * failures. The first wrong value ends the reading with a failure, so no half-read settings come
 * out. Absent keys keep the defaults of the structs, and keys nobody asks for are passed over.
 */
#include "engine/ads/ads_settings.hpp"

#include "engine/assets/json_file.hpp"

namespace tb {

namespace {

Result<AdsPlacement> readPlacement(const Json& item, std::size_t index) {
    // Starts each message with the entry's place, counted from 0: a bad second entry reads
    // "placements[1].id must be a non-empty text".
    const std::string where = "placements[" + std::to_string(index) + "]";
    if (!item.is_object()) return fail(where + " is not an object");
    if (!item.contains("id") || !item["id"].is_string() || item["id"].get<std::string>().empty()) {
        return fail(where + ".id must be a non-empty text");
    }
    AdsPlacement out;
    out.id = item["id"].get<std::string>();
    if (item.contains("rewarded")) {
        if (!item["rewarded"].is_boolean()) return fail(where + ".rewarded must be true or false");
        out.rewarded = item["rewarded"].get<bool>();
    }
    // Both durations follow the same rule, so the loop pairs each key with the field it fills.
    // Whole numbers pass too: 15 becomes 15.0f.
    for (auto [key, value] : {std::pair{"seconds", &out.seconds}, {"skipAfter", &out.skipAfter}}) {
        if (!item.contains(key)) continue;
        if (!item[key].is_number() || item[key].get<double>() < 0) {
            return fail(where + "." + key + " must be a number of seconds, 0 or more");
        }
        *value = item[key].get<float>();
    }
    return out;
}

Result<AdsFailures> readFailures(const Json& list) {
    if (!list.is_array()) return fail("fail must be a list of \"init\", \"load\", \"show\"");
    AdsFailures steps;
    for (const Json& step : list) {
        // An entry that is no text is shown as its JSON, so a 3 in the list gives "fail: unknown
        // step 3 (init, load or show)". Order and repeats make no difference.
        const std::string name = step.is_string() ? step.get<std::string>() : step.dump();
        if (name == "init") {
            steps.init = true;
        } else if (name == "load") {
            steps.load = true;
        } else if (name == "show") {
            steps.show = true;
        } else {
            return fail("fail: unknown step " + name + " (init, load or show)");
        }
    }
    return steps;
}

Result<AdsSettings> readSettings(const Json& doc) {
    if (!doc.is_object()) return fail("the settings must be a JSON object");
    AdsSettings out;
    if (doc.contains("gameId")) {
        if (!doc["gameId"].is_string()) return fail("gameId must be a text");
        out.gameId = doc["gameId"].get<std::string>();
    }
    if (doc.contains("testMode")) {
        if (!doc["testMode"].is_boolean()) return fail("testMode must be true or false");
        out.testMode = doc["testMode"].get<bool>();
    }
    if (doc.contains("placements")) {
        if (!doc["placements"].is_array()) return fail("placements must be a list");
        for (std::size_t i = 0; i < doc["placements"].size(); ++i) {
            Result<AdsPlacement> p = readPlacement(doc["placements"][i], i);
            if (!p) return p.failure();
            out.placements.push_back(std::move(*p));
        }
    }
    if (doc.contains("fail")) {
        Result<AdsFailures> failures = readFailures(doc["fail"]);
        if (!failures) return failures.failure();
        out.fail = *failures;
    }
    return out;
}

// The document's settings; a failure names the file.
Result<AdsSettings> readDocument(const Result<Json>& doc, const std::string& label) {
    if (!doc) return fail(label + ": " + doc.error());
    Result<AdsSettings> read = readSettings(*doc);
    if (!read) return fail(label + ": " + read.error());
    return read;
}

}  // namespace

// With two placements of the same id the first in the list wins. The pointer leads into the
// vector, so it holds only until placements is changed or the settings go.
const AdsPlacement* AdsSettings::placement(std::string_view id) const {
    for (const AdsPlacement& p : placements) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

Result<AdsSettings> parseAdsSettings(std::string_view text, const std::string& label) {
    return readDocument(parseJson(text), label);
}

Result<AdsSettings> readAdsSettings(const std::filesystem::path& file) {
    std::error_code ec;
    // With the error code passed in, a failed look-up does not throw; it counts as a missing file.
    if (!std::filesystem::exists(file, ec)) return AdsSettings{};
    return readDocument(readJsonFile(file), file.string());
}

void applyAdsOverrides(AdsSettings& settings, const std::optional<std::string>& gameId,
                       const std::optional<bool>& testMode, const AdsFailures& fail) {
    // An unset optional leaves the file's value alone, while a set testMode of false still
    // overrides true.
    if (gameId) settings.gameId = gameId;
    if (testMode) settings.testMode = testMode;
    // Failures add up: "init" in the file and load from the command line make both steps fail. The
    // command line cannot switch off one the file asks for.
    settings.fail.init = settings.fail.init || fail.init;
    settings.fail.load = settings.fail.load || fail.load;
    settings.fail.show = settings.fail.show || fail.show;
}

}  // namespace tb
