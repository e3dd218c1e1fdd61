// corvane-cli under a locale whose decimal mark is the comma reads its
// options, models and descriptions and writes its files exactly as under C.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "document/model_file.h"
#include "support/cli_runner.h"
#include "support/model_builder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The lines of a standard CSV file but its folder and date lines.
std::string WithoutFolderAndDate(std::string bytes) {
  for (int line = 0; line < 2; ++line) {
    const std::size_t start = bytes.find("\r\n") + 2;
    bytes.erase(start, bytes.find("\r\n", start) + 2 - start);
  }
  return bytes;
}

class LocaleTest : public CliTest {
 protected:
  // Runs corvane-cli with LC_ALL set to `locale`.
  CliRun CliUnder(const char* locale, const std::vector<std::string>& arguments) {
    const char* before = std::getenv("LC_ALL");
    const std::string kept = before ? before : "";
    ::setenv("LC_ALL", locale, 1);
    CliRun run = Cli(arguments);
    if (before)
      ::setenv("LC_ALL", kept.c_str(), 1);
    else
      ::unsetenv("LC_ALL");
    return run;
  }
};

TEST_F(LocaleTest, ADecimalCommaLocaleChangesNoNumber) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  std::setlocale(LC_ALL, before.c_str());
  if (!german) GTEST_SKIP() << "no de_DE.UTF-8 locale here";

  ModelDocument document = SinkModel();
  AddComponent(document, TableId::KD, Layer("S", "Board", "10", "0.0025", "3.5e-9"));
  const fs::path model = folder_ / "room.svoc";
  ASSERT_TRUE(WriteModel(model, document).ok());
  Write("room.sweep.toml",
        "model = \"room.svoc\"\nsolver = \"bdf\"\nrtol = 2.5e-10\nlayers = 20\n"
        "summarise = [\"Air\"]\n[sampling]\nmethod = \"latin-hypercube\"\nvariants = 3\n"
        "[[input]]\ntable = \"Diffusional sources\"\ncomponent = \"Board\"\n"
        "row = \"Diffusion coefficient in material (m2/h)\"\ndistribution = \"log-uniform\"\n"
        "min = 1.5e-10\nmax = 2.5e-9\n");
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    const fs::path out = folder_ / locale;
    fs::create_directories(out / "full");
    fs::create_directories(out / "standard");
    for (const char* precision : {"full", "standard"}) {
      const CliRun run = CliUnder(
          locale, {"run", model.string(), "--solver", "bdf", "--layers", "converged", "--rtol",
                   "2.5e-9", "--precision", precision == std::string("full") ? "full" : "normal",
                   "--out", (out / precision).string()});
      ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    const CliRun plan = CliUnder(locale, {"sweep", "plan", (folder_ / "room.sweep.toml").string(),
                                          "--out", (out / "sweep").string()});
    ASSERT_EQ(plan.exitCode, 0) << plan.err;
  }
  const fs::path c = folder_ / "C";
  const fs::path german_ = folder_ / "de_DE.UTF-8";
  for (const char* file : {"full/room.csv", "full/room(Rate).csv", "full/room(Layers).txt",
                           "standard/room(Layers).txt", "sweep/samples.csv"})
    EXPECT_EQ(Bytes(german_ / file), Bytes(c / file)) << file;
  EXPECT_NE(Bytes(c / "full/room(Layers).txt").find("converged (tolerance 0.0001)"),
            std::string::npos);
  for (const char* file : {"standard/room.csv", "standard/room(Rate).csv"})
    EXPECT_EQ(WithoutFolderAndDate(Bytes(german_ / file)), WithoutFolderAndDate(Bytes(c / file)))
        << file;
  EXPECT_NE(Bytes(c / "sweep/jobs.txt").find("'--layers' '20' '--rtol' '2.5e-10'"),
            std::string::npos);
  EXPECT_EQ(Bytes(german_ / "sweep/jobs.txt"), Bytes(c / "sweep/jobs.txt"));
}

}  // namespace
}  // namespace corvane
