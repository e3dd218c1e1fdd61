#pragma once

// QTEST_MAIN on the offscreen platform, whatever the caller's environment
// says: the window tests need no display, and a display named by the caller
// must not change what they see.

#include <QtTest>

#define CORVANE_OFFSCREEN_TEST_MAIN(TestObject)                                         \
  static const bool corvaneOffscreenPlatform = qputenv("QT_QPA_PLATFORM", "offscreen"); \
  QTEST_MAIN(TestObject)
