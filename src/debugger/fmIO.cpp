/*
 * Asks with two radio buttons whether a signal is added as an input or an output. Ask sets the
 * caption, runs the dialog modally and reads the choice from the button group, whose ids are the
 * item numbers.
 */
#include "debugger/fmIO.h"

#include "platform/Ui.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmIO* fmIO = nullptr;

TfmIO::TfmIO(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmIO"));
  // No close icons: the window closes only through OK.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  rgIO = new QGroupBox(QStringLiteral("Добавить внутренний сигнал как:"), this);
  rgIO->setObjectName(QStringLiteral("rgIO"));
  rgIOButtons = new QButtonGroup(this);
  auto* items = new QVBoxLayout(rgIO);
  const QString texts[] = {QStringLiteral("входной"), QStringLiteral("выходной")};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QRadioButton(texts[i], rgIO);
    button->setObjectName(QStringLiteral("rgIOItem%1").arg(i));
    rgIOButtons->addButton(button, i);
    items->addWidget(button);
  }
  // One button is ticked from the start, so a choice exists before the first Ask.
  rgIOButtons->button(0)->setChecked(true);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  auto* all = new QVBoxLayout(this);
  all->addWidget(rgIO);
  all->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

TfmIO::~TfmIO()
{
  if (fmIO == this) fmIO = nullptr;
}

int TfmIO::ItemIndex() const
{
  // checkedId gives -1 when nothing is ticked; that counts as item 0.
  return qMax(0, rgIOButtons->checkedId());
}

void TfmIO::SetItemIndex(int index)
{
  if (QAbstractButton* button = rgIOButtons->button(index)) button->setChecked(true);
}

int TfmIO::Ask(const QString& name)
{
  setWindowTitle(name);
  Ui::execDialog(*this);
  return ItemIndex();
}

// Esc and a close request both end up here in QDialog, so the empty body keeps the dialog open;
// accept does not pass through it.
void TfmIO::reject() {}
