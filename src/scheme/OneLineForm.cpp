#include "scheme/OneLineForm.h"

#include "platform/StoredName.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TOneLineForm::TOneLineForm(const QString& title, const QString& acceptCaption, QWidget* parent) : QDialog(parent)
{
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  layout->addWidget(Edit1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(acceptCaption, this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    if (Capacity == 0 || StoredName::Accept(Edit1->text(), Capacity)) {
      accept();
      return;
    }
    Edit1->setFocus();
    Edit1->selectAll();
  });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TOneLineForm::~TOneLineForm() = default;
