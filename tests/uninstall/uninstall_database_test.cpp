/*
 * Checks ParseUninstallDatabase against bytes built by TestDatabase::Bytes or written out by hand:
 * each field comes back in order, the registry list ends in a zero byte, root keys are
 * little-endian, and short or cut-off input yields no database.
 */
#include "uninstall_database.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace uninstall {
namespace {

using namespace std::string_literals;

TEST(UninstallDatabase, ReadsEveryFieldInOrder) {
  const uninstall_test::TestDatabase written{
      "Corvane 1.0",
      "/opt/Corvane",
      {"corvane", "Int\\dsp-mode.txt"},
      "Corvane 1.0",
      {"/home/u/.local/share/applications/Corvane 1.0/corvane.desktop", "/home/u/Desktop/c"},
      {{'C', 0x80000001, "Software\\Corvane", "\x01"}, {'V', 0x80000002, "Software\\X", "Path"}}};

  const std::optional<UninstallDatabase> database = ParseUninstallDatabase(written.Bytes());

  ASSERT_TRUE(database);
  EXPECT_EQ(database->product_name, "Corvane 1.0");
  EXPECT_EQ(database->install_folder, "/opt/Corvane");
  EXPECT_EQ(database->file_entries, written.file_entries);
  EXPECT_EQ(database->start_menu_group, "Corvane 1.0");
  EXPECT_EQ(database->shortcut_entries, written.shortcut_entries);
  ASSERT_EQ(database->registry_records.size(), 2u);
  const RegistryRecord& key_record = database->registry_records[0];
  EXPECT_TRUE(key_record.DeletesKey());
  EXPECT_EQ(key_record.root_key, 0x80000001u);
  EXPECT_EQ(key_record.subkey, "Software\\Corvane");
  EXPECT_EQ(key_record.value_name, "") << "0x01 names the default value";
  const RegistryRecord& value_record = database->registry_records[1];
  EXPECT_FALSE(value_record.DeletesKey());
  EXPECT_EQ(value_record.root_key, 0x80000002u);
  EXPECT_EQ(value_record.value_name, "Path");
}

TEST(UninstallDatabase, WithoutRegistryRecordsEndsInThreeZeroBytes) {
  // The last shortcut's terminator, the empty string, the end of the records.
  const std::string bytes = "P\0/opt/P\0a.txt\0\0G\0/home/u/Desktop/p.desktop\0\0\0"s;
  ASSERT_EQ(bytes.substr(bytes.size() - 3), "\0\0\0"s);

  const std::optional<UninstallDatabase> database = ParseUninstallDatabase(bytes);

  ASSERT_TRUE(database);
  EXPECT_EQ(database->shortcut_entries, std::vector<std::string>{"/home/u/Desktop/p.desktop"});
  EXPECT_TRUE(database->registry_records.empty());
  EXPECT_FALSE(ParseUninstallDatabase(bytes.substr(0, bytes.size() - 1)))
      << "without the end of the records the database is incomplete";
}

TEST(UninstallDatabase, RootKeyIsLittleEndian) {
  // After the product, the folder, the empty file list, the empty group and the empty shortcut
  // list comes one 'C' record whose four key bytes are 02 00 00 80.
  const std::string bytes = "Product\0/opt/P\0\0\0\0C\x02\x00\x00\x80Key\0Name\0\0"s;
  const std::optional<UninstallDatabase> database = ParseUninstallDatabase(bytes);
  ASSERT_TRUE(database);
  ASSERT_EQ(database->registry_records.size(), 1u);
  EXPECT_EQ(database->registry_records[0].root_key, 0x80000002u);
}

TEST(UninstallDatabase, ShortOrIncompleteDatabasesCountAsDestroyed) {
  // complete is 25 bytes: Product and its zero (8), the folder and its zero (13), then four zero
  // bytes closing the files, the group, the shortcuts and the records.
  const std::string complete =
      uninstall_test::TestDatabase{"Product", "/opt/Product", {}, "", {}, {}}.Bytes();
  // Both strings share one layout and differ only in the folder's length, so the test expects a
  // 16-byte input to be refused for its size alone.
  const std::string sixteen_bytes = "P\0/opt/Corv\0\0\0\0\0"s;
  const std::string seventeen_bytes = "P\0/opt/Corva\0\0\0\0\0"s;
  ASSERT_EQ(sixteen_bytes.size(), 16u);
  ASSERT_EQ(seventeen_bytes.size(), 17u);
  EXPECT_TRUE(ParseUninstallDatabase(seventeen_bytes)) << "the same layout, one byte longer";

  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"16 bytes, otherwise well formed", sixteen_bytes},
      {"cut inside the install folder", complete.substr(0, 17)},
      {"cut before the end of the shortcuts", complete.substr(0, complete.size() - 2)},
      {"cut inside a root key",
       uninstall_test::TestDatabase{"Product", "/opt/Product", {}, "", {}, {{'C', 1, "K", "V"}}}
           .Bytes()
           .substr(0, 27)},
  };
  // Worked cuts: 17 bytes stops inside /opt/Product, which runs from byte 8 to byte 20; size minus
  // 2 drops the shortcut end mark and the record end mark; 27 bytes of the one-record database
  // keep its 'C' at byte 24 but only two of the four root key bytes.
  for (const auto& test : cases) {
    EXPECT_FALSE(ParseUninstallDatabase(test.bytes)) << test.what;
  }
  EXPECT_TRUE(ParseUninstallDatabase(complete));
}

}  // namespace
}  // namespace uninstall
