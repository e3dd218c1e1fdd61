// Empirical sources (no state variable) and Langmuir/Freundlich surface sinks
// (one state variable each: the surface concentration).
#include <charconv>

#include "common/text_encoding.h"
#include "compiler/compile_steps.h"
#include "document/number_test.h"

namespace corvane {
namespace {

// A parameter that is not a number ("n.a.") means "never" or "not used".
constexpr double kNotApplicable = 1e10;

}  // namespace

void CompileEmpiricalSources(const ComponentTable& table, CompileContext& context) {
  for (int column = 1; column < table.c_avail; ++column) {
    src0_t& source = context.model().SRC0.emplace_back();
    source.name = table.name(column);
    std::string type = Trim(Cell(table, column, 2));
    auto [end, error] = std::from_chars(type.data(), type.data() + type.size(), source.srcType);
    if (type.empty() || error != std::errc() || end != type.data() + type.size())
      context.fault(table, column, 2, "\"" + type + "\" is not a source type number");
    for (int row = 3; row <= 5; ++row)
      source.p[row - 3] = ParseNumber(Cell(table, column, row)).value_or(kNotApplicable);
  }
}

void CompileSurfaceSinks(const ComponentTable& table, CompileContext& context) {
  for (int column = 1; column < table.c_avail; ++column) {
    sink2_t& sink = context.model().Sink_2.emplace_back();
    sink.name = table.name(column);
    const std::string& type = Cell(table, column, 2);
    if (Trim(type).empty()) context.fault(table, column, 2, "the sink type is empty");
    sink.SinkType = type.empty() ? 0 : type.front();
    sink.col_x = column;
    sink.S0 = context.number(table, column, 3);
    sink.ka = context.number(table, column, 4);
    sink.kd = context.number(table, column, 5);
    sink.M0 = context.number(table, column, 6);
    sink.eqx = context.allocate(sink.M0);
    if (sink.SinkType == 'F') {
      sink.na = context.number(table, column, 7);
      sink.nd = context.number(table, column, 8);
    }
  }
}

}  // namespace corvane
