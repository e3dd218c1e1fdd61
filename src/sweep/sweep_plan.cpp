#include "sweep/sweep_plan.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <sstream>
#include <system_error>

#include "common/number_format.h"
#include "common/parallel_for.h"
#include "common/text_file.h"
#include "compiler/compile.h"
#include "document/model_file.h"
#include "output/csv_files.h"
#include "study/input_cells.h"
#include "sweep/summarised_columns.h"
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

std::string ValuesText(const std::vector<double>& values) {
  std::string text;
  for (double value : values)
    text += (text.empty() ? "" : ", ") + ValueText(value);
  return text;
}

}  // namespace

Status MakeSweepPlan(const SweepDescription& description, const ModelDocument& base,
                     SweepPlan& plan) {
  std::vector<FoundInput> inputs;
  if (Status status = FindNumberInputs(base, InputNames(description), inputs); !status.ok())
    return status;
  SweepPlan made;
  made.samples = DrawSamples(SamplingPlanOf(description));
  for (std::size_t variant = 0; variant < made.samples.size(); ++variant) {
    ModelDocument document = base;
    for (std::size_t input = 0; input < inputs.size(); ++input)
      WriteValue(document, inputs[input], made.samples[variant][input]);
    const CompileResult compiled = CompileModel(document);
    if (!compiled.outcome.ok()) {
      std::string message = compiled.outcome.status.text();
      std::replace(message.begin(), message.end(), '\r', ' ');
      return Status::Fault("variant " + std::to_string(variant + 1) + " (" +
                           ValuesText(made.samples[variant]) + ") does not compile: " + message);
    }
    if (variant == 0)
      if (Status status = CheckSummarisedColumns(*compiled.compiled, description.summarised,
                                                 description.summarisedLine);
          !status.ok())
        return status;
    made.modelFiles.push_back(ModelFileBytes(document));
  }
  plan = std::move(made);
  return Status::Ok();
}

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

std::string SamplesCsvText(const SweepDescription& description, const Samples& samples) {
  std::string text = "variant";
  for (const VariedInput& input : description.inputs)
    text += "," + CsvField(InputTitle(input));
  text += '\n';
  for (std::size_t variant = 0; variant < samples.size(); ++variant) {
    text += std::to_string(variant + 1);
    for (double value : samples[variant])
      text += "," + ValueText(value);
    text += '\n';
  }
  return text;
}

std::string JobsText(const SweepDescription& description, const fs::path& cli) {
  std::string text;
  for (int variant = 1; variant <= description.variants; ++variant) {
    const VariantFiles files = FilesOfVariant(fs::path(), variant, description.variants);
    std::string line;
    for (const std::string& argument : VariantRunArguments(cli, files.model, description.solving))
      line += (line.empty() ? "" : " ") + ShellQuoted(argument);
    text += line + " 2> " + ShellQuoted(files.log.string()) + '\n';
  }
  return text;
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

Status WriteSweepPlan(const SweepDescription& description, const std::string& sweepText,
                      const SweepPlan& plan, const fs::path& folder, const PlanScripts& scripts,
                      int threads) {
  const std::string samples = SamplesCsvText(description, plan.samples);
  std::string existing;
  if (fs::exists(folder / kSamplesFile) && ReadFileBytes(folder / kSamplesFile, existing).ok() &&
      existing != samples)
    return Status::Fault("The folder " + folder.string() +
                         " holds the plan of another sweep (its samples.csv differs); choose "
                         "another folder, or empty this one first");
  std::error_code error;
  for (const char* sub : {kRunsFolder, kLogsFolder}) {
    fs::create_directories(folder / sub, error);
    if (error)
      return Status::IoFailure("Cannot create the folder " + (folder / sub).string() + ": " +
                               error.message());
  }
  // The variants written side by side: each write waits for the disk.
  std::vector<Status> written(description.variants, Status::Ok());
  ParallelFor(written.size(), threads, [&](std::size_t k) {
    const int variant = static_cast<int>(k) + 1;
    const VariantFiles files = FilesOfVariant(folder, variant, description.variants);
    const std::string& bytes = plan.modelFiles[k];
    std::string earlier;
    std::error_code ignored;
    if (fs::exists(files.model, ignored) && ReadFileBytes(files.model, earlier).ok()) {
      if (earlier == bytes) return;  // the same variant, results and all
      // Results of an earlier model of this variant (the base model has
      // changed since) are no longer its results.
      for (const fs::path& stale : {files.concentrationCsv, files.fluxCsv, files.log})
        fs::remove(stale, ignored);
    }
    written[k] = WriteFileAtomically(files.model, bytes, Durability::kDeferred);
  });
  for (const Status& status : written)
    if (!status.ok()) return status;
  // The variants durable at once, before samples.csv says the plan is whole.
  if (Status status = SyncFileSystem(folder); !status.ok()) return status;
  const std::pair<const char*, std::string> files[] = {
      {kSweepCopyFile, sweepText},
      {kJobsFile, JobsText(description, scripts.cli)},
      {kSbatchFile, SbatchText(description.variants,
                               ChunksOfPlan(description.variants, scripts.tasks), scripts.cli)},
      {kSamplesFile, samples},  // last: a plan is whole when its samples.csv stands
  };
  for (const auto& [name, text] : files)
    if (Status status = WriteFileAtomically(folder / name, text); !status.ok()) return status;
  fs::permissions(folder / kSbatchFile, fs::perms::owner_exec | fs::perms::group_exec,
                  fs::perm_options::add, error);
  return Status::Ok();
}

Status ReadPlannedSweep(const fs::path& folder, SweepDescription& description) {
  if (!fs::exists(folder / kSweepCopyFile))
    return Status::IoFailure("no sweep plan in " + folder.string() + " (no " + kSweepCopyFile +
                             ")");
  return ReadSweepDescription(folder / kSweepCopyFile, description);
}

std::optional<PlanFault> PlanSweepFile(const fs::path& sweepFile, const ModelDocument& labelled,
                                       const fs::path& folder, const PlanScripts& scripts,
                                       SweepDescription& description, int threads) {
  std::string text;
  if (Status status = ReadFileBytes(sweepFile, text); !status.ok())
    return PlanFault{sweepFile, status};
  if (Status status = ParseSweepDescription(text, sweepFile, description); !status.ok())
    return PlanFault{sweepFile, status};
  std::string bytes;
  if (Status status = ReadFileBytes(description.model, bytes); !status.ok())
    return PlanFault{description.model, status};
  ModelDocument base = labelled;
  if (Status status = ParseModel(bytes, base); !status.ok()) {
    // The reader gives a value out of place as an I/O failure whose detail
    // says where; the file was read, so it is the model that is at fault.
    return PlanFault{description.model,
                     Status::Fault(status.isIoFailure() ? status.detail() : status.text())};
  }
  SweepPlan plan;
  if (Status status = MakeSweepPlan(description, base, plan); !status.ok())
    return PlanFault{sweepFile, status};
  if (Status status = WriteSweepPlan(description, text, plan, folder, scripts, threads);
      !status.ok())
    return PlanFault{folder, status};
  return std::nullopt;
}

}  // namespace corvane
