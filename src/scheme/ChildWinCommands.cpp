// The actions of the editor window, its pop-up menus and the commands that
// need only the document's core: undo, delete, flip, properties, centring,
// enabling, driver pins and connectors.
#include "scheme/ChildWin.h"

#include "model/Driver.h"
#include "platform/Ui.h"
#include "scheme/EditorHost.h"
#include "scheme/InsertPinForm.h"
#include "scheme/Scheme.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

using namespace Entitys;

// Builds the window's actions and pop-up menus, keeps their enabling in step with the selection,
// and runs the commands that change or show the document. CreateActions has to run before
// CreateMenus, which puts the actions into the menus, and before UpdateEditActions, which uses the
// action pointers unchecked. A triggered action runs its slot, the slot works on Scheme, and the
// editing slots end by redrawing through ShowBuffer. The entity on the cursor is shared between
// the insert and editing commands as a pointer with a serial, and is looked up in the document
// again before use.
void TMDIChild::CreateActions()
{
  // Ctrl+Z, F5, Del, Ctrl+C, Ctrl+X, Ctrl+V, F and Ctrl+D belong to the
  // frame's commands, which run these on the active window wherever the
  // focus is in the frame: a second owner of the same key would make Qt run
  // neither.
  Undo = NewAction(QStringLiteral("Undo"), QStringLiteral("Отмена"));
  PrintSchemAction = NewAction(QStringLiteral("PrintSchemAction"), {});
  PrintInfoAction = NewAction(QStringLiteral("PrintInfoAction"), {});
  DeleteSelectedAction = NewAction(QStringLiteral("DeleteSelectedAction"), QStringLiteral("Удалить помеченные"));
  EditPropertyAction =
      NewAction(QStringLiteral("EditPropertyAction"), QStringLiteral("Свойства"), QKeySequence(Qt::ALT | Qt::Key_Return));
  InsertDeviceAction = NewAction(QStringLiteral("InsertDeviceAction"), {});
  InsertPinAction = NewAction(QStringLiteral("InsertPinAction"), {});
  RedrawAction = NewAction(QStringLiteral("RedrawAction"), QStringLiteral("Обновить"));
  DeleteAction = NewAction(QStringLiteral("DeleteAction"), QStringLiteral("Удалить"));
  TestLoadAction =
      NewAction(QStringLiteral("TestLoadAction"), QStringLiteral("Загрузить тестовый файл"), QKeySequence(Qt::Key_F12));
  TestSaveAction =
      NewAction(QStringLiteral("TestSaveAction"), QStringLiteral("Сохранить тестовый файл"), QKeySequence(Qt::Key_F11));
  TestActionSaveList = NewAction(QStringLiteral("TestActionSaveList"), {}, QKeySequence(Qt::CTRL | Qt::Key_F12));
  InsertConnectAction = NewAction(QStringLiteral("InsertConnectAction"), {});
  CopyAction = NewAction(QStringLiteral("CopyAction"), QStringLiteral("Копировать"));
  CutAction = NewAction(QStringLiteral("CutAction"), QStringLiteral("Вырезать"));
  PasteAction = NewAction(QStringLiteral("PasteAction"), QStringLiteral("Вставить"));
  FlipHorAction = NewAction(QStringLiteral("FlipHorAction"), QStringLiteral("Отобразить гор."));
  UpdateAction = NewAction(QStringLiteral("UpdateAction"), {});
  CheckSchemeAction = NewAction(QStringLiteral("CheckSchemeAction"), QStringLiteral("Проверить схему"));
  CheckSchemeAction->setToolTip(QStringLiteral("Запустить сигнатурный анализатор для схемы"));
  // C without a modifier is a different key sequence from Ctrl+C, so it does not clash with the
  // frame's copy command.
  CenterSelectedAction = NewAction(QStringLiteral("CenterSelectedAction"), {}, QKeySequence(Qt::Key_C));
  // The caption names two keys, but only D is registered here; Ctrl+D comes through the frame.
  AddSignalsToDebugAction = NewAction(QStringLiteral("AddSignalsToDebugAction"),
                                      QStringLiteral("Добавить в отладчик (D, Ctrl+D)"), QKeySequence(Qt::Key_D));
  AddSignalsToDebugAction->setToolTip(QStringLiteral("Добавить выделенные сигналы в отладчик"));
  PrintToFileAction = NewAction(QStringLiteral("PrintToFileAction"), QStringLiteral("Сохранить картинку"));
  PrintToFileAction->setToolTip(QStringLiteral("Сохранить картинку схемы"));
  PrintToFileAction->setStatusTip(QStringLiteral("Сохранить картинку схемы в файл .BMP"));
  OrderAction = NewAction(QStringLiteral("OrderAction"), QStringLiteral("Порядок элементов"));
  OrderAction->setToolTip(QStringLiteral("Установить порядок элементов"));
  OrderAction->setStatusTip(QStringLiteral("Утановить порядок элементов во всей схеме"));
  InsertSymbolAction = NewAction(QStringLiteral("InsertSymbolAction"), {});
  InsertFSMAction = NewAction(QStringLiteral("InsertFSMAction"), {});
  OrderVarDriverAction = NewAction(QStringLiteral("OrderVarDriverAction"), QStringLiteral("Порядок выходов"));
  EscAction = NewAction(QStringLiteral("EscAction"), QStringLiteral("Отмена"));
  ManipAction = NewAction(QStringLiteral("ManipAction"), QStringLiteral("Манипуляция"));
  ManipAction->setToolTip(QStringLiteral("Закончить линию и включить режим манипуляции."));
  ZoomInAction = NewAction(QStringLiteral("ZoomInAction"), QStringLiteral("Масштаб +"));
  ZoomOutAction = NewAction(QStringLiteral("ZoomOutAction"), QStringLiteral("Масштаб -"));
  ZoomMaxAction = NewAction(QStringLiteral("ZoomMaxAction"), QStringLiteral("Максимальный размер"));
  ZoomNormalAction = NewAction(QStringLiteral("ZoomNormalAction"), QStringLiteral("Нормальный размер"));
  SetModeSelectAction = NewAction(QStringLiteral("SetModeSelectAction"), QStringLiteral("Выбор"));
  SetModeDeviceAction = NewAction(QStringLiteral("SetModeDeviceAction"), QStringLiteral("Устройство"));
  SetModePinAction = NewAction(QStringLiteral("SetModePinAction"), QStringLiteral("Вывод драйвера"));
  SetModeWireAction = NewAction(QStringLiteral("SetModeWireAction"), QStringLiteral("Связь"));
  SetModeConnectAction = NewAction(QStringLiteral("SetModeConnectAction"), QStringLiteral("Соединение"));
  SetModeSymbolAction = NewAction(QStringLiteral("SetModeSymbolAction"), QStringLiteral("Символ"));
  SetModeFSMAction = NewAction(QStringLiteral("SetModeFSMAction"), QStringLiteral("Машина состояний"));
  // Qt flips the mark of a checkable action on each trigger, and no exclusive group is formed
  // here, so a mark alone does not prove the current mode. The mode word does.
  for (QAction* a : {SetModeSelectAction, SetModeDeviceAction, SetModePinAction, SetModeWireAction,
                     SetModeConnectAction})
    a->setCheckable(true);

  connect(Undo, &QAction::triggered, this, &TMDIChild::UndoExecute);
  // Both delete actions share one slot, so UpdateEditActions enables and disables them together.
  connect(DeleteSelectedAction, &QAction::triggered, this, &TMDIChild::DeleteActionExecute);
  connect(DeleteAction, &QAction::triggered, this, &TMDIChild::DeleteActionExecute);
  connect(EditPropertyAction, &QAction::triggered, this, &TMDIChild::EditPropertyActionExecute);
  connect(InsertDeviceAction, &QAction::triggered, this, &TMDIChild::InsertDeviceActionExecute);
  connect(InsertPinAction, &QAction::triggered, this, &TMDIChild::InsertPinActionExecute);
  connect(InsertConnectAction, &QAction::triggered, this, &TMDIChild::InsertConnectActionExecute);
  connect(InsertSymbolAction, &QAction::triggered, this, &TMDIChild::InsertSymbolActionExecute);
  connect(InsertFSMAction, &QAction::triggered, this, &TMDIChild::InsertFSMActionExecute);
  connect(RedrawAction, &QAction::triggered, this, &TMDIChild::RedrawActionExecute);
  connect(TestActionSaveList, &QAction::triggered, this, &TMDIChild::TestActionSaveListExecute);
  connect(CopyAction, &QAction::triggered, this, &TMDIChild::CopyActionExecute);
  connect(CutAction, &QAction::triggered, this, &TMDIChild::CutActionExecute);
  connect(PasteAction, &QAction::triggered, this, &TMDIChild::PasteActionExecute);
  connect(FlipHorAction, &QAction::triggered, this, &TMDIChild::FlipHorActionExecute);
  connect(UpdateAction, &QAction::triggered, this, &TMDIChild::UpdateActionExecute);
  connect(CheckSchemeAction, &QAction::triggered, this, &TMDIChild::CheckSchemeActionExecute);
  connect(CenterSelectedAction, &QAction::triggered, this, &TMDIChild::CenterSelectedActionExecute);
  connect(AddSignalsToDebugAction, &QAction::triggered, this, &TMDIChild::AddSignalsToDebugActionExecute);
  // The lambda drops the result, for which a signal has no receiver.
  connect(PrintToFileAction, &QAction::triggered, this, [this] { (void)PrintToFileActionExecute(); });
  connect(OrderAction, &QAction::triggered, this, &TMDIChild::OrderActionExecute);
  connect(OrderVarDriverAction, &QAction::triggered, this, &TMDIChild::OrderVarDriverActionExecute);
  connect(EscAction, &QAction::triggered, this, &TMDIChild::EscActionExecute);
  connect(ManipAction, &QAction::triggered, this, &TMDIChild::ManipActionExecute);
  connect(ZoomInAction, &QAction::triggered, this, &TMDIChild::ZoomInActionExecute);
  connect(ZoomOutAction, &QAction::triggered, this, &TMDIChild::ZoomOutActionExecute);
  connect(ZoomMaxAction, &QAction::triggered, this, &TMDIChild::ZoomMaxActionExecute);
  connect(ZoomNormalAction, &QAction::triggered, this, &TMDIChild::ZoomNormalActionExecute);
  // The numbers are the mode values that GetMode reads from the low 12 bits of the mode word. A
  // plain number such as 11 leaves kObjectOnCursor and kRunning clear in the word passed on. Modes
  // 13, 14 and 20 have no action of this group: the paste and the two numbering commands set them.
  connect(SetModeSelectAction, &QAction::triggered, this, [this] { SetMode(1); });
  connect(SetModeDeviceAction, &QAction::triggered, this, [this] { SetMode(11); });
  connect(SetModePinAction, &QAction::triggered, this, [this] { SetMode(5); });
  connect(SetModeWireAction, &QAction::triggered, this, [this] { SetMode(4); });
  connect(SetModeConnectAction, &QAction::triggered, this, [this] { SetMode(12); });
  connect(SetModeSymbolAction, &QAction::triggered, this, [this] { SetMode(15); });
  connect(SetModeFSMAction, &QAction::triggered, this, [this] { SetMode(16); });
}

// Both menus are children of the window, which frees them. The actions from CreateActions are
// shared with the menus, not copied, so enabling or hiding one changes its menu item too; N20, N22
// and the debugger item are made here and belong to PopupMenu1.
void TMDIChild::CreateMenus()
{
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addAction(OrderVarDriverAction);
  PopupMenu1->addAction(OrderAction);
  N22 = PopupMenu1->addAction(QStringLiteral("Пронумировать по именам"), this, &TMDIChild::N22Click);
  N22->setObjectName(QStringLiteral("N22"));
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(CheckSchemeAction);
  N20 = PopupMenu1->addAction(QStringLiteral("Удалить невидимые линии"), this, &TMDIChild::N20Click);
  N20->setObjectName(QStringLiteral("N20"));
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(PrintToFileAction);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(SetModeSelectAction);
  QMenu* add = PopupMenu1->addMenu(QStringLiteral("Добавить"));
  add->addAction(SetModeDeviceAction);
  add->addAction(SetModePinAction);
  add->addAction(SetModeWireAction);
  add->addAction(SetModeConnectAction);
  SymbolItem = add->addAction(QStringLiteral("Символ"));
  SymbolItem->setCheckable(true);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(CutAction);
  PopupMenu1->addAction(CopyAction);
  PopupMenu1->addAction(PasteAction);
  PopupMenu1->addAction(DeleteAction);
  // Kept in a field because UpdateEditActions hides it together with the flip item; otherwise a
  // line would stay behind with nothing of its group under it.
  FlipSeparator = PopupMenu1->addSeparator();
  PopupMenu1->addAction(FlipHorAction);
  // A second item with a shorter caption. Its click is passed to AddSignalsToDebugAction, so the
  // command is connected in one place only.
  QAction* debug = PopupMenu1->addAction(QStringLiteral("Добавить в отладчик"));
  connect(debug, &QAction::triggered, AddSignalsToDebugAction, &QAction::trigger);
  // The item is an action of its own and does not follow the enabling of AddSignalsToDebugAction
  // by itself. It is copied on every change; the copy alters only the item, so the signal does not
  // loop.
  connect(AddSignalsToDebugAction, &QAction::changed, debug,
          [this, debug] { debug->setEnabled(AddSignalsToDebugAction->isEnabled()); });
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(EditPropertyAction);

  PopupMenu3 = new QMenu(this);
  PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
  PopupMenu3->addAction(EscAction);
  PopupMenu3->addSeparator();
  PopupMenu3->addAction(ManipAction);
}

// Enabling ------------------------------------------------------------------------------------

void TMDIChild::UpdateEditActions()
{
  // False without a document as well, so the tests below that start with it never reach a null
  // Scheme.
  const bool any = Scheme && Scheme->HasSelection();
  for (QAction* a : {DeleteAction, DeleteSelectedAction, CopyAction, CutAction})
    a->setEnabled(any);
  // Any selection shows the flip item, but only one with a driver enables it. A selection without
  // a driver therefore leaves the item visible and grey.
  FlipHorAction->setVisible(any);
  FlipHorAction->setEnabled(any && Scheme->SelectionHasDriver());
  FlipSeparator->setVisible(any);
  EditPropertyAction->setEnabled(any && Scheme->SelectionHasElement());
  AddSignalsToDebugAction->setEnabled(any);
  TEditorHost* host = EditorHost();
  // The check is run by the host, so without one it stays disabled.
  CheckSchemeAction->setEnabled(host && host->IsSchemeWorkChecked());
  if (host) {
    // The states are read back from the actions, so this must follow the lines that set them, or
    // the host would get the previous ones. Paste goes the other way: the host decides, since it
    // is told when a copy has filled the clipboard.
    host->TakeEditStates(CutAction->isEnabled(), CopyAction->isEnabled(), DeleteAction->isEnabled(),
                         FlipHorAction->isEnabled());
    PasteAction->setEnabled(host->IsPasteEnabled());
  }
}

// Shows the modified flag as a star after the file name, so "a" becomes "a*" in the caption while
// the stored name stays "a". Call it after the flag has changed; ReloadScheme sets the flag first
// for this reason.
void TMDIChild::UpdateActionExecute()
{
  if (Scheme)
    SetCaption(Scheme->IsModified() ? Scheme->GetFileName() + QLatin1Char('*') : Scheme->GetFileName());
}

// Brings the enabling up to date for the menu. The order of outputs is offered only in a symbol
// document. Scheme must not be null here, although UpdateEditActions would accept that.
void TMDIChild::PopupMenu1Popup()
{
  UpdateEditActions();
  OrderVarDriverAction->setEnabled(Scheme->IsSymbolDocument());
}

// Clears panel 4, where N22Click reports whether the numbering worked.
void TMDIChild::StatusBarDblClick()
{
  SetStatusText(4, QString());
}

// Editing -----------------------------------------------------------------------------------

void TMDIChild::UndoExecute()
{
  Scheme->UndoList.Undo();
  // The undo may have taken the entity on the cursor out of the document, so it is forgotten
  // before anything else can use it.
  ForgetGoneCursorObject();
  UpdateEditActions();
  ShowBuffer();
}

void TMDIChild::DeleteActionExecute()
{
  // Nothing is deleted while the debugger is active. Without debug services DebuggerInactive
  // returns true and the deletion goes ahead.
  if (!DebuggerInactive())
    return;
  Scheme->DeleteSelection();
  ForgetGoneCursorObject();
  UpdateEditActions();
  ShowBuffer();
}

void TMDIChild::FlipHorActionExecute()
{
  Scheme->FlipSelection();
  ShowBuffer();
}

void TMDIChild::EditPropertyActionExecute()
{
  // Keeps the autosave out while the property dialogs are open. It is a counter, not a flag, so an
  // inner dialog that closes does not lift the block of an outer one; each increment needs its
  // decrement on every way out.
  ++m_modalDepth;
  Scheme->EditSelection();
  --m_modalDepth;
  ShowBuffer();
}

void TMDIChild::CenterSelectedActionExecute()
{
  // With nothing selected there is no rectangle to centre on, and the view stays where it is.
  if (!Scheme->HasSelection())
    return;
  QRect r;
  Scheme->GetSelectionRect(r);
  // Scheme coordinates taken as pixels, whatever the zoom.
  const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
  // Puts the middle of the selection in the middle of the viewport. A selection from 400 to 500 in
  // a viewport 800 wide gives 450 - 400 = 50; one from 100 to 200 gives 150 - 400 = -250. The
  // right edge is left plus width because QRect::right() is one less than that.
  SetScrollPosition(QPoint((left + right) / 2 - ScrollBox1->viewport()->width() / 2,
                           (top + bottom) / 2 - ScrollBox1->viewport()->height() / 2));
}

// Returns a null rectangle when there is no document or no selection, so callers must test for it.
QRect TMDIChild::SelectionBounds() const
{
  QRect bounds;
  if (Scheme && Scheme->HasSelection())
    Scheme->GetSelectionRect(bounds);
  return bounds;
}

void TMDIChild::TestActionSaveListExecute()
{
  // Looks at the first element only, and shows one message for each of its pins that reaches no
  // other pin: three loose pins give three messages in a row.
  TElement* first = Scheme->FirstElement();
  if (!first)
    return;
  for (TInOut* pin : std::as_const(first->Pins)) {
    QList<TInOut*> reached;
    pin->CollectConnectedPins(reached);
    if (reached.isEmpty())
      Ui::showMessage(QStringLiteral("NO!"));
  }
}

// Inserts -------------------------------------------------------------------------------------

void TMDIChild::SetCursorObject(TEntity* entity)
{
  // Pointer and serial must change together. A new entity may be allocated at the address of a
  // freed one; the pointer would then match, but the serial would not.
  CursorObject = entity;
  m_cursorSerial = entity ? entity->Serial : 0;
}

// Hands the pointer and serial to the document and does not dereference the pointer here, as it
// may already be dangling. With nothing on the cursor the result is null whatever the document
// answers.
TEntity* TMDIChild::LiveCursorObject() const
{
  return Scheme && Scheme->Alive({CursorObject, m_cursorSerial}) ? CursorObject : nullptr;
}

// Call it after each operation that can remove entities, as undo, delete and cut do. An entity
// that is still in the document stays on the cursor.
void TMDIChild::ForgetGoneCursorObject()
{
  if (!LiveCursorObject())
    SetCursorObject(nullptr);
}

// The common last step of the inserts: the new entity goes to the last pointer position, becomes
// the selection and the cursor object, and marks the document modified. The entity must already be
// in the document, as LiveCursorObject would not find it otherwise.
void TMDIChild::InsertCommonEnd(TEntity* entity, bool selected)
{
  entity->SetX(LastPoint.x());
  entity->SetY(LastPoint.y());
  // Cleared first, so that the new entity is selected alone and earlier selected ones are not
  // treated along with it.
  Scheme->ClearSelection();
  Scheme->AddToSelection(entity, selected);
  entity->SetShown(true);
  SetCursorObject(entity);
  Scheme->SetModified(true);
}

void TMDIChild::InsertPinActionExecute()
{
  // The cast is unchecked: it relies on InsertDriver making a TDriver.
  auto* pin = static_cast<TDriver*>(Scheme->InsertDriver());
  SetCursorObject(pin);
  // Copies the form's current values into the new driver. Without the form the driver keeps what
  // InsertDriver gave it.
  if (InsertPinForm)
    InsertPinForm->ApplyToDriver(*pin);
  InsertCommonEnd(pin, false);
}

// False means either that the form does not exist or that the user cancelled; the caller cannot
// tell the two apart.
bool TMDIChild::ShowInsertPinDialog()
{
  if (!InsertPinForm)
    return false;
  return ExecModal(*InsertPinForm) == QDialog::Accepted;
}

void TMDIChild::InsertConnectActionExecute()
{
  TElement* connector = Scheme->InsertVarDriver();
  SetCursorObject(connector);
  // The connector dialog confirmed at the release writes its name and
  // comment into every connector placed until the mode ends.
  if (TPropertyDialogs* dialogs = PropertyDialogs())
    dialogs->Apply(*connector, TPropertyDialog::Connector);
  InsertCommonEnd(connector, true);
}

// Like ShowInsertPinDialog, returns false both for a cancel and for missing dialogs.
bool TMDIChild::ShowConnectorDialog()
{
  TPropertyDialogs* dialogs = PropertyDialogs();
  if (!dialogs)
    return false;
  // A throwaway connector without an owner, there only to give the dialog something to edit. It is
  // gone on return; the connectors placed get their values through Apply in
  // InsertConnectActionExecute.
  TVarDriver sample(nullptr);
  ++m_modalDepth;
  const bool ok = dialogs->Execute(sample, TPropertyDialog::Connector);
  --m_modalDepth;
  return ok;
}

// The point is passed on as it is, with no zoom applied, so the caller must supply it in the
// coordinates the document's look-up uses.
QString TMDIChild::SignalCommentAt(QPoint p) const
{
  return Scheme->GetSignalCommentAt(p.x(), p.y());
}
