/*
 * Builds a small modal-style form that shows a folder and takes a file name, ending as accepted or
 * rejected. It creates no file and leaves both line edits public, so the folder text is put in and
 * the name read out from outside.
 */
#include "app/NewNameFile.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TNewNameFile* NewNameFile = nullptr;

TNewNameFile::TNewNameFile(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("NewNameFile"));
  setWindowTitle(QStringLiteral("Новый файл"));
  auto* form = new QFormLayout(this);
  DirName = new QLineEdit(QStringLiteral("Путь к папке проекта"), this);
  DirName->setObjectName(QStringLiteral("DirName"));
  DirName->setReadOnly(true);
  DirName->setEnabled(false);
  DirName->setMinimumWidth(360);
  FileName = new QLineEdit(this);
  FileName->setObjectName(QStringLiteral("FileName"));
  form->addRow(QStringLiteral("Папка:"), DirName);
  form->addRow(QStringLiteral("Имя нового файла:"), FileName);
  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("Да"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  // Enter in the name field presses this button.
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  form->addRow(buttons);
  // Accepts without looking at FileName, so an empty name also ends the dialog as accepted.
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TNewNameFile::~TNewNameFile()
{
  // Clears the global pointer only when it refers to this instance.
  if (NewNameFile == this)
    NewNameFile = nullptr;
}
