// corvane-cli's file commands, run as a user would run them.
#include <gtest/gtest.h>

#include "common/text_file.h"
#include "document/model_file.h"
#include "support/cli_runner.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

TEST_F(CliTest, CheckFilePrintsTheFormatStatus) {
  std::string valid = ReadFixture("full.svoc");
  CliRun ok = Cli({"check-file", Write("ok.svoc", valid).string()});
  EXPECT_EQ(ok.out, "OK\n");
  EXPECT_EQ(ok.exitCode, 0);

  CliRun bom = Cli({"check-file", Write("bom.svoc", "\xEF\xBB\xBF" + valid).string()});
  EXPECT_EQ(bom.out, "Error in loading model: Unrecognizable file format\n");
  EXPECT_EQ(bom.exitCode, 1);

  std::string cut = valid.substr(0, valid.find(PageMarker(10))) + PageMarker(10) + "\r\n";
  CliRun incomplete = Cli({"check-file", Write("cut.svoc", cut).string()});
  EXPECT_EQ(incomplete.out, "The file is incomplete or corrupted\n");
  EXPECT_EQ(incomplete.exitCode, 1);

  CliRun folder = Cli({"check-file", folder_.string()});
  EXPECT_EQ(folder.out, "");
  EXPECT_NE(folder.err.find("File I/O error."), std::string::npos);
  EXPECT_EQ(folder.exitCode, 2);
}

TEST_F(CliTest, ResaveReproducesFilesByteForByte) {
  for (const fs::path& model : {fs::path(CORVANE_FIXTURES) / "full.svoc",
                                fs::path(CORVANE_DATA) / "int" / "model-0.svoc"}) {
    fs::path copy = folder_ / "copy.svoc";
    CliRun run = Cli({"resave", model.string(), copy.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Bytes(copy), Bytes(model)) << model;
  }
  for (const fs::directory_entry& demo :
       fs::directory_iterator(fs::path(CORVANE_DATA) / "work" / "Demos")) {
    if (demo.path().extension() != ".svoc") continue;
    fs::path copy = folder_ / "demo.svoc";
    ASSERT_EQ(Cli({"resave", demo.path().string(), copy.string()}).exitCode, 0);
    EXPECT_EQ(Bytes(copy), Bytes(demo.path())) << demo.path();
  }
}

TEST_F(CliTest, ResaveNormalisesInPlaceAndKeepsTheFileOnErrors) {
  std::string lf;
  for (char c : ReadFixture("full.svoc"))
    if (c != '\r') lf += c;
  fs::path model = Write("model.svoc", lf + "trailing junk\n");
  ASSERT_EQ(Cli({"resave", model.string(), model.string()}).exitCode, 0);
  EXPECT_EQ(Bytes(model), ReadFixture("full.svoc"));

  fs::path broken = Write("broken.svoc", "SVOC but nothing else\r\n");
  CliRun refused = Cli({"resave", broken.string(), broken.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("The file is incomplete or corrupted"), std::string::npos);
  EXPECT_EQ(Bytes(broken), "SVOC but nothing else\r\n");

  CliRun unwritable = Cli({"resave", model.string(), (folder_ / "no" / "x.svoc").string()});
  EXPECT_EQ(unwritable.exitCode, 2);
  EXPECT_NE(unwritable.err.find("File I/O error."), std::string::npos);
}

TEST_F(CliTest, EveryCommandHasHelp) {
  for (const char* command : {"check-file", "resave"}) {
    CliRun help = Cli({command, "--help"});
    EXPECT_EQ(help.exitCode, 0) << command;
    EXPECT_NE(help.out.find("Usage"), std::string::npos) << command;
  }
  CliRun none = Cli({});
  EXPECT_NE(none.exitCode, 0);
}

}  // namespace
}  // namespace corvane
