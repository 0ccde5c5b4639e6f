#include "engine/assets/json_file.hpp"

#include <fstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/json_limits.hpp"

namespace tb {
namespace {

// Where in the text a message points, counted from 1 as the parser's own messages do.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 0;
};

// The first bracket that opens a level beyond kJsonMaxDepth, found before the parser sees the
// text. The parser builds its tree without recursing, but everything that walks the tree later
// recurses once per level. Strings and comments are skipped as the parser skips them.
std::optional<TextPlace> firstTooDeep(std::string_view text) {
    enum class In { Value, String, Escape, LineComment, BlockComment };
    In in = In::Value;
    TextPlace at;
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++at.line;
            at.column = 0;
        } else {
            ++at.column;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (in) {
            case In::Value:
                if (c == '"') {
                    in = In::String;
                } else if (c == '/' && (next == '/' || next == '*')) {
                    in = next == '/' ? In::LineComment : In::BlockComment;
                    ++i;
                    ++at.column;
                } else if (c == '[' || c == '{') {
                    if (++depth > kJsonMaxDepth) return at;
                } else if ((c == ']' || c == '}') && depth > 0) {
                    --depth;
                }
                break;
            case In::String:
                if (c == '\\') in = In::Escape;
                if (c == '"') in = In::Value;
                break;
            case In::Escape:
                in = In::String;
                break;
            case In::LineComment:
                if (c == '\n') in = In::Value;
                break;
            case In::BlockComment:
                if (c == '*' && next == '/') {
                    in = In::Value;
                    ++i;
                    ++at.column;
                }
                break;
        }
    }
    return std::nullopt;
}

// Builds the tree from the parser's events bottom-up: a value goes into its array or object once
// it is whole, moved, and each object is made at its final size. The library's own builder puts
// every member into its object first and fills it in place, so a growing object copies every
// finished member before it, and it searches the object for each key it adds: reading grew with
// the square of the nesting and of the width of objects.
class TreeBuilder {
public:
    bool null() { return add(Json()); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return add(Json(value));
    }
    bool string(Json::string_t& value) { return add(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) {
        open_.emplace_back().object = true;
        return true;
    }
    bool key(Json::string_t& name) {
        open_.back().key = std::move(name);
        return true;
    }
    bool end_object();
    bool start_array(std::size_t) {
        open_.emplace_back().object = false;
        return true;
    }
    bool end_array() {
        Json out = Json::array();
        out.get_ref<Json::array_t&>() = std::move(open_.back().elements);
        open_.pop_back();
        return add(std::move(out));
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
        error_ = e.what();
        return false;
    }

    Json& root() { return root_; }
    const std::string& error() const { return error_; }

private:
    struct Open {
        bool object = false;
        std::string key;  // of the member whose value comes next
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> elements;
    };

    bool add(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
        } else if (Open& at = open_.back(); at.object) {
            at.members.emplace_back(std::move(at.key), std::move(value));
        } else {
            at.elements.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Open> open_;
    Json root_;
    std::string error_;
};

bool TreeBuilder::end_object() {
    std::vector<std::pair<std::string, Json>> members = std::move(open_.back().members);
    open_.pop_back();
    Json out = Json::object();
    // Filled as the vector it is, past the map's own key search; a repeated key keeps its first
    // place and its last value, as the library's builder does.
    auto& filled = static_cast<Json::object_t::Container&>(out.get_ref<Json::object_t&>());
    filled.reserve(members.size());
    std::unordered_map<std::string_view, std::size_t> placeOf;
    placeOf.reserve(members.size());
    for (auto& [name, value] : members) {
        if (const auto seen = placeOf.find(name); seen != placeOf.end()) {
            filled[seen->second].second = std::move(value);
            continue;
        }
        filled.emplace_back(std::move(name), std::move(value));
        placeOf.emplace(filled.back().first, filled.size() - 1);
    }
    return add(std::move(out));
}

std::string tooLarge() {
    return "larger than " + std::to_string(kJsonMaxBytes >> 20) + " MiB, more than a file may hold";
}

}  // namespace

Result<Json> parseJson(std::string_view text) {
    if (text.size() > kJsonMaxBytes) return fail(tooLarge());
    if (const std::optional<TextPlace> at = firstTooDeep(text)) {
        return fail("nested too deep at line " + std::to_string(at->line) + ", column " +
                    std::to_string(at->column) + ": more than " + std::to_string(kJsonMaxDepth) +
                    " levels of arrays and objects");
    }
    TreeBuilder tree;
    // Comments are allowed in every file: authors explain their values where they stand.
    if (Json::sax_parse(text.begin(), text.end(), &tree, nlohmann::detail::input_format_t::json,
                        true, true))
        return std::move(tree.root());
    // A syntax error or a number too large for a double ("1e309"). The library prefixes its own
    // error code; the reader needs only the where and why.
    std::string what = tree.error();
    if (const auto end = what.find("] ");
        what.rfind("[json.exception", 0) == 0 && end != std::string::npos)
        what.erase(0, end + 2);
    return fail("not valid JSON: " + what);
}

Result<Json> readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read the file");
    // Read no further than just beyond the limit, so that neither a huge file nor an endless one
    // (a device, a pipe) is taken into memory before it is refused.
    std::string text;
    std::string chunk(std::size_t{1} << 16, '\0');
    while (in && text.size() <= kJsonMaxBytes) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        text.append(chunk, 0, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return fail("cannot read the file");
    return parseJson(text);
}

std::string describeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default: {
            // A long string is cut before it is written out, so that a huge value costs no more
            // to describe than a short one. The cut stays on a character boundary.
            constexpr std::size_t kLongest = 40;
            if (value.is_string() && value.get_ref<const std::string&>().size() > kLongest) {
                const std::string& whole = value.get_ref<const std::string&>();
                std::size_t cut = kLongest;
                while (cut > 0 && (static_cast<unsigned char>(whole[cut]) & 0xC0) == 0x80)
                    --cut;
                return Json(whole.substr(0, cut)).dump().substr(0, kLongest) + "...";
            }
            std::string text = value.dump();
            if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
            return text;
        }
    }
}

}  // namespace tb
