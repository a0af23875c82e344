#pragma once

#include "fsm/FSM.h"

#include <QPointer>

class TMainForm;

// The state-machine element's view of the frame: the element dialog
// (Form3), the state-machine file dialog, the machine's editor window and
// the open project's folder. Installed at start-up; holds the frame by a
// guarded pointer, so a call after the frame has gone does nothing.
class FrameFsmServices final : public TFSMServices
{
public:
  explicit FrameFsmServices(TMainForm& main);

  int ChooseFsmAction() override;
  QString ChooseFsmFile(const QString& preset) override;
  void OpenFsmWindow(const QString& path) override;
  void CheckFsmPinCounts(const QString& path, const QStringList& inputs, const QStringList& outputs) override;
  QString ProjectDir() const override;

private:
  QPointer<TMainForm> m_main;
};
