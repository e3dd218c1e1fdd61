/*
 * A modal dialog that asks for walkers, steps, burn-in and thinning before a posterior is sampled.
 * All four spin boxes share one ceiling, and each change calls showRuns. showRuns rebuilds a
 * PosteriorSettings through settings() and checks it. It then shows, in red, why the settings are
 * invalid (with the Sample button made unavailable), or else the model runs and the samples they
 * would keep. After accept, the caller reads the chosen values with settings().
 */
#include "gui/posterior_settings_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/buttons.h"
#include "gui/qt_text.h"

namespace corvane {
namespace {

// The description's limit of a count, and so the spin boxes'.
constexpr int kMostCount = 100000000;

}  // namespace

TPosteriorSettingsForm::TPosteriorSettingsForm(const PosteriorSettings& initial, int sampled,
                                               QWidget* parent)
    : QDialog(parent) {
  setObjectName("TPosteriorSettingsForm");
  setWindowTitle("Sample the Posterior");
  // The sampler needs an even number of walkers, at least twice the sampled
  // quantities.
  const int leastWalkers = std::max(4, 2 * sampled);
  // The description's walker count is used when it is positive, else DefaultWalkers(sampled);
  // newSpinBox's range raises anything below leastWalkers. For example, 3 sampled quantities give
  // a least of 6, while 1 sampled quantity falls back to the floor of 4.
  walkers_ = newSpinBox("WalkersSpin", leastWalkers,
                        initial.walkers > 0 ? initial.walkers : DefaultWalkers(sampled),
                        QString("An even number of at least %1 (twice the %2 sampled quantities)")
                            .arg(leastWalkers)
                            .arg(sampled));
  // The least is even and the step is 2, so the arrows keep an even start even; a typed odd count
  // is still caught by showRuns.
  walkers_->setSingleStep(2);
  steps_ = newSpinBox("StepsSpin", 1, initial.steps, "Steps of every walker");
  // A burn-in of zero is allowed, but showRuns rejects one that is not below the steps.
  burnIn_ = newSpinBox("BurnInSpin", 0, initial.burnIn,
                       "The first steps, left out of the samples while the walkers spread "
                       "from the estimates over the posterior");
  thin_ = newSpinBox("ThinSpin", 1, initial.thin, "Keep every n-th step after the burn-in");
  // Every edit rechecks the settings at once, so the Sample button follows their validity.
  for (QSpinBox* box : {walkers_, steps_, burnIn_, thin_})
    connect(box, &QSpinBox::valueChanged, this, &TPosteriorSettingsForm::showRuns);

  auto* intro = new QLabel(
      "The walkers start around the fit's estimates; each step moves every walker and runs "
      "the model once for it.",
      this);
  intro->setWordWrap(true);
  runs_ = new QLabel(this);
  runs_->setObjectName("RunsLabel");
  runs_->setWordWrap(true);

  auto* fields = new QFormLayout;
  fields->addRow("Walkers:", walkers_);
  fields->addRow("Steps:", steps_);
  fields->addRow("Burn-in (steps):", burnIn_);
  fields->addRow("Keep every (steps):", thin_);

  sample_ = Button("SampleButton", "Sample", "Sample the posterior with these settings", this);
  sample_->setDefault(true);
  connect(sample_, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = Button("CancelButton", "Cancel", "", this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(sample_);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(fields);
  layout->addWidget(runs_);
  layout->addLayout(buttons);
  // Must come after the spin boxes, runs_ and sample_ are made, because showRuns reads them all.
  showRuns();
  setMinimumWidth(460);
}

QSpinBox* TPosteriorSettingsForm::newSpinBox(const char* name, int least, int value,
                                             const QString& hint) {
  auto* box = new QSpinBox(this);
  box->setObjectName(name);
  // The range is set before the value, so an initial value outside [least, kMostCount] is clamped
  // into it.
  box->setRange(least, kMostCount);
  box->setGroupSeparatorShown(true);
  box->setValue(value);
  box->setToolTip(hint);
  return box;
}

PosteriorSettings TPosteriorSettingsForm::settings() const {
  PosteriorSettings s;
  s.walkers = walkers_->value();
  s.steps = steps_->value();
  s.burnIn = burnIn_->value();
  s.thin = thin_->value();
  return s;
}

// The runs and kept samples of the settings, or what is wrong with them.
void TPosteriorSettingsForm::showRuns() {
  const PosteriorSettings s = settings();
  QString fault;
  // Only the first fault is shown: odd walkers are reported before an over-long burn-in.
  if (s.walkers % 2 != 0)
    fault = "The walkers must be an even number.";
  else if (s.burnIn >= s.steps)
    fault = "The burn-in leaves no steps: it must be less than the steps.";
  SetAvailable(sample_, fault.isEmpty(), "the settings are not valid");
  if (!fault.isEmpty()) {
    runs_->setStyleSheet("color: #a40000;");
    runs_->setText(fault);
    return;
  }
  // The kept steps per walker round up. With 1000 steps, a burn-in of 200 and a thin of 3, the
  // result is (800 + 2) / 3 = 267, counting the first step after the burn-in and every third after
  // it.
  const long long kept = (s.steps - s.burnIn + s.thin - 1) / s.thin;
  // An empty style sheet drops the red left by an earlier fault.
  runs_->setStyleSheet({});
  runs_->setText(QString("%1 walkers × %2 steps: about %3 runs of the model, keeping %4 "
                         "samples (%5 steps of each walker after the burn-in).")
                     .arg(CountText(s.walkers), CountText(s.steps),
                          CountText(static_cast<long long>(s.walkers) * s.steps),
                          CountText(kept * s.walkers), CountText(kept)));
}

}  // namespace corvane
