#pragma once

#include "app/AppSeams.h"
#include "app/Main.h"
#include "platform/Registry.h"
#include "platform/ScriptedUi.h"
#include "support/TestSupport.h"

#include <memory>

namespace apptest {

// A frame with scripted dialogs, its own registry file and empty hooks; the
// hooks a test sets are cleared again when it ends.
class FrameFixture
{
public:
  FrameFixture()
  {
    Registry::setFileForTesting(dir.file(QStringLiteral("registry.ini")));
    frameHooks() = FrameHooks();
    form = std::make_unique<TMainForm>();
    MainForm = form.get();
  }
  ~FrameFixture()
  {
    form.reset();
    frameHooks() = FrameHooks();
    Registry::setFileForTesting(QString());
  }

  // The state the project commands leave behind: a project object in the
  // frame and the project-dependent commands enabled. The frame never looks
  // into the project, so any non-null address stands in for it; the close
  // hook takes it away again as the close-project command does.
  void openProject()
  {
    form->Project = reinterpret_cast<TProject*>(&m_projectStandIn);
    form->EnableProjectUi(true);
    frameHooks().closeProject = [this](TMainForm& main) {
      ++projectsClosed;
      main.Project = nullptr;
      main.EnableProjectUi(false);
      return true;
    };
  }

  testsupport::TempDir dir;
  ScriptedUi ui;
  std::unique_ptr<TMainForm> form;
  int projectsClosed = 0;

private:
  alignas(8) char m_projectStandIn = 0;
};

}  // namespace apptest
