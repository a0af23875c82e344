#pragma once

#include <QDialog>

class ClampDoubleSpinBox;
class QPushButton;

// "Расчет скорости при максимальном задании": the calculator of the CNC
// parameter Vmax = V'max × V датчика / V абс. Long-lived; keeps its values
// between showings.
class TMaxSpeedForm : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TMaxSpeedForm)

public:
  explicit TMaxSpeedForm(QWidget* parent = nullptr);
  ~TMaxSpeedForm() override;

  ClampDoubleSpinBox* VmaxEdit;        // V'max, the parameter's current value
  ClampDoubleSpinBox* VdatEdit;        // V датчика, at least 1
  ClampDoubleSpinBox* VabsEdit;        // V абс, at least 1: the divisor is never 0
  ClampDoubleSpinBox* ResultVmaxEdit;  // Vmax, read-only
  QPushButton* ButtonCallculate;
  QPushButton* ButtonUpdate;
  QPushButton* ButtonClose;

  void ButtonCallculateClick();
  void ButtonUpdateClick();

protected:
  // Shift held while a key goes down makes the spin step 10; any key
  // released makes it 1 again.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TMaxSpeedForm* MaxSpeedForm;
