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

void MainServices::ListChainMembers(QStringList& elements, QStringList& drivers, const QString& scheme,
                                    const QString& chain)
{
  if (m_main)
    m_main->ListChainMembers(elements, drivers, scheme, chain);
}

void MainServices::HighlightChain(const QString& chain, const QString& scheme, bool restore)
{
  if (m_main)
    m_main->HighlightChain(chain, scheme, restore);
}

void MainServices::HighlightLinkedChains(const QString& chain, const QString& scheme)
{
  if (m_main)
    m_main->HighlightLinkedChains(chain, scheme);
}

void MainServices::ListLinkedChainsInOtherSchemes(const QString& scheme, const QString& chain, const MembersSink& add)
{
  if (m_main)
    m_main->LinkedChainMembers(scheme, chain, add);
}

void MainServices::ShowEntityInScheme(const QString& scheme, const QString& name, bool element)
{
  if (m_main)
    m_main->ShowEntityInScheme(scheme, name, element);
}
