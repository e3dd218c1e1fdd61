// corvane-cli's file commands, run as a user would run them.
#include <gtest/gtest.h>

#include "common/text_file.h"
#include "document/model_file.h"
#include "support/cli_runner.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

TEST_F(CliTest, CheckFileGivesTheVerdictOfTheFormatStepOfCheck) {
  std::string valid = ReadFixture("full.svoc");
  CliRun ok = Cli({"check-file", Write("ok.svoc", valid).string()});
  EXPECT_EQ(ok.out, "OK\n");
  EXPECT_EQ(ok.err, "");
  EXPECT_EQ(ok.exitCode, 0);

  std::string cut = valid.substr(0, valid.find(PageMarker(10))) + PageMarker(10) + "\r\n";
  struct Case {
    std::string file;
    const char* message;  // on standard error
    int exitCode;
  };
  const Case kCases[] = {
      {Write("bom.svoc", "\xEF\xBB\xBF" + valid).string(), kUnrecognizableFormat, 1},
      {Write("cut.svoc", cut).string(), kIncompleteFile, 1},
      {Write("short.svoc", "SVO").string(), "shorter than four bytes", 1},  // read, but no model
      {folder_.string(), "File I/O error.", 2},
      {(folder_ / "none.svoc").string(), "File I/O error.", 2},
  };
  for (const Case& c : kCases) {
    CliRun checkFile = Cli({"check-file", c.file});
    CliRun check = Cli({"check", c.file});
    EXPECT_EQ(checkFile.exitCode, c.exitCode) << c.file;
    EXPECT_EQ(checkFile.out, "") << c.file;
    EXPECT_NE(checkFile.err.find(c.message), std::string::npos) << checkFile.err;
    EXPECT_EQ(check.exitCode, checkFile.exitCode) << c.file;
    EXPECT_EQ(check.out, "") << c.file;
    EXPECT_EQ(check.err, checkFile.err) << c.file;
  }
}

TEST_F(CliTest, ModelFileThatIsReadButMalformedIsAModelFault) {
  // Text where the format has the number of notes lines: the format check
  // passes, the reader refuses the file.
  std::string valid = ReadFixture("full.svoc");
  std::string marker = PageMarker(0) + "\r\n";
  std::string bad = valid;
  bad.insert(bad.find(marker) + marker.size(), "many\r\n");
  fs::path model = Write("bad.svoc", bad);
  EXPECT_EQ(Cli({"check-file", model.string()}).exitCode, 0);
  for (const char* command : {"check", "inspect", "run", "resave"}) {
    std::vector<std::string> arguments = {command, model.string()};
    if (std::string(command) == "resave") arguments.push_back((folder_ / "out.svoc").string());
    CliRun run = Cli(arguments);
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_EQ(run.out, "") << command;
    EXPECT_NE(run.err.find("bad.svoc: line 3: an integer was expected, found \"many\""),
              std::string::npos)
        << command << ": " << run.err;
  }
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

TEST_F(CliTest, EveryCommandHasHelpWithAnExample) {
  for (const char* command : {"check-file", "resave", "check", "inspect", "run", "batch"}) {
    CliRun help = Cli({command, "--help"});
    EXPECT_EQ(help.exitCode, 0) << command;
    EXPECT_NE(help.out.find("Usage"), std::string::npos) << command;
    EXPECT_NE(help.out.find(std::string("Example: corvane-cli ") + command), std::string::npos)
        << help.out;
  }
  CliRun help = Cli({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Exit codes:"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("Example: corvane-cli"), std::string::npos) << help.out;
  CliRun version = Cli({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.out.starts_with("corvane-cli ")) << version.out;
}

TEST_F(CliTest, EveryWrongCommandLineIsAUsageError) {
  fs::path model = Write("m.svoc", ReadFixture("full.svoc"));
  const struct {
    std::vector<std::string> arguments;
    std::string says;  // part of the message, where it matters
  } kCases[] = {
      {{}, "A subcommand is required"},
      {{"frobnicate"}, "corvane-cli: unknown command 'frobnicate'"},
      {{"sweep", "frob", "x"}, "corvane-cli sweep: unknown command 'frob'"},
      {{"check"}, ""},                                   // missing model
      {{"check", model.string(), "extra"}, ""},          // one argument too many
      {{"run", model.string(), "--speed", "fast"}, ""},  // value not allowed
      {{"run", model.string(), "--save", "--speed", "slow"},
       ""},  // options that exclude each other
      {{"batch", model.string(), "--jobs", "0"}, "not in range 1 to 64"},
      {{"sweep", "run", "s.sweep.toml", "--out", "o", "--jobs", "0"}, "not in range 1 to 1024"},
      {{"check", model.string(), "--no-such-option"}, ""},
      {{"run", model.string(), "--solver", "bdf", "--layers", "5"},
       "multiple of 10 from 10 to 1280"},
      {{"run", model.string(), "--solver", "bdf", "--layers", "2000"}, "multiple of 10"},
      {{"run", model.string(), "--solver", "bdf", "--layers", "fine"}, "none of model"},
      {{"run", model.string(), "--layers", "40"}, "with the stiff solver"},
      {{"run", model.string(), "--solver", "bdf", "--rtol", "1e-15"}, "between 1e-14 and 1e-3"},
      {{"run", model.string(), "--solver", "bdf", "--rtol", "1e-3"}, "between 1e-14 and 1e-3"},
      {{"run", model.string(), "--rtol", "1e-10"}, "applies to the stiff solver (bdf) only"},
      {{"run", model.string(), "--out", ""}, "--out: an empty folder name"},
      {{"fit", "f.fit.toml", "--out", ""}, "--out: an empty folder name"},
      {{"sweep", "plan", "s.sweep.toml", "--out", ""}, "--out: an empty folder name"},
      {{"sweep", "gather", ""}, "DIR: an empty folder name"},
  };
  for (const auto& c : kCases) {
    CliRun run = Cli(c.arguments);
    const std::string what = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(run.exitCode, 64) << what;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_NE(run.err, "") << what;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << what << ": " << run.err;
  }
}

}  // namespace
}  // namespace corvane
