/*
 * Gives each test its own folder under the temporary directory, named from the process id and the
 * test's name, and removes it after the test. Write puts files into it; ReadFixture reads from the
 * fixture folder instead.
 */
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/text_file.h"

namespace corvane {

// A temporary folder per test, removed afterwards.
class TemporaryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("corvane-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing first clears anything an earlier run with the same pid and test left behind.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    std::filesystem::path path = folder_ / name;
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(WriteFileAtomically(path, bytes).ok());
    return path;
  }

  std::filesystem::path folder_;
};

inline std::string ReadFixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(std::filesystem::path(CORVANE_FIXTURES) / name, bytes).ok());
  return bytes;
}

}  // namespace corvane
