#include "sweep/sweep_plan.h"

#include <algorithm>
#include <system_error>

#include "common/parallel_for.h"
#include "common/text_file.h"
#include "compiler/compile.h"
#include "document/model_file.h"
#include "output/csv_files.h"
#include "sweep/input_cells.h"
#include "sweep/summarised_columns.h"
#include "sweep/variant_files.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

std::string ValuesText(const std::vector<double>& values) {
  std::string text;
  for (double value : values)
    text += (text.empty() ? "" : ", ") + ValueText(value);
  return text;
}

}  // namespace

Status MakeSweepPlan(const SweepDescription& description, const ModelDocument& base,
                     SweepPlan& plan) {
  std::vector<InputCell> cells;
  if (Status status = FindInputCells(base, description.inputs, cells); !status.ok()) return status;
  SweepPlan made;
  made.samples = DrawSamples(description);
  for (std::size_t variant = 0; variant < made.samples.size(); ++variant) {
    ModelDocument document = base;
    for (std::size_t input = 0; input < cells.size(); ++input)
      WriteValue(document, cells[input], made.samples[variant][input]);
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
                                             const VariantSolving& solving) {
  // Full precision: exact numbers for the statistics, and files that name no
  // folder or time, so that the same variant gives the same bytes anywhere.
  std::vector<std::string> arguments = {cli.string(), "run", model.string()};
  for (const std::string& option : solving.RunOptions())
    arguments.push_back(option);
  arguments.insert(arguments.end(), {"--precision", "full"});
  return arguments;
}

std::string SamplesCsvText(const SweepDescription& description, const Samples& samples) {
  std::string text = "variant";
  for (const VariedInput& input : description.inputs)
    text += "," + CsvField(InputName(input));
  text += '\n';
  for (std::size_t variant = 0; variant < samples.size(); ++variant) {
    text += std::to_string(variant + 1);
    for (double value : samples[variant])
      text += "," + ValueText(value);
    text += '\n';
  }
  return text;
}

std::string JobsText(const SweepDescription& description, const fs::path& folder,
                     const fs::path& cli) {
  std::string text;
  for (int variant = 1; variant <= description.variants; ++variant) {
    const VariantFiles files = FilesOfVariant(folder, variant, description.variants);
    std::string line;
    for (const std::string& argument : VariantRunArguments(cli, files.model, description.solving))
      line += (line.empty() ? "" : " ") + ShellQuoted(argument);
    text += line + " 2> " + ShellQuoted(files.log.string()) + '\n';
  }
  return text;
}

std::string SbatchText(int variants, const fs::path& folder) {
  const std::string jobs = ShellQuoted((folder / kJobsFile).string());
  return "#!/bin/bash\n"
         "# A Slurm job array over the variants of this sweep: task i runs line i of\n"
         "# jobs.txt. Submit with: sbatch sweep.sbatch (add e.g. --array=1-" +
         std::to_string(variants) +
         "%50 to run at most 50 at once).\n"
         "#SBATCH --job-name=corvane-sweep\n"
         "#SBATCH --array=1-" +
         std::to_string(variants) +
         "\n"
         "#SBATCH --ntasks=1\n"
         "#SBATCH --cpus-per-task=1\n"
         "set -euo pipefail\n"
         ": \"${SLURM_ARRAY_TASK_ID:?runs one variant of a Slurm job array}\"\n"
         "job=$(sed -n \"${SLURM_ARRAY_TASK_ID}p\" " +
         jobs +
         ")\n"
         "[ -n \"$job\" ] || { echo \"no variant $SLURM_ARRAY_TASK_ID in \"" +
         jobs +
         " >&2; exit 64; }\n"
         "exec bash -c \"$job\"\n";
}

Status WriteSweepPlan(const SweepDescription& description, const std::string& sweepText,
                      const SweepPlan& plan, const fs::path& folder, const fs::path& cli,
                      int threads) {
  const std::string samples = SamplesCsvText(description, plan.samples);
  std::string existing;
  if (fs::exists(folder / kSamplesFile) && ReadFileBytes(folder / kSamplesFile, existing).ok() &&
      existing != samples)
    return Status::Fault("The folder " + folder.string() +
                         " holds the plan of another sweep (its samples.csv differs); choose "
                         "another folder, or empty this one first");
  std::error_code error;
  fs::create_directories(folder / "runs", error);
  if (error)
    return Status::IoFailure("Cannot create the folder " + (folder / "runs").string() + ": " +
                             error.message());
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
      {kJobsFile, JobsText(description, folder, cli)},
      {kSbatchFile, SbatchText(description.variants, folder)},
      {kSamplesFile, samples},  // last: a plan is whole when its samples.csv stands
  };
  for (const auto& [name, text] : files)
    if (Status status = WriteFileAtomically(folder / name, text); !status.ok()) return status;
  fs::permissions(folder / kSbatchFile, fs::perms::owner_exec | fs::perms::group_exec,
                  fs::perm_options::add, error);
  return Status::Ok();
}

std::optional<PlanFault> PlanSweepFile(const fs::path& sweepFile, const ModelDocument& labelled,
                                       const fs::path& folder, const fs::path& cli,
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
  if (Status status = WriteSweepPlan(description, text, plan, folder, cli, threads); !status.ok())
    return PlanFault{folder, status};
  return std::nullopt;
}

}  // namespace corvane
