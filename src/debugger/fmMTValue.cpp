/*
 * Lets the user set the debugger's timer base, offered from 50 to 10000 in steps of 50. Execute
 * runs the dialog modally, and the "Да" button hands the value on before it accepts, so the value
 * is already in use when Execute returns true; a rejected dialog hands on nothing.
 */
#include "debugger/fmMTValue.h"

#include "debugger/DebuggerLinks.h"
#include "debugger/fmDebug.h"
#include "platform/ClampSpinBox.h"
#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmMTValue* fmMTValue = nullptr;

TfmMTValue::TfmMTValue(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmMTValue"));
  setWindowTitle(QStringLiteral("Период таймера в отладке"));
  auto* caption = new QLabel(QStringLiteral("Минимальное значение :"), this);
  caption->setObjectName(QStringLiteral("Label1"));
  Val = new ClampSpinBox(this, 50, 10000);
  Val->setObjectName(QStringLiteral("Val"));
  Val->setSingleStep(50);
  Val->setValue(100);
  ButtonYes = new QPushButton(QStringLiteral("Да"), this);
  ButtonYes->setObjectName(QStringLiteral("ButtonYes"));
  ButtonYes->setDefault(true);
  ButtonExit = new QPushButton(QStringLiteral("Выход"), this);
  ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
  ButtonExit->hide();

  auto* row = new QHBoxLayout;
  row->addWidget(caption);
  row->addWidget(Val);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ButtonYes);
  buttons->addWidget(ButtonExit);
  auto* all = new QVBoxLayout(this);
  all->addLayout(row);
  all->addLayout(buttons);

  connect(ButtonYes, &QPushButton::clicked, this, &TfmMTValue::ButtonYesClick);
  connect(ButtonExit, &QPushButton::clicked, this, &QDialog::reject);
}

TfmMTValue::~TfmMTValue()
{
  // The global is cleared only while it points to this object, so another instance would keep its
  // entry.
  if (fmMTValue == this) fmMTValue = nullptr;
}

bool TfmMTValue::Execute()
{
  return Ui::execDialog(*this) == QDialog::Accepted;
}

void TfmMTValue::ButtonYesClick()
{
  // With 250 taken, the timer base becomes 250 and the timing window's text "250 мс"; without a
  // debugger window only the text is set.
  const int base = Val->takenValue();
  if (fmDebug) fmDebug->SetTimerBase(base);
  TimingDiagram().SetMinIntervalText(QString::number(base) + QStringLiteral(" мс"));
  accept();
}
