// corvane-cli installed where nothing may be written: the commands that only
// read the program's files work without a user data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "document/model_file.h"
#include "support/cli_runner.h"
#include "support/model_builder.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

// Sets an environment variable for one scope (unsets it for nullopt).
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(CliTest, CheckInspectAndRunNeedNoWritableDataFolder) {
  // An installation in PREFIX/bin and PREFIX/share/corvane. Root could still
  // write there, but no command tries: the user's data folder cannot be made
  // at all, because a regular file stands where its parent should be.
  const fs::path prefix = folder_ / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "corvane");
  fs::copy_file(CORVANE_CLI, prefix / "bin" / "corvane-cli");
  fs::copy(fs::path(CORVANE_DATA) / "int", prefix / "share" / "corvane" / "int",
           fs::copy_options::recursive);
  program_ = (prefix / "bin" / "corvane-cli").string();
  const fs::path blocked = Write("not-a-folder", "");
  ScopedEnvironment home("HOME", (blocked / "home").string());
  ScopedEnvironment dataHome("XDG_DATA_HOME", std::nullopt);

  ModelDocument document = ValidModel();
  document.duration = "1";
  const fs::path model = folder_ / "room.svoc";
  ASSERT_TRUE(WriteModel(model, document).ok());
  const CliRun check = Cli({"check", model.string()});
  EXPECT_EQ(check.exitCode, 0) << check.err;
  EXPECT_EQ(check.out, "Compilation successful.\n");
  const CliRun inspect = Cli({"inspect", model.string()});
  EXPECT_EQ(inspect.exitCode, 0) << inspect.err;
  EXPECT_TRUE(inspect.out.starts_with("Compiled SVOC Model: File name = room.svoc"));
  const CliRun run = Cli({"run", model.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists(folder_ / "room.csv"));
}

}  // namespace
}  // namespace corvane
