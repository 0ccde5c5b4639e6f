// The game's start-up in slices (the browser's) against the one at once (the desktop's): the same
// scene, the same meshes and pictures made and uploaded in the same order, a bar that advances
// to its end, and a broken file reported the same way wherever the start-up meets it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "engine/assets/scene_dump.hpp"
#include "engine/render/render_system.hpp"

namespace tb {
namespace {

namespace fs = std::filesystem;

// A fresh folder for the run's saves (and screenshots, which give the run its renderer).
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("tb-start-up-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

Options drawnRun(const fs::path& folder) {
    Options options;
    options.headless = true;
    options.seed = 3;
    options.dataDir = folder / "data";
    options.screenshotDir = folder / "shots";  // an offscreen renderer, prepared as a window's
    return options;
}

// Slices of no time at all: one call of one step a turn, the finest the browser could cut.
int startInSlices(GameApp& app, std::vector<double>* progress = nullptr) {
    int turns = 0;
    while (!app.startUp(std::chrono::seconds(0))) {
        ++turns;
        if (progress) progress->push_back(app.startProgress());
    }
    if (progress) progress->push_back(app.startProgress());
    return turns + 1;
}

template <class T>
std::vector<unsigned char> bytesOf(const std::vector<T>& items) {
    std::vector<unsigned char> bytes(items.size() * sizeof(T));
    if (!bytes.empty()) std::memcpy(bytes.data(), items.data(), bytes.size());
    return bytes;
}

// What a started game holds: its scene, each mesh and picture made (with its bytes and the
// handle its upload got, in upload order) and its sounds made.
std::map<std::string, std::string> whatWasLoaded(GameApp& app) {
    std::map<std::string, std::string> loaded;
    loaded["scene"] = dumpScene(app.scene());
    AssetCache& assets = app.services().assets;
    RenderSystem* render = app.services().render;
    for (const std::string& name : assets.names<MeshData>()) {
        if (auto mesh = assets.built<MeshData>(name)) {
            const auto v = bytesOf(mesh->vertices), i = bytesOf(mesh->indices);
            loaded["mesh " + name] = std::string(v.begin(), v.end()) +
                                     std::string(i.begin(), i.end()) + " handle " +
                                     std::to_string(render ? render->mesh(name).id : 0);
        }
    }
    for (const std::string& name : assets.names<Image>()) {
        if (auto image = assets.built<Image>(name)) {
            const auto p = bytesOf(image->pixels);
            loaded["image " + name] = std::to_string(image->width) + "x" +
                                      std::to_string(image->height) +
                                      std::string(p.begin(), p.end()) + " handle " +
                                      std::to_string(render ? render->texture(name).id : 0);
        }
    }
    for (const std::string& name : assets.names<SoundData>())
        if (assets.built<SoundData>(name)) loaded["sound " + name] = "made";
    return loaded;
}

TEST(GameStartUp, InSlicesItLoadsTheSameGameAsAtOnce) {
    TempFolder atOnceFolder, slicedFolder;
    std::map<std::string, std::string> atOnce;
    {
        GameApp app(drawnRun(atOnceFolder.path()));
        ASSERT_EQ(app.startError(), "");
        ASSERT_TRUE(app.ready());
        if (!app.services().render) GTEST_SKIP() << "no GL context here";
        // The first frame makes the Start calls that the start-up in slices makes itself.
        ASSERT_TRUE(app.frame());
        atOnce = whatWasLoaded(app);
    }
    GameApp app(drawnRun(slicedFolder.path()), StartMode::InSlices);
    EXPECT_FALSE(app.ready());
    EXPECT_FALSE(app.frame());  // nothing runs before the start-up is over
    const int turns = startInSlices(app);
    ASSERT_EQ(app.startError(), "");
    ASSERT_TRUE(app.ready());
    // The scene and its renderers' meshes and pictures come a little at a time.
    EXPECT_GT(turns, 200);
    ASSERT_TRUE(app.frame());
    const std::map<std::string, std::string> sliced = whatWasLoaded(app);
    EXPECT_GT(atOnce.size(), 20u);
    ASSERT_EQ(sliced.size(), atOnce.size());
    for (const auto& [what, content] : atOnce) {
        const auto it = sliced.find(what);
        ASSERT_NE(it, sliced.end()) << what << " was not made in slices";
        EXPECT_TRUE(it->second == content) << what << " differs in slices";
    }
}

TEST(GameStartUp, TheBarAdvancesStepByStepToItsEnd) {
    TempFolder folder;
    GameApp app(drawnRun(folder.path()), StartMode::InSlices);
    EXPECT_EQ(app.startProgress(), 0.0);
    std::vector<double> progress;
    startInSlices(app, &progress);
    ASSERT_TRUE(app.ready()) << app.startError();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
    std::size_t rises = 0;
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], progress[i - 1]) << "the bar went back at turn " << i;
        if (progress[i] > progress[i - 1]) ++rises;
    }
    // Every step moves it, not only the last.
    EXPECT_GE(rises, 6u);
    EXPECT_LT(progress[progress.size() / 2], 1.0);
}

// An assets folder with the game's settings and `scene` as its main scene file.
class BrokenAssets {
public:
    explicit BrokenAssets(const std::string& scene) {
        fs::create_directories(folder_.path() / "scenes");
        fs::copy_file(assetsDirectory() / "project.json", folder_.path() / "project.json");
        std::ofstream(folder_.path() / kMainScene) << scene;
        const char* was = std::getenv("TB_ASSET_DIR");
        if (was) before_ = was;
        setenv("TB_ASSET_DIR", folder_.path().c_str(), 1);
    }
    ~BrokenAssets() {
        if (before_)
            setenv("TB_ASSET_DIR", before_->c_str(), 1);
        else
            unsetenv("TB_ASSET_DIR");
    }

private:
    TempFolder folder_;
    std::optional<std::string> before_;
};

struct BrokenScene {
    const char* what;
    const char* scene;
    const char* message;  // a part of the message the player reads
};

class GameStartUpFailure : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(GameStartUpFailure, IsReportedTheSameInSlicesAsAtOnce) {
    const BrokenScene& broken = GetParam();
    const BrokenAssets assets(broken.scene);
    TempFolder atOnceFolder, slicedFolder;
    std::string atOnceError;
    {
        GameApp app(drawnRun(atOnceFolder.path()));
        atOnceError = app.startError();
        EXPECT_FALSE(app.ready());
    }
    EXPECT_NE(atOnceError.find("the game's scene cannot be loaded"), std::string::npos)
        << atOnceError;
    EXPECT_NE(atOnceError.find(broken.message), std::string::npos) << atOnceError;

    GameApp app(drawnRun(slicedFolder.path()), StartMode::InSlices);
    std::vector<double> progress;
    startInSlices(app, &progress);
    EXPECT_FALSE(app.ready());
    EXPECT_EQ(app.startError(), atOnceError);
    // It stops where the scene is: past the set-up, short of the end.
    EXPECT_GT(progress.back(), 0.0);
    EXPECT_LT(progress.back(), 1.0);
    EXPECT_FALSE(app.frame());
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, GameStartUpFailure,
    ::testing::Values(
        BrokenScene{"NotJson", "{ \"objects\": [", "scenes/main.json"},
        BrokenScene{"UnknownComponent",
                    R"({"objects": [{"name": "a", "components": [{"type": "NoSuchThing"}]}]})",
                    "NoSuchThing"},
        BrokenScene{"NoFlowController", R"({"objects": [{"name": "a"}]})",
                    "StartControllerScript"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tb
