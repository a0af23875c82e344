#include "dialogs/DialogParts.h"

#include "dialogs/DialogServices.h"
#include "dialogs/ElementDialogBase.h"
#include "model/RecordFormat.h"
#include "platform/ClampSpinBox.h"
#include "platform/EnterKey.h"
#include "platform/StoredName.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

QComboBox* NewOrderBox(QWidget* parent)
{
  auto* order = new QComboBox(parent);
  order->setObjectName(QStringLiteral("Order"));
  order->setEditable(true);
  order->setInsertPolicy(QComboBox::NoInsert);
  order->setEditText(QStringLiteral("0"));
  EnterKey::passOn(*order);
  return order;
}

ClampSpinBox* NewPitchBox(QWidget* parent, QFormLayout* layout)
{
  auto* group = new QGroupBox(QStringLiteral("Ширина шага входо-выходов"), parent);
  auto* inner = new QVBoxLayout(group);
  auto* pitch = new ClampSpinBox(group, 1, 3);
  pitch->setObjectName(QStringLiteral("seBigFoot"));
  pitch->setValue(1);
  inner->addWidget(pitch);
  group->setVisible(false);
  layout->addRow(group);
  return pitch;
}

void AddDialogButtons(QDialog* dialog, QVBoxLayout* layout, QPushButton*& apply, QPushButton*& cancel)
{
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  apply = new QPushButton(QStringLiteral("Применить"), dialog);
  apply->setObjectName(QStringLiteral("Button1"));
  apply->setDefault(true);
  cancel = new QPushButton(QStringLiteral("Отменить"), dialog);
  cancel->setObjectName(QStringLiteral("Button2"));
  cancel->setAutoDefault(false);
  row->addWidget(apply);
  row->addWidget(cancel);
  layout->addLayout(row);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void FillOrderBox(QComboBox* order, int number, bool clearFirst)
{
  const TDialogServices* host = DialogServices();
  const int n = host && host->ActiveIsSchemeWindow() ? host->ActiveElementCount() : 0;
  if (clearFirst)
    order->clear();
  for (int i = 1; i <= n; ++i) {
    const QString item = QString::number(i);
    if (clearFirst || order->findText(item, Qt::MatchFixedString) < 0)
      order->addItem(item);
  }
  // Up and Down step from the list's current entry and the opened list starts
  // on it, while filling leaves the first entry current: make it the number
  // shown. A number the list lacks leaves none current, which also empties the
  // text, hence the text after; Down then gives the list's first entry.
  const QString shown = QString::number(number);
  order->setCurrentIndex(order->findText(shown, Qt::MatchFixedString));
  order->setEditText(shown);
}

bool CheckOrderText(QComboBox* order, QTabWidget* pages, QWidget* page)
{
  qint32 n = 0;
  if (ParseDecimal32(order->currentText(), n))
    return true;
  Ui::messageDlg(ElementDialogBase::NotANumberText(order->currentText()), Ui::MsgType::Error, Ui::Yes);
  if (pages && page)
    pages->setCurrentWidget(page);
  order->setFocus();
  return false;
}

bool CheckNameField(StoredName::Field field, QLineEdit* name, QTabWidget* pages, QWidget* page)
{
  // A stored name is checked only when the user changes it.
  if (!name->isModified() || StoredName::Accept(field, name->text()))
    return true;
  if (pages && page)
    pages->setCurrentWidget(page);
  name->setFocus();
  name->selectAll();
  return false;
}
