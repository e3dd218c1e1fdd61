/*
 * Draws a posterior's samples as a d-by-d SVG grid: a histogram in each diagonal cell, scatters
 * below the diagonal and Pearson correlations above it. Axes first puts each sampled quantity on
 * its drawing scale and pads its range. Every drawing helper then places values through
 * Axis::Fraction. The picture is built as one string, with coordinates written through Px and text
 * escaped for XML. The bottom row and the left column carry the range labels, which are shown back
 * in the quantities' own values.
 */
#include "fit/pairs_plot.h"

#include <algorithm>
#include <cmath>

#include "common/number_format.h"
#include "study/statistics.h"

namespace corvane {
namespace {

// Layout sizes in SVG pixels: cell side, gap between cells, outer margins.
constexpr double kCell = 200;  // px
constexpr double kGap = 8;
constexpr double kLeft = 80, kTop = 16, kBottom = 40, kRight = 16;
constexpr double kTitle = 34;  // the top of a diagonal cell holds the quantity's name
constexpr int kBins = 30;

std::string Px(double v) {
  return FormatFixed(v, 9, 1);
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Escapes the characters that would end a text node or an attribute value.
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// One quantity on its drawing scale, with the range its axes show.
struct Axis {
  std::vector<double> x;  // per sample
  bool logarithmic = false;
  std::string unit;  // empty for a quantity without one
  double low = 0, high = 1;

  // Gives the place of v across the padded range as 0 to 1; a degenerate range puts every sample
  // in the middle.
  double Fraction(double v) const { return high > low ? (v - low) / (high - low) : 0.5; }
  std::string Label(double v) const {
    // Log axes are labelled in values, e.g. a drawn -3 shows as 0.001.
    return FormatGeneral(logarithmic ? std::pow(10, v) : v, 3, 2);
  }
};

std::vector<Axis> Axes(const FitModel& model, const PosteriorResult& posterior) {
  const std::vector<FitParameter>& parameters = model.description().parameters;
  std::vector<Axis> axes(posterior.names.size());
  for (std::size_t i = 0; i < axes.size(); ++i) {
    Axis& a = axes[i];
    // Quantities past the model's parameters, such as a sampled noise deviation, are drawn on a
    // log scale without a unit.
    a.logarithmic = i < parameters.size() ? parameters[i].range.logarithmic() : true;
    a.unit = i < parameters.size() ? model.parameterUnit(static_cast<int>(i)) : "";
    // A unit of "-" counts as dimensionless and gets no unit label.
    if (a.unit == "-") a.unit.clear();
    for (std::size_t s = 0; s < posterior.sampleCount(); ++s) {
      const double v = posterior.value(s, i);
      a.x.push_back(a.logarithmic ? std::log10(v) : v);
    }
    const auto [low, high] = std::minmax_element(a.x.begin(), a.x.end());
    // With no samples the axis keeps its default range of 0 to 1.
    if (low == a.x.end()) continue;
    // Pads 4 % of the span on each side; a span of 2 to 7 becomes 1.8 to 7.2.
    const double pad = 0.04 * (*high - *low);
    a.low = *low - pad;
    a.high = *high + pad;
    // When all samples are equal the span is zero, so the range is widened by 0.5 each way.
    if (a.high == a.low) a.low -= 0.5, a.high += 0.5;
  }
  return axes;
}

std::string Text(double x, double y, const std::string& text, const char* anchor, int size = 11,
                 const char* extra = "") {
  return "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" text-anchor=\"" + anchor +
         "\" font-size=\"" + std::to_string(size) + "\"" + extra + ">" + Escaped(text) +
         "</text>\n";
}

std::string Histogram(const Axis& a, double left, double top) {
  std::vector<int> counts(kBins, 0);
  for (double v : a.x)
    ++counts[std::clamp(static_cast<int>(a.Fraction(v) * kBins), 0, kBins - 1)];
  // Taking at least 1 avoids dividing by zero when there are no samples.
  const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
  std::string svg;
  const double width = kCell / kBins;
  for (int b = 0; b < kBins; ++b) {
    // The tallest bar stops kTitle short of the cell top, leaving room for the two title lines.
    const double h = (kCell - kTitle) * counts[b] / most;
    svg += "<rect x=\"" + Px(left + b * width) + "\" y=\"" + Px(top + kCell - h) + "\" width=\"" +
           Px(width) + "\" height=\"" + Px(h) +
           "\" fill=\"#4a7ab5\" stroke=\"white\" "
           "stroke-width=\"0.5\"/>\n";
  }
  return svg;
}

std::string Scatter(const Axis& ax, const Axis& ay, double left, double top) {
  const std::size_t n = ax.x.size();
  // The stride is ceil(n / kMostScatterPoints); e.g. 5000 samples give a stride of 3 and 1667
  // circles.
  const std::size_t stride =
      std::max<std::size_t>(1, (n + kMostScatterPoints - 1) / kMostScatterPoints);
  std::string svg = "<g fill=\"#1f4e8c\" fill-opacity=\"0.25\">\n";
  for (std::size_t s = 0; s < n; s += stride)
    svg += "<circle cx=\"" + Px(left + kCell * ax.Fraction(ax.x[s])) + "\" cy=\"" +
           Px(top + kCell * (1 - ay.Fraction(ay.x[s]))) + "\" r=\"1.5\"/>\n";
  return svg + "</g>\n";
}

// A quantity's title in two lines: "Board:" over "Diffusion coefficient in
// material [log]".
std::pair<std::string, std::string> Title(const std::string& name, bool logarithmic) {
  const std::size_t colon = name.find(": ");
  const std::string scale = logarithmic ? " [log]" : "";
  // With no ": " the first line stays empty and the caller draws only the second.
  if (colon == std::string::npos) return {"", name + scale};
  return {name.substr(0, colon + 1), name.substr(colon + 2) + scale};
}

}  // namespace

std::string PairsPlotSvg(const FitModel& model, const PosteriorResult& posterior) {
  const std::vector<Axis> axes = Axes(model, posterior);
  const std::size_t d = axes.size();
  const double width = kLeft + d * kCell + (d - 1) * kGap + kRight;
  const double height = kTop + d * kCell + (d - 1) * kGap + kBottom;
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      Px(width) + "\" height=\"" + Px(height) + "\" viewBox=\"0 0 " + Px(width) + " " + Px(height) +
      "\" font-family=\"DejaVu Sans, sans-serif\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (std::size_t i = 0; i < d; ++i) {
    const double top = kTop + i * (kCell + kGap);
    for (std::size_t j = 0; j < d; ++j) {
      const double left = kLeft + j * (kCell + kGap);
      svg += "<rect x=\"" + Px(left) + "\" y=\"" + Px(top) + "\" width=\"" + Px(kCell) +
             "\" height=\"" + Px(kCell) + "\" fill=\"none\" stroke=\"#888\"/>\n";
      if (i == j) {
        svg += Histogram(axes[i], left, top);
        const auto [first, second] = Title(posterior.names[i], axes[i].logarithmic);
        if (!first.empty()) svg += Text(left + kCell / 2, top + 14, first, "middle");
        svg += Text(left + kCell / 2, top + 28, second, "middle");
      } else if (i > j) {
        // Column j's quantity goes on x and row i's on y, matching the column labels below and the
        // row labels at left.
        svg += Scatter(axes[j], axes[i], left, top);
      } else {
        // Above the diagonal sits the same pair's correlation, mirrored from the scatter below;
        // NaN is shown as "n.a.".
        const double r = PearsonCorrelation(axes[j].x, axes[i].x);
        svg += Text(left + kCell / 2, top + kCell / 2 + 6,
                    "r = " + (std::isnan(r) ? std::string("n.a.") : FormatFixed(r, 3, 2)), "middle",
                    16);
      }
      // Each column is labelled with its low end at the left edge and its high end at the right
      // edge.
      if (i == d - 1) {  // the bottom row labels the columns' axes
        svg += Text(left, top + kCell + 14, axes[j].Label(axes[j].low), "start", 10);
        svg += Text(left + kCell, top + kCell + 14, axes[j].Label(axes[j].high), "end", 10);
        if (!axes[j].unit.empty())
          svg += Text(left + kCell / 2, top + kCell + 28, axes[j].unit, "middle", 10);
      }
      // Row 0's left cell is a histogram whose height is a count, so it gets no value labels.
      if (j == 0 && i > 0) {  // the left column labels the rows' axes
        svg += Text(left - 4, top + kCell, axes[i].Label(axes[i].low), "end", 10);
        svg += Text(left - 4, top + 10, axes[i].Label(axes[i].high), "end", 10);
      }
    }
  }
  return svg + "</svg>\n";
}

}  // namespace corvane
