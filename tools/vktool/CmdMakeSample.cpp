// vktool make-sample DIR: writes the sample project into DIR through the
// program's own model, scheme writer, drivers table and project file: three
// schemes joined by connectors, a drivers table with inputs and outputs,
// every element kind the scheme files know, and a state machine used by the
// state-machine element of a fourth scheme.
#include "VkCommand.h"

#include "app/Project.h"
#include "drivers/DriversInfo.h"
#include "fsm/FSM.h"
#include "fsm/fsmScheme.h"
#include "model/CaseElements.h"
#include "model/Driver.h"
#include "model/LogicElements.h"
#include "platform/ScriptedUi.h"
#include "scheme/Scheme.h"

#include <QDir>
#include <QTextStream>

#include <functional>

using namespace Entitys;

namespace {

// Lays elements out in rows of three and wires their first input and first
// output to driver pins or connectors.
class SampleScheme
{
public:
  // Columns leave room between two elements for one driver on each side;
  // wide ones for an element's output driver and, clear of it, the drivers
  // of the next element's two inputs.
  static constexpr int kColumn = 300;
  static constexpr int kWideColumn = kColumn + 80;

  explicit SampleScheme(int column = kColumn) : m_column(column) {}

  // An element at the next place, numbered in processing order.
  TElement* add(TElement* e, const QString& name)
  {
    m_doc.AddEntity(e, false);
    e->Place(m_x, m_y, 0, 0);
    e->Name = name;
    e->Number = ++m_number;
    m_rowHeight = std::max(m_rowHeight, e->Height);
    m_x += m_column;
    if (m_x > kFirstColumn + 2 * m_column + 60) {
      m_x = kFirstColumn;
      m_y += m_rowHeight + 60;
      m_rowHeight = 0;
    }
    return e;
  }
  TEntityOwner* owner() { return &m_doc; }
  template <class T, class... Args> TElement* make(const QString& name, Args... args)
  {
    return add(new T(&m_doc, args...), name);
  }
  // A driver pin (or a connector) named signal on the element's first input.
  void in(TElement* e, const QString& signal, bool connector = false)
  {
    if (TInOut* pin = e->GetInput(0))
      wire(pin, signal, connector, -90);
  }
  // The same on input index. Pins lie closer than a driver is high, so each
  // further pin's driver stands further out, clear of the one before.
  void inAt(TElement* e, int index, const QString& signal, bool connector = false)
  {
    if (TInOut* pin = e->GetInput(index))
      wire(pin, signal, connector, -90 - kStagger * index);
  }
  void out(TElement* e, const QString& signal, bool connector = false)
  {
    if (TInOut* pin = e->GetOutput(0))
      wire(pin, signal, connector, 40);
  }
  void outAt(TElement* e, int index, const QString& signal, bool connector = false)
  {
    if (TInOut* pin = e->GetOutput(index))
      wire(pin, signal, connector, 40 + kStagger * index);
  }
  [[nodiscard]] bool save(const QString& path)
  {
    m_doc.SetFileName(path);
    return m_doc.SaveToFile();
  }

private:
  static constexpr int kStagger = 70;
  // Room on the left for the drivers of a first column's two inputs.
  static constexpr int kFirstColumn = 220;

  void wire(TInOut* pin, const QString& signal, bool connector, int dx)
  {
    TDriver* d = connector ? new TVarDriver(&m_doc) : new TDriver(&m_doc);
    m_doc.AddEntity(d, false);
    d->Name = signal;
    d->Place(pin->X + dx, pin->Y - 10, 0, 0);
    TInOut* end = d->FirstPin();
    if (end->X != pin->X)
      m_doc.AddLink(std::min(end->X, pin->X), pin->Y, std::max(end->X, pin->X), pin->Y);
  }

  TScheme m_doc{nullptr};
  int m_column;
  int m_x = kFirstColumn;
  int m_y = 40;
  int m_rowHeight = 0;
  int m_number = 0;
};

bool writeTable(const QString& path)
{
  TDriversInfo table;
  table.SetFileName(path);
  table.AddType(QStringLiteral("DI"), 1, false);
  table.AddType(QStringLiteral("DO"), 2, false);
  table.AddDriver(QStringLiteral("IN0"), QStringLiteral("DI"), 0, 0x100, 16, 0);
  table.AddDriver(QStringLiteral("OUT0"), QStringLiteral("DO"), 1, 0x200, 16, 0);
  for (int i = 0; i < 8; ++i) {
    table.AddBit(QStringLiteral("X%1").arg(i), QStringLiteral("IN0"), i, QStringLiteral("Вход %1").arg(i));
    table.AddBit(QStringLiteral("Y%1").arg(i), QStringLiteral("OUT0"), i, QStringLiteral("Выход %1").arg(i));
  }
  table.AddVarBit(QStringLiteral("C_START"), QStringLiteral("Пуск цикла"));
  table.AddVarBit(QStringLiteral("C_DONE"), QStringLiteral("Цикл окончен"));
  table.AddBit(QStringLiteral("Y8"), QStringLiteral("OUT0"), 8, QStringLiteral("Автомат в работе"));
  table.AddBit(QStringLiteral("Y9"), QStringLiteral("OUT0"), 9, QStringLiteral("Автомат закончил"));
  return table.SaveToFile(path);
}

bool writeSchemes(const QString& dir)
{
  // Elements with a second input follow ones with an output driver.
  SampleScheme input(SampleScheme::kWideColumn);
  TElement* e = input.make<TAndElement>(QStringLiteral("AND1"));
  input.in(e, QStringLiteral("X0"));
  input.out(e, QStringLiteral("C_START"), true);
  e = input.make<TOrElement>(QStringLiteral("OR1"));
  input.in(e, QStringLiteral("X1"));
  input.out(e, QStringLiteral("Y0"));
  e = input.make<TXorElement>(QStringLiteral("XOR1"));
  input.in(e, QStringLiteral("X2"));
  input.inAt(e, 1, QStringLiteral("X1"));
  input.out(e, QStringLiteral("Y1"));
  // Set by X3, reset by X5 (plain, not inverted, inputs).
  e = input.make<TTriggerElement>(QStringLiteral("RS1"));
  e->GetInput(0)->Inverse = false;
  e->GetInput(1)->Inverse = false;
  input.in(e, QStringLiteral("X3"));
  input.inAt(e, 1, QStringLiteral("X5"));
  input.out(e, QStringLiteral("Y2"));
  // Started by X4, reset by X5: Y3 holds for the timer's preset in ticks.
  e = input.make<TTimerElement>(QStringLiteral("T1"));
  input.in(e, QStringLiteral("X4"));
  input.inAt(e, 1, QStringLiteral("X5"));
  input.out(e, QStringLiteral("Y3"));
  e = input.make<TPredTimerElement>(QStringLiteral("PT1"), 1);
  input.in(e, QStringLiteral("X5"));

  SampleScheme logic;
  e = logic.make<TCounterElement>(QStringLiteral("CNT1"));
  logic.in(e, QStringLiteral("C_START"), true);
  logic.inAt(e, 1, QStringLiteral("X6"));
  logic.out(e, QStringLiteral("C_DONE"), true);
  e = logic.make<TReverCounterElement>(QStringLiteral("RCNT1"));
  logic.in(e, QStringLiteral("X6"));
  e = logic.make<TDecoderElement>(QStringLiteral("DCD1"));
  logic.in(e, QStringLiteral("X7"));
  logic.out(e, QStringLiteral("Y4"));
  e = logic.make<TDTriggerElement>(QStringLiteral("D1"));
  logic.in(e, QStringLiteral("C_START"), true);
  e = logic.make<TDRSTriggerElement>(QStringLiteral("DRS1"));
  logic.in(e, QStringLiteral("X0"));
  e = logic.make<TD8TriggerElement>(QStringLiteral("D8T1"));
  e = logic.make<TD8RSCounterElement>(QStringLiteral("D8C1"));
  e = logic.make<TByteCompareElement>(QStringLiteral("CMP1"));

  SampleScheme output;
  e = output.make<TCaseElement>(QStringLiteral("CASE1"), 2);
  output.in(e, QStringLiteral("C_DONE"), true);
  output.out(e, QStringLiteral("Y5"));
  e = output.make<TCase16Element>(QStringLiteral("CASE16"), 2);
  output.out(e, QStringLiteral("Y6"));
  e = output.make<TCaseMaskElement>(QStringLiteral("MASK1"), 2);
  e = output.make<TCaseDiapElement>(QStringLiteral("DIAP1"), 6);
  // While the cycle is done the jump skips the commutator.
  e = output.make<TGotoElement>(QStringLiteral("GO1"));
  output.in(e, QStringLiteral("C_DONE"), true);
  auto* jump = static_cast<TGotoElement*>(e);
  jump->TargetScheme = QStringLiteral("Выход.qvs");
  jump->ToElement = true;
  jump->TargetElement = QStringLiteral("FLT1");
  e = output.make<TCommutatorElement>(QStringLiteral("COM1"));
  output.out(e, QStringLiteral("Y7"));
  e = output.make<TFilterElement>(QStringLiteral("FLT1"));

  return input.save(dir + QStringLiteral("Ввод.qvs")) && logic.save(dir + QStringLiteral("Логика.qvs")) &&
         output.save(dir + QStringLiteral("Выход.qvs"));
}

// Three states: Idle until X6 (input 0) starts the run, Run until X7
// (input 1) ends it, Done until both fall. Output 0 (Y8) is on in Run,
// output 1 (Y9) in Done. Each label is given as the editor gives one to a
// new state or transition, its anchor on its owner, and its box is then
// moved by (dx, dy) beside it, as the user drags it clear of the drawing.
bool writeMachine(const QString& path)
{
  TFSMScheme machine;
  machine.SetInputNames({QStringLiteral("Пуск"), QStringLiteral("Стоп")});
  machine.SetOutputNames({QStringLiteral("Работа"), QStringLiteral("Конец")});
  auto label = [&](FSMEntitys::TfsmElement* owner, const QString& pattern, int dx, int dy) {
    FSMEntitys::TfsmCond* cond = machine.GiveLabel(owner);
    cond->SetPattern(pattern);
    cond->MoveBy(dx, dy);
    cond->EndMove();
  };
  auto state = [&](int x, int y, const QString& name, const QString& output, int dx, int dy) {
    auto* s = machine.InsertState();
    s->SetRadius(30);
    s->SetX(x);
    s->SetY(y);
    s->SetText(name);
    label(s, output, dx, dy);
  };
  auto transition = [&](int x0, int y0, int x3, int y3, const QString& condition, int dx, int dy) {
    auto* t = machine.InsertStraightLink(x0, y0, x3, y3);
    label(t, condition, dx, dy);
    t->EndMove();  // binds the ends to the states and the anchor to the line
  };
  state(100, 100, QStringLiteral("Idle"), QStringLiteral("00"), -70, 20);
  state(300, 100, QStringLiteral("Run"), QStringLiteral("01"), 15, 15);
  state(300, 300, QStringLiteral("Done"), QStringLiteral("10"), 15, 15);
  transition(20, 100, 95, 100, QStringLiteral("XX"), 0, -35);
  transition(105, 100, 295, 100, QStringLiteral("X1"), 60, -35);
  transition(300, 105, 300, 295, QStringLiteral("1X"), 15, 60);
  transition(295, 295, 105, 105, QStringLiteral("00"), 20, 70);
  machine.SetFileName(path);
  return machine.IsValid() && machine.SaveToFile();
}

bool writeMachineScheme(const QString& dir)
{
  SampleScheme scheme;
  auto* fsm = new TFSM(scheme.owner());
  TElement* e = scheme.add(fsm, QStringLiteral("FSM1"));
  if (!fsm->LoadPinsFromFile(dir + QStringLiteral("Автомат.fsm")))
    return false;
  scheme.in(e, QStringLiteral("X6"));
  scheme.inAt(e, 1, QStringLiteral("X7"));
  scheme.out(e, QStringLiteral("Y8"));
  scheme.outAt(e, 1, QStringLiteral("Y9"));
  return scheme.save(dir + QStringLiteral("Автомат.qvs"));
}

int run(const QStringList& args)
{
  if (args.size() != 1)
    return VkUsage;
  ScriptedUi ui;
  QTextStream err(stderr);
  const QString dir = QDir(args[0]).absolutePath() + u'/';
  if (!QDir().mkpath(dir)) {
    err << "cannot create " << dir << '\n';
    return VkRefused;
  }
  const QString table = dir + QStringLiteral("sample.btb");
  if (!writeTable(table) || !writeSchemes(dir) || !writeMachine(dir + QStringLiteral("Автомат.fsm")) ||
      !writeMachineScheme(dir)) {
    err << "cannot write the sample: " << ui.texts().join(u'\n') << '\n';
    return VkRefused;
  }
  TProject project;
  project.SetFileName(dir + QStringLiteral("sample.qvp"));
  project.Name = QStringLiteral("Пример");
  project.ErrorFile = QStringLiteral("err.log");
  project.SetBitTable(QStringLiteral("sample.btb"));
  for (const char* name : {"Ввод.qvs", "Логика.qvs", "Выход.qvs", "Автомат.qvs"})
    project.AddFile(dir + QString::fromUtf8(name), true);
  if (!project.Save()) {
    err << "cannot write the project: " << ui.texts().join(u'\n') << '\n';
    return VkRefused;
  }
  QTextStream(stdout) << "sample project written to " << dir << '\n';
  return VkOk;
}

const VkCommand cmd("make-sample", "DIR", &run);

}  // namespace
