// The stored progress: first run, relaunch through the store file, the clamps on load, values
// that cannot be read, the flags, a finished campaign, and the moments a save happens.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/flow/SaveController.hpp"
#include "game/flow/saved_progress.hpp"
#include "tests/game/support/flow_fixtures.hpp"

namespace game::testing {
namespace {

namespace keys = progress_keys;
using SavedProgress = FlowScene;

// The store file as the next launch would find it on disk.
tb::PreferenceStore onDisk(GameWorld& world) {
    // Opens a separate store on the same file, so that checks see what has been written to disk
    // and not what the running game's store holds in memory.
    return tb::PreferenceStore::open(world.store().file());
}

// Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
// gives an empty string and no error.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The copies of the store file kept beside it, as a damaged file is moved aside.
std::vector<std::filesystem::path> copiesOfTheStore(const GameWorld& world) {
    // The rest of a copy's name is left open, and a directory is listed in no particular order, so
    // callers check the number of copies before they use one.
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(world.dataDir()))
        if (entry.path().filename().string().starts_with("prefs.db.damaged-"))
            copies.push_back(entry.path());
    return copies;
}

// Gives `key` a text value in the store file, as an edited file would, and opens the file afresh.
void makeUnreadable(GameWorld& world, std::string_view key) {
    // The path is kept as a copy because world.store() is replaced at the end of this function.
    const std::filesystem::path file = world.store().file();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* update = nullptr;
    // SQLite keeps text that is not a number as text even in an integer column, unless the table
    // is declared strict, so the row stays in place with a value that does not read as an int.
    sqlite3_prepare_v2(db, "UPDATE prefs SET value = 'lots' WHERE key = ?1", -1, &update, nullptr);
    // The length is passed because a string_view need not end in a null character. SQLITE_STATIC
    // makes SQLite use the caller's bytes without copying them, so key has to stay alive until the
    // statement has run.
    sqlite3_bind_text(update, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    // An UPDATE that matches no row also ends with SQLITE_DONE. The count of one changed row is
    // what shows that the key was really there to be damaged.
    EXPECT_EQ(sqlite3_changes(db), 1) << key;
    sqlite3_close(db);
    // The world's store is opened again after the edit, so that the game meets the changed value
    // as a new launch would.
    world.store() = tb::PreferenceStore::open(file);
}

// The names are spelled out here and not taken from progress_keys, so that a changed key text
// there fails the test. Such a change would leave the progress in existing store files unread.
constexpr std::string_view kEverySavedKey[] = {
    "AttackBonusLevel", "DefenseBonusLevel", "SpeedBonusLevel", "MoneyBonusLevel", "UserMoney",
    "TankLevel",        "BombCount",         "Tank1Health",     "Tank2Health",     "Tank3Health",
    "MapLevel",         "lockMaps",          "Tank1Owned",      "Tank2Owned",      "Tank3Owned"};

// With nothing stored, the profile gets 250 money and each tank the full health from its default
// table.
TEST_F(SavedProgress, AnEmptyStoreGivesTheFirstRunProfile) {
    boot();
    const userdata& p = game.profile();
    EXPECT_EQ(p.money, 250);
    EXPECT_EQ(p.bombCount, 0);
    EXPECT_EQ(p.AttackBonusLevel, 0);
    EXPECT_EQ(p.DefenseBonusLevel, 0);
    EXPECT_EQ(p.SpeedBonusLevel, 0);
    EXPECT_EQ(p.MoneyBonusLevel, 0);
    EXPECT_EQ(p.level, 0);
    EXPECT_FALSE(p.lockMaps);
    EXPECT_EQ(p.tankLevel, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.tank(i).TankHealth, p.TankHealthDefault[i]) << "tank " << i;
        EXPECT_EQ(game.tank(i).TankTotalHealth, p.TankHealthDefault[i]) << "tank " << i;
    }
    // Loading must not write, or the first-run values would become a stored profile before the
    // player had done anything.
    EXPECT_FALSE(world.store().hasKey(keys::AttackBonusLevel)) << "nothing saved by loading";
}

// A single stored key is enough to make the profile count as an existing one. Its absent money
// then reads as 0, so the first-run 250 is not handed out again.
TEST_F(SavedProgress, AnAbsentKeyBesideAStoredProfileReadsAsZero) {
    boot({{keys::AttackBonusLevel, 1}});
    EXPECT_EQ(game.profile().AttackBonusLevel, 1);
    EXPECT_EQ(game.profile().money, 0) << "not the first-run 250";
}

// Sets distinct values, saves by quitting, and boots a second world on the same store. The bonus
// levels 2, 4, 6 and 8 differ from each other so that two keys mixed up in saving or loading would
// show. Tank 2 is saved with 0 health, which must come back as 0 and not be taken for a missing
// value.
TEST_F(SavedProgress, ProgressSurvivesARelaunchThroughTheStoreFile) {
    boot();
    userdata& p = game.profile();
    p.money = 1234;
    p.bombCount = 3;
    p.AttackBonusLevel = 2;
    p.DefenseBonusLevel = 4;
    p.SpeedBonusLevel = 6;
    p.MoneyBonusLevel = 8;
    p.level = 2;
    p.tankLevel = 2;
    game.tank(1).TankHealth = 70;
    game.tank(2).TankHealth = 0;
    game.garage().tank2 = true;
    game.scene().broadcastQuit();

    GameWorld nextLaunch;
    // The store has to be handed over before next.boot(), since booting is what loads the
    // progress.
    handStoreTo(world, nextLaunch);
    FlowSceneView next(nextLaunch);
    ASSERT_EQ(next.boot(), "");
    const userdata& q = next.profile();
    EXPECT_EQ(q.money, 1234);
    EXPECT_EQ(q.bombCount, 3);
    EXPECT_EQ(q.AttackBonusLevel, 2);
    EXPECT_EQ(q.DefenseBonusLevel, 4);
    EXPECT_EQ(q.SpeedBonusLevel, 6);
    EXPECT_EQ(q.MoneyBonusLevel, 8);
    EXPECT_EQ(q.level, 2);
    EXPECT_EQ(q.tankLevel, 0) << "the carousel starts at the first tank at every launch";
    EXPECT_EQ(next.tank(0).TankHealth, 100);
    EXPECT_EQ(next.tank(1).TankHealth, 70);
    EXPECT_EQ(next.tank(2).TankHealth, 0);
    EXPECT_TRUE(next.garage().tank2) << "a bought tank stays bought";
    EXPECT_FALSE(next.garage().tank3);
}

// One key, the value stored for it, and a function that reads what the game made of it. A function
// is needed because the results lie in different places: a field of the profile, a tank's health,
// or a flag turned into 0 or 1.
struct ClampCase {
    std::string_view key;
    int stored;
    std::function<int(FlowSceneView&)> loaded;
    int expected;
    std::size_t lines = 1;  // of the saved progress in the log
};

int field(int userdata::*member, FlowSceneView& game) {
    return game.profile().*member;
}

TEST(SavedProgressClamps, OutOfRangeValuesAreBroughtIntoRangeAndNamed) {
    // Returns a reader for one field of the profile. The inner lambda captures the member pointer
    // by value, so it remains valid when it is kept in the table.
    auto of = [](int userdata::*member) {
        return [member](FlowSceneView& game) { return field(member, game); };
    };
    auto health = [](int tank) {
        return [tank](FlowSceneView& game) { return game.tank(tank).TankHealth; };
    };
    // Bonus levels are brought into 0 to 9, while money and bombs have a lower limit of 0. A
    // tank's health is limited by that tank's own full health: 999 becomes 150 for the second
    // tank, and 251 becomes 250 for the third.
    const ClampCase cases[] = {
        {keys::AttackBonusLevel, 12, of(&userdata::AttackBonusLevel), 9},
        {keys::AttackBonusLevel, -3, of(&userdata::AttackBonusLevel), 0},
        {keys::DefenseBonusLevel, 10, of(&userdata::DefenseBonusLevel), 9},
        {keys::SpeedBonusLevel, -1, of(&userdata::SpeedBonusLevel), 0},
        {keys::MoneyBonusLevel, 99, of(&userdata::MoneyBonusLevel), 9},
        {keys::UserMoney, -50, of(&userdata::money), 0},
        {keys::BombCount, -2, of(&userdata::bombCount), 0},
        // Past the last map with maps locked: loaded as a finished campaign, which says so too.
        {keys::MapLevel, 7, [](FlowSceneView& game) { return game.profile().lockMaps ? 1 : 0; }, 1,
         2},
        {keys::MapLevel, -1, of(&userdata::level), 0},
        {keys::TankHealth[0], -5, health(0), 0},
        {keys::TankHealth[1], 999, health(1), 150},
        {keys::TankHealth[2], 251, health(2), 250},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " stored as " + std::to_string(c.stored));
        // A new world for each row, so that neither a stored value nor a log line carries over
        // from the row before.
        GameWorld world;
        FlowSceneView game(world);
        tb::LogCapture log;
        // Every key present and in range but the one under test.
        ASSERT_EQ(game.boot({{keys::AttackBonusLevel, 1},
                             {keys::UserMoney, 10},
                             {keys::TankHealth[0], 1},
                             {keys::TankHealth[1], 1},
                             {keys::TankHealth[2], 1},
                             {c.key, c.stored}}),
                  "");
        // Where the row's key is also in the list above, it is given twice with the row's value
        // last. That later value has to win: 12 must replace 1 for the result 9 to appear.
        EXPECT_EQ(c.loaded(game), c.expected);
        // The key must be named exactly once, and the total below shows that no other key was
        // reported along with it.
        EXPECT_EQ(log.count("saved progress: \"" + std::string(c.key) + "\" was "), 1u);
        EXPECT_EQ(log.count("saved progress: "), c.lines) << ::testing::PrintToString(log.lines());
    }
}

// The stored values sit on the edges of their ranges: level 9, money 0, and health at 0 or at the
// tank's full value. Map level 3 passes without a line here because lockMaps is stored as 1; with
// 0 it would be loaded as a finished campaign and reported.
TEST(SavedProgressClamps, InRangeValuesLoadAsStoredWithoutAWord) {
    GameWorld world;
    FlowSceneView game(world);
    tb::LogCapture log;
    ASSERT_EQ(game.boot({{keys::AttackBonusLevel, 9},
                         {keys::MapLevel, 3},
                         {keys::lockMaps, 1},
                         {keys::UserMoney, 0},
                         {keys::TankHealth[0], 100},
                         {keys::TankHealth[1], 0},
                         {keys::TankHealth[2], 250}}),
              "");
    EXPECT_EQ(game.profile().AttackBonusLevel, 9);
    EXPECT_EQ(game.tank(1).TankHealth, 0);
    EXPECT_EQ(log.count("saved progress: "), 0u);
}

// A stored 0 or 1 decides, and another number such as 2 leaves the authored flag as it is. A
// missing key counts as 0 even when the authored flag is true, because the store holds a profile.
TEST(SavedProgressFlags, LockMapsLoadsFromZeroOrOneAndAnAbsentKeyReadsAsZero) {
    const struct {
        std::optional<int> stored;  // none: a profile saved without the key
        bool authored;
        bool expected;
    } cases[] = {{1, false, true},
                 {0, true, false},
                 {2, true, true},
                 {2, false, false},
                 {std::nullopt, true, false},
                 {std::nullopt, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("lockMaps stored as " + (c.stored ? std::to_string(*c.stored) : "absent") +
                     ", authored " + (c.authored ? "true" : "false"));
        GameWorld world;
        FlowSceneView game(world);
        // An absent key has to be left out of the store altogether; writing a 0 for it would test
        // a different row.
        if (c.stored) {
            ASSERT_EQ(game.load({{keys::AttackBonusLevel, 0}, {keys::lockMaps, *c.stored}}), "");
        } else {
            ASSERT_EQ(game.load({{keys::AttackBonusLevel, 0}}), "");
        }
        // load() stops before the first frame, which is the time to set the authored flag. The
        // tick that follows loads the progress over it.
        game.profile().lockMaps = c.authored;
        game.ticks(1);
        EXPECT_EQ(game.profile().lockMaps, c.expected);
    }
}

// The authored ownership is the first tank alone. Unlike lockMaps, an absent ownership key keeps
// the authored value, so a store without these keys does not take the first tank away. A stored 0
// does take it away, and a 5 is ignored.
TEST(SavedProgressFlags, OwnershipKeysOverTheAuthoredOwnership) {
    const struct {
        const char* what;
        SavedValues saved;
        std::array<bool, 3> owned;
    } cases[] = {
        {"a store from before ownership was saved",
         {{keys::AttackBonusLevel, 0}},
         {true, false, false}},
        {"tanks bought", {{keys::TankOwned[1], 1}, {keys::TankOwned[2], 1}}, {true, true, true}},
        {"only the stored flag changes", {{keys::TankOwned[0], 0}}, {false, false, false}},
        {"a value other than 0 or 1", {{keys::TankOwned[1], 5}}, {true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld world;
        FlowSceneView game(world);
        ASSERT_EQ(game.boot(c.saved), "");
        const SelectPanelScript& garage = game.garage();
        EXPECT_EQ((std::array<bool, 3>{garage.tank1, garage.tank2, garage.tank3}), c.owned);
    }
}

// What the profile and the garage took from each key of the store.
std::map<std::string_view, int> loadedValues(FlowSceneView& game) {
    // Gathers the loaded values under their store keys, with flags as 0 or 1, so that the test can
    // compare the whole set at once and catch a neighbouring value that changed too.
    const userdata& p = game.profile();
    return {{keys::AttackBonusLevel, p.AttackBonusLevel},
            {keys::DefenseBonusLevel, p.DefenseBonusLevel},
            {keys::UserMoney, p.money},
            {keys::BombCount, p.bombCount},
            {keys::MapLevel, p.level},
            {keys::lockMaps, p.lockMaps ? 1 : 0},
            {keys::TankHealth[0], game.tank(0).TankHealth},
            {keys::TankHealth[1], game.tank(1).TankHealth},
            {keys::TankHealth[2], game.tank(2).TankHealth},
            {keys::TankOwned[1], game.garage().tank2 ? 1 : 0}};
}

// For each case a full profile is stored and one value damaged. The test then checks the loaded
// values, the single log line, the copy kept of the file, and what the next save writes.
TEST(SavedProgressUnreadable, AValueThatCannotBeReadIsDefaultedAloneAfterACopyIsKept) {
    const std::map<std::string_view, int> stored = {
        {keys::AttackBonusLevel, 4}, {keys::DefenseBonusLevel, 3}, {keys::UserMoney, 1234},
        {keys::BombCount, 5},        {keys::MapLevel, 2},          {keys::lockMaps, 0},
        {keys::TankHealth[0], 40},   {keys::TankHealth[1], 70},    {keys::TankHealth[2], 90},
        {keys::TankOwned[1], 1}};
    // Each key with the value it loads as when its own value cannot be read: its first-run
    // value, and for a flag the authored one.
    const std::pair<std::string_view, int> cases[] = {
        {keys::AttackBonusLevel, 0}, {keys::UserMoney, 250},     {keys::BombCount, 0},
        {keys::MapLevel, 0},         {keys::TankHealth[0], 100}, {keys::TankHealth[2], 250},
        {keys::lockMaps, 0},         {keys::TankOwned[1], 0}};
    for (const auto& [key, defaulted] : cases) {
        SCOPED_TRACE(std::string(key) + " cannot be read");
        GameWorld world;
        FlowSceneView game(world);
        std::vector<tb::PreferenceEntry> entries;
        for (const auto& [k, v] : stored)
            entries.push_back({k, v});
        // The rows must exist before makeUnreadable, which changes an existing row and does not
        // add one.
        ASSERT_TRUE(world.store().writeAll(entries).ok());
        // Capturing starts before the store is opened again in makeUnreadable, so a line logged at
        // that point is counted as well as one logged during boot.
        tb::LogCapture log;
        makeUnreadable(world, key);
        // Taken after the edit and before the boot, so that the copy can be compared with the file
        // exactly as the game found it, damaged value included.
        const std::string asEdited = readBytes(world.store().file());
        ASSERT_EQ(game.boot(), "");

        std::map<std::string_view, int> expected = stored;
        // Just this one entry differs from what was stored: with UserMoney unreadable, money is
        // 250 while the other nine values remain.
        expected[key] = defaulted;
        EXPECT_EQ(loadedValues(game), expected);
        EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(log.count("ignoring key '" + std::string(key) + "'"), 1u);
        const std::vector<std::filesystem::path> copies = copiesOfTheStore(world);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readBytes(copies[0]), asEdited);

        game.scene().broadcastQuit();
        // The fallback of -1 is none of the expected values, so a key missing from the file cannot
        // pass for a saved one.
        const tb::PreferenceStore file = onDisk(world);
        for (const auto& [k, v] : expected)
            EXPECT_EQ(file.getInt(k, -1), v) << k << " after the first save";
    }
}

// Map level 3 lies past the three maps, which are numbered 0 to 2, and lockMaps 0 would leave the
// player with no map to enter. Loading turns the flag on, chooses map 0 and leaves money and bonus
// levels alone.
TEST_F(SavedProgress, AFinishedCampaignStoredWithMapsLockedLoadsWithFreeMapChoice) {
    tb::LogCapture log;
    boot({{keys::AttackBonusLevel, 2},
          {keys::UserMoney, 900},
          {keys::MapLevel, 3},
          {keys::lockMaps, 0}});
    EXPECT_TRUE(game.profile().lockMaps);
    for (const char* button : {"MapButton1", "MapButton2", "MapButton3"})
        EXPECT_TRUE(game.shown(button)) << button;
    EXPECT_EQ(game.profile().level, 0) << "the first map is chosen";
    EXPECT_EQ(log.count("saved progress: "), 1u) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(log.count("loaded as a finished campaign"), 1u);
    // The corrected progress reaches the file with this save, and that is what lets the second
    // launch below load without a message.
    game.scene().broadcastQuit();
    {
        // The inner block ends the life of this second store on the file before the file is handed
        // to the next launch.
        const tb::PreferenceStore file = onDisk(world);
        EXPECT_EQ(file.getInt(keys::lockMaps), 1) << "saved as a finished campaign";
        EXPECT_EQ(file.getInt(keys::MapLevel), 0);
        EXPECT_EQ(file.getInt(keys::UserMoney), 900);
        EXPECT_EQ(file.getInt(keys::AttackBonusLevel), 2);
    }

    GameWorld nextLaunch;
    handStoreTo(world, nextLaunch);
    FlowSceneView next(nextLaunch);
    // One capture spans both launches, so the line from the first has to be removed before the
    // second is counted.
    log.clear();
    ASSERT_EQ(next.boot(), "");
    EXPECT_TRUE(next.profile().lockMaps);
    EXPECT_EQ(log.count("saved progress: "), 0u) << "mended once";
}

// Runs the seven map levels against the four stored flags and both authored flags, 56 combinations
// in new worlds. Whatever was stored, the loaded level must be 0, 1 or 2, and Play must really
// enter that map.
TEST(SavedProgressMaps, EveryStoredMapLevelAndFlagLeavesAMapToPlay) {
    const std::optional<int> mapLevels[] = {std::nullopt, -1, 0, 1, 2, 3, 7};
    const std::optional<int> flags[] = {std::nullopt, 0, 1, 2};
    for (const std::optional<int> mapLevel : mapLevels) {
        for (const std::optional<int> flag : flags) {
            for (const bool authored : {false, true}) {
                const auto shown = [](std::optional<int> v) {
                    return v ? std::to_string(*v) : std::string("absent");
                };
                SCOPED_TRACE("MapLevel " + shown(mapLevel) + ", lockMaps " + shown(flag) +
                             ", authored " + (authored ? "true" : "false"));
                GameWorld world;
                FlowSceneView game(world);
                std::vector<tb::PreferenceEntry> entries = {{keys::AttackBonusLevel, 0}};
                // An absent value is left out of the entries. The attack level is written in each
                // combination, so the store holds a profile even when both of the keys under test
                // are missing.
                if (mapLevel) entries.push_back({keys::MapLevel, *mapLevel});
                if (flag) entries.push_back({keys::lockMaps, *flag});
                ASSERT_TRUE(world.store().writeAll(entries).ok());
                ASSERT_EQ(game.load(), "");
                game.profile().lockMaps = authored;
                game.ticks(1);
                const int level = game.profile().level;
                // Both limits are asserted before the level is used to look up the map copy below.
                ASSERT_GE(level, 0);
                ASSERT_LE(level, 2) << "no map to play";
                game.play();
                EXPECT_TRUE(game.mapCopy(level)) << "Play entered no map";
                EXPECT_TRUE(game.shown("GamePanel"));
            }
        }
    }
}

// A named action that should cause a save, run on a game that has booted and has unsaved changes.
struct SaveMoment {
    const char* what;
    std::function<void(FlowSceneView&)> act;
};

TEST_F(SavedProgress, EverySaveMomentWritesTheWholeProgressToTheFile) {
    const SaveMoment moments[] = {
        {"going to the background or losing focus",
         [](FlowSceneView& g) { g.scene().broadcastPause(true); }},
        {"quitting", [](FlowSceneView& g) { g.scene().broadcastQuit(); }},
        {"disabling the save",
         [](FlowSceneView& g) {
             g.object("Profile").getComponent<SaveController>()->setEnabled(false);
         }},
        {"the end of a return to the garage",
         [](FlowSceneView& g) {
             // Goes out to a map first, because the save under test comes at the end of the way
             // back to the garage.
             g.play();
             g.back();
         }},
        {"a bonus purchase", [](FlowSceneView& g) { g.profile().DamageBonusVoid(); }},
        {"a tank purchase",
         [](FlowSceneView& g) {
             // Moves from the first tank, which is owned from the start, to the second, so that
             // there is something to buy.
             g.garage().SelectRightVoid();
             g.garage().BuyButtonVoid();
         }},
    };
    for (const SaveMoment& m : moments) {
        SCOPED_TRACE(m.what);
        GameWorld world;
        FlowSceneView game(world);
        ASSERT_EQ(game.boot(), "");
        // These are set after the boot and written to the profile alone, so they can reach the
        // file just through the save that the action causes.
        game.profile().money = 777;
        game.profile().bombCount = 4;
        m.act(game);
        const tb::PreferenceStore file = onDisk(world);
        for (std::string_view key : kEverySavedKey)
            EXPECT_TRUE(file.hasKey(key)) << key;
        // Compared with the profile's present balance and not with 777, because the two purchases
        // spend some of it. The file must hold the balance after the payment, or a purchase could
        // be saved with its price still in hand.
        EXPECT_EQ(file.getInt(keys::UserMoney), game.profile().money);
        EXPECT_EQ(file.getInt(keys::BombCount), 4);
        EXPECT_EQ(file.getInt(keys::TankHealth[2]), 250);
    }
}

// The store starts empty and booting writes nothing, so a key found in the file would mean that
// the resume had saved. The second of running time leaves room for a save that came late.
TEST_F(SavedProgress, ComingBackFromTheBackgroundWritesNothing) {
    boot();
    game.scene().broadcastPause(false);
    game.seconds(1.0);
    EXPECT_FALSE(onDisk(world).hasKey(keys::AttackBonusLevel));
}

// Disabling the save normally writes the progress, but here it happens before the first tick, when
// the stored values have not been loaded yet. Writing at that point would replace the player's
// 5000 with the authored money.
TEST_F(SavedProgress, ASaveBeforeTheProfileHasLoadedKeepsTheStoredProgress) {
    load({{keys::AttackBonusLevel, 3}, {keys::UserMoney, 5000}});
    // Switched off before the first frame, the save still finds the profile's authored values,
    // which are not the player's.
    game.object("Profile").getComponent<SaveController>()->setEnabled(false);
    // Enabled again so that the tick below can still load the stored progress.
    game.object("Profile").getComponent<SaveController>()->setEnabled(true);
    // Checked on disk before the tick, since this is the moment at which a premature save would
    // already have done its damage.
    EXPECT_EQ(onDisk(world).getInt(keys::UserMoney), 5000);
    game.ticks(1);
    EXPECT_EQ(game.profile().money, 5000);
}

}  // namespace
}  // namespace game::testing
