// The whole campaign played by the autopilot on the shipped assets, from a fresh save: all three
// maps finished, free map choice unlocked, the save on disk holding it, and the next launch
// starting from that save. A campaign cut short after its first map is finished by the next
// launch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "engine/assets/json_file.hpp"
#include "engine/platform/preference_store.hpp"
#include "game/flow/saved_progress.hpp"
#include "tests/e2e/game_runs.hpp"

namespace tb::e2e {
namespace {

namespace keys = game::progress_keys;

const std::string kCampaign = "--headless --autopilot --seed 1";

// The object of the shipped scene (at any depth) whose `id` is `id`, or nullptr.
const Json* objectWithId(const Json& objects, const std::string& id) {
    for (const Json& o : objects) {
        if (o.value("id", "") == id) return &o;
        if (const Json* found =
                o.contains("children") ? objectWithId(o.at("children"), id) : nullptr)
            return found;
    }
    return nullptr;
}

// The fields of `object`'s component of type `component`, or nullptr.
const Json* fieldsOf(const Json& object, std::string_view component) {
    if (!object.contains("components")) return nullptr;
    for (const Json& c : object.at("components"))
        if (c.value("type", "") == component) return &c.at("fields");
    return nullptr;
}

// The BonusMoney the shipped scene gives the flow controller's level at `index`: the balance a
// finish of that map leaves.
int authoredBonusMoney(std::size_t index) {
    AssetErrors errors;
    const std::optional<Json> scene = valueOrReport(
        readJsonFile(fs::path(TB_SHIPPED_ASSETS) / "scenes/main.json"), "scenes/main.json", errors);
    if (!scene) throw std::runtime_error(toString(errors.list().front()));
    for (const Json& o : scene->at("objects")) {
        const Json* flow = fieldsOf(o, "StartControllerScript");
        if (!flow) continue;
        const Json* level =
            objectWithId(scene->at("objects"), flow->at("Levels").at(index).get<std::string>());
        const Json* fields = level ? fieldsOf(*level, "LevelData") : nullptr;
        if (fields) return fields->at("BonusMoney").get<int>();
    }
    throw std::runtime_error("the shipped scene has no level " + std::to_string(index));
}

class Campaign : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<ScratchFolder>("campaign");
        full_ = runGame(kCampaign + " --data-dir " + quoted(*folder_ / "save"));
        std::cout << full_.output;
    }
    static void TearDownTestSuite() { folder_.reset(); }

    static PreferenceStore store(const fs::path& dataDir) {
        return PreferenceStore::open(dataDir / "prefs.db");
    }
    // A copy of the finished campaign's save, for a run of its own.
    static fs::path copyOfSave(const std::string& name) {
        const fs::path copy = *folder_ / name;
        fs::copy(*folder_ / "save", copy, fs::copy_options::recursive);
        return copy;
    }

    static std::unique_ptr<ScratchFolder> folder_;
    static GameRun full_;
};

std::unique_ptr<ScratchFolder> Campaign::folder_;
GameRun Campaign::full_;

TEST_F(Campaign, TheAutopilotFinishesAllThreeMapsAndUnlocksFreeMapChoice) {
    EXPECT_EQ(full_.exitCode, 0) << full_.output;
    EXPECT_EQ(full_["maps finished"], "3");
    EXPECT_EQ(full_["free map choice"], "unlocked");
    EXPECT_EQ(full_["campaign complete"], "yes");
    EXPECT_NE(full_["towers destroyed"], "0");
    RecordProperty("simulated", full_["simulated time"]);
    RecordProperty("wall", full_["wall time"]);
}

TEST_F(Campaign, TheSaveReadBackHoldsTheFinishedCampaign) {
    const PreferenceStore saved = store(*folder_ / "save");
    // With every map finished the garage offers them all, the first one chosen.
    EXPECT_EQ(saved.getInt(keys::lockMaps, -1), 1);
    EXPECT_EQ(saved.getInt(keys::MapLevel, -1), 0);
    EXPECT_EQ(std::to_string(saved.getInt(keys::UserMoney, -1)), full_["money"]);
    // Finishing a map sets the balance to that level's BonusMoney, whatever its towers paid.
    EXPECT_EQ(saved.getInt(keys::UserMoney, -1), authoredBonusMoney(2));
    EXPECT_EQ(std::to_string(saved.getInt(keys::BombCount, -1)), full_["bombs"]);
}

TEST_F(Campaign, ARelaunchResumesFromTheSave) {
    const fs::path save = copyOfSave("relaunch");
    const GameRun again = runGame(kCampaign + " --data-dir " + quoted(save));
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again["started with"],
              "map level 0, money " + full_["money"] + ", free map choice unlocked");
    EXPECT_EQ(again["campaign complete"], "yes") << "nothing is left to play";
    EXPECT_EQ(again["maps finished"], "0");
    EXPECT_EQ(again["money"], full_["money"]);
}

TEST_F(Campaign, ACampaignCutShortAfterTheFirstMapIsFinishedByTheNextLaunch) {
    const std::string firstFinish = full_["map finish 1 at frame"];
    ASSERT_NE(firstFinish, "(missing)") << full_.output;
    // The same seed plays the same game: stop a little after the first map was finished.
    const std::string frames = std::to_string(std::stoll(firstFinish) + 600);
    ScratchFolder folder("cut-short");
    const fs::path save = folder / "save";
    const GameRun first =
        runGame(kCampaign + " --frames " + frames + " --data-dir " + quoted(save));
    EXPECT_EQ(first["maps finished"], "1") << first.output;
    EXPECT_EQ(store(save).getInt(keys::MapLevel, -1), 1);
    EXPECT_EQ(store(save).getInt(keys::lockMaps, -1), 0);

    const GameRun rest = runGame(kCampaign + " --data-dir " + quoted(save));
    EXPECT_EQ(rest.exitCode, 0) << rest.output;
    EXPECT_EQ(rest["started with"].rfind("map level 1,", 0), 0u) << rest["started with"];
    EXPECT_EQ(rest["maps finished"], "2") << rest.output;
    EXPECT_EQ(rest["free map choice"], "unlocked");
    EXPECT_EQ(store(save).getInt(keys::lockMaps, -1), 1);
}

// The shipped assets with every tower's sight and attack reaching across the whole map, so the
// tank is shot at wherever it stands.
fs::path assetsUnderFire(const ScratchFolder& folder) {
    const fs::path copy = folder / "assets";
    fs::copy(TB_SHIPPED_ASSETS, copy, fs::copy_options::recursive);
    const std::regex reach("\"(attackDistance|fireRange)\": *[0-9.]+");
    for (const auto& entry : fs::recursive_directory_iterator(copy)) {
        if (entry.path().extension() != ".json") continue;
        std::ostringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        std::ofstream(entry.path()) << std::regex_replace(text.str(), reach, "\"$1\": 400");
    }
    return copy;
}

TEST(CampaignUnderFire, ATankThatDiesIsRepairedInTheGarageAndItsMapIsFinished) {
    ScratchFolder folder("under-fire");
    const fs::path assets = assetsUnderFire(folder);
    const GameRun run = runGame(kCampaign + " --seconds 600 --data-dir " + quoted(folder / "save"),
                                "TB_ASSET_DIR=" + quoted(assets));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run["deaths"], "0") << run.output;
    EXPECT_NE(run["maps finished"], "0") << "play went on after the deaths: " << run.output;
}

}  // namespace
}  // namespace tb::e2e
