#include "engine/assets/json_file.hpp"

#include <fstream>
#include <sstream>

namespace tb {

std::optional<Json> parseJson(std::string_view text, const std::string& label,
                              AssetErrors& errors) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // A syntax error or a number too large for a double ("1e309"). The library prefixes its
        // own error code; the reader needs only the where and why.
        std::string what = e.what();
        if (const auto end = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            what.erase(0, end + 2);
        errors.add(label, "", "not valid JSON: " + what);
        return std::nullopt;
    }
}

std::optional<Json> readJsonFile(const std::filesystem::path& path, const std::string& label,
                                 AssetErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.add(label, "", "cannot read the file");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), label, errors);
}

std::string describeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default: {
            std::string text = value.dump();
            constexpr std::size_t kLongest = 40;
            if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
            return text;
        }
    }
}

}  // namespace tb
