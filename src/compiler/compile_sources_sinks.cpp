// Empirical sources (no state variable) and Langmuir/Freundlich surface sinks
// (one state variable each: the surface concentration).
#include <charconv>

#include "common/text_encoding.h"
#include "compiler/compile_steps.h"
#include "document/number_test.h"
#include "document/table_descriptions.h"

namespace corvane {
namespace {

// A parameter that is not a number ("n.a.") means "never" or "not used".
constexpr double kNotApplicable = 1e10;

}  // namespace

// Empirical sources allocate no variable, so IsVoid treats any of them as the model doing
// something.
void CompileEmpiricalSources(const ComponentTable& table, CompileContext& context) {
  for (int column = 1; column < table.c_avail; ++column) {
    src0_t& source = context.model().SRC0.emplace_back();
    source.name = table.name(column);
    std::string type = Trim(Cell(table, column, Src0Rows::Type));
    // The type must be a number that fills the whole trimmed cell. "3a" stops before the end and
    // records a fault, and a blank cell fails the empty test.
    auto [end, error] = std::from_chars(type.data(), type.data() + type.size(), source.srcType);
    if (type.empty() || error != std::errc() || end != type.data() + type.size())
      context.fault(table, column, Src0Rows::Type, "\"" + type + "\" is not a source type number");
    // Each of the three parameters is read without trimming. Any that do not parse, such as
    // "n.a.", become kNotApplicable (1e10) with no fault.
    for (int p = 0; p < 3; ++p)
      source.p[p] =
          ParseNumber(Cell(table, column, Src0Rows::FirstParameter + p)).value_or(kNotApplicable);
  }
}

void CompileSurfaceSinks(const ComponentTable& table, CompileContext& context) {
  for (int column = 1; column < table.c_avail; ++column) {
    sink2_t& sink = context.model().Sink_2.emplace_back();
    sink.name = table.name(column);
    const std::string& type = Cell(table, column, SinkRows::Model);
    if (Trim(type).empty()) context.fault(table, column, SinkRows::Model, "the sink type is empty");
    // The first untrimmed character is the sink type. Only 'F' reads the Alpha and Beta rows into
    // na and nd.
    sink.SinkType = type.empty() ? 0 : type.front();
    sink.col_x = column;
    sink.S0 = context.number(table, column, SinkRows::Area);
    sink.ka = context.number(table, column, SinkRows::Adsorption);
    sink.kd = context.number(table, column, SinkRows::Desorption);
    sink.M0 = context.number(table, column, SinkRows::Initial);
    // One variable per sink, starting at M0 exactly as read, with no conversion.
    sink.eqx = context.allocate(sink.M0);
    if (sink.SinkType == 'F') {
      sink.na = context.number(table, column, SinkRows::Alpha);
      sink.nd = context.number(table, column, SinkRows::Beta);
    }
  }
}

}  // namespace corvane
