#pragma once

#include <QDialog>

class QPushButton;
class ClampSpinBox;

// "Период таймера в отладке": sets the debugger's timer base in
// milliseconds. Created once at start-up (fmMTValue) and kept; the
// debugger's show-signals command presets the value, and the timing-diagram
// window's interval command shows it and takes the value afterwards.
class TfmMTValue : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmMTValue)

public:
  explicit TfmMTValue(QWidget* parent = nullptr);
  ~TfmMTValue() override;

  ClampSpinBox* Val;
  QPushButton* ButtonYes;   // "Да"
  QPushButton* ButtonExit;  // "Выход", hidden

  // Shows the dialog modally; returns whether the value was confirmed.
  bool Execute();
  // "Да": the debugger's timer base and the timing window's MinInterval
  // text take the value.
  void ButtonYesClick();
};

extern TfmMTValue* fmMTValue;
