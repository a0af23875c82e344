/*
 * Answers the state-machine element's requests by passing them to the shared dialog, the editor
 * host or the frame's hooks, each looked up at the time of the call.
 */
#include "app/FrameFsmServices.h"

#include "app/AppSeams.h"
#include "app/Main.h"
#include "app/Project.h"
#include "dialogs/Form3.h"
#include "scheme/EditorHost.h"

FrameFsmServices::FrameFsmServices(TMainForm& main) : m_main(&main) {}

// Gives -1 when the dialog does not exist.
int FrameFsmServices::ChooseFsmAction()
{
  return Form3 ? Form3->Choose() : -1;
}

QString FrameFsmServices::ChooseFsmFile(const QString& preset)
{
  TEditorHost* host = EditorHost();
  return host ? host->ChooseFsmFile(preset) : QString();
}

void FrameFsmServices::OpenFsmWindow(const QString& path)
{
  // The hook is tested as well as the frame, since calling an empty std::function throws.
  if (m_main && frameHooks().openFsm) frameHooks().openFsm(*m_main, path);
}

void FrameFsmServices::CheckFsmPinCounts(const QString& path, const QStringList& inputs, const QStringList& outputs)
{
  if (m_main && frameHooks().checkFsmPinCounts) frameHooks().checkFsmPinCounts(*m_main, path, inputs, outputs);
}

QString FrameFsmServices::ProjectDir() const
{
  return m_main && m_main->Project ? m_main->Project->GetProjectDir() : QString();
}
