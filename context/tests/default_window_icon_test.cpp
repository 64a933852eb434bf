#include "context/default_window_icon.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace context {
namespace {

TEST(DefaultWindowIconTest, IsSixteenBySixteenRgba) {
  framework::Icon icon = default_window_icon();
  EXPECT_EQ(icon.width, 16u);
  EXPECT_EQ(icon.height, 16u);
  EXPECT_EQ(icon.rgba.size(), 1024u);
}

TEST(DefaultWindowIconTest, CornersAreTransparentBlackAndTheMiddleIsDrawn) {
  framework::Icon icon = default_window_icon();
  auto pixel = [&](std::size_t row, std::size_t column) {
    return icon.rgba.subspan((row * 16 + column) * 4, 4);
  };
  const std::pair<std::size_t, std::size_t> corners[] = {{0, 0}, {0, 15}, {15, 0}, {15, 15}};
  for (auto [row, column] : corners) {
    SCOPED_TRACE(testing::Message() << row << "," << column);
    EXPECT_TRUE(std::ranges::all_of(pixel(row, column), [](std::uint8_t b) { return b == 0; }));
  }
  EXPECT_EQ(pixel(8, 8)[3], 255);
}

// Rows run top to bottom: the shield's point is at the bottom, so the top row is
// wider than the bottom row.
TEST(DefaultWindowIconTest, RowsRunFromTopToBottom) {
  framework::Icon icon = default_window_icon();
  auto opaque_in_row = [&](std::size_t row) {
    std::size_t count = 0;
    for (std::size_t column = 0; column < 16; ++column) count += icon.rgba[(row * 16 + column) * 4 + 3] > 128;
    return count;
  };
  EXPECT_GT(opaque_in_row(2), opaque_in_row(14));
}

}  // namespace
}  // namespace context
