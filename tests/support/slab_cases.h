#pragma once

// Rooms with one slab whose air concentration has an analytic solution
// (support/analytic_slab.h), as model documents: the run tests and the
// validation page compare the layers' slicing with it.

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/analytic_slab.h"
#include "support/model_builder.h"

namespace corvane {

// The room of `slab` as a model: one layer exposed on top, clean air at the
// start, a constant source of S ug/h when S > 0, 10 output points over `hours`.
inline ModelDocument SlabModel(const SlabRoom& slab, double hours) {
  auto number = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return std::string(text);
  };
  ModelDocument document = ValidModel();
  document.roomVolume = number(slab.V);
  document.baseVentilation = number(slab.N);
  document.airInitial = "0";
  document.duration = number(hours);
  document.outputPoints = 0;
  document.outputTypes = {"0) Concentration in room air",
                          "2) Average concentration in every diffusional layer",
                          "12) Mass fluxes between air and every component"};
  std::vector<std::string> layer = {"S",
                                    "Slab",
                                    number(slab.A),
                                    number(slab.L),
                                    number(slab.K),
                                    number(slab.D),
                                    number(slab.kg),
                                    "Top",
                                    "n.a."};
  layer.insert(layer.end(), 10, number(slab.C0));
  AddComponent(document, TableId::KD, layer);
  if (slab.S > 0)
    AddComponent(document, TableId::Src0, {"", "Source", "2", number(slab.S), "n.a.", "n.a."});
  return document;
}

struct SlabCase {
  const char* what;
  SlabRoom slab;
  double hours;
};

inline void PrintTo(const SlabCase& c, std::ostream* os) {
  *os << c.what;
}

// Rooms of 30 m3 at 0.5 /h; the slabs span Biot numbers from 0.07 to about
// 1e7 (a gas film that resists nothing), emitting and taking up.
inline const SlabCase kSlabCases[] = {
    {"10 mm VOC board, Bi 36", {30, 0.5, 10, 0.01, 1e-6, 1000, 3.6, 1e6, 0}, 100},
    {"12.7 mm gypsum sink, first day", {30, 0.5, 20, 0.0127, 1e-7, 1e4, 3.6, 0, 1000}, 24},
    {"2 mm coating, Bi 0.07", {30, 0.5, 10, 0.002, 1e-7, 1e5, 0.36, 1e9, 0}, 100},
    {"5 mm slow board, refined slicing, no gas film",
     {30, 0.5, 10, 0.005, 1e-10, 1e7, 1e6, 1e12, 0},
     1000},
};

}  // namespace corvane
