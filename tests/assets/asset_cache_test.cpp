/*
 * Checks a cache that maps names to recipes and builds an asset when it is first asked for. Tests
 * define a recipe, get the asset by type and name, and look at the handle that comes back, the
 * number of builds or the captured log. The last test fills a cache with the generated catalogue
 * and builds everything in it.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_cache.hpp"
#include "engine/assets/generated/box_mesh.hpp"
#include "engine/assets/generated/generated_catalogue.hpp"
#include "engine/core/log.hpp"

namespace tb {
namespace {

TEST(AssetCache, BuildsOnceOnFirstUseAndSharesTheCopy) {
    AssetCache cache;
    int builds = 0;
    // The recipe counts its own runs, which is how the test tells a fresh build from a shared
    // copy.
    cache.define<MeshData>("crate", [&builds] {
        ++builds;
        return makeBox();
    });
    EXPECT_EQ(builds, 0) << "nothing is built before it is asked for";
    const auto first = cache.get<MeshData>("crate");
    const auto second = cache.get<MeshData>("crate");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(builds, 1);
    // The name is already built, so the recipe passed here is ignored and the same object comes
    // back instead of an empty mesh.
    EXPECT_EQ(cache.getOrBuild<MeshData>("crate", [] { return MeshData{}; }).get(), first.get());
}

// The asset type is part of the key: an image and a sound can both be called coin, and neither
// makes a mesh of that name exist.
TEST(AssetCache, KindsHaveSeparateNames) {
    AssetCache cache;
    cache.define<Image>("coin", [] { return Image(2, 2); });
    cache.define<SoundData>("coin", [] { return SoundData{}; });
    EXPECT_EQ(cache.get<Image>("coin")->width, 2);
    EXPECT_TRUE(cache.get<SoundData>("coin"));
    EXPECT_FALSE(cache.defines<MeshData>("coin"));
}

TEST(AssetCache, UnknownNamesAndSelfReferencesAreReportedNotFatal) {
    AssetCache cache;
    // The capture has to exist before the lookups whose messages it is searched for.
    LogCapture log;
    EXPECT_EQ(cache.get<Image>("no_such_sprite"), nullptr);
    EXPECT_TRUE(log.contains("no recipe for image 'no_such_sprite'"));
    // The recipe asks for the very mesh it is building. The inner call must return rather than
    // recurse for ever, and the box is there for when it returns nothing, so the outer call still
    // yields a mesh.
    cache.define<MeshData>("ouroboros", [&cache] {
        const auto self = cache.get<MeshData>("ouroboros");
        return self ? *self : makeBox();
    });
    EXPECT_TRUE(cache.get<MeshData>("ouroboros"));
    EXPECT_TRUE(log.contains("mesh 'ouroboros' needs itself to be built"));
}

TEST(AssetCache, ARecipeCanBuildFromOthers) {
    AssetCache cache;
    cache.define<MeshData>("part", [] { return makeBox(); });
    cache.define<MeshData>("model", [&cache] {
        // Takes a copy of the part, so growing the model leaves the cached part at its own size
        // and the factor of two below holds.
        MeshData model = *cache.get<MeshData>("part");
        model.vertices.insert(model.vertices.end(), model.vertices.begin(), model.vertices.end());
        return model;
    });
    EXPECT_EQ(cache.get<MeshData>("model")->vertices.size(),
              2 * cache.get<MeshData>("part")->vertices.size());
}

TEST(AssetCache, ReplacingARecipeForgetsTheOldCopyButHoldersKeepIt) {
    AssetCache cache;
    cache.define<Image>("flag", [] { return Image(1, 1); });
    // This handle keeps the 1 by 1 image alive after the cache has dropped it; a later get builds
    // the 3 by 3 one.
    const auto old = cache.get<Image>("flag");
    cache.define<Image>("flag", [] { return Image(3, 3); });
    EXPECT_EQ(cache.get<Image>("flag")->width, 3);
    EXPECT_EQ(old->width, 1);
}

TEST(GeneratedCatalogue, EveryNameBuildsSomethingUsable) {
    AssetCache cache;
    addGeneratedAssets(cache);
    const std::vector<std::string> meshes = cache.names<MeshData>();
    const std::vector<std::string> images = cache.names<Image>();
    const std::vector<std::string> sounds = cache.names<SoundData>();
    // These lists pin names that must exist. The loops further down build whatever the catalogue
    // holds, so they alone would not notice a name that vanished.
    for (const char* name : {"box", "cylinder", "sphere", "cone", "capsule", "plane"})
        EXPECT_TRUE(cache.defines<MeshData>(name)) << name;
    for (const char* name :
         {"track_belt", "grass", "button", "arrow_left", "tank_icon", "jet_icon", "crosshair",
          "coin", "bomb", "speaker_on", "speaker_off", "music_on", "music_off"})
        EXPECT_TRUE(cache.defines<Image>(name)) << name;
    for (const char* name :
         {"tank_engine", "cannon_shot", "explosion", "tower_gun_shot", "jet_engine", "button_click",
          "coin", "portal_chime", "tank_death", "menu_music", "game_music"})
        EXPECT_TRUE(cache.defines<SoundData>(name)) << name;
    // Starts before the first build, because recipes run only inside the get calls below and
    // anything they log must be caught.
    LogCapture log;
    for (const std::string& name : meshes)
        EXPECT_GT(cache.get<MeshData>(name)->triangleCount(), 0u) << name;
    for (const std::string& name : images)
        EXPECT_FALSE(cache.get<Image>(name)->empty()) << name;
    for (const std::string& name : sounds)
        EXPECT_FALSE(cache.get<SoundData>(name)->samples.empty()) << name;
    EXPECT_TRUE(log.lines().empty()) << "the game's own recipes need no correction";
}

}  // namespace
}  // namespace tb
