#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The about box: program, version, build date, support and web links. The
// frame creates one for each showing and frees it afterwards.
class TAboutBox : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TAboutBox)

public:
  // version: the frame's version text.
  TAboutBox(QWidget* owner, const QString& version);

  QLabel* ProgramIcon = nullptr;
  QPlainTextEdit* Memo1 = nullptr;   // the version history
  QLabel* Label4 = nullptr;          // support address
  QLabel* Label6 = nullptr;          // second support address
  QLabel* Label5 = nullptr;          // web site
  QLabel* LabelVersion = nullptr;
  QLabel* LabelDate = nullptr;
  QLabel* LabelTime = nullptr;
  QPushButton* OKButton = nullptr;

  void FormCreate(const QString& version);
  // Asks the desktop to open a mail to the label's address.
  void Label4Click(const QLabel* label);
  // Asks the desktop to open the label's web address.
  void Label5Click();
};
