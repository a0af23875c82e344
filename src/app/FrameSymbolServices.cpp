/*
 * Passes the symbol element's requests to the shared dialog and the main frame.
 */
#include "app/FrameSymbolServices.h"

#include "app/Main.h"
#include "app/Project.h"
#include "dialogs/Form3.h"

FrameSymbolServices::FrameSymbolServices(TMainForm& main) : m_main(&main) {}

// Gives -1 when Form3 does not exist, so callers must allow for it.
int FrameSymbolServices::ChooseSymbolAction()
{
  return Form3 ? Form3->Choose() : -1;
}

void FrameSymbolServices::OpenSchemeWindow(const QString& path)
{
  if (m_main)
    m_main->CreateMDIChild(path);
}

QString FrameSymbolServices::ProjectDir() const
{
  return m_main && m_main->Project ? m_main->Project->GetProjectDir() : QString();
}
