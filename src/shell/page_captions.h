#pragma once

#include <string>

namespace corvane {

// The pages of the main window, in order.
enum MainPage : int {
  kBuildingPage = 0,
  kSourcesPage = 1,
  kSinksPage = 2,
  kDustPage = 3,
  kAirbornePage = 4,
  kConditionsPage = 5,
  kOutputPage = 6,
};
inline constexpr int kMainPageCount = 7;

// The header bar over a page and its sub-page on show.
std::string PageHeader(int page, int subPage);

// The status line under the pages: "Current form = " and what is on show.
std::string StatusLine(int page, int subPage);

}  // namespace corvane
