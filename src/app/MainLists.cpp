// The frame's lists: the element list of the active scheme (modeless) and
// the chains of every open scheme (modal), with the navigation the chains
// dialog asks of the frame.
#include "app/Main.h"

#include "app/MainServices.h"
#include "app/MenuItem.h"
#include "platform/Ui.h"
#include "scheme/CheckConnectivityDialog.h"
#include "scheme/ChildWin.h"
#include "scheme/ListElementDlg.h"
#include "scheme/Scheme.h"

#include <QAction>

void TMainForm::ConnectListCommands()
{
  connect(ListElementAction, &QAction::triggered, this, &TMainForm::ListElementActionExecute);
  connect(CheckConnectivityAction, &QAction::triggered, this, &TMainForm::CheckConnectivityActionExecute);
  // "Список цепей" runs the same command.
  connect(N79, &QAction::triggered, this, &TMainForm::CheckConnectivityActionExecute);
}

void TMainForm::ListElementActionExecute()
{
  if (ListElementDlg)
    ListElementDlg->ShowList();
}

void TMainForm::CheckConnectivityActionExecute()
{
  TCheckConnectivityDialog* dialog = CheckConnectivityDialog;
  if (!dialog)
    return;
  dialog->ClearGrids(0);
  for (TMDIChild* child : Children()) {
    QStringList names;
    child->Scheme->ListChainNames(names);
    dialog->AddChains(names, child->Scheme->GetShortName());
  }
  Ui::execDialog(*dialog);
}

void TMainForm::ListLinkedChainsInOtherSchemes(const QString& scheme, const QString& chain)
{
  LinkedChainMembers(scheme, chain, [](const QStringList& elements, const QStringList& drivers, const QString& other) {
    if (CheckConnectivityDialog)
      CheckConnectivityDialog->AddConnections(elements, drivers, other);
  });
}

// The chains dialog's navigation -----------------------------------------------------------

namespace {

// Recolouring changes the windows' back buffers only; the windows are shown
// anew so that the change is seen while the modal chains dialog is open.
void repaintSchemeWindows(const TMainForm& main)
{
  for (TMDIChild* child : main.Children())
    child->RedrawActionExecute();
}

}  // namespace

void MainServices::ListChainMembers(QStringList& elements, QStringList& drivers, const QString& scheme,
                                    const QString& chain)
{
  if (m_main)
    m_main->ListChainMembers(elements, drivers, scheme, chain);
}

void MainServices::HighlightChain(const QString& chain, const QString& scheme, bool restore)
{
  if (!m_main)
    return;
  m_main->HighlightChain(chain, scheme, restore);
  repaintSchemeWindows(*m_main);
}

void MainServices::HighlightLinkedChains(const QString& chain, const QString& scheme)
{
  if (!m_main)
    return;
  m_main->HighlightLinkedChains(chain, scheme);
  repaintSchemeWindows(*m_main);
}

void MainServices::ListLinkedChainsInOtherSchemes(const QString& scheme, const QString& chain, const MembersSink& add)
{
  if (m_main)
    m_main->LinkedChainMembers(scheme, chain, add);
}

void MainServices::ShowEntityInScheme(const QString& scheme, const QString& name, bool element)
{
  if (!m_main)
    return;
  m_main->ShowEntityInScheme(scheme, name, element);
  repaintSchemeWindows(*m_main);
}
