// The system files that ship with the program have the shape the program
// relies on.
#include <gtest/gtest.h>

#include "common/text_encoding.h"
#include "common/text_file.h"
#include "document/model_file.h"
#include "shell/display_mode.h"
#include "shell/row_labels.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

const fs::path kSystem = fs::path(CORVANE_DATA) / "int";

std::vector<std::string> Lines(const fs::path& file) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(file, bytes).ok()) << file;
  return SplitLines(DecodeText(bytes));
}

TEST(ShippedData, LabelSetsHaveOneLabelPerRowAndDifferOnlyInSuperscripts) {
  for (const TableKind& kind : TableKinds()) {
    std::vector<std::string> superscript = Lines(kSystem / "sub0" / kind.paramListFile);
    std::vector<std::string> plain = Lines(kSystem / "sub1" / kind.paramListFile);
    ASSERT_EQ(static_cast<int>(superscript.size()), kind.rowCount) << kind.paramListFile;
    ASSERT_EQ(plain.size(), superscript.size()) << kind.paramListFile;
    for (std::size_t row = 0; row < plain.size(); ++row) {
      std::string expected = superscript[row];
      for (auto [from, to] : {std::pair{"²", "2"}, std::pair{"³", "3"}})
        for (std::size_t at; (at = expected.find(from)) != std::string::npos;)
          expected.replace(at, std::string_view(from).size(), to);
      EXPECT_EQ(plain[row], expected) << kind.paramListFile << " row " << row;
      EXPECT_FALSE(plain[row].empty());
    }
  }
}

TEST(ShippedData, OutputCatalogueFollowsTheLineRule) {
  for (const char* set : {"sub0", "sub1"}) {
    std::vector<std::string> lines = Lines(kSystem / set / "outputOptions.txt");
    ASSERT_EQ(lines.size(), 19u) << set;
    for (int n = 0; n <= 12; ++n) {
      int line = n + (n > 0) + (n > 2) + (n > 3) + (n > 6) + (n > 9) + (n > 11);
      EXPECT_TRUE(lines[line].starts_with(std::to_string(n) + ")")) << set << " option " << n;
    }
    for (int header : {1, 4, 6, 10, 14, 17})
      EXPECT_TRUE(lines[header].starts_with("=")) << set;
  }
}

TEST(ShippedData, TemplateIsAnUntouchedNewModel) {
  ModelDocument document;
  ASSERT_TRUE(LoadRowLabels(document, kSystem / "sub0").ok());
  ASSERT_TRUE(ReadModel(kSystem / "model-0.svoc", document).ok());
  EXPECT_EQ(document.roomVolume, "");
  EXPECT_EQ(document.baseVentilation, "");
  EXPECT_EQ(document.airInitial, "0.0");
  EXPECT_EQ(document.duration, "100");
  EXPECT_EQ(kTimeUnits[document.timeUnit], std::string("hours"));
  EXPECT_EQ(kOutputPointChoices[document.outputPoints], 100);
  for (const ComponentTable& table : document.tables)
    EXPECT_EQ(table.c_avail, 1);

  int mode = -1;
  ASSERT_TRUE(ReadDisplayMode(kSystem / "dsp-mode.txt", mode).ok());
  EXPECT_EQ(mode, 0);
}

}  // namespace
}  // namespace corvane
