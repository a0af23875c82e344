/*
 * Asks the user to pick one of three operations in a modal dialog and hands the pick back as an
 * index. Choose is the whole exchange in one call: it runs ShowModal and turns the result into an
 * item index or -1. The checked radio button is the only state, and it lives as long as the dialog
 * object, so SetItemIndex is needed before showing when a particular item must be preselected.
 */
#include "dialogs/Form3.h"

#include "platform/Ui.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* owner) : QDialog(owner)
{
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("Свойства символа..."));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Выберите операцию из списка"), this));
  Check = new QGroupBox(this);
  Check->setObjectName(QStringLiteral("Check"));
  CheckButtons = new QButtonGroup(this);
  auto* items = new QVBoxLayout(Check);
  const QString captions[] = {QStringLiteral("Обновить (считать символ из файла)"),
                              QStringLiteral("Открыть схему символа"), QStringLiteral("Редактировать свойства")};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(captions[i], Check);
    radio->setObjectName(QStringLiteral("Check%1").arg(i));
    // The button id equals the caption's position, which makes checkedId usable as the item index;
    // reordering the captions changes what callers receive.
    CheckButtons->addButton(radio, i);
    items->addWidget(radio);
  }
  // Set once, at construction. The group is exclusive, so from here on one item stays checked and
  // ItemIndex has a valid id to return.
  CheckButtons->button(1)->setChecked(true);
  layout->addWidget(Check);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  Button1 = new QPushButton(QStringLiteral("ОК"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Выход"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  // Without this, moving the focus to the button would make it the default one, and Enter would
  // cancel.
  Button2->setAutoDefault(false);
  row->addWidget(Button1);
  row->addWidget(Button2);
  layout->addLayout(row);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TForm3::~TForm3()
{
  if (Form3 == this)
    Form3 = nullptr;
}

int TForm3::ShowModal()
{
  return Ui::execDialog(*this);
}

int TForm3::Choose()
{
  // Cancelling gives -1, which cannot be confused with the first item, 0.
  return ShowModal() == QDialog::Accepted ? ItemIndex() : -1;
}

int TForm3::ItemIndex() const
{
  return CheckButtons->checkedId();
}

void TForm3::SetItemIndex(int index)
{
  // An index with no button, such as 3 or -1, leaves the current choice as it was.
  if (QAbstractButton* b = CheckButtons->button(index))
    b->setChecked(true);
}

void TForm3::Button1Click()
{
  accept();
}
