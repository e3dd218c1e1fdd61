#pragma once

// Before a fit's posterior is sampled: the walkers, the steps, the burn-in
// and the thinning, prefilled from the fit description's [posterior] table
// (or the defaults), with the runs of the model they will take and the
// samples they will keep.

#include <QDialog>

#include "fit/fit_description.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace corvane {

class TPosteriorSettingsForm : public QDialog {
  Q_OBJECT

 public:
  // `sampled`: how many quantities are sampled (the parameters, and the
  // noise sd when the measurements lack standard deviations).
  TPosteriorSettingsForm(const PosteriorSettings& initial, int sampled, QWidget* parent = nullptr);

  PosteriorSettings settings() const;

 private:
  QSpinBox* newSpinBox(const char* name, int least, int value, const QString& hint);
  void showRuns();

  QSpinBox* walkers_;
  QSpinBox* steps_;
  QSpinBox* burnIn_;
  QSpinBox* thin_;
  QLabel* runs_;
  QPushButton* sample_;
};

}  // namespace corvane
