#pragma once

#include <QDialog>
#include <array>

#include "calculators/unit_converters.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace corvane {

class Prompts;

// One of the five unit converters of the Tools menu (TU_CmForm, TU_KpForm,
// TU_NNForm, TU_LFForm, TU_dustForm; the object name says which). They share
// one design: a density, a diameter where the converter needs one, two
// directions of conversion, an input and a read-only result.
class TUnitConverterForm : public QDialog {
  Q_OBJECT

 public:
  TUnitConverterForm(Converter id, int displayMode, Prompts& prompts, QWidget* parent = nullptr);

  // The text of the last check: "OK" or the message shown.
  const std::string& eStr() const { return eStr_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyOption(int option);
  void Button_Go1Click();

  Converter id_;
  int displayMode_;
  Prompts& prompts_;
  std::string eStr_ = "OK";
  int option_ = 0;

  QLineEdit* Edit1_;
  QLineEdit* Edit2_ = nullptr;
  std::array<QRadioButton*, 2> options_;
  QLabel* Label_U1_;
  QLabel* Label_U2_;
  QLineEdit* Edit_from_;
  QLineEdit* Edit_to_;
};

}  // namespace corvane
