// Commands whose document operations come with the scheme files, the element
// kinds and numbering; until those are built in they leave the document as
// it is.
#include "scheme/ChildWin.h"

#include "model/Driver.h"
#include "scheme/Scheme.h"

using namespace Entitys;

void TMDIChild::InsertDeviceActionExecute() {}
// False counts as a cancelled dialog, so ReleaseAtRest leaves mode 11 at rest and no press tries
// to place an element.
bool TMDIChild::ShowInsertElementDialog() { return false; }
// False also tells ReleaseAtRest that no copy is on the cursor.
bool TMDIChild::InsertCopyDevice(TElement*) { return false; }
void TMDIChild::InsertSymbolActionExecute() {}
bool TMDIChild::ShowSymbolDialog() { return false; }
void TMDIChild::InsertFSMActionExecute() {}
void TMDIChild::CopyActionExecute() {}
void TMDIChild::CutActionExecute() {}
void TMDIChild::PasteActionExecute() {}
void TMDIChild::PasteAt(QPoint) {}
void TMDIChild::CheckSchemeActionExecute() {}
void TMDIChild::AddSignalsToDebugActionExecute() {}
void TMDIChild::OrderActionExecute() {}
void TMDIChild::OrderVarDriverActionExecute() {}
void TMDIChild::N22Click() {}
void TMDIChild::N20Click() {}
void TMDIChild::ApplyAutoNames(const QString&) {}
bool TMDIChild::ReloadScheme() { return false; }
void TMDIChild::ReleaseNumberElement(QPoint) {}
void TMDIChild::ReleaseNumberConnector(QPoint) {}
void TMDIChild::EndNumbering() {}
void TMDIChild::AutosaveTimerTimer() {}
bool TMDIChild::DebuggerInactive() const { return true; }

// The mouse move shows this text in status panel 2, so the empty string returned away from driver
// pins also clears the last comment.
QString TMDIChild::SignalCommentAt(QPoint p) const
{
  for (TEntity* e : Scheme->EntityList())
    if (e->IsDriverPin() && e->HitTest(p.x(), p.y(), false))
      return static_cast<TDriver*>(e)->GetComment();
  return QString();
}
