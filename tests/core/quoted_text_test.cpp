#include "engine/core/quoted_text.hpp"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(QuotedExcerpt, ShortTextStandsWholeLongTextIsCutWithItsLength) {
    EXPECT_EQ(quotedExcerpt(""), "''");
    EXPECT_EQ(quotedExcerpt(std::string(40, 'a')), "'" + std::string(40, 'a') + "'");
    EXPECT_EQ(quotedExcerpt(std::string(41, 'a')), "'" + std::string(40, 'a') + "...' (41 bytes)");
    EXPECT_EQ(quotedExcerpt(std::string(50'000'000, 'x')),
              "'" + std::string(40, 'x') + "...' (50000000 bytes)");
}

TEST(QuotedExcerpt, NeverCutsInsideAUtf8Character) {
    // 39 single bytes, then two-byte characters: the 40-byte cut would fall inside the first.
    std::string text(39, 'a');
    text += "\xC3\xBC\xC3\xBC";
    EXPECT_EQ(quotedExcerpt(text), "'" + std::string(39, 'a') + "...' (43 bytes)");
}

}  // namespace
}  // namespace tb
