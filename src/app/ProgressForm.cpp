/*
 * Sets up the common gauge form for translation, hiding its label and disabling its stop button at
 * the start.
 */
#include "app/ProgressForm.h"

#include <QLabel>
#include <QPushButton>

TProgressForm* ProgressForm = nullptr;

TProgressForm::TProgressForm(QWidget* parent)
    : GaugeForm(parent, QStringLiteral("ProgressForm"), QStringLiteral("Трансляция"))
{
  Label1->hide();
  btHalt->setEnabled(false);
}

TProgressForm::~TProgressForm()
{
  if (ProgressForm == this)
    ProgressForm = nullptr;
}
