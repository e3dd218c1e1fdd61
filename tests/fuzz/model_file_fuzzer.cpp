// Model file bytes through the format check, the reader, the writer, the
// compiler and the Inspect report. Besides crashes and sanitizer reports it
// stops on a broken promise: a document read from a file is written in the
// program's own form, which reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "compiler/compile.h"
#include "document/model_file.h"
#include "fuzz_model.h"
#include "report/inspect_report.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Status check = CheckModelBytes(bytes);
  ModelDocument document = fuzz::LabelledDocument();
  const Status read = ParseModel(bytes, document);
  if (read.ok() && !check.ok()) std::abort();  // the reader checks first
  if (!read.ok()) return 0;

  const std::string written = ModelFileBytes(document);
  ModelDocument again = fuzz::LabelledDocument();
  if (!ParseModel(written, again).ok() || ModelFileBytes(again) != written) std::abort();

  CompileResult compiled = CompileModel(document);
  if (!compiled.outcome.ok()) return 0;
  std::vector<std::string> lines;
  InspectReport(*compiled.compiled, {"fuzz.svoc", "1/1/2000", "00:00:00"},
                fuzz::OutputCatalogue(), lines);
  return 0;
}
