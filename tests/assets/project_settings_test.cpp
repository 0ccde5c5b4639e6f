/*
 * Tests the layer names, collision matrix and fixed step of ProjectSettings: as the game's own
 * project.json sets them, after changes in memory, and when read from JSON that leaves keys out.
 * Reading returns the settings together with a list of errors, so the tests look at that list as
 * well as at the values.
 */
#include <gtest/gtest.h>

#include "engine/assets/json_file.hpp"
#include "engine/assets/project_settings.hpp"

namespace tb {
namespace {

TEST(ProjectSettings, TheGameNamesItsLayersAndWhichOfThemMeet) {
    const LoadedSettings loaded =
        loadProjectSettings(std::filesystem::path(TB_ASSET_DIR) / "project.json");
    ASSERT_TRUE(loaded.errors.empty());
    const ProjectSettings& s = loaded.settings;
    EXPECT_EQ(s.layer("Default"), 0);
    EXPECT_EQ(s.layer("Tank"), 6);
    EXPECT_EQ(s.layer("Jet"), 9);
    EXPECT_EQ(s.layer("Nope"), std::nullopt);
    EXPECT_DOUBLE_EQ(s.fixedStep, 0.02);
    // An unknown name becomes -1, and collides() answers false for -1. Without the ASSERT_GE
    // checks below, a misspelt layer would pass in the rows that expect no meeting.
    const auto layer = [&](const char* name) { return s.layer(name).value_or(-1); };
    struct Meeting {
        const char* a;
        const char* b;
        bool meet;
    };
    // What the game relies on: shells stop on towers and the ground, the jet's bombs never touch
    // the jet, camera points see obstacles but not the tank, the gate sees the tank.
    for (const Meeting& m :
         {Meeting{"Shell", "Tower", true}, Meeting{"Shell", "Terrain", true},
          Meeting{"JetMunition", "Jet", false}, Meeting{"CameraPoint", "Obstacle", true},
          Meeting{"CameraPoint", "Tank", false}, Meeting{"Gate", "Tank", true},
          Meeting{"TowerBullet", "Tank", true}, Meeting{"Tank", "Terrain", true}}) {
        ASSERT_GE(layer(m.a), 0) << m.a;
        ASSERT_GE(layer(m.b), 0) << m.b;
        EXPECT_EQ(s.collides(layer(m.a), layer(m.b)), m.meet) << m.a << " and " << m.b;
        EXPECT_EQ(s.collides(layer(m.b), layer(m.a)), m.meet) << m.b << " and " << m.a;
    }
}

TEST(ProjectSettings, MatrixChangesAreSymmetricAndSurviveWritingOut) {
    ProjectSettings s;
    s.layerNames[6] = "Tank";
    // Set in one order only; the checks below ask in both, so the call has to change both halves
    // of the matrix.
    s.setCollides(6, 9, false);
    s.setCollides(31, 31, false);
    EXPECT_FALSE(s.collides(9, 6));
    EXPECT_FALSE(s.collides(6, 9));
    EXPECT_TRUE(s.collides(6, 6));
    EXPECT_FALSE(s.collides(31, 31));
    EXPECT_FALSE(s.collides(-1, 0));
    // Layer 6 still meets all layers but 9, itself included, so bit 9 is the only one clear.
    EXPECT_EQ(s.collisionMask(6).bits, ~(1u << 9));
    // A mask has 32 bits, for layers 0 to 31, so layer 40 gets an empty one.
    EXPECT_EQ(s.collisionMask(40).bits, 0u);

    const LoadedSettings back = readProjectSettings(toJson(s), "written");
    EXPECT_TRUE(back.errors.empty());
    EXPECT_EQ(back.settings, s);
}

TEST(ProjectSettings, LeftOutKeysKeepTheirDefaults) {
    const LoadedSettings loaded = readProjectSettings(Json::parse(R"({"fixedStep": 0.01})"), "p");
    EXPECT_TRUE(loaded.errors.empty());
    // The default name carries the layer's index, so index 5 gives "Layer 5".
    EXPECT_EQ(loaded.settings.layerNames[5], "Layer 5");
    EXPECT_TRUE(loaded.settings.collides(3, 7));
    EXPECT_DOUBLE_EQ(loaded.settings.fixedStep, 0.01);
}

}  // namespace
}  // namespace tb
