// The equations text of a large element list: 10,000 elements of every
// kind in turn, the case tables with 256 pairs, the state machines with 20
// states, written in the element list's own line forms.
#include "platform/ScriptedUi.h"
#include "translator/LogFile.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Builds the text of an element list in memory and times how long TLogFile takes to turn it into
// equations. The list is made once, before the loop, from small helpers for the pins, the case
// table and the state machine; each iteration then walks it with a new log. Messages gathered by
// the scripted UI during the walks make the result count as skipped.
constexpr int kElements = 10000;

QString pin(const QString& name, bool output, bool inverse = false)
{
  // The name is padded to 15 characters, so X5 is followed by 13 spaces before the direction; a
  // longer name would not be cut.
  return u'%' + name.leftJustified(15) + (output ? QStringLiteral(" out ") : QStringLiteral(" in ")) +
         (inverse ? QStringLiteral("inverse") : QString());
}

void addPins(QStringList& list, int element, int inputs, int outputs)
{
  for (int i = 0; i < inputs; ++i)
    list << pin(QStringLiteral("X%1").arg((element + i) % 64), false, i % 3 == 1);
  for (int j = 0; j < outputs; ++j)
    list << (j % 4 == 3 ? QStringLiteral("%_null_out_      out inverse") : pin(QStringLiteral("Y%1_%2").arg(element).arg(j), true));
}

// 256 pairs in lines of 20, then the default.
QStringList caseTable()
{
  QStringList lines;
  QString line;
  for (int i = 0; i < 256; ++i) {
    // A full line is stored when the next one starts, so the last, with 16 pairs, is added at the
    // return: 13 lines of pairs and the default make 14.
    if (i % 20 == 0) {
      if (i > 0)
        lines << line;
      line = QStringLiteral("%%");
    }
    line += QStringLiteral("%1,%2;").arg(i).arg(255 - i);
  }
  return lines << line << QStringLiteral("%%0;");
}

// 20 states of three transitions each, as the state-machine element writes
// them after its pins.
QStringList machine()
{
  // The numbers 20 and 60 agree with the loops below, 20 states of 3 transitions; change them
  // together.
  QStringList lines{QStringLiteral("%~20 60 "), QStringLiteral("%%00000000-11111110=00000001;"),
                    QStringLiteral("%%00000000-11111111=00000000;")};
  for (int s = 1; s <= 20; ++s) {
    lines << QStringLiteral("%~3 ");
    QString line = QStringLiteral("%%00000001;");
    // The target is the next state in 8 binary digits: state 5 leads to 00000110, and state 20
    // wraps round to 00000001.
    for (int t = 0; t < 3; ++t)
      line += QStringLiteral("0000000%1-11111110=%2;").arg(t % 2).arg(QString::number((s % 20) + 1, 2).rightJustified(8, u'0'));
    lines << line;
  }
  return lines;
}

QStringList largeList()
{
  // keyword, inputs, outputs
  const struct {
    const char* keyword;
    int inputs;
    int outputs;
  } kinds[] = {{"and", 3, 1},       {"or", 4, 1},        {"trigger", 2, 2},   {"timer 4", 2, 1},  {"delay", 1, 1},
               {"dtrigger", 2, 2},  {"cnt", 2, 8},       {"dcd", 4, 10},      {"drstrigger", 4, 2}, {"d8trigger", 10, 8},
               {"d8rscnt", 11, 8},  {"cbyte", 16, 3},    {"xor ", 2, 1},      {"predtimer 6", 6, 1}, {"cdec", 8, 4},
               {"rcnt", 3, 8},      {"ifgoto    E%1    0", 1, 0}, {"cdec16", 16, 4}, {"cMask", 16, 4}, {"cDiap", 16, 6},
               {"commut", 9, 4},    {"filter", 13, 12},  {"fsm", 8, 8}};
  const QStringList table = caseTable();
  const QStringList states = machine();
  QStringList list;
  for (int e = 0; e < kElements; ++e) {
    const auto& k = kinds[e % std::size(kinds)];
    const QString keyword = QString::fromLatin1(k.keyword);
    // Only the jump keyword has a place marker, and it names the element five further on: E16
    // jumps to E21. The others bypass arg(), which warns when there is no marker to replace.
    list << QStringLiteral("E%1 ").arg(e) + (keyword.contains(u'%') ? keyword.arg(e + 5) : keyword);
    if (keyword == QLatin1String("cMask"))
      list << QStringLiteral("%%256,2;") << QStringLiteral("%%8-12,3;5-7,1;");
    if (keyword.startsWith(QLatin1String("cdec")) || keyword == QLatin1String("cMask"))
      list += table;
    // This kind takes the pairs without the closing default line.
    if (keyword == QLatin1String("cDiap"))
      list += table.mid(0, table.size() - 1);
    addPins(list, e, k.inputs, k.outputs);
    if (keyword == QLatin1String("fsm"))
      list += states;
    list << QString();
  }
  return list;
}

void BM_EquationsOfTenThousandElements(benchmark::State& state)
{
  ScriptedUi ui;
  const QStringList list = largeList();
  qsizetype entries = 0;
  for (auto _ : state) {
    TLogFile log;
    log.GenerateEquations(list);
    entries = log.BoolList->size();
    benchmark::DoNotOptimize(entries);
  }
  if (!ui.messages.empty())
    state.SkipWithError("the walk met a kind it did not know");
  state.counters["lines"] = double(list.size());
  state.counters["entries"] = double(entries);
  state.SetLabel("every kind; 256-pair tables, 20-state machines");
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_EquationsOfTenThousandElements)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
