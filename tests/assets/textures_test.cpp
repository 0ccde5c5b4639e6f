/*
 * Generates small stripe, checker and noise images and checks single pixels, tiling and colour
 * range, then tests blending on images of one or two pixels and the writing of PNG files. Sizes
 * are chosen so that band and cell edges can be worked out by hand. The file test works in a
 * folder below GoogleTest's temporary directory and removes it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/generated/png_file.hpp"
#include "engine/assets/generated/textures.hpp"

namespace tb {
namespace {

constexpr Rgba8 kDark{20, 20, 20, 255}, kLight{200, 190, 180, 255};

TEST(StripesTexture, RepeatsAlongUAndIsConstantAlongV) {
    const Image belt = stripesTexture(64, 16, 8, kDark, kLight);
    // Eight pairs across 64 pixels give a period of 8: four dark pixels, then four light ones.
    const int period = 64 / 8;
    for (int y = 0; y < belt.height; ++y)
        for (int x = 0; x < belt.width; ++x) {
            // The modulo carries the comparison past the right edge, so this checks that the image
            // tiles as well as that it repeats inside.
            EXPECT_EQ(belt.at(x, y), belt.at((x + period) % belt.width, y)) << x << ", " << y;
            EXPECT_EQ(belt.at(x, y), belt.at(x, 0));
        }
    // Half of each period dark, half light.
    EXPECT_EQ(belt.at(0, 0), kDark);
    EXPECT_EQ(belt.at(period / 2, 0), kLight);
}

TEST(StripesTexture, BandEdgesInsideAPixelAreBlended) {
    // 7.5 pixels per pair: the edge at 3.75 falls inside pixel 3.
    const Image belt = stripesTexture(60, 1, 8, kDark, kLight);
    EXPECT_EQ(belt.at(2, 0), kDark);
    EXPECT_EQ(belt.at(4, 0), kLight);
    // Pixel 3 spans 3 to 4 and the edge lies at 3.75, so a quarter of the pixel is light, hence
    // the factor 0.25.
    EXPECT_EQ(belt.at(3, 0), lerp(kDark, kLight, 0.25f));
    // Still periodic over two pairs (15 pixels), and the image wraps onto itself.
    for (int x = 0; x < 60; ++x)
        EXPECT_EQ(belt.at(x, 0), belt.at((x + 15) % 60, 0));
}

TEST(CheckerTexture, AlternatesCellsStartingTopLeft) {
    // Four cells across 32 pixels are 8 pixels each. A cell is dark when its column and row add up
    // to an even number: pixel (15, 15) is in cell (1, 1) and (31, 31) in cell (3, 3), both dark.
    const Image checker = checkerTexture(32, 32, 4, kDark, kLight);
    EXPECT_EQ(checker.at(0, 0), kDark);
    EXPECT_EQ(checker.at(8, 0), kLight);
    EXPECT_EQ(checker.at(0, 8), kLight);
    EXPECT_EQ(checker.at(15, 15), kDark);
    EXPECT_EQ(checker.at(31, 31), kDark);
}

// Mean colour step between two columns, to compare the wrap with steps inside the image.
float columnStep(const Image& image, int a, int b) {
    float sum = 0.0f;
    for (int y = 0; y < image.height; ++y)
        sum += std::abs(image.at(a, y).g - image.at(b, y).g);
    return sum / image.height;
}

TEST(NoiseTexture, TilesWithoutASeamAndRepeatsForASeed) {
    NoiseTexture recipe = grassLook(4);
    // With the grain left out, the steps between neighbouring columns come from the rest of the
    // pattern, and these are what the wrap is compared with.
    recipe.grain = 0.0f;
    const Image grass = noiseTexture(128, 128, recipe);
    float inside = 0.0f;
    for (int x = 0; x + 1 < grass.width; ++x)
        inside += columnStep(grass, x, x + 1);
    inside /= grass.width - 1;
    // The step from the last column back to the first may be at most three times the mean step
    // inside, which leaves room for ordinary variation but not for a visible seam.
    EXPECT_LT(columnStep(grass, grass.width - 1, 0), 3.0f * inside);
    EXPECT_EQ(grass.pixels, noiseTexture(128, 128, recipe).pixels);
    recipe.seed = 5;
    EXPECT_NE(grass.pixels, noiseTexture(128, 128, recipe).pixels);
}

TEST(NoiseTexture, StaysBetweenItsTwoColours) {
    for (const NoiseTexture& look : {grassLook(), dirtLook(), metalLook()}) {
        const Image image = noiseTexture(64, 64, look);
        for (const Rgba8& p : image.pixels) {
            // Either colour may have the larger red value, so the bounds are taken with min and
            // max.
            EXPECT_GE(p.r, std::min(look.low.r, look.high.r));
            EXPECT_LE(p.r, std::max(look.low.r, look.high.r));
            EXPECT_EQ(p.a, 255);
        }
    }
}

TEST(ImagePixels, BlendCoversByCoverageAndIgnoresPixelsOutside) {
    Image image(2, 1, {0, 0, 0, 255});
    image.blend(0, 0, {255, 255, 255, 255}, 0.5f);
    // Half of 255 is 127.5, which rounds to 128. On the clear image below, coverage goes into the
    // alpha alone and the red stays at 255.
    EXPECT_EQ(image.at(0, 0), (Rgba8{128, 128, 128, 255}));
    Image clear(1, 1);
    clear.blend(0, 0, {255, 0, 0, 255}, 0.5f);
    EXPECT_EQ(clear.at(0, 0), (Rgba8{255, 0, 0, 128})) << "straight alpha keeps the colour whole";
    // Writes outside the image are dropped, while reads are clamped. The last check, that byte 4
    // is 0, shows that the red of the second pixel was left alone.
    image.set(5, 5, {1, 2, 3, 4});
    image.blend(-1, 0, {1, 2, 3, 4}, 1.0f);
    EXPECT_EQ(image.at(9, 0), image.at(1, 0)) << "reads outside clamp to the edge";
    EXPECT_EQ(image.bytes().size(), 8u);
    EXPECT_EQ(image.bytes()[4], 0);
}

TEST(PngFile, EncodesAndWritesAndNamesThePathWhenItCannot) {
    const Image image = checkerTexture(16, 8, 2, kDark, kLight);
    const std::vector<std::uint8_t> png = encodePng(image);
    // This has to be an ASSERT: the next check reads the first eight bytes, the PNG signature, and
    // must not run on a shorter buffer.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));

    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "tb_png_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "checker.png").string();
    const Result<void> written = writePng(image, path);
    EXPECT_TRUE(written) << written.error();
    EXPECT_EQ(std::filesystem::file_size(path), png.size());

    // The parent folder does not exist and writePng does not create it, so the write fails and the
    // error must contain the full path.
    const std::string missing = (dir / "no_such_folder" / "x.png").string();
    const Result<void> failed = writePng(image, missing);
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.error().find(missing), std::string::npos) << failed.error();
    // An empty image is refused even though this path could be written a moment ago.
    EXPECT_FALSE(writePng(Image{}, path));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tb
