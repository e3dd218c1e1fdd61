/*
 * Checks the batch confirmation text and ChooseBatchFiles. ChooseBatchFiles opens a multi-file
 * dialog in the given folder and reports an empty choice as an error. It then asks for
 * confirmation and yields the chosen files only on Yes.
 */
#include "shell/batch_choice.h"

#include <gtest/gtest.h>

#include "shell/scripted_prompts.h"

namespace corvane {
namespace {
namespace fs = std::filesystem;

TEST(BatchChoiceTest, TheConfirmationListsEveryFileByName) {
  // Only file names are listed, each indented by five spaces, with carriage returns between lines
  // and the count first.
  EXPECT_EQ(BatchConfirmation({"/w/a.svoc", "/w/sub/b c.svoc"}),
            "Number of model files selected = 2\r\r     a.svoc\r     b c.svoc\r\r"
            "Click \"Yes\" to start simulations; click \"No\" to cancel");
}

TEST(BatchChoiceTest, OnlyChosenAndConfirmedFilesMakeABatch) {
  const std::vector<fs::path> chosen = {"/w/a.svoc", "/w/b.svoc"};
  struct Case {
    const char* what;
    std::optional<std::vector<fs::path>> dialog;
    std::deque<Answer> answers;
    bool batch;
    std::vector<std::string> errors;
  };
  // A cancelled dialog ends quietly, but an empty choice reports kNoModelFilesSelected; only Yes
  // yields the batch.
  const Case cases[] = {
      {"cancelled dialog", std::nullopt, {}, false, {}},
      {"no file", std::vector<fs::path>{}, {}, false, {kNoModelFilesSelected}},
      {"not confirmed", chosen, {Answer::No}, false, {}},
      {"confirmed", chosen, {Answer::Yes}, true, {}},
  };
  for (const Case& test : cases) {
    // A fresh ScriptedPrompts per case keeps the recorded errors and folders to one case.
    ScriptedPrompts prompts;
    prompts.fileLists.push_back(test.dialog);
    prompts.answers = test.answers;
    std::optional<std::vector<fs::path>> files = ChooseBatchFiles(prompts, "/w");
    EXPECT_EQ(files.has_value(), test.batch) << test.what;
    if (files) {
      EXPECT_EQ(*files, chosen);
    }
    EXPECT_EQ(prompts.errors, test.errors) << test.what;
    // The dialog opened in the given folder in every case, even when it was cancelled.
    EXPECT_EQ(prompts.openFolders, std::vector<fs::path>{"/w"}) << test.what;
    EXPECT_TRUE(prompts.allUsed()) << test.what;
  }
}

}  // namespace
}  // namespace corvane
