#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Новый файл": the name of a new scheme file in the project folder.
class TNewNameFile : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TNewNameFile)

public:
  explicit TNewNameFile(QWidget* parent = nullptr);
  ~TNewNameFile() override;

  QLineEdit* DirName;   // the project folder, read-only
  QLineEdit* FileName;  // the new file's name without extension
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
};

extern TNewNameFile* NewNameFile;
