#pragma once

// Runs the variants of a sweep on this machine, N at once on threads of this
// process. Each variant runs as `corvane-cli run VARIANT --solver S
// --precision full` (its line in jobs.txt) runs it, through the same run
// pipeline, so its CSV files are the same bytes; what that command would say
// of a failure goes into the variant's log instead.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "document/model_document.h"
#include "sweep/sweep_description.h"
#include "sweep/variant_files.h"

namespace corvane {

// Runs one variant: opens its model into a copy of `labelled` (a document
// holding the program's row labels), compiles and runs it as `solving` says
// and writes its full-precision CSV files beside it,
// leaving them to be made durable with the others (SyncFileSystem). The log
// holds the run's messages, empty when there are none.
void RunVariant(const VariantFiles& files, const ModelDocument& labelled,
                const SolverSettings& solving);

// Runs the given variants (numbers from 1) of the plan in `folder` of
// `variants` variants, at most `parallel` at once. Once `stop` is set no
// further variant starts; the running ones finish. `finished` is called after
// each variant, one call at a time, from the thread that ran it. Returns the
// number of variants that ran.
int RunVariants(const std::filesystem::path& folder, int variants, const std::vector<int>& toRun,
                const ModelDocument& labelled, const SolverSettings& solving, int parallel,
                const std::atomic<bool>& stop, const std::function<void(int done)>& finished);

}  // namespace corvane
