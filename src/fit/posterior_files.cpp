/*
 * Turns a sampled posterior into its written forms: a table of every kept sample, a table of
 * per-quantity summaries and diagnostics, and the posterior section of the fit report. Each
 * function reads only the finished PosteriorResult (the report also reads the model's parameters
 * and priors), so they may be called in any order once sampling is done.
 */
#include "fit/posterior_files.h"

#include <cmath>

#include "common/number_format.h"

namespace corvane {
namespace {

// The number format shared by the summary lines and the priors' bounds.
std::string Short(double value) {
  return FormatGeneral(value, 4, 2);
}

// The likelihood, as the report says it.
std::string LikelihoodText(const FitModel& model, const PosteriorResult& posterior) {
  // Without a sampled noise sd, every measurement used its own sd. Otherwise the wording follows
  // model.withSd(): when it is true, the sampled noise sd is described as covering only the series
  // without measured sds.
  if (!posterior.noiseSampled) return "Gaussian, with the measured standard deviations";
  return std::string("Gaussian; ") +
         (model.withSd() ? "where a series has no measured standard deviations, "
                         : "the measurements have no standard deviations, so ") +
         "a noise standard deviation (\"" + kNoiseSd +
         "\", in the weighted residuals' units) was sampled as one more parameter, its prior "
         "uniform in its logarithm";
}

std::string PriorsText(const FitModel& model) {
  std::string text;
  // One line per parameter, in the description's order. The bounds printed are range.min and
  // range.max, which CheckPrior compares with the prior's centre in the parameter's own units.
  for (const FitParameter& p : model.description().parameters)
    text += "  " + InputTitle(p) + ": " + PriorText(p.prior) + " on its " +
            ScaleText(p.range.scale) + " scale inside " + Short(p.range.min) + " .. " +
            Short(p.range.max) + "\n";
  return text;
}

}  // namespace

ResultTable PosteriorTable(const PosteriorResult& posterior) {
  ResultTable table;
  // Walker and step come first as integer columns. Then comes one column per name, gathered from
  // the flat sample-major store: with 3 names, sample s's value of name i sits at index 3s + i.
  table.Counts("walker", {posterior.sampleWalker.begin(), posterior.sampleWalker.end()})
      .Counts("step", {posterior.sampleStep.begin(), posterior.sampleStep.end()});
  for (std::size_t i = 0; i < posterior.names.size(); ++i) {
    std::vector<double> column(posterior.sampleCount());
    for (std::size_t s = 0; s < column.size(); ++s)
      column[s] = posterior.value(s, i);
    table.Numbers(posterior.names[i], std::move(column));
  }
  // Last column, one value per kept sample. Its length is sampleCount, so every column above has
  // this same length.
  table.Numbers("log posterior", posterior.logPosterior);
  return table;
}

ResultTable PosteriorSummaryTable(const PosteriorResult& posterior) {
  std::vector<std::string> names;
  std::vector<double> means, medians, lows, highs;
  for (const PosteriorSummary& s : posterior.summary) {
    names.push_back(s.name);
    means.push_back(s.mean);
    medians.push_back(s.median);
    lows.push_back(s.low);
    highs.push_back(s.high);
  }
  const ChainDiagnostics& d = posterior.diagnostics;
  // A diagnostics vector may be empty. It is then replaced by NaNs, one per summary row, so every
  // column has as many entries as the parameter column.
  const auto perName = [&](const std::vector<double>& values) {
    return values.empty() ? std::vector<double>(names.size(), std::nan("")) : values;
  };
  ResultTable table;
  table.Texts("parameter", names)
      .Numbers("mean", means)
      .Numbers("median", medians)
      .Numbers("lower 2.5%", lows)
      .Numbers("upper 97.5%", highs)
      .Numbers("autocorrelation time (steps)", perName(d.autocorrelationTime))
      .Numbers("effective samples", perName(d.effectiveSamples))
      .Numbers("split R-hat", perName(d.splitRHat));
  return table;
}

std::string PosteriorReportText(const FitModel& model, const PosteriorResult& posterior) {
  // When stopped, steps counts what was done and stepsAsked what was asked. For example, 400 done
  // of 1000 reads "400 steps (stopped; 1000 asked)".
  std::string text =
      "\nPosterior: the affine-invariant ensemble sampler (stretch move), " +
      std::to_string(posterior.walkers) + " walkers, " + std::to_string(posterior.steps) +
      " steps" +
      (posterior.stopped ? " (stopped; " + std::to_string(posterior.stepsAsked) + " asked)" : "") +
      ", burn-in " + std::to_string(posterior.burnIn) + ", every " +
      std::to_string(posterior.thin) + (posterior.thin == 1 ? " step" : " steps") +
      " kept: " + std::to_string(posterior.sampleCount()) + " samples in " + kPosteriorFile + ", " +
      std::to_string(posterior.runs) + " runs\n";
  text += "Likelihood: " + LikelihoodText(model, posterior) + "\n";
  text += "Priors:\n" + PriorsText(model);
  text += "Acceptance fraction: " + FormatFixed(posterior.diagnostics.acceptance, 3, 2) + "\n";
  text +=
      "\n  parameter: mean, median; 95 % credible interval (2.5 % .. 97.5 %); "
      "autocorrelation time (steps), effective samples, split R-hat\n";
  const ChainDiagnostics& d = posterior.diagnostics;
  for (std::size_t i = 0; i < posterior.summary.size(); ++i) {
    const PosteriorSummary& s = posterior.summary[i];
    text += "  " + s.name + ": " + Short(s.mean) + ", " + Short(s.median) + "; " + Short(s.low) +
            " .. " + Short(s.high);
    // With empty diagnostics, a line ends after its credible interval.
    if (i < d.autocorrelationTime.size())
      text += "; " + FormatGeneral(d.autocorrelationTime[i], 3, 2) + ", " +
              FormatFixed(d.effectiveSamples[i], 9, 0) + ", " + FormatFixed(d.splitRHat[i], 4, 3);
    text += "\n";
  }
  // The section appears only when the sampler left at least one warning.
  if (!posterior.warnings.empty()) {
    text += "\nPosterior warnings:\n";
    for (const std::string& warning : posterior.warnings)
      text += "  " + warning + "\n";
  }
  return text;
}

}  // namespace corvane
