#include "output/output_row_builder.h"

#include "output/concentration_table.h"
#include "output/flux_table.h"

namespace corvane {

OutputRowBuilder::OutputRowBuilder(const model_t& model, OutputOptionSet options)
    : model_(model),
      options_(options),
      concentrationChosen_(HasConcentrationOutput(options)),
      fluxChosen_(options.test(kMassFluxOption)) {
  if (concentrationChosen_) concentrationColumns_ = ConcentrationColumns(model, options);
  if (fluxChosen_) fluxColumns_ = FluxColumns(model);
  concentration_.resize(concentrationColumns_.size());
  flux_.resize(fluxColumns_.size());
}

OutputRow OutputRowBuilder::Build(const y_type& y, double t) {
  if (concentrationChosen_) ConcentrationValues(y, model_, options_, t, concentration_);
  if (fluxChosen_) FluxValues(y, model_, t, flux_);
  return {t, concentration_, flux_};
}

}  // namespace corvane
