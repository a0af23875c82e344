/*
 * Builds and runs one editor window for a state machine: commands, toolbar, drawing sheet, signal
 * lists, menus and status line around one scheme object that the window creates and deletes. Mouse
 * events reach the window through its paint box, and each one ends with the back buffer being
 * shown. The tool in use is a single mode word, a mode number combined with flags such as
 * kPending, and SetMode keeps the check marks, status text and cursor in step with it. The scheme
 * reports back through the owner methods for zoom, progress and signal lists. Calls to the
 * application go through an installed host, which may be absent.
 */
#include "fsm/FSMChild.h"

#include "fsm/FSMHost.h"
#include "fsm/fsmScheme.h"
#include "model/Entity.h"
#include "platform/BusyGuard.h"
#include "platform/ScreenCursors.h"
#include "settings/Failure.h"
#include "settings/InitApp.h"

#include <QAction>
#include <QActionEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Entitys;
using namespace FSMEntitys;

namespace {

// Not owned: nothing here deletes the host. It stays null until one is installed, so each use
// tests the pointer first.
TFsmHost* g_host = nullptr;

// Numbers passed to ScreenCursors::get. SetMode stores one of them in m_cursor, or 0 for the plain
// arrow.
constexpr int kCursorMove = 4;
constexpr int kCursorInsert = 5;

QString modeText(int mode)
{
  switch (mode) {
  case 1: return QStringLiteral("Выбор");
  case 10: return QStringLiteral("Перемещаем");
  case 12: return QStringLiteral("Reset Переход");
  case 13: return QStringLiteral("Вставка из буфера");
  default: return QStringLiteral("Не знаю");
  }
}

// A toolbar button that runs its command and follows its enabled and
// checked state, but keeps its own caption, hint and toggling: each change
// of the command would put the command's caption on it ("Соединение" for
// "Сброс") and make the simulation button a plain one.
class TOwnCaptionButton final : public QToolButton
{
public:
  using QToolButton::QToolButton;

protected:
  void actionEvent(QActionEvent* e) override
  {
    // The four values must be read before the base handler runs, because on a change of the
    // default action QToolButton copies the action's text, hint and check state over the button's
    // own.
    const QString caption = text(), hint = toolTip();
    const bool checkable = isCheckable(), checked = isChecked();
    QToolButton::actionEvent(e);
    // Events other than a change of the default action keep what the base class did. Adding the
    // action passes here too, and CreateToolBar sets the button's own texts after that.
    if (e->type() != QEvent::ActionChanged || e->action() != defaultAction())
      return;
    setText(caption);
    setToolTip(hint);
    // Only a button whose command is not checkable gets its own toggling back. With tbSimul
    // pressed and SimulateAction merely disabled, the base handler makes the button plain and
    // these lines press it again. setCheckable must come first, since setChecked is ignored on a
    // button that is not checkable. For checkable commands the state taken from the command
    // stands.
    if (checkable && !e->action()->isCheckable()) {
      setCheckable(true);
      setChecked(checked);
    }
  }
};

}  // namespace

// Returns the host that was installed before, so a caller can put it back later. Null is accepted
// and means no host.
TFsmHost* SetFsmHost(TFsmHost* host)
{
  TFsmHost* previous = g_host;
  g_host = host;
  return previous;
}

TFsmHost* FsmHost()
{
  return g_host;
}

// The state machine's drawing surface: hands its mouse events and its
// context menu to the window.
class TFSMChildPaintBox final : public TEditorPaintBox
{
public:
  // The window pointer is used without a check in every handler, so the box must not outlive its
  // window or be created without one.
  explicit TFSMChildPaintBox(TFSMChild* window) : TEditorPaintBox(window), m_window(window) {}

protected:
  void mousePressEvent(QMouseEvent* e) override
  {
    // A press starts a gesture of its own. The release of a double click
    // never comes when the dialog the double click opened took it: waiting
    // for it would drop the release of this press and leave a drag or a
    // band running with no button held.
    m_doubleClick = false;
    m_window->ScreenPosition = e->globalPosition().toPoint();
    m_window->PaintBox1MouseDown(e->button(), e->position().toPoint(), false);
    m_window->ShowBuffer();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override
  {
    // Qt sends a double click in place of the second press, so the window gets it as a mouse down
    // with the last argument true.
    m_window->PaintBox1MouseDown(e->button(), e->position().toPoint(), true);
    if (e->button() == Qt::LeftButton) {
      // Set before PaintBox1DblClick, because a dialog opened there runs its own event loop, and
      // moves or a release arriving meanwhile must already see the flag.
      m_doubleClick = true;
      m_window->PaintBox1DblClick();
    }
    m_window->ShowBuffer();
  }
  void mouseMoveEvent(QMouseEvent* e) override
  {
    // Until the release after a double click, moves are reported with no button held, so the
    // second press of the pair cannot turn into a drag.
    m_window->PaintBox1MouseMove(m_doubleClick ? Qt::NoButton : e->buttons(), e->position().toPoint(),
                                 e->globalPosition().toPoint());
    m_window->ShowBuffer();
  }
  void mouseReleaseEvent(QMouseEvent* e) override
  {
    // The flag is copied and cleared before the handler runs: the handler learns that this release
    // ends a double click, while events arriving during the handler already count as ordinary
    // ones.
    const bool dbl = m_doubleClick;
    m_doubleClick = false;
    m_window->PaintBox1MouseUp(e->button(), e->position().toPoint(), dbl);
    m_window->ShowBuffer();
  }
  void contextMenuEvent(QContextMenuEvent* e) override
  {
    // The states are refreshed first so that the menu opens with current enabled marks. While an
    // operation is pending, the menu offers only its cancellation. popup returns at once, so the
    // chosen command runs after this handler has ended.
    m_window->UpdateActionStates();
    QMenu* menu = (m_window->ModeWord() & TFSMChild::kPending) ? m_window->PopupMenu3 : m_window->PopupMenu1;
    menu->popup(m_window->ContextMenuPosition(*e));
  }

private:
  TFSMChild* m_window;
  bool m_doubleClick = false;
};

TFSMChild::TFSMChild(QWidget* owner) : TEditorChild(owner)
{
  setObjectName(QStringLiteral("FSMChild"));
  // The window deletes itself once a close is accepted, so it must be created with new, and
  // pointers kept elsewhere become invalid at that moment.
  setAttribute(Qt::WA_DeleteOnClose);
  FormCreate();
}

TFSMChild::~TFSMChild()
{
  // The timers stop before the scheme goes, since the autosave slot uses Scheme without a null
  // check.
  Timer1->stop();
  AutosaveTimer->stop();
  // The frame shows its scheme commands again when another window or none
  // comes to the front; it may be going away itself now.
  // The document deletes its autosave copy as it goes.
  delete Scheme;
  // The base class destructors still have to run. Methods that test Scheme, such as GetZoom and
  // IsDocumentModified, then see null and not a deleted object.
  Scheme = nullptr;
}

void TFSMChild::FormCreate()
{
  resize(700, 480);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Actions come first because the toolbar and the menus are built from them. The order below
  // matters as well: SetMode touches the menu items N1 to N3, the status line and the paint box,
  // so all of these must exist before it is called.
  CreateActions();
  CreateToolBar();
  layout->addWidget(Toolbar971);

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("Splitter1"));
  CreateScrollBox(split, new TFSMChildPaintBox(this));
  split->addWidget(ScrollBox1);
  CreateSignalLists();
  split->addWidget(Panel1);
  // The drawing area takes the extra width when the window grows, and the lists panel keeps its
  // size.
  split->setStretchFactor(0, 1);
  split->setSizes({560, 140});
  layout->addWidget(split, 1);
  CreateStatusBar();
  layout->addWidget(StatusBar);
  CreateMenus();
  CreateAutosaveTimer();
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // A tick of 10 ms needs the precise timer type. The timer is only prepared here and is not
  // started.
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(10);
  connect(Timer1, &QTimer::timeout, this, &TFSMChild::Timer1Timer);

  SetMode(1);
  // The scheme is created last, because it calls back into its owner and needs the lists, the
  // progress bar and the status line. While its constructor runs, Scheme is still null, which is
  // why GetZoom and ShowZoom test it.
  Scheme = new TFSMScheme(this);
  Scheme->SetFileName(QString());
  m_stateCounter = 0;
  if (TFsmHost* host = FsmHost())
    host->ShowSchemeCommands(false);
  UpdateActionStates();
}

void TFSMChild::CreateActions()
{
  // Ctrl+Z, F5, Del, Ctrl+C, Ctrl+X, Ctrl+V and F belong to the frame's
  // commands, which run these on the active window wherever the focus is in
  // the frame: a second owner of the same key would make Qt run neither.
  SetModeSelectAction = NewAction(QStringLiteral("SetModeSelectAction"), QStringLiteral("Выбор"));
  SetModeSelectAction->setToolTip(QStringLiteral("Манипуляции"));
  SetModeDeviceAction = NewAction(QStringLiteral("SetModeDeviceAction"), QStringLiteral("Состояние"));
  SetModeDeviceAction->setToolTip(QStringLiteral("Вставить состояние"));
  SetModeWireAction = NewAction(QStringLiteral("SetModeWireAction"), QStringLiteral("Переход"));
  SetModeWireAction->setToolTip(QStringLiteral("Вставить переход (начальный переход)."));
  SetModeConnectAction = NewAction(QStringLiteral("SetModeConnectAction"), QStringLiteral("Соединение"));
  SetModeConnectAction->setToolTip(QStringLiteral("Вставить переход сброса"));
  EscAction = NewAction(QStringLiteral("EscAction"), QStringLiteral("Отмена"));
  Undo = NewAction(QStringLiteral("Undo"), QStringLiteral("Отмена"));
  DeleteAction = NewAction(QStringLiteral("DeleteAction"), QStringLiteral("Удалить"));
  DeleteSelectedAction = NewAction(QStringLiteral("DeleteSelectedAction"), QStringLiteral("Удалить помеченные"));
  CopyAction = NewAction(QStringLiteral("CopyAction"), QStringLiteral("Копировать"));
  CutAction = NewAction(QStringLiteral("CutAction"), QStringLiteral("Вырезать"));
  PasteAction = NewAction(QStringLiteral("PasteAction"), QStringLiteral("Вставить"));
  EditPropertyAction =
      NewAction(QStringLiteral("EditPropertyAction"), QStringLiteral("Свойства"), QKeySequence(Qt::ALT | Qt::Key_Return));
  RedrawAction = NewAction(QStringLiteral("RedrawAction"), QStringLiteral("Обновить"));
  ZoomInAction = NewAction(QStringLiteral("ZoomInAction"), QStringLiteral("Масштаб +"));
  ZoomOutAction = NewAction(QStringLiteral("ZoomOutAction"), QStringLiteral("Масштаб -"));
  ZoomNormalAction = NewAction(QStringLiteral("ZoomNormalAction"), QStringLiteral("Нормальный размер"));
  ZoomMaxAction = NewAction(QStringLiteral("ZoomMaxAction"), QStringLiteral("Максимальный размер"));
  CenterSelectedAction = NewAction(QStringLiteral("CenterSelectedAction"), {}, QKeySequence(Qt::Key_C));
  PrintToFileAction = NewAction(QStringLiteral("PrintToFileAction"), QStringLiteral("Сохранить картинку"));
  SimulateAction = NewAction(QStringLiteral("SimulateAction"), {});
  SimulateAction->setToolTip(QStringLiteral("Запустить отладку "));
  PrintSchemAction = NewAction(QStringLiteral("PrintSchemAction"), {});
  FlipHorAction = NewAction(QStringLiteral("FlipHorAction"), QStringLiteral("Отобразить гор."));
  CheckSchemeAction = NewAction(QStringLiteral("CheckSchemeAction"), QStringLiteral("Проверить схему"));
  CheckSchemeAction->setToolTip(QStringLiteral("Запустить сигнатурный анализатор для схемы"));
  // Checkable only so that SetMode can show the current tool. A click toggles the mark first, and
  // SetMode then clears all marks and sets the right one.
  for (QAction* a : {SetModeSelectAction, SetModeDeviceAction, SetModeWireAction, SetModeConnectAction})
    a->setCheckable(true);

  connect(SetModeSelectAction, &QAction::triggered, this, [this] { SetMode(1); });
  // The insertion is pending from the moment the tool is chosen, so the insert cursor, the cancel
  // menu and the autosave block apply at once. The other tools start without the flag.
  connect(SetModeDeviceAction, &QAction::triggered, this, [this] { SetMode(11 | kPending); });
  connect(SetModeWireAction, &QAction::triggered, this, [this] {
    // Points counted for an unfinished transition must not carry over into the new one, so the
    // count is cleared before the mode changes.
    m_pointCount = 0;
    SetMode(4);
  });
  connect(SetModeConnectAction, &QAction::triggered, this, [this] {
    m_pointCount = 0;
    SetMode(12);
  });
  connect(EscAction, &QAction::triggered, this, &TFSMChild::EscActionExecute);
  connect(Undo, &QAction::triggered, this, &TFSMChild::UndoExecute);
  connect(DeleteAction, &QAction::triggered, this, &TFSMChild::DeleteActionExecute);
  connect(DeleteSelectedAction, &QAction::triggered, this, &TFSMChild::DeleteActionExecute);
  connect(CopyAction, &QAction::triggered, this, &TFSMChild::CopyActionExecute);
  connect(CutAction, &QAction::triggered, this, &TFSMChild::CutActionExecute);
  connect(PasteAction, &QAction::triggered, this, &TFSMChild::PasteActionExecute);
  connect(EditPropertyAction, &QAction::triggered, this, &TFSMChild::EditPropertyActionExecute);
  connect(RedrawAction, &QAction::triggered, this, &TFSMChild::RedrawActionExecute);
  connect(ZoomInAction, &QAction::triggered, this, &TFSMChild::ZoomInActionExecute);
  connect(ZoomOutAction, &QAction::triggered, this, &TFSMChild::ZoomOutActionExecute);
  connect(ZoomNormalAction, &QAction::triggered, this, &TFSMChild::ZoomNormalActionExecute);
  connect(ZoomMaxAction, &QAction::triggered, this, &TFSMChild::ZoomMaxActionExecute);
  connect(CenterSelectedAction, &QAction::triggered, this, &TFSMChild::CenterSelectedActionExecute);
  connect(PrintToFileAction, &QAction::triggered, this, [this] { (void)PrintToFileActionExecute(); });
  connect(SimulateAction, &QAction::triggered, this, &TFSMChild::SimulateActionExecute);
  connect(FlipHorAction, &QAction::triggered, this, &TFSMChild::FlipHorActionExecute);
  connect(CheckSchemeAction, &QAction::triggered, this, &TFSMChild::CheckSchemeActionExecute);
  // Qt calls slots in the order of connection. This loop therefore has to stay after the
  // connections above, so that the refresh and the redraw see the result of the command. An action
  // added to the window after this method needs its own refresh.
  for (QAction* a : actions())
    connect(a, &QAction::triggered, this, [this] {
      UpdateActionStates();
      ShowBuffer();
    });
}

void TFSMChild::CreateToolBar()
{
  Toolbar971 = new QToolBar(QStringLiteral("Управление машиной состояний"), this);
  Toolbar971->setObjectName(QStringLiteral("Toolbar971"));
  // Makes one text button. The action is attached before the caption and hint are set, because
  // attaching it copies the action's own texts. Buttons without an action are connected to their
  // click handlers below.
  auto button = [this](const char* name, QAction* action, const QString& text, const QString& hint) {
    auto* b = new TOwnCaptionButton(Toolbar971);
    b->setObjectName(QLatin1String(name));
    if (action)
      b->setDefaultAction(action);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Toolbar971->addWidget(b);
    return b;
  };
  ToolbarButton978 = button("ToolbarButton978", SetModeSelectAction, QStringLiteral("Выбор"), QStringLiteral("Манипуляции"));
  ToolbarButton974 = button("ToolbarButton974", SetModeDeviceAction, QStringLiteral("Состояние"),
                            QStringLiteral("Вставить состояние"));
  ToolbarButton977 = button("ToolbarButton977", SetModeWireAction, QStringLiteral("Переход"),
                            QStringLiteral("Вставить переход (начальный переход)"));
  ToolbarButton971 = button("ToolbarButton971", SetModeConnectAction, QStringLiteral("Сброс"),
                            QStringLiteral("Вставить переход сброса"));
  Toolbar971->addSeparator();
  ToolbarButton975 = button("ToolbarButton975", nullptr, QStringLiteral("Входы"), QStringLiteral("Редактировать входа"));
  ToolbarButton973 = button("ToolbarButton973", nullptr, QStringLiteral("Выходы"), QStringLiteral("Редактировать выхода"));
  Toolbar971->addSeparator();
  tbSimul = button("tbSimul", SimulateAction, QStringLiteral("Отладка"), QStringLiteral("Запустить отладку"));
  // SimulateAction itself is not checkable, so the pressed look belongs to the button, and
  // TOwnCaptionButton preserves it when the action changes.
  tbSimul->setCheckable(true);
  connect(ToolbarButton975, &QToolButton::clicked, this, &TFSMChild::ToolbarButton975Click);
  connect(ToolbarButton973, &QToolButton::clicked, this, &TFSMChild::ToolbarButton973Click);
}

void TFSMChild::CreateSignalLists()
{
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* layout = new QVBoxLayout(Panel1);
  layout->setContentsMargins(0, 0, 0, 0);
  Splitter2 = new QSplitter(Qt::Vertical, Panel1);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  inBox = new QListWidget(Splitter2);
  inBox->setObjectName(QStringLiteral("inBox"));
  outBox = new QListWidget(Splitter2);
  outBox->setObjectName(QStringLiteral("outBox"));
  Splitter2->addWidget(inBox);
  Splitter2->addWidget(outBox);
  layout->addWidget(Splitter2);
  // itemChanged is also emitted when code changes an item, so the flag lets through only changes
  // that do not come from AddInputItem filling the list.
  connect(inBox, &QListWidget::itemChanged, this, [this] {
    if (!m_fillingBoxes)
      inBoxClickCheck();
  });
  connect(inBox, &QListWidget::itemDoubleClicked, this, [this] { inBoxDblClick(); });
  // Mouse events of a list widget arrive at its viewport, not at the widget, so the filter has to
  // sit there for eventFilter to catch the clicks.
  outBox->viewport()->installEventFilter(this);
}

void TFSMChild::CreateMenus()
{
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addAction(PrintToFileAction);
  PopupMenu1->addAction(CheckSchemeAction);
  PopupMenu1->addSeparator();
  N1 = PopupMenu1->addAction(QStringLiteral("Выбор"), this, [this] { SetMode(1); });
  N1->setObjectName(QStringLiteral("N1"));
  N1->setCheckable(true);
  PopupMenu1->addSeparator();
  QMenu* add = PopupMenu1->addMenu(QStringLiteral("Добавить"));
  // trigger runs the same path as the toolbar button, including the refresh connected in
  // CreateActions, and does nothing while the action is disabled.
  N2 = add->addAction(QStringLiteral("Переход"), this, [this] { SetModeConnectAction->trigger(); });
  N2->setObjectName(QStringLiteral("N2"));
  N2->setCheckable(true);
  N3 = add->addAction(QStringLiteral("Состояние"), this, [this] { SetModeDeviceAction->trigger(); });
  N3->setObjectName(QStringLiteral("N3"));
  N3->setCheckable(true);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(CutAction);
  PopupMenu1->addAction(CopyAction);
  PopupMenu1->addAction(PasteAction);
  PopupMenu1->addAction(DeleteAction);
  PopupMenu1->addAction(FlipHorAction);
  FlipSeparator = PopupMenu1->addSeparator();
  PopupMenu1->addAction(EditPropertyAction);

  PopupMenu3 = new QMenu(this);
  PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
  PopupMenu3->addAction(EscAction);
}

// Owner interface ---------------------------------------------------------------

TCanvas* TFSMChild::GetCanvas() const
{
  // The owner interface asks for a writable canvas from a const method. The pointer leads to a
  // member of this window and is valid only as long as the window is.
  return const_cast<TCanvas*>(&m_canvas);
}

int TFSMChild::GetZoom() const
{
  // 100 per cent stands in while there is no scheme: during its construction and after the
  // destructor has cleared the pointer.
  return Scheme ? Scheme->Zoom : 100;
}

void TFSMChild::SetDocumentCaption(const QString& caption)
{
  ShowCaption(caption);
}

void TFSMChild::ShowZoom(int percent)
{
  SetStatusText(3, QStringLiteral("Zoom:") + QString::number(percent));
  // With no scheme there is nothing to redraw, and only the status text is updated.
  if (Scheme)
    RedrawActionExecute();
}

void TFSMChild::ProgressBegin(int maximum)
{
  // The maximum is kept at 1 or more, because Qt shows a range of 0 to 0 as an endless busy
  // indicator. An empty job thus gives an ordinary bar at zero.
  ProgressBar->setRange(0, std::max(1, maximum));
  ProgressBar->setValue(0);
  ProgressBar->show();
}

void TFSMChild::ProgressPosition(int position)
{
  ProgressBar->setValue(position);
}

void TFSMChild::ProgressEnd()
{
  ProgressBar->setValue(0);
  ProgressBar->hide();
}

void TFSMChild::AddInputItem(const QString& name)
{
  // Raised before the item is created: setting its flags and check state emits itemChanged, which
  // would otherwise run inBoxClickCheck as if the user had clicked.
  m_fillingBoxes = true;
  auto* item = new QListWidgetItem(name, inBox);
  // An input is on or off: only the outputs list knows a grey state.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  m_fillingBoxes = false;
}

void TFSMChild::AddOutputItem(const QString& name)
{
  // No filling flag is needed, as nothing is connected to this list's itemChanged. The item is not
  // user-checkable, so its mark changes only from code, but it needs a check state for the box to
  // be drawn at all.
  auto* item = new QListWidgetItem(name, outBox);
  item->setFlags(Qt::ItemIsEnabled);
  item->setCheckState(Qt::Unchecked);
}

QString TFSMChild::InputBoxPattern() const
{
  // The first character is the last item.
  QString pattern;
  // Walking from the last item to the first puts item 0 at the right end, like the lowest digit of
  // a number. With three inputs and only the first one checked, the result is "001". An empty list
  // gives an empty string.
  for (int i = inBox->count() - 1; i >= 0; --i) {
    switch (inBox->item(i)->checkState()) {
    case Qt::Checked: pattern += QLatin1Char('1'); break;
    case Qt::PartiallyChecked: pattern += QLatin1Char('X'); break;
    default: pattern += QLatin1Char('0'); break;
    }
  }
  return pattern;
}

void TFSMChild::ShowOutputs(const QString& outputs)
{
  const int count = outBox->count();
  for (int i = 0; i < count; ++i) {
    // The same reversed order as in InputBoxPattern: with three outputs and "100", at is 0 for the
    // last item, which gets the mark, and 2 for the first, which does not. A string shorter than
    // the list leaves the items beyond its end unchecked, and any character other than '1' counts
    // as off.
    const int at = count - 1 - i;
    const bool on = at >= 0 && at < outputs.size() && outputs[at] == QLatin1Char('1');
    outBox->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

// Mode word -------------------------------------------------------------------------

void TFSMChild::SetMode(unsigned word)
{
  // All marks are cleared first, so at most one tool is shown as current. setChecked emits toggled
  // but not triggered, so the commands, connected to triggered, do not run again from here.
  for (QAction* a : {N2, N3, N1, SetModeSelectAction, SetModeDeviceAction, SetModeWireAction, SetModeConnectAction})
    a->setChecked(false);
  Mode = word;
  // The word is stored before GetMode is asked, because the switch works on the mode number
  // without flags. For 11 with kPending it takes case 11, while the flag is tested on the word
  // itself below.
  const int mode = GetMode();
  SetStatusText(1, modeText(mode));
  switch (mode) {
  case 1:
    N1->setChecked(true);
    SetModeSelectAction->setChecked(true);
    break;
  case 4: SetModeWireAction->setChecked(true); break;
  case 11:
    N3->setChecked(true);
    SetModeDeviceAction->setChecked(true);
    break;
  case 12:
    N2->setChecked(true);
    SetModeConnectAction->setChecked(true);
    break;
  default: break;
  }
  // The flag outranks the number: anything pending shows the insert cursor. Without it, 10 gives
  // the move cursor, 13 the insert cursor, and the rest, such as 1 or 4, the arrow.
  if (word & kPending)
    m_cursor = kCursorInsert;
  else if (mode == 10)
    m_cursor = kCursorMove;
  else if (mode == 13)
    m_cursor = kCursorInsert;
  else
    m_cursor = 0;
  ApplyCursor();
}

void TFSMChild::ApplyCursor()
{
  PaintBox1->setCursor(m_cursor > 0 ? ScreenCursors::get(m_cursor) : QCursor(Qt::ArrowCursor));
}

// The back buffer -----------------------------------------------------------------

void TFSMChild::PaintBox1Paint()
{
  // The ground and the scheme are painted first and erase the rubber line and the selection band.
  // Those two are drawn by XOR, so each must be drawn exactly once after the ground: a second pass
  // would wipe it out, and a missing one would make the next erase leave a trace. The line is
  // restored only while a transition in mode 4 is pending, the band only while BandActive is set.
  VK_GUARDED({
    // Once painted, positions are no longer snapped.
    GridStep = 0;
    m_canvas.FillGround(Settings().FsmBackColor);
    if (Scheme)
      Scheme->PaintAll();
    // What runs on the live canvas comes back over the new ground.
    if ((Mode & kPending) && GetMode() == 4)
      XorRubberLine(Anchor, LastPoint);
    if (BandActive)
      XorFocusRect(Band);
  });
}

// Zoom ----------------------------------------------------------------------------

void TFSMChild::ApplyZoom(int percent)
{
  // Requires a scheme. The zoom is set before the sheet is fitted, because the sheet's size
  // follows from it, and the host is told last, when both agree.
  Scheme->SetZoom(percent);
  FitSheetToZoom();
  if (TFsmHost* host = FsmHost())
    host->AllZoomUpdate();
}

// Events of the sheet and the lists -----------------------------------------------------

bool TFSMChild::eventFilter(QObject* watched, QEvent* event)
{
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
    // Keys pressed elsewhere, for example in the signal lists, skip FilterViewEvent, so they do
    // not act on the drawing.
    if (watched != PaintBox1 && watched != ScrollBox1->viewport())
      return QWidget::eventFilter(watched, event);
    break;
  case QEvent::MouseButtonPress:
    if (watched == outBox->viewport()) {
      // Any click in the outputs list opens the outputs dialog.
      QTimer::singleShot(0, this, &TFSMChild::ToolbarButton973Click);
      return true;
    }
    break;
  case QEvent::MouseButtonDblClick:
    // The second click of a pair is swallowed; the first one has already asked for the dialog.
    if (watched == outBox->viewport())
      return true;
    break;
  default:
    break;
  }
  // FilterViewEvent gets the first say, and the base filter is asked only about events it did not
  // consume.
  return FilterViewEvent(watched, event) || QWidget::eventFilter(watched, event);
}

// Activation, autosave, closing -----------------------------------------------------------

void TFSMChild::FormActivate()
{
  UpdateClipboardActions();
  RestartAutosaveTimer();
  if (TFsmHost* host = FsmHost())
    host->ShowSchemeCommands(false);
}

void TFSMChild::StatusBarDblClick()
{
  // Brings the scheme commands back over this window in debug mode only. The next activation hides
  // them again.
  TFsmHost* host = FsmHost();
  if (host && host->IsDebugMode())
    host->ShowSchemeCommands(true);
}

bool TFSMChild::IsAutosaveBlocked() const
{
  // Saving waits while the application is busy, a modal dialog is open, or a gesture is
  // unfinished: moving (10), pasting (13), a pending or placing step, or a selection band. The
  // scheme may then hold a half-made change.
  const int mode = GetMode();
  return BusyGuard::active() || m_modalDepth > 0 || mode == 10 || mode == 13 || (Mode & (kPending | kPlacing)) ||
         BandActive;
}

void TFSMChild::AutosaveTimerTimer()
{
  // A blocked tick is simply dropped; nothing is queued for later.
  if (IsAutosaveBlocked())
    return;
  (void)Scheme->Autosave();
}

bool TFSMChild::IsDocumentModified() const
{
  return Scheme && Scheme->IsModified();
}

bool TFSMChild::SaveDocumentForClose()
{
  TFsmHost* host = FsmHost();
  // False means the document was not saved, and that is also the answer without a host, so a
  // missing host is never taken for a successful save.
  return host && host->SaveFsmDocument(*this);
}

void TFSMChild::StopTimers()
{
  // Timer1 belongs to this class, so it is stopped here before the base class stops its own
  // timers.
  Timer1->stop();
  TEditorChild::StopTimers();
}
