#pragma once

// A chamber-to-room case for the prediction tests: the chamber board of
// support/chamber_fit.h laid as the floor of a ventilated room, a prediction
// description that maps the chamber's fitted C0, D and K onto it, and a fit
// folder's files written from a fit's numbers.

#include <string>
#include <vector>

#include "support/chamber_fit.h"

namespace corvane::test {

// A 30 m3 room at 0.5 /h with 5 m2 of the chamber's board as its "Floor"
// (exposed on top through the chamber's gas film), 500 h in 50 output points.
inline ModelDocument RoomWithTheBoard(const ChamberSlab& slab = {}) {
  ModelDocument document = ValidModel();
  document.airInitial = "0";
  document.duration = "500";
  document.outputPoints = 2;  // 50 points
  std::vector<std::string> layer = {"S",           "Floor", "5",   "0.01", Exact(slab.K),
                                    Exact(slab.D), "0.36",  "Top", "n.a."};
  layer.insert(layer.end(), 10, Exact(slab.C0));
  AddComponent(document, TableId::KD, layer);
  return document;
}

// A [[map]] of a fitted parameter of the chamber's "Board" onto the room's
// "Floor".
inline std::string BoardToFloor(const std::string& row) {
  return "\n[[map]]\nparameter = \"Board: " + row +
         "\"\ntable = \"Diffusional sources\"\ncomponent = \"Floor\"\nrow = \"" + row + "\"\n";
}

// A prediction of "room.svoc" from the fit in `fit` (named on line 2), its
// maps on lines 6, 12 and 18.
inline std::string PredictionToml(const std::string& fit, int draws, int seed = 1) {
  return "model = \"room.svoc\"\nfit = \"" + fit + "\"\ndraws = " + std::to_string(draws) +
         "\nseed = " + std::to_string(seed) + "\n" + BoardToFloor("Initial concentration") +
         BoardToFloor("Diffusion coefficient in material") +
         BoardToFloor("Material/air partition coefficient");
}

// estimates.csv and covariance.csv of a fit of the board's C0, D and K, all
// on a log scale, with the given estimates and search-scale covariance.
inline std::string EstimatesCsv(const std::vector<double>& estimates) {
  const char* names[] = {"Initial concentration", "Diffusion coefficient in material",
                         "Material/air partition coefficient"};
  std::string text = "parameter,estimate,standard error,lower 95%,upper 95%,scale,at bound\n";
  for (std::size_t k = 0; k < estimates.size(); ++k)
    text += std::string("Board: ") + names[k] + "," + Exact(estimates[k]) + ",0,0,0,log,no\n";
  return text;
}

inline std::string CovarianceCsv(const std::vector<std::vector<double>>& covariance) {
  const char* names[] = {"Board: Initial concentration", "Board: Diffusion coefficient in material",
                         "Board: Material/air partition coefficient"};
  std::string text = "parameter";
  for (std::size_t k = 0; k < covariance.size(); ++k)
    text += std::string(",") + names[k];
  text += "\n";
  for (std::size_t i = 0; i < covariance.size(); ++i) {
    text += names[i];
    for (double value : covariance[i])
      text += "," + Exact(value);
    text += "\n";
  }
  return text;
}

}  // namespace corvane::test
