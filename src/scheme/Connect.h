#pragma once

#include "scheme/SchemeWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Соединение": asks for the name of the chain that results when an edit
// joins two named chains. While it exists it is the documents' chain-join
// prompt.
class TfmConnect final : public QDialog, public TChainJoinPrompt
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmConnect)

public:
  explicit TfmConnect(QWidget* parent = nullptr);
  ~TfmConnect() override;

  QLabel* lblChain1 = nullptr;
  QLabel* lblChain2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "Да"
  QPushButton* BitBtn2 = nullptr;  // "Нет"

  void SetChains(const QString& first, const QString& second);
  // Yes or No; the dialog will not close while the name field is empty.
  void done(int result) override;

  // TChainJoinPrompt
  bool AskJoin(const QString& first, const QString& second, QString& name) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TChainJoinPrompt* m_previous = nullptr;
};

extern TfmConnect* fmConnect;
