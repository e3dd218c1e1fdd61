#include "registry_store.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace uninstall {
namespace {

class RegistryStoreTest : public ::testing::Test {
 protected:
  uninstall_test::TemporaryFolder folder_;
  std::filesystem::path store_folder_ = folder_.path() / "store";
  RegistryStore registry_{store_folder_};
};

TEST_F(RegistryStoreTest, DeletesNamedAndDefaultValuesSeparately) {
  ASSERT_TRUE(registry_.SetValue(kCurrentUser, "Software\\Corvane", "Path", "/opt"));
  ASSERT_TRUE(registry_.SetValue(kCurrentUser, "Software\\Corvane", "", "default"));

  EXPECT_TRUE(registry_.DeleteValue(kCurrentUser, "Software\\Corvane", ""));
  EXPECT_FALSE(registry_.ValueExists(kCurrentUser, "Software\\Corvane", ""));
  EXPECT_TRUE(registry_.ValueExists(kCurrentUser, "Software\\Corvane", "Path"));
  EXPECT_FALSE(registry_.DeleteValue(kCurrentUser, "Software\\Corvane", "")) << "already gone";
  EXPECT_FALSE(registry_.DeleteValue(kLocalMachine, "Software\\Corvane", "Path"))
      << "each root key is its own tree";
}

TEST_F(RegistryStoreTest, NamesCompareWithoutRegardToLetterCase) {
  ASSERT_TRUE(registry_.SetValue(kLocalMachine, "Software\\Corvane", "DisplayName", "C"));
  EXPECT_TRUE(registry_.ValueExists(kLocalMachine, "SOFTWARE\\corvane", "displayname"));
  EXPECT_TRUE(registry_.DeleteValue(kLocalMachine, "software\\CORVANE", "DISPLAYNAME"));
  EXPECT_TRUE(registry_.DeleteKey(kLocalMachine, "SoftWare\\CorVane"));
  EXPECT_FALSE(registry_.KeyExists(kLocalMachine, "Software\\Corvane"));
  EXPECT_TRUE(registry_.KeyExists(kLocalMachine, "Software"));
}

TEST_F(RegistryStoreTest, KeyWithSubkeysStays) {
  ASSERT_TRUE(registry_.SetValue(kCurrentUser, "Software\\Corvane\\Recent", "1", "a.svoc"));
  ASSERT_TRUE(registry_.SetValue(kCurrentUser, "Software\\Corvane", "Path", "/opt"));

  EXPECT_FALSE(registry_.DeleteKey(kCurrentUser, "Software\\Corvane"));
  EXPECT_TRUE(registry_.ValueExists(kCurrentUser, "Software\\Corvane", "Path"));

  EXPECT_TRUE(registry_.DeleteKey(kCurrentUser, "Software\\Corvane\\Recent"));
  EXPECT_TRUE(registry_.DeleteKey(kCurrentUser, "Software\\Corvane")) << "values go with the key";
  EXPECT_FALSE(registry_.KeyExists(kCurrentUser, "Software\\Corvane"));
}

TEST_F(RegistryStoreTest, RefusesRootsAndInvalidPaths) {
  ASSERT_TRUE(registry_.SetValue(kCurrentUser, "Software", "Name", "x"));
  EXPECT_FALSE(registry_.DeleteKey(kCurrentUser, "")) << "the root key itself";
  EXPECT_FALSE(registry_.DeleteKey(kCurrentUser, "Software\\")) << "empty last part";
  EXPECT_FALSE(registry_.DeleteKey(kCurrentUser, "\\Software")) << "empty first part";
  EXPECT_FALSE(registry_.SetValue(0x12345678, "Software", "Name", "x")) << "unknown root key";
  EXPECT_FALSE(registry_.DeleteValue(0x12345678, "Software", "Name"));
  EXPECT_TRUE(registry_.KeyExists(kCurrentUser, "Software"));
}

TEST_F(RegistryStoreTest, NamesCannotLeaveTheStoreOrClash) {
  const std::string hostile_key = "..\\..\\.values\\a/b\\@";
  ASSERT_TRUE(registry_.SetValue(kCurrentUser, hostile_key, "../x", "1"));
  ASSERT_TRUE(registry_.SetValue(kCurrentUser, "Software", "@", "named"));
  ASSERT_TRUE(registry_.SetValue(kCurrentUser, "Software", "", "default"));

  EXPECT_EQ(uninstall_test::ListTree(folder_.path()).count("x"), 0u);
  for (const std::string& path : uninstall_test::ListTree(folder_.path())) {
    EXPECT_EQ(path.rfind("store/", 0), 0u) << path << " lies outside the store";
  }
  EXPECT_TRUE(registry_.ValueExists(kCurrentUser, hostile_key, "../x"));
  EXPECT_TRUE(registry_.DeleteValue(kCurrentUser, "Software", "@"));
  EXPECT_TRUE(registry_.ValueExists(kCurrentUser, "Software", "")) << "\"@\" is not the default";
}

}  // namespace
}  // namespace uninstall
