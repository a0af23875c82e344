/*
 * Builds a one-line input dialog whose accept button checks the text before it closes, while
 * "Отмена" rejects at once. NameField and Capacity are read at the click, so they can be set at
 * any time after construction.
 */
#include "scheme/OneLineForm.h"

#include "platform/StoredName.h"
#include "platform/Ui.h"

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
    QString refusal;
    // The modified flag is set by user edits and cleared by setText, so a preset line left
    // untouched is accepted unchecked. The length limit is tried only after the field's rule has
    // passed.
    if (NameField && Edit1->isModified()) {
      refusal = StoredName::Refusal(*NameField, Edit1->text());
      if (refusal.isEmpty() && Capacity > 0)
        refusal = StoredName::Refusal(Edit1->text(), Capacity);
    }
    if (refusal.isEmpty()) {
      accept();
      return;
    }
    Ui::messageDlg(refusal, Ui::MsgType::Error, Ui::Ok);
    Edit1->setFocus();
    Edit1->selectAll();
  });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TOneLineForm::~TOneLineForm() = default;
