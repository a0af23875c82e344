#pragma once

#include "scheme/Symbol.h"

#include <QPointer>

class TMainForm;

// The symbol element's view of the frame: the symbol dialog (Form3), a
// scheme window for the symbol's own file and the open project's folder.
// Installed at start-up; holds the frame by a guarded pointer, so a call
// after the frame has gone does nothing.
class FrameSymbolServices final : public TSymbolServices
{
public:
  explicit FrameSymbolServices(TMainForm& main);

  int ChooseSymbolAction() override;
  void OpenSchemeWindow(const QString& path) override;
  QString ProjectDir() const override;

private:
  QPointer<TMainForm> m_main;
};
