#pragma once

#include "app/GaugeForm.h"

// "Трансляция": the gauge of the project and single-scheme translations and
// of the signal search, centred on the main window. Its label and its stop
// button start hidden, the button also disabled.
class TProgressForm : public GaugeForm
{
  Q_OBJECT
  Q_DISABLE_COPY(TProgressForm)

public:
  explicit TProgressForm(QWidget* parent = nullptr);
  ~TProgressForm() override;
};

extern TProgressForm* ProgressForm;
