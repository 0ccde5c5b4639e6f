#pragma once
// Generated assets by name: each is built once, the first time someone asks for it, and then
// shared by everyone who asks again. Meshes, images, sounds and heightmaps each have their own
// names. Main thread only, like the rest of the engine.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/generated/heightmap.hpp"
#include "engine/assets/generated/image.hpp"
#include "engine/assets/generated/mesh_data.hpp"
#include "engine/assets/generated/sound_data.hpp"

namespace tb {

template <class T>
constexpr std::string_view assetKind() {
    if constexpr (std::is_same_v<T, MeshData>)
        return "mesh";
    else if constexpr (std::is_same_v<T, Image>)
        return "image";
    else if constexpr (std::is_same_v<T, SoundData>)
        return "sound";
    else if constexpr (std::is_same_v<T, SoundLength>)
        return "sound length";
    else if constexpr (std::is_same_v<T, Heightmap>)
        return "heightmap";
    else
        return "asset";
}

class AssetCache {
public:
    template <class T>
    using Builder = std::function<T()>;

    // Sets how `name` is built. Replacing a recipe forgets the copy built from the old one
    // (whoever holds that copy keeps it).
    template <class T>
    void define(std::string name, Builder<T> build) {
        defineErased(typeid(T), std::move(name),
                     [b = std::move(build)]() -> std::shared_ptr<const void> {
                         return std::make_shared<const T>(b());
                     });
    }

    template <class T>
    bool defines(std::string_view name) const {
        return hasEntry(typeid(T), name);
    }

    // The shared copy, built now if this is the first request. Null, with an error in the log,
    // when no recipe has that name (or a recipe needs itself).
    template <class T>
    std::shared_ptr<const T> get(std::string_view name) {
        return std::static_pointer_cast<const T>(getErased(typeid(T), assetKind<T>(), name));
    }

    // The shared copy if it has been built; null otherwise (nothing is built, nothing logged).
    template <class T>
    std::shared_ptr<const T> built(std::string_view name) const {
        return std::static_pointer_cast<const T>(builtErased(typeid(T), name));
    }

    // As get, defining the recipe first if the name has none yet.
    template <class T>
    std::shared_ptr<const T> getOrBuild(std::string_view name, Builder<T> build) {
        if (!defines<T>(name)) define<T>(std::string(name), std::move(build));
        return get<T>(name);
    }

    // Names with a recipe, in alphabetical order.
    template <class T>
    std::vector<std::string> names() const {
        return namesErased(typeid(T));
    }

private:
    using ErasedBuilder = std::function<std::shared_ptr<const void>()>;
    struct Entry {
        ErasedBuilder build;
        std::shared_ptr<const void> built;
        bool building = false;
    };
    using Shelf = std::map<std::string, Entry, std::less<>>;

    void defineErased(std::type_index type, std::string name, ErasedBuilder build);
    bool hasEntry(std::type_index type, std::string_view name) const;
    std::shared_ptr<const void> getErased(std::type_index type, std::string_view kind,
                                          std::string_view name);
    std::vector<std::string> namesErased(std::type_index type) const;
    std::shared_ptr<const void> builtErased(std::type_index type, std::string_view name) const;

    // Map nodes stay put while a recipe that is being built asks for others.
    std::unordered_map<std::type_index, Shelf> shelves_;
};

}  // namespace tb
