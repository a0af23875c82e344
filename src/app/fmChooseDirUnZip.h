#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// "Выберите директорию для распаковки проекта": the folder that the unpack
// command extracts a project into. Long-lived; its browse button opens the
// folder dialog, which can also make a new folder.
class TfmChooseDirUnZip : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmChooseDirUnZip)

public:
  explicit TfmChooseDirUnZip(QWidget* parent = nullptr);
  ~TfmChooseDirUnZip() override;

  QLineEdit* DirectoryEdit1;  // the folder, typed or browsed
  QToolButton* BrowseBtn;     // the folder edit's browse button
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  // The edit's text.
  QString GetDirectory() const;
  // The folder dialog of the edit's button; a chosen folder goes into the edit.
  void BrowseClick();
};

extern TfmChooseDirUnZip* fmChooseDirUnZip;
