#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TProject;

// "Промежуточные файлы трансляции": shows the list files that the last
// translation left in the project folder (driver types, drivers, signals,
// elements), read-only, with a case-sensitive search. Created once at
// start-up; shown modally by the main window's command.
class TShowExportDlg : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TShowExportDlg)

public:
  explicit TShowExportDlg(QWidget* parent = nullptr);
  ~TShowExportDlg() override;

  QLabel* Label1;
  QComboBox* ComboBox1;
  QLineEdit* EditFind;
  QPushButton* Button1;
  QPlainTextEdit* RichEdit1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QMenu* PopupMenuExport;
  QAction* CopyMenu;
  QAction* CopyToFind;

  // Fills the file list for the project's folder and shows the dialog
  // modally through the Ui seam. A log path (the compile log, which no viewer
  // of the system opened) is offered after the list files and shown first.
  int Execute(const TProject& project, const QString& logPath = QString());

  // The notice that a file of the translation is not there yet.
  static void SayNotFound(const QString& name);

  // Offers the four list files for projectDir and shows the element list.
  void FormActivate(const QString& projectDir);
  void ComboBox1Change();
  void Button1Click();
  void CopyMenuClick();
  void CopyToFindClick();

private:
  // The four list files of the folder, then the log when one is given; the
  // log or else the element list is shown.
  void ShowFiles(const QString& projectDir, const QString& logPath);

  QString m_projectDir;  // ends with a separator
};

extern TShowExportDlg* ShowExportDlg;
