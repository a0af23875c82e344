/*
 * Builds the folder dialog in code and wires its three buttons: browsing rewrites the edit, while
 * OK and Cancel just end the dialog with accept or reject. The edit's text is the sole state, so
 * GetDirectory returns whatever was typed or browsed last, even after a cancel.
 */
#include "app/fmChooseDirUnZip.h"

#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfmChooseDirUnZip* fmChooseDirUnZip = nullptr;

TfmChooseDirUnZip::TfmChooseDirUnZip(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmChooseDirUnZip"));
  setWindowTitle(QStringLiteral("Выберите директорию для распаковки проекта"));
  DirectoryEdit1 = new QLineEdit(this);
  DirectoryEdit1->setObjectName(QStringLiteral("DirectoryEdit1"));
  DirectoryEdit1->setMinimumWidth(380);
  BrowseBtn = new QToolButton(this);
  BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
  BrowseBtn->setText(QStringLiteral("..."));
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

  auto* edit = new QHBoxLayout;
  edit->setSpacing(0);
  edit->addWidget(DirectoryEdit1);
  edit->addWidget(BrowseBtn);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(edit);
  layout->addLayout(buttons);
  // Ties the dialog to its layout's size hint, so the user can't resize it; the edit's minimum
  // width of 380 sets how wide it gets.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BrowseBtn, &QToolButton::clicked, this, &TfmChooseDirUnZip::BrowseClick);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TfmChooseDirUnZip::~TfmChooseDirUnZip()
{
  // Clears the global pointer just when it refers to this instance, so destroying another instance
  // leaves it intact.
  if (fmChooseDirUnZip == this)
    fmChooseDirUnZip = nullptr;
}

QString TfmChooseDirUnZip::GetDirectory() const
{
  return DirectoryEdit1->text();
}

void TfmChooseDirUnZip::BrowseClick()
{
  const QString folder = Ui::existingDirectory(this, windowTitle(), DirectoryEdit1->text());
  // An empty result means no folder was chosen; the text already in the edit then stays.
  if (!folder.isEmpty())
    DirectoryEdit1->setText(folder);
}
