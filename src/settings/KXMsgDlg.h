#pragma once

#include "platform/Ui.h"

#include <QObject>
#include <QString>

// A message box set up in advance (text, kind, buttons, help context) and
// shown by one call; Execute returns the code of the pressed button (Yes 6,
// No 7, OK 1, Cancel 2, …).
class TKXMsgDlg : public QObject
{
  Q_OBJECT

public:
  explicit TKXMsgDlg(QObject* owner = nullptr) : QObject(owner) {}

  QString MsgText;
  Ui::MsgType MsgType = Ui::MsgType::Warning;
  Ui::Buttons MsgButtons = Ui::Ok;
  qint32 MsgHelpContext = 0;

  int Execute() const { return Ui::messageDlg(MsgText, MsgType, MsgButtons, MsgHelpContext); }
};
