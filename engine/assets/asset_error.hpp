#pragma once
// A problem found in an authored file: which file, where in it (a JSON path such as
// objects[2].components[0].fields.speed) and what is wrong. Loading and validation collect
// every problem of a run and report them together.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/result.hpp"

namespace tb {

struct AssetError {
    std::string file;
    std::string path;  // empty: the file as a whole
    std::string reason;
    friend bool operator==(const AssetError&, const AssetError&) = default;
};

// "scenes/main.json: objects[0].layer: unknown layer 'Tnk'"
std::string toString(const AssetError& error);

// The problems of one run, each reported once however often it is met (a template copied five
// times has its broken field reported once).
class AssetErrors {
public:
    void add(AssetError error);
    void add(std::string file, std::string path, std::string reason) {
        add(AssetError{std::move(file), std::move(path), std::move(reason)});
    }
    void append(const std::vector<AssetError>& errors);

    bool empty() const { return list_.empty(); }
    std::size_t size() const { return list_.size(); }
    const std::vector<AssetError>& list() const { return list_; }

private:
    std::vector<AssetError> list_;
    std::unordered_set<std::string> seen_;  // each problem's three parts, to find repeats at once
};

// The value of `result`; or none, with its failure added to `errors` as a problem of `file` as a
// whole.
template <class T>
std::optional<T> valueOrReport(Result<T> result, const std::string& file, AssetErrors& errors) {
    if (result) return std::move(*result);
    errors.add(file, "", result.error());
    return std::nullopt;
}

// JSON paths as the messages write them.
std::string memberPath(std::string_view base, std::string_view key);
std::string indexPath(std::string_view base, std::size_t index);

}  // namespace tb
