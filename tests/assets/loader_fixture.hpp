/*
 * Gives each loader test a fresh folder, cache and crate map, and builds resolvers and loaders
 * over them on demand. The crate lookups capture the fixture itself, so a resolver made here must
 * not outlive it. loader() reads project.json from the folder on each call, so a test that wants
 * other settings has to write them first.
 */
#pragma once
// A scratch assets folder, the test components, and a resolver that knows the generated
// catalogue plus a "crate" kind with two crates.
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/asset_cache.hpp"
#include "engine/assets/generated/generated_catalogue.hpp"
#include "engine/assets/generated_asset_kinds.hpp"
#include "engine/assets/project_settings.hpp"
#include "engine/assets/scene_loader.hpp"
#include "tests/assets/asset_folder.hpp"
#include "tests/assets/scene_test_components.hpp"

namespace tb::testing {

class LoaderFixture : public ::testing::Test {
protected:
    LoaderFixture() {
        registerTestComponents();
        addGeneratedAssets(cache);
        crates["wooden"] = std::make_shared<const Crate>(Crate{"wooden"});
        crates["steel"] = std::make_shared<const Crate>(Crate{"steel"});
    }

    AssetResolver resolver() {
        AssetResolver r;
        addGeneratedAssetKinds(r, cache);
        r.addKind("crate", {[this](std::string_view n) { return crates.count(std::string(n)) > 0; },
                            [this](std::string_view n) -> std::shared_ptr<const void> {
                                // at() throws for an unknown name, where operator[] would insert
                                // an empty crate and make the name exist from then on.
                                return crates.at(std::string(n));
                            }});
        return r;
    }
    SceneLoader loader() {
        return SceneLoader(folder.path(), resolver(),
                           loadProjectSettings(folder.path() / "project.json").settings);
    }

    AssetFolder folder;
    AssetCache cache;
    std::map<std::string, std::shared_ptr<const Crate>> crates;
};

// Keeps the order of the errors, so a test can compare the whole list at once.
inline std::vector<std::string> lines(const std::vector<AssetError>& errors) {
    std::vector<std::string> out;
    for (const AssetError& e : errors)
        out.push_back(toString(e));
    return out;
}

}  // namespace tb::testing
