/*
 * Builds the debugger window, wires its widgets to their handlers and creates the run-time it
 * owns. The constructor makes the components first, then lays them out and connects them, since
 * both later steps use the pointers the first one sets. User actions arrive through Qt signals, or
 * through the event filter where a widget has no fitting signal. The run-time reports back through
 * the RunTimeHost overrides, which pass counts and texts to the timing diagram as well as to this
 * window's fields. Closing, rejecting and losing activation all lead to btCloseClick.
 */
#include "debugger/fmDebug.h"

#include "debugger/DebuggerLinks.h"
#include "debugger/MasterDrivers.h"
#include "debugger/OwnDialog.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"
#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "platform/ClampSpinBox.h"
#include "platform/ShowInPlace.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

// Null until the window exists and again once it is destroyed, so code that may run outside that
// span has to test it.
TfmDebug* fmDebug = nullptr;

namespace {

// The hint of TimerTicks states 50 ms in its own text, so a change here has to be made there too.
constexpr int kTimerInterval = 50;  // ms

// The parent owns the button. Auto-raise is off so that the frame is drawn all the time, not just
// under the mouse.
QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& hint)
{
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(parent->style()->standardIcon(icon));
  button->setIconSize(QSize(24, 24));
  button->setToolTip(hint);
  button->setAutoRaise(false);
  return button;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

// Starts at "0", the same text resetRunTexts puts back. A read-only field still receives mouse
// events, which the double-click commands in eventFilter need.
QLineEdit* readOnlyText(QWidget* parent, const char* name, const QString& hint)
{
  auto* edit = new QLineEdit(QStringLiteral("0"), parent);
  edit->setObjectName(QLatin1String(name));
  edit->setReadOnly(true);
  edit->setToolTip(hint);
  return edit;
}

// Nothing here makes the items checkable: a list item shows a check box once its check state is
// set. Extended selection lets Ctrl and Shift pick several rows for one delete.
QListWidget* checkList(QWidget* parent, const char* name)
{
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

}  // namespace

TfmDebug::TfmDebug(QWidget* parent) : QDialog(parent), m_drivers(std::make_unique<TDriversInfo>())
{
  setObjectName(QStringLiteral("fmDebug"));
  setWindowTitle(QStringLiteral("Отладка"));
  // A tool window of its own beside the frame, not a modal dialog.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
  CreateComponents();
  LayoutComponents();
  ConnectComponents();
  // RunTime() and Tables() dereference m_qvac without a test, so a run-time has to exist before
  // the constructor returns.
  CreateRunTime(QString());
  resize(900, 560);
}

TfmDebug::~TfmDebug()
{
  Timer.stop();
  // The test keeps a second window, when destroyed, from clearing the pointer to the one still in
  // use.
  if (fmDebug == this) fmDebug = nullptr;
}

void TfmDebug::CreateComponents()
{
  in_signal = checkList(this, "in_signal");
  out_signal = checkList(this, "out_signal");
  CommentOut = new QPlainTextEdit(this);
  CommentOut->setObjectName(QStringLiteral("CommentOut"));
  CommentOut->setReadOnly(true);
  CommentOut->setLineWrapMode(QPlainTextEdit::NoWrap);

  btRetry = toolButton(this, "btRetry", QStyle::SP_MediaPlay, QStringLiteral("Постоянный режим работы отладчика"));
  btHalt = toolButton(this, "btHalt", QStyle::SP_MediaStop, QStringLiteral("Остановить отладчик"));
  // Only one of the two run buttons is meant to be seen at a time; ShowRunState swaps them.
  btHalt->hide();
  btStep = toolButton(this, "btStep", QStyle::SP_MediaSkipForward, QStringLiteral("Пошаговый режим отладчика"));
  ButTimers = toolButton(this, "ButTimers", QStyle::SP_FileDialogDetailedView, QStringLiteral("Показать сигналы"));
  btIncrementTimers = toolButton(this, "btIncrementTimers", QStyle::SP_MediaSeekForward,
                                 QStringLiteral("Инкрементировать все таймеры"));
  // Short hint on the button, the long one in the status line.
  BitBtnFormula = toolButton(this, "BitBtnFormula", QStyle::SP_FileDialogContentsView, QStringLiteral("Формулы"));
  BitBtnFormula->setStatusTip(QStringLiteral("Задать формулы для входных сигналов"));

  TimeIncr = new ClampSpinBox(this, 50, 50000);
  TimeIncr->setObjectName(QStringLiteral("TimeIncr"));
  TimeIncr->setSingleStep(50);
  TimeIncr->setValue(50);

  Button1 = new QPushButton(QStringLiteral("Обновить"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setToolTip(QStringLiteral("Обновить список сигналов"));
  btClose = new QPushButton(QStringLiteral("Выход"), this);
  btClose->setObjectName(QStringLiteral("btClose"));

  DeleteAction1 = new QAction(QStringLiteral("Удалить входы"), this);
  DeleteAction1->setObjectName(QStringLiteral("DeleteAction1"));
  DeleteAction2 = new QAction(QStringLiteral("Удалить выходы"), this);
  DeleteAction2->setObjectName(QStringLiteral("DeleteAction2"));
  // The button takes its text from the action, and later its enabled state as well, so the two
  // stay alike.
  DeleteButton1 = new QPushButton(DeleteAction1->text(), this);
  DeleteButton1->setObjectName(QStringLiteral("DeleteButton1"));
  DeleteButton2 = new QPushButton(DeleteAction2->text(), this);
  DeleteButton2->setObjectName(QStringLiteral("DeleteButton2"));

  GroupBoxList = new QGroupBox(QStringLiteral("Список сигналов"), this);
  GroupBoxList->setObjectName(QStringLiteral("GroupBoxList"));
  ButtonSaveDbList = new QPushButton(QStringLiteral("Сохранить"), GroupBoxList);
  ButtonSaveDbList->setObjectName(QStringLiteral("ButtonSaveDbList"));
  ButtonLoadDbList = new QPushButton(QStringLiteral("Загрузить"), GroupBoxList);
  ButtonLoadDbList->setObjectName(QStringLiteral("ButtonLoadDbList"));

  cbRealTime = new QCheckBox(QStringLiteral("Таймер = ПЛК"), this);
  cbRealTime->setObjectName(QStringLiteral("cbRealTime"));
  cbRealTime->setChecked(false);
  // The window names no default button: Enter, in the timer field say,
  // presses none of its buttons ("Обновить", "Удалить входы", "Загрузить" ...).
  for (QPushButton* button : {Button1, btClose, DeleteButton1, DeleteButton2, ButtonSaveDbList, ButtonLoadDbList})
    button->setAutoDefault(false);
  CountRun = readOnlyText(this, "CountRun", QStringLiteral("Количество запусков отладчика"));
  TimerTicks = readOnlyText(this, "TimerTicks", QStringLiteral("Количество тиков таймера (по 50 мс каждый)"));

  LabelInputs = label(this, "LabelInputs", QStringLiteral("Входные сигналы"));
  LabelOutputs = label(this, "LabelOutputs", QStringLiteral("Выходные сигналы"));
  LabelMessages = label(this, "LabelMessages", QStringLiteral("Сообщения"));
  LabelRun = label(this, "LabelRun", QStringLiteral("Работа ПЛК"));
  LabelTimer = label(this, "LabelTimer", QStringLiteral("Работа таймера"));

  HelpAction = new QAction(QStringLiteral("Помощь"), this);
  HelpAction->setObjectName(QStringLiteral("HelpAction"));
  HelpAction->setShortcut(QKeySequence(Qt::Key_F1));
  HelpAction->setShortcutContext(Qt::WindowShortcut);
  // No menu or tool bar holds this action, and a shortcut works only once its action belongs to a
  // widget; without this F1 would do nothing.
  addAction(HelpAction);

  Timer.setObjectName(QStringLiteral("Timer"));
  Timer.setInterval(kTimerInterval);
  // Qt's default coarse timer may be off by 5 percent, 2.5 ms at this interval. The timer is set
  // up here but not started.
  Timer.setTimerType(Qt::PreciseTimer);
}

void TfmDebug::LayoutComponents()
{
  auto* lists = new QGridLayout;
  lists->addWidget(LabelInputs, 0, 0);
  lists->addWidget(LabelOutputs, 0, 1);
  lists->addWidget(LabelMessages, 0, 2);
  lists->addWidget(in_signal, 1, 0);
  lists->addWidget(out_signal, 1, 1);
  lists->addWidget(CommentOut, 1, 2);
  lists->addWidget(DeleteButton1, 2, 0);
  lists->addWidget(DeleteButton2, 2, 1);
  // Width is shared 2 : 2 : 3, so the messages get about three sevenths of it where the minimum
  // widths allow.
  lists->setColumnStretch(0, 2);
  lists->setColumnStretch(1, 2);
  lists->setColumnStretch(2, 3);

  auto* run = new QHBoxLayout;
  // The two run buttons sit side by side, and a hidden widget takes no room in a layout, so the
  // row keeps its shape when they swap.
  run->addWidget(btRetry);
  run->addWidget(btHalt);
  run->addWidget(btStep);
  run->addWidget(btIncrementTimers);
  run->addWidget(ButTimers);
  run->addWidget(BitBtnFormula);
  run->addSpacing(12);
  run->addWidget(label(this, "LabelTimeIncr", QStringLiteral("Таймер:")));
  run->addWidget(TimeIncr);
  run->addWidget(cbRealTime);
  run->addStretch(1);

  auto* counters = new QGridLayout;
  counters->addWidget(LabelRun, 0, 0);
  counters->addWidget(CountRun, 1, 0);
  counters->addWidget(LabelTimer, 0, 1);
  counters->addWidget(TimerTicks, 1, 1);

  // This layout belongs to the group box, the parent of the two buttons, and not to the window.
  // The layouts made without a parent are taken over by addLayout.
  auto* listFile = new QHBoxLayout(GroupBoxList);
  listFile->addWidget(ButtonSaveDbList);
  listFile->addWidget(ButtonLoadDbList);

  auto* bottom = new QHBoxLayout;
  bottom->addLayout(counters);
  bottom->addWidget(GroupBoxList);
  bottom->addStretch(1);
  bottom->addWidget(Button1);
  bottom->addWidget(btClose);

  auto* all = new QVBoxLayout(this);
  all->addLayout(run);
  // The stretch of 1 gives spare height to the lists; the rows above and below keep theirs.
  all->addLayout(lists, 1);
  all->addLayout(bottom);

  // Tab goes as the window reads, row by row from the left; the order the
  // widgets were made in would take it from the lists up to the buttons
  // above them, and past ⏩ to ≣ and back.
  QWidget* const order[] = {btRetry,       btHalt,     btStep,     btIncrementTimers, ButTimers,        BitBtnFormula,
                            TimeIncr,      cbRealTime, in_signal,  out_signal,        CommentOut,       DeleteButton1,
                            DeleteButton2, CountRun,   TimerTicks, ButtonSaveDbList,  ButtonLoadDbList, Button1,
                            btClose};
  // Each call puts one widget right after the one before it, so the chain has to be linked from
  // the front: 19 widgets make 18 pairs. A new widget that takes the focus needs its place in the
  // array.
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  // The window opens on its inputs, as before: ▶, first in that order,
  // would take the first Enter and start the run.
  in_signal->setFocus();
}

void TfmDebug::ConnectComponents()
{
  connect(btRetry, &QToolButton::clicked, this, &TfmDebug::btRetryClick);
  connect(btHalt, &QToolButton::clicked, this, &TfmDebug::btHaltClick);
  connect(btStep, &QToolButton::clicked, this, &TfmDebug::btStepClick);
  connect(btIncrementTimers, &QToolButton::clicked, this, &TfmDebug::btIncrementTimersClick);
  connect(ButTimers, &QToolButton::clicked, this, &TfmDebug::ButTimersClick);
  connect(BitBtnFormula, &QToolButton::clicked, this, &TfmDebug::BitBtnFormulaClick);
  connect(Button1, &QPushButton::clicked, this, &TfmDebug::Button1Click);
  connect(btClose, &QPushButton::clicked, this, &TfmDebug::btCloseClick);
  connect(DeleteAction1, &QAction::triggered, this, &TfmDebug::DeleteAction1Execute);
  connect(DeleteAction2, &QAction::triggered, this, &TfmDebug::DeleteAction2Execute);
  // The click goes through the action, so button and action share one handler, and a disabled
  // action does not fire.
  connect(DeleteButton1, &QPushButton::clicked, DeleteAction1, &QAction::trigger);
  connect(DeleteButton2, &QPushButton::clicked, DeleteAction2, &QAction::trigger);
  connect(ButtonSaveDbList, &QPushButton::clicked, this, &TfmDebug::ButtonSaveDbListClick);
  connect(ButtonLoadDbList, &QPushButton::clicked, this, &TfmDebug::ButtonLoadDbListClick);
  connect(cbRealTime, &QCheckBox::clicked, this, &TfmDebug::cbRealTimeClick);
  connect(HelpAction, &QAction::triggered, this, &TfmDebug::HelpActionExecute);
  // N follows the number as it is typed, brought to its bounds: the running
  // cycle reads it on every event, while the field may not be left yet.
  connect(TimeIncr, &ClampSpinBox::textChanged, this, &TfmDebug::TimeIncrChange);
  connect(&Timer, &QTimer::timeout, this, &TfmDebug::TimerTimer);
  connect(in_signal, &QListWidget::itemSelectionChanged, this, &TfmDebug::UpdateDeleteActions);
  connect(out_signal, &QListWidget::itemSelectionChanged, this, &TfmDebug::UpdateDeleteActions);
  // itemChanged also fires for changes made by code, so the table follows those too. It is
  // addressed by list row and must therefore keep the list's order. m_qvac is read at each call,
  // so after a reload the marks go to the new run-time.
  connect(in_signal, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // The cycle reads the forced inputs' check marks from the table, never
    // from the widget.
    m_qvac->ForcedInputs.SetItemChecked(in_signal->row(item), item->checkState() == Qt::Checked);
  });
  // Labels and line edits have no double-click signal, and the lists none for the Delete key, so
  // these events are caught in eventFilter. The casts give the list one element type.
  for (QObject* watched :
       {static_cast<QObject*>(CountRun), static_cast<QObject*>(TimerTicks), static_cast<QObject*>(LabelInputs),
        static_cast<QObject*>(LabelTimer), static_cast<QObject*>(in_signal), static_cast<QObject*>(out_signal)})
    watched->installEventFilter(this);
  // Nothing is selected yet and no selection signal has fired, so this call sets the first,
  // disabled state.
  UpdateDeleteActions();
}

void TfmDebug::CreateRunTime(const QString& dataFile)
{
  // A reload hands in the old run-time's own DataFileName: the new run-time
  // takes its copy of the name before the old one, and the name with it, is
  // freed.
  auto qvac = std::make_unique<QVAC>();
  // The new run-time gets its host and file name before it takes the old one's place, so m_qvac
  // never points to one without a host.
  qvac->SetHost(this);
  qvac->DataFileName = dataFile;
  // The old run-time is destroyed here, so a reference obtained earlier from RunTime() or Tables()
  // must not be used after a reload.
  m_qvac = std::move(qvac);
}

const SignalTables& TfmDebug::Tables() const
{
  return m_qvac->Tables();
}

// A double click is acted on and then passed on as usual. Delete in a list is consumed by
// returning true, so the list does not handle it as well. It calls the handler directly, past the
// action's enabled state, so the handler can be reached with nothing selected.
bool TfmDebug::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == CountRun)
      CountRunDblClick();
    else if (watched == TimerTicks)
      TimerTicksDblClick();
    else if (watched == LabelInputs)
      InputsLabelDblClick();
    else if (watched == LabelTimer)
      TimerLabelDblClick();
  } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    if (watched == in_signal) {
      DeleteAction1Execute();
      return true;
    }
    if (watched == out_signal) {
      DeleteAction2Execute();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfmDebug::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance when a minimised window is
  // restored; FormShow runs only when the program shows the window.
  if (!event->spontaneous()) FormShow();
}

void TfmDebug::changeEvent(QEvent* event)
{
  QDialog::changeEvent(event);
  // Reacts to losing the activation, not to gaining it. The visibility test matters because hiding
  // a window deactivates it too, which would otherwise run the closing steps again.
  if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) FormDeactivate();
}

void TfmDebug::FormDeactivate()
{
  // A message box or file dialog opened from this window takes the
  // activation for a moment; the window stays for it.
  if (activationLentForAMoment()) return;
  btCloseClick();
}

void TfmDebug::closeEvent(QCloseEvent* event)
{
  // Ignoring the event keeps Qt from closing the window itself, so that btCloseClick alone decides
  // how it goes away.
  event->ignore();
  btCloseClick();
}

// QDialog calls this for Esc. The base version is not called, as it would hide the window without
// the steps of btCloseClick.
void TfmDebug::reject()
{
  btCloseClick();
}

void TfmDebug::UpdateDeleteActions()
{
  DeleteAction1->setEnabled(!in_signal->selectedItems().isEmpty());
  DeleteAction2->setEnabled(!out_signal->selectedItems().isEmpty());
  // A QPushButton does not follow an action by itself, so the state is copied by hand, after the
  // actions have theirs.
  DeleteButton1->setEnabled(DeleteAction1->isEnabled());
  DeleteButton2->setEnabled(DeleteAction2->isEnabled());
}

// Changes the buttons here and in the timing diagram and nothing else: timers and m_running are
// the caller's business.
void TfmDebug::ShowRunState(bool running)
{
  if (running)
    showInPlaceOf(*btHalt, *btRetry);
  else
    showInPlaceOf(*btRetry, *btHalt);
  TimingDiagram().ShowRunState(running);
}

// The diagram is told of each count, while this window's field changes only when visible. A hidden
// window therefore keeps its last text until a count arrives after it is shown or the texts are
// reset.
void TfmDebug::showCycleCount(qint64 cycles)
{
  TimingDiagram().ShowCycleCount(cycles);
  if (isVisible()) CountRun->setText(QVAC::CountRunText(cycles, Timer.interval(), false));
}

void TfmDebug::showTimerTicks(const QString& text)
{
  TimingDiagram().ShowTimerTicks(text);
  if (isVisible()) TimerTicks->setText(text);
}

void TfmDebug::resetRunTexts()
{
  TimingDiagram().ResetRunTexts();
  // Unlike the two methods above, this does not ask whether the window is visible, so a hidden
  // window does not come back with the counts of an earlier run.
  CountRun->setText(QStringLiteral("0"));
  TimerTicks->setText(QStringLiteral("0"));
}

void TfmDebug::resetTimerCycles()
{
  Signature().ResetTimerCycles();
}

QVector<MasterDriver> TfmDebug::masterDrivers() const
{
  // Reads the master table at each call and not m_drivers, the window's own copy. Without a master
  // table the result is an empty list, which callers must expect.
  const TDriversInfo* master = MasterDriversInfo();
  return master ? MasterDriversOf(*master) : QVector<MasterDriver>();
}
