#include "engine/ads/ads_settings.hpp"

#include "engine/assets/json_file.hpp"

namespace tb {

namespace {

std::string readPlacement(const Json& item, std::size_t index, AdsPlacement& out) {
    const std::string where = "placements[" + std::to_string(index) + "]";
    if (!item.is_object()) return where + " is not an object";
    if (!item.contains("id") || !item["id"].is_string() || item["id"].get<std::string>().empty()) {
        return where + ".id must be a non-empty text";
    }
    out.id = item["id"].get<std::string>();
    if (item.contains("rewarded")) {
        if (!item["rewarded"].is_boolean()) return where + ".rewarded must be true or false";
        out.rewarded = item["rewarded"].get<bool>();
    }
    for (auto [key, value] : {std::pair{"seconds", &out.seconds}, {"skipAfter", &out.skipAfter}}) {
        if (!item.contains(key)) continue;
        if (!item[key].is_number() || item[key].get<double>() < 0) {
            return where + "." + key + " must be a number of seconds, 0 or more";
        }
        *value = item[key].get<float>();
    }
    return {};
}

std::string readFailures(const Json& list, AdsFailures& fail) {
    if (!list.is_array()) return "fail must be a list of \"init\", \"load\", \"show\"";
    for (const Json& step : list) {
        const std::string name = step.is_string() ? step.get<std::string>() : step.dump();
        if (name == "init") {
            fail.init = true;
        } else if (name == "load") {
            fail.load = true;
        } else if (name == "show") {
            fail.show = true;
        } else {
            return "fail: unknown step " + name + " (init, load or show)";
        }
    }
    return {};
}

std::string readSettings(const Json& doc, AdsSettings& out) {
    if (!doc.is_object()) return "the settings must be a JSON object";
    if (doc.contains("gameId")) {
        if (!doc["gameId"].is_string()) return "gameId must be a text";
        out.gameId = doc["gameId"].get<std::string>();
    }
    if (doc.contains("testMode")) {
        if (!doc["testMode"].is_boolean()) return "testMode must be true or false";
        out.testMode = doc["testMode"].get<bool>();
    }
    if (doc.contains("placements")) {
        if (!doc["placements"].is_array()) return "placements must be a list";
        for (std::size_t i = 0; i < doc["placements"].size(); ++i) {
            AdsPlacement p;
            if (std::string e = readPlacement(doc["placements"][i], i, p); !e.empty()) return e;
            out.placements.push_back(std::move(p));
        }
    }
    if (doc.contains("fail")) return readFailures(doc["fail"], out.fail);
    return {};
}

AdsSettingsResult readDocument(const std::optional<Json>& doc, const AssetErrors& errors,
                               const std::string& label) {
    AdsSettingsResult result;
    if (!doc) {
        result.error = toString(errors.list().front());
        return result;
    }
    AdsSettings read;
    if (std::string e = readSettings(*doc, read); !e.empty()) {
        result.error = label + ": " + e;
        return result;
    }
    result.settings = std::move(read);
    return result;
}

}  // namespace

const AdsPlacement* AdsSettings::placement(std::string_view id) const {
    for (const AdsPlacement& p : placements) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

AdsSettingsResult parseAdsSettings(std::string_view text, const std::string& label) {
    AssetErrors errors;
    return readDocument(parseJson(text, label, errors), errors, label);
}

AdsSettingsResult readAdsSettings(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    AssetErrors errors;
    return readDocument(readJsonFile(file, file.string(), errors), errors, file.string());
}

void applyAdsOverrides(AdsSettings& settings, const std::optional<std::string>& gameId,
                       const std::optional<bool>& testMode, const AdsFailures& fail) {
    if (gameId) settings.gameId = gameId;
    if (testMode) settings.testMode = testMode;
    settings.fail.init = settings.fail.init || fail.init;
    settings.fail.load = settings.fail.load || fail.load;
    settings.fail.show = settings.fail.show || fail.show;
}

}  // namespace tb
