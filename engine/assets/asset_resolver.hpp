#pragma once
// How the scene loader finds the assets that fields name: one lookup per asset kind ("sprite",
// "mesh", "material", "audio"...), registered by the module that owns the kind. A field of an
// asset kind nobody registered is a load error, as is a name the kind does not know.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tb {

class AssetResolver {
public:
    struct Kind {
        // Whether an asset of this name exists, without building it (validation asks only this).
        std::function<bool(std::string_view)> contains;
        // The shared asset; null when there is none of that name.
        std::function<std::shared_ptr<const void>(std::string_view)> fetch;
    };

    // Registering a kind again replaces its lookup.
    void addKind(std::string kind, Kind lookup);
    bool hasKind(std::string_view kind) const;
    bool contains(std::string_view kind, std::string_view name) const;
    std::shared_ptr<const void> fetch(std::string_view kind, std::string_view name) const;

private:
    std::map<std::string, Kind, std::less<>> kinds_;
};

}  // namespace tb
