/*
 * Builds the signal search dialog and moves the name in and out of its combo box as the window
 * gains and loses activation. Showing or activating it fills the box through FormActivate.
 * Deactivating or hiding it runs FormDeactivate, which takes the text into SearchName and empties
 * the box. The flag m_holdsName pairs the two, so a second trigger neither fills the box twice nor
 * replaces the result with empty text.
 */
#include "scheme/FindSignalDlg.h"

#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "platform/EnterKey.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFindSignalDlg* FindSignalDlg = nullptr;

TFindSignalDlg::TFindSignalDlg(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("FindSignalDlg"));
  setWindowTitle(QStringLiteral("Поиск сигнала"));
  auto* layout = new QVBoxLayout(this);
  auto* nameBox = new QGroupBox(QStringLiteral("Имя сигнала"), this);
  auto* nameLayout = new QVBoxLayout(nameBox);
  ComboBox = new QComboBox(nameBox);
  ComboBox->setObjectName(QStringLiteral("ComboBox"));
  ComboBox->setEditable(true);
  ComboBox->setInsertPolicy(QComboBox::NoInsert);
  ComboBox->setMinimumWidth(260);
  EnterKey::passOn(*ComboBox);  // one Enter searches the name offered, selected
  nameLayout->addWidget(ComboBox);
  layout->addWidget(nameBox);
  auto* where = new QGroupBox(QStringLiteral("Искать:"), this);
  where->setObjectName(QStringLiteral("RadioGroup"));
  auto* whereLayout = new QVBoxLayout(where);
  RadioGroup = new QButtonGroup(this);
  const QString items[2] = {QStringLiteral("по всем схемам в проекте"), QStringLiteral("по всем открытым схемам ")};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QRadioButton(items[i], where);
    RadioGroup->addButton(b, i);
    whereLayout->addWidget(b);
  }
  // The ids given above are the loop indices 0 and 1, so SearchIndex can return the checked id as
  // it stands. One button is checked from the start, which keeps checkedId from giving -1.
  RadioGroup->button(0)->setChecked(true);
  layout->addWidget(where);
  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("Поиск"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Выход"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TFindSignalDlg::~TFindSignalDlg()
{
  // Another instance may have been stored in the global meanwhile; only a pointer to this one is
  // cleared.
  if (FindSignalDlg == this)
    FindSignalDlg = nullptr;
}

int TFindSignalDlg::SearchIndex() const
{
  return RadioGroup->checkedId();
}

void TFindSignalDlg::FormActivate()
{
  // Read before addItems: adding items to an empty combo box selects the first one and overwrites
  // the edit text.
  const QString remembered = ComboBox->currentText();
  QStringList names;
  if (TDriversInfo* master = MasterDriversInfo()) {
    master->GetBitNames(names);
    QStringList vars;
    master->GetVarBitList(vars);
    names += vars;
  }
  ComboBox->addItems(names);
  if (!remembered.isEmpty())
    ComboBox->setEditText(remembered);
  else if (ComboBox->count() > 0)
    ComboBox->setEditText(ComboBox->itemText(0));
  // The whole name is selected, so typing replaces it at once.
  if (QLineEdit* edit = ComboBox->lineEdit())
    edit->selectAll();
  ComboBox->setFocus();
  m_holdsName = true;
}

void TFindSignalDlg::FormDeactivate()
{
  if (!m_holdsName)
    return;
  // From here until the next activation a repeated call returns early; otherwise it would store
  // the emptied box in SearchName.
  m_holdsName = false;
  SearchName = ComboBox->currentText();
  ComboBox->clear();
  ComboBox->setEditText(QString());
}

void TFindSignalDlg::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  FormActivate();
}

void TFindSignalDlg::hideEvent(QHideEvent* event)
{
  FormDeactivate();
  QDialog::hideEvent(event);
}

bool TFindSignalDlg::event(QEvent* event)
{
  // FormActivate appends its names without clearing the box, so the activation that follows
  // showEvent must not run it again; m_holdsName is already set then.
  if (event->type() == QEvent::WindowDeactivate && isVisible())
    FormDeactivate();
  else if (event->type() == QEvent::WindowActivate && isVisible() && !m_holdsName)
    FormActivate();
  return QDialog::event(event);
}
