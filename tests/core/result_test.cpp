// A result whose value is itself text must still tell a value from a failure, and a value
// that can only be moved is handed out whole.
#include "engine/core/result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tb {
namespace {

Result<std::string> named(bool ok) {
    if (!ok) return fail("no name");
    return std::string("tank");
}

TEST(Result, TextValuesAndFailuresStayApart) {
    const Result<std::string> value = named(true);
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(*value, "tank");
    EXPECT_EQ(value.error(), "");

    const Result<std::string> failure = named(false);
    EXPECT_FALSE(failure.ok());
    EXPECT_EQ(failure.error(), "no name");
    EXPECT_EQ(failure.failure().message, "no name");
}

TEST(Result, AMoveOnlyValueIsTakenOut) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
    ASSERT_TRUE(made);
    const std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 7);
}

}  // namespace
}  // namespace tb
