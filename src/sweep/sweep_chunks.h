#pragma once

// A plan's variants cut into chunks, one per task of a Slurm job array: chunk
// K of N (counted from 1) holds a run of consecutive variants, the chunks'
// sizes differing by one at most. A task then pays Slurm's start-up once for
// many variants, and an array of a few hundred tasks at most stays below
// Slurm's default limit of 1001.

#include <string>
#include <vector>

namespace corvane {

// Variants from `first` to `last`, counted from 1, both included; none when
// last < first.
struct VariantRange {
  int first = 1;
  int last = 0;

  int count() const { return last >= first ? last - first + 1 : 0; }
};

VariantRange VariantsOfChunk(int chunk, int chunks, int variants);
int ChunkOfVariant(int variant, int chunks, int variants);

// The variants one task runs unless told otherwise: enough for Slurm's few
// seconds per task to be small beside them when a variant takes milliseconds.
inline constexpr int kVariantsPerChunk = 200;
// The most tasks a plan makes unless told: below Slurm's default MaxArraySize.
inline constexpr int kMaxDefaultChunks = 1000;
// The most tasks of an array that run at once unless told: a polite share of
// a cluster.
inline constexpr int kRunningTasksLimit = 50;

// The chunks of a plan: `tasks` when given (above 0, at most one per
// variant), else one per kVariantsPerChunk variants, at most kMaxDefaultChunks.
int ChunksOfPlan(int variants, int tasks);

// Slurm's --array value for these task numbers (ascending): runs of
// consecutive numbers as ranges, and at most kRunningTasksLimit running at
// once, never more than there are tasks ("1-3,7,9-12%8").
std::string ArrayRange(const std::vector<int>& tasks);

}  // namespace corvane
