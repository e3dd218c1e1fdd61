/*
 * Checks that ClockText rounds seconds and shows m:ss below an hour and h:mm:ss from an hour on.
 */
#include "common/clock_text.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ClockText, MinutesAndSecondsThenHours) {
  const std::pair<double, const char*> cases[] = {
      {0, "0:00"}, {42.4, "0:42"}, {59.6, "1:00"}, {725, "12:05"}, {3723, "1:02:03"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(ClockText(seconds), text) << seconds;
}

}  // namespace
}  // namespace corvane
