#include "fsm/fmStProp.h"

#include "fsm/FSMEntity.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmStProp* fmStProp = nullptr;

TfmStProp::TfmStProp(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmStProp"));
  setWindowTitle(QStringLiteral("Название состояния"));
  auto* layout = new QVBoxLayout(this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  layout->addWidget(Edit1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TfmStProp::~TfmStProp()
{
  if (fmStProp == this)
    fmStProp = nullptr;
}

void TfmStProp::LoadFromElement(const FSMEntitys::TfsmElement& state)
{
  Edit1->setText(state.Text);
  Edit1->selectAll();
}

void TfmStProp::ApplyToElement(FSMEntitys::TfsmElement& state) const
{
  state.SetText(Edit1->text());
}
