/*
 * Runs the signal analysis and the truth-table build for the program the debugger has loaded. Both
 * make a fresh analyser, refill the message list, let the analyser prepare and hand the job to
 * Run, which calls it directly or, for large work, on a worker thread behind a modal progress
 * dialog. The analyser stays in m_analyser afterwards, so its data and cycle count can be read
 * until the next analysis replaces it. Only AnalyseSignals fills the three lists.
 */
#include "debugger/fmRun.h"

#include "debugger/DebugWatchList.h"
#include "debugger/QVAC.h"
#include "debugger/SignalTables.h"
#include "debugger/fmDebug.h"
#include "platform/BusyGuard.h"
#include "platform/Ui.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

TfmRun* fmRun = nullptr;

namespace {

const QString kWorking = QStringLiteral(" Подождите, идет обработка сигналов...");
const QString kFinished = QStringLiteral(" Обработка сигналов закончена.");
const QString kStopped = QStringLiteral(" Обработка сигналов остановлена: постоянные значения не определены.");
const QString kNotLoaded = QStringLiteral(" Файл данных отладчика не загружен: сигналы не обработаны.");

constexpr int kGaugeSteps = 1000;
constexpr int kGaugeInterval = 100;  // ms

QListWidget* signalList(QWidget* parent, const char* name)
{
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  // The window and its progress name no default button: Enter presses none
  // of them (neither "Найти" nor " Остановить").
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TfmRun::TfmRun(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmRun"));
  setWindowTitle(QStringLiteral("Проверить схему"));
  // A tool window of its own beside the frame, not a modal dialog.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
  CreateComponents();
  LayoutComponents();
  // The counters are reset only if the debugger window already exists, so it has to be created
  // before this one for the reset to happen.
  if (fmDebug)
    fmDebug->RunTime().ResetCounters(true, false);
  SetSignatureLink(this);
  resize(760, 480);
}

TfmRun::~TfmRun()
{
  // Another link may have been installed since; only this object's own registration is withdrawn.
  if (&Signature() == this)
    SetSignatureLink(nullptr);
  if (fmRun == this)
    fmRun = nullptr;
}

void TfmRun::CreateComponents()
{
  Label1 = new QLabel(QStringLiteral("Входные сигналы"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral("Выходные сигналы"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label3 = new QLabel(QStringLiteral("Не сработавшие сигналы") + u'\n' + QStringLiteral("и их постоянные значения"),
                      this);
  Label3->setObjectName(QStringLiteral("Label3"));
  ListBox1 = signalList(this, "ListBox1");
  ListBox2 = signalList(this, "ListBox2");
  ListBox3 = signalList(this, "ListBox3");
  const QIcon find = style()->standardIcon(QStyle::SP_FileDialogContentsView);
  BitBtn1 = button(this, "BitBtn1", QStringLiteral("Найти"));
  BitBtn1->setIcon(find);
  BitBtn2 = button(this, "BitBtn2", QStringLiteral("Найти"));
  BitBtn2->setIcon(find);
  btClose = button(this, "btClose", QStringLiteral("Выход"));

  SignatureAction = new QAction(QStringLiteral("Проверить схему"), this);
  SignatureAction->setObjectName(QStringLiteral("SignatureAction"));
  SignatureAction->setToolTip(QStringLiteral("Проверить схему сигнатурным анализтором"));
  SignatureAction->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  SignatureButton = new QToolButton(this);
  SignatureButton->setObjectName(QStringLiteral("SignatureButton"));
  SignatureButton->setDefaultAction(SignatureAction);
  SignatureButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

  ProgressDlg = new QDialog(this);
  ProgressDlg->setObjectName(QStringLiteral("ProgressDlg"));
  ProgressDlg->setWindowTitle(kWorking);
  ProgressDlg->setModal(true);
  ProgressBar = new QProgressBar(ProgressDlg);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, kGaugeSteps);
  ProgressBar->setMinimumWidth(360);
  btStop = button(ProgressDlg, "btStop", QStringLiteral(" Остановить"));
  // A click, Esc or the close box stops the analysis; the button never holds
  // the focus, where Enter or Space pressed while waiting would stop it.
  btStop->setFocusPolicy(Qt::NoFocus);
  auto* progress = new QVBoxLayout(ProgressDlg);
  progress->addWidget(ProgressBar);
  progress->addWidget(btStop, 0, Qt::AlignHCenter);

  connect(SignatureAction, &QAction::triggered, this, &TfmRun::SignatureActionExecute);
  connect(BitBtn1, &QPushButton::clicked, this, &TfmRun::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TfmRun::BitBtn2Click);
  connect(btClose, &QPushButton::clicked, this, &TfmRun::btCloseClick);
  // Stopping is only a request: the dialog stays open until the gauge timer sees that the worker
  // has ended. The button stays disabled until Run enables it for the next job.
  connect(btStop, &QPushButton::clicked, this, [this] {
    if (m_analyser)
      m_analyser->RequestStop();
    btStop->setEnabled(false);
  });
}

void TfmRun::LayoutComponents()
{
  auto* lists = new QGridLayout;
  lists->addWidget(Label1, 0, 0, Qt::AlignBottom);
  lists->addWidget(Label2, 0, 1, Qt::AlignBottom);
  lists->addWidget(Label3, 0, 2, Qt::AlignBottom);
  lists->addWidget(ListBox1, 1, 0);
  lists->addWidget(ListBox2, 1, 1);
  lists->addWidget(ListBox3, 1, 2);
  lists->addWidget(BitBtn1, 2, 0);
  lists->addWidget(BitBtn2, 2, 1);
  lists->addWidget(btClose, 2, 2);

  auto* top = new QHBoxLayout;
  top->addWidget(SignatureButton);
  top->addStretch(1);

  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(lists, 1);
}

// The result is a reference, so the case without an analyser needs a member to refer to. It must
// not be held across the next analysis, which replaces the analyser.
const SignalAnalysisData& TfmRun::Analysis() const
{
  return m_analyser ? m_analyser->Data() : m_noAnalysis;
}

// Preparation is skipped while there is no analyser, so a caller that wants it creates one first.
void TfmRun::FillMessageList(bool prepare)
{
  if (fmDebug)
    fmDebug->FillMessageList();
  if (prepare && m_analyser)
    m_analyser->Prepare();
}

void TfmRun::StoreDebugLists()
{
  if (fmDebug)
    fmDebug->StoreDebugLists();
}

QString TfmRun::RestoreDebugLists()
{
  if (fmDebug)
    return fmDebug->RestoreDebugLists();
  // Without the debugger's lists nothing is restored: every name is missing
  // that the name index lacks.
  QString missing;
  const DebugWatchList& watch = DebugWatchList::Program();
  for (int i = 0; i < watch.Count(); ++i) {
    const QString name = watch.At(i).name;
    if (SignalTables::Program().IndexOfName(name) < 0)
      missing += name + u'\n';
  }
  return missing;
}

void TfmRun::ResetTimerCycles()
{
  if (m_analyser)
    m_analyser->ResetTimerCycles();
}

// Work of exactly kProgressAbove still runs on the calling thread, without gauge or stop button.
// There an exception from job reaches the caller, while the worker thread turns it into Stopped.
SignalAnalyser::Outcome TfmRun::Run(const std::function<SignalAnalyser::Outcome()>& job, double work)
{
  if (work <= kProgressAbove)
    return job();
  // The analysis works on its own copy of the program, so it may run beside
  // the event loop of the progress dialog; nothing else touches the copy.
  std::atomic<bool> finished{false};
  SignalAnalyser::Outcome outcome = SignalAnalyser::Outcome::Stopped;
  std::thread worker([&] {
    try {
      outcome = job();
    } catch (...) {
      // Out of memory deep in a walk: reported as a stop, never thrown
      // across the thread.
      outcome = SignalAnalyser::Outcome::Stopped;
    }
    // Set last, after outcome is written, so the gauge accepts the dialog only when the job is
    // over.
    finished.store(true);
  });
  QTimer gauge;
  gauge.setInterval(kGaugeInterval);
  // Runs on the dialog's thread every 100 ms; a progress of 0.25 sets the bar to 250 of 1000. The
  // dialog is accepted from here and not from the worker, because Qt allows widgets to be touched
  // only on the GUI thread.
  connect(&gauge, &QTimer::timeout, ProgressDlg, [&] {
    ProgressBar->setValue(int(m_analyser->Progress() * kGaugeSteps));
    if (finished.load())
      ProgressDlg->accept();
  });
  ProgressBar->setValue(0);
  btStop->setEnabled(true);
  // Started before the dialog's event loop, which delivers its ticks.
  gauge.start();
  // Closed without finishing (Esc, the close box): that is a stop too.
  if (Ui::execDialog(*ProgressDlg) != QDialog::Accepted)
    m_analyser->RequestStop();
  gauge.stop();
  // The worker holds references to job, outcome and finished, so it must end before this method
  // returns, and outcome is read only after the join. When the dialog was closed early, this waits
  // until the job heeds the stop request.
  worker.join();
  ProgressDlg->hide();
  return outcome;
}

// Clearing comes first, so a run without a loaded file leaves no names of an earlier one. A
// stopped run still lists inputs and outputs but no constant lines, since those values are not
// settled.
void TfmRun::FillLists(SignalAnalyser::Outcome outcome)
{
  ListBox1->clear();
  ListBox2->clear();
  ListBox3->clear();
  if (outcome == SignalAnalyser::Outcome::NotLoaded || !m_analyser)
    return;
  ListBox1->addItems(m_analyser->InputNames());
  ListBox2->addItems(m_analyser->OutputNames());
  if (outcome == SignalAnalyser::Outcome::Done)
    ListBox3->addItems(m_analyser->ConstantLines());
}

SignalAnalyser::Outcome TfmRun::AnalyseSignals()
{
  // A data file that did not load is not analysed: an empty result would
  // read as a scheme without signals.
  if (!fmDebug || !fmDebug->RunTime().IsLoaded()) {
    // Dropping the old analyser makes Analysis() return the empty data and CyclesRun() return 0.
    m_analyser.reset();
    FillLists(SignalAnalyser::Outcome::NotLoaded);
    return SignalAnalyser::Outcome::NotLoaded;
  }
  const BusyGuard busy;
  m_analyser = std::make_unique<SignalAnalyser>(fmDebug->RunTime());
  // The new analyser is prepared before its work is estimated; the estimate then decides between a
  // direct call and the worker thread.
  FillMessageList(true);
  // The job uses this object by reference, so m_analyser must not be replaced until Run returns.
  SignalAnalyser& analyser = *m_analyser;
  const SignalAnalyser::Outcome outcome =
    Run([&analyser] { return analyser.AnalyseSignals(); }, analyser.EstimatedWork());
  FillLists(outcome);
  return outcome;
}

void TfmRun::SignatureActionExecute()
{
  // The caption is set before the analysis starts, and each outcome replaces it, so the waiting
  // text never outlasts the run.
  setWindowTitle(kWorking);
  show();
  raise();
  const SignalAnalyser::Outcome outcome = AnalyseSignals();
  switch (outcome) {
  case SignalAnalyser::Outcome::Done: setWindowTitle(kFinished); break;
  case SignalAnalyser::Outcome::Stopped: setWindowTitle(kStopped); break;
  case SignalAnalyser::Outcome::NotLoaded: setWindowTitle(kNotLoaded); break;
  }
}

// Takes the same path as AnalyseSignals, but leaves the three lists alone and, when nothing is
// loaded, keeps the last analyser.
bool TfmRun::BuildTruthTable(std::vector<quint32>& table)
{
  if (!fmDebug || !fmDebug->RunTime().IsLoaded())
    return false;
  const BusyGuard busy;
  m_analyser = std::make_unique<SignalAnalyser>(fmDebug->RunTime());
  FillMessageList(true);
  SignalAnalyser& analyser = *m_analyser;
  // Built apart and moved over only when done, so the caller's table is unchanged when the result
  // is false.
  std::vector<quint32> built;
  const SignalAnalyser::Outcome outcome =
    Run([&analyser, &built] { return analyser.BuildTruthTable(built); }, analyser.EstimatedTruthTableWork());
  if (outcome != SignalAnalyser::Outcome::Done)
    return false;
  table = std::move(built);
  return true;
}

void TfmRun::SearchSelected(const QListWidget* list)
{
  const QListWidgetItem* item = list->currentItem();
  // An item can be current without being selected; only a selected one is searched for.
  if (item && item->isSelected())
    DebuggerFrame().FindSignal(item->text());
}

void TfmRun::BitBtn1Click()
{
  SearchSelected(ListBox1);
}

void TfmRun::BitBtn2Click()
{
  SearchSelected(ListBox2);
}

void TfmRun::btCloseClick()
{
  // Only hidden: the lists and the last analysis stay for the next opening.
  hide();
}
