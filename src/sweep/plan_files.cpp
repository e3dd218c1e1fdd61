#include "sweep/plan_files.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <sstream>
#include <system_error>

#include "common/number_format.h"
#include "output/csv_files.h"
#include "sweep/sweep_chunks.h"
#include "sweep/variant_files.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

std::vector<int> AllTasks(int chunks) {
  std::vector<int> tasks(chunks);
  std::iota(tasks.begin(), tasks.end(), 1);
  return tasks;
}

}  // namespace

std::vector<std::string> VariantRunArguments(const fs::path& cli, const fs::path& model,
                                             const SolverSettings& solving) {
  // Full precision: exact numbers for the statistics, and files that name no
  // folder or time, so that the same variant gives the same bytes anywhere.
  std::vector<std::string> arguments = {cli.string(), "run", model.string()};
  for (const std::string& option : RunArguments(solving))
    arguments.push_back(option);
  arguments.insert(arguments.end(), {"--precision", "full"});
  return arguments;
}

std::string SamplesCsvHeader(const SweepDescription& description) {
  std::string text = "variant";
  for (const VariedInput& input : description.inputs)
    text += "," + CsvField(InputTitle(input));
  return text + '\n';
}

std::string SamplesCsvRow(int variant, const std::vector<double>& values) {
  std::string text = std::to_string(variant);
  for (double value : values)
    text += "," + ValueText(value);
  return text + '\n';
}

std::string JobLine(const SweepDescription& description, const fs::path& cli, int variant) {
  const VariantFiles files = FilesOfVariant(fs::path(), variant, description.variants);
  std::string line;
  for (const std::string& argument : VariantRunArguments(cli, files.model, description.solving))
    line += (line.empty() ? "" : " ") + ShellQuoted(argument);
  return line + " 2> " + ShellQuoted(files.log.string()) + '\n';
}

std::string SbatchText(int variants, int chunks, const fs::path& cli) {
  const std::string tasks = std::to_string(chunks);
  return "#!/bin/bash\n"
         "# A Slurm job array over the " +
         std::to_string(variants) + " variants of this sweep, cut into " + tasks +
         " chunks of\n"
         "# consecutive variants: task K runs chunk K on the CPUs it is given. Submit it\n"
         "# from this folder, wherever the folder has been copied to (the nodes must see it):\n"
         "#   sbatch sweep.sbatch      or from elsewhere   sbatch --chdir=DIR DIR/sweep.sbatch\n"
         "# Options given to sbatch win over the lines below, e.g. --cpus-per-task=4,\n"
         "# --time=2:00:00 or --array=1-" +
         tasks + "%" + std::to_string(std::min(chunks, 4)) +
         ". Each task writes its output and\n"
         "# messages into logs/. When the array has ended, `corvane-cli sweep gather .`\n"
         "# gathers the results, and `corvane-cli sweep resubmit .` prints the sbatch\n"
         "# command for the chunks that hold failed or missing variants (--submit runs it).\n"
         "#SBATCH --job-name=corvane-sweep\n"
         "#SBATCH --array=" +
         ArrayRange(AllTasks(chunks)) +
         "\n"
         "#SBATCH --ntasks=1\n"
         "#SBATCH --cpus-per-task=1\n"
         "#SBATCH --output=logs/%x-%A_%a.out\n"
         "#SBATCH --error=logs/%x-%A_%a.err\n"
         "set -euo pipefail\n"
         "chunks=" +
         tasks +
         "\n"
         ": \"${SLURM_ARRAY_TASK_ID:?runs one task of a Slurm job array: submit it with sbatch}\"\n"
         "if [ ! -f sweep.sbatch ] || [ ! -f samples.csv ]; then\n"
         "  echo \"sweep.sbatch: $PWD holds no sweep plan; submit it from its plan's folder\" >&2\n"
         "  exit 64\n"
         "fi\n"
         "exec " +
         ShellQuoted(cli.string()) +
         " sweep task \"$PWD\" --part \"$SLURM_ARRAY_TASK_ID/$chunks\"\n";
}

int ChunksOfSbatch(const std::string& script) {
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("chunks=")) continue;
    int chunks = 0;
    const char* end = line.data() + line.size();
    const auto [at, error] = std::from_chars(line.data() + 7, end, chunks);
    return error == std::errc() && at == end && chunks > 0 ? chunks : 0;
  }
  return 0;
}

}  // namespace corvane
