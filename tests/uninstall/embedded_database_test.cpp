#include "embedded_database.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_support.h"

namespace uninstall {
namespace {

using namespace std::string_literals;

std::string Trailer(std::uint64_t block_size) {
  std::string trailer(kTrailerMagic);
  for (int i = 0; i < 8; ++i)
    trailer += static_cast<char>((block_size >> (8 * i)) & 0xFF);
  return trailer;
}

TEST(EmbeddedDatabase, FindsTheBlockBeforeTheTrailer) {
  uninstall_test::TemporaryFolder folder;
  const std::string block = "Product\0/opt/P\0\0\0\0\0"s + std::string(300, '\xAB');
  const std::string program =
      "\x7F"
      "ELF program bytes"s;

  const struct {
    const char* what;
    std::string file;
    std::optional<std::string> expected;
  } cases[] = {
      {"packed program", program + block + Trailer(block.size()), block},
      {"empty block", program + Trailer(0), ""},
      {"plain program", program, std::nullopt},
      {"shorter than a trailer", "CVUNINDB", std::nullopt},
      {"length beyond the file's start", program + block + Trailer(1u << 20), std::nullopt},
      {"length far beyond any file", program + Trailer(UINT64_MAX), std::nullopt},
  };
  for (const auto& test : cases) {
    const auto file = folder.path() / "program";
    uninstall_test::WriteFile(file, test.file);
    EXPECT_EQ(ReadEmbeddedDatabase(file), test.expected) << test.what;
  }
  EXPECT_EQ(ReadEmbeddedDatabase(folder.path() / "missing"), std::nullopt);
}

}  // namespace
}  // namespace uninstall
