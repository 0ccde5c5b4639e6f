// The graphics setting: its names, and what each step up buys.
#include <gtest/gtest.h>

#include "engine/render/graphics_quality.hpp"

namespace tb {
namespace {

// Checks that level names convert both ways and that the profiles never get poorer from one level
// to the next. kLevels must stay in rising order, because the second test compares each entry with
// the one after it.
constexpr GraphicsQuality kLevels[] = {GraphicsQuality::Low, GraphicsQuality::Medium,
                                       GraphicsQuality::High};

TEST(GraphicsQuality, NamesGoBothWaysAndNothingElseIsALevel) {
    for (GraphicsQuality q : kLevels)
        EXPECT_EQ(graphicsQualityNamed(graphicsQualityName(q)), q);
    // Names match exactly: other letter case, a leading space, a number or an empty word gives no
    // level.
    for (const char* word : {"", "ultra", "Low", "HIGH", " medium", "2"})
        EXPECT_FALSE(graphicsQualityNamed(word).has_value()) << "'" << word << "'";
}

TEST(GraphicsQuality, EachStepUpDrawsAtLeastAsMuchAndHighDrawsEverything) {
    // Compares Low with Medium, then Medium with High. The 3 is the length of kLevels and has to
    // follow it.
    for (int i = 0; i + 1 < 3; ++i) {
        const GraphicsProfile lower = graphicsProfile(kLevels[i]);
        const GraphicsProfile higher = graphicsProfile(kLevels[i + 1]);
        const auto name = graphicsQualityName(kLevels[i + 1]);
        // The checks below all accept equal values, so this one makes sure that a step changes
        // something.
        EXPECT_NE(lower, higher) << name;
        EXPECT_GE(higher.shadowMapSize, lower.shadowMapSize) << name;
        EXPECT_GE(higher.shadowTaps, lower.shadowTaps) << name;
        EXPECT_GE(higher.msaaSamples, lower.msaaSamples) << name;
        EXPECT_GE(higher.renderScale, lower.renderScale) << name;
        EXPECT_GE(higher.particleShare, lower.particleShare) << name;
        EXPECT_GE(higher.drawDistance, lower.drawDistance) << name;
        // These are booleans: detail may come on with a step up but not go off.
        EXPECT_GE(higher.textureDetail, lower.textureDetail) << name;
    }
    const GraphicsProfile high = graphicsProfile(GraphicsQuality::High);
    EXPECT_EQ(high.renderScale, 1.0f);
    EXPECT_EQ(high.particleShare, 1.0f);
    EXPECT_EQ(high.drawDistance, 1.0f);
    EXPECT_TRUE(high.textureDetail);
    EXPECT_GT(high.msaaSamples, 1) << "high smooths edges";
    const GraphicsProfile low = graphicsProfile(GraphicsQuality::Low);
    EXPECT_LE(low.msaaSamples, 1) << "low leaves multisampling off";
    EXPECT_LT(low.renderScale, 1.0f);
    EXPECT_EQ(low.shadowMapSize, 0) << "low draws no shadow pass";
}

}  // namespace
}  // namespace tb
