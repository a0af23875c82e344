#pragma once

#include "dialogs/Form4.h"

// The element dialog whose buttons add and remove outputs (counters,
// decoders, the commutator); the kinds with a fixed number of outputs hide
// the buttons. Long-lived, reached through Form2.
class TForm2 : public TForm4
{
  Q_OBJECT

public:
  explicit TForm2(QWidget* owner = nullptr);
  ~TForm2() override;

  void HidePinButtons();
  void Button3Click() override;  // add an output
  void Button4Click() override;  // remove the last output
  void FormDeactivate();

protected:
  void done(int result) override;
};

extern TForm2* Form2;
