/*
 * Pins down the layout of each element kind: names, directions, inversions, positions and height,
 * first as constructed and then after a pitch or channel change. Layouts are turned into lists of
 * strings, so one comparison covers every pin and a failure prints readable text. The expected
 * lists come from literals joined with generated runs in the same format. The remaining tests
 * cover how timers turn a time into whole cycles, using the cycle length from the global
 * InitModule.
 */
#include "model/CaseElements.h"
#include "model/LogicElements.h"
#include "settings/InitApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Entitys;

namespace {

// "name/dir/~/x,y" per pin: dir i or o, "~" when inverted; x and y relative.
QStringList pinTable(const TElement& e)
{
  QStringList out;
  for (const TInOut* p : e.Pins)
    out.append(QStringLiteral("%1/%2%3/%4,%5")
                   .arg(p->Name, p->Direction == 0 ? QStringLiteral("i") : QStringLiteral("o"),
                        p->Inverse ? QStringLiteral("~") : QString())
                   .arg(p->X - e.X)
                   .arg(p->Y - e.Y));
  return out;
}

// Builds a vertical run of pins in the format of pinTable. The upper bound is included, and the
// name function gets a counter from 0 whatever the start or step: ys(10, 30, 10, "o", 80, num)
// gives "0/o/80,10", "1/o/80,20" and "2/o/80,30".
QStringList ys(int from, int to, int step, const char* dir, int x, std::function<QString(int)> name)
{
  QStringList out;
  for (int i = from, k = 0; i <= to; i += step, ++k)
    out.append(QStringLiteral("%1/%2/%3,%4").arg(name(k), QLatin1String(dir)).arg(x).arg(i));
  return out;
}

QString num(int k)
{
  return QString::number(k);
}

}  // namespace

TEST(Kinds, ConstructorsLayOutTheirPins)
{
  struct Case {
    const char* what;
    // A factory rather than a ready object, so each element is built inside its own traced step
    // and constructor arguments fit in the table.
    std::function<TElement*()> make;
    QString name, type;
    QStringList pins;
    int height;
  };
  // Most heights are the lowest pin plus 10; ifgoto and dcd are taller than that. A constructor
  // argument changes the pin count: 3 gives cdec three outputs, 2 gives cDiap six, and 2 gives
  // predtimer the extra inputs "0" and "1". Kinds with sixteen inputs create the second eight
  // after the outputs, and since ys restarts its counter there, the name function adds 8.
  const Case cases[] = {
      {"and", [] { return new TAndElement(nullptr); }, "AND", "and", {"Out/o/80,10", "In/i/-10,10"}, 20},
      {"or", [] { return new TOrElement(nullptr); }, "OR", "or", {"Out/o/80,10", "In/i/-10,10"}, 20},
      {"xor", [] { return new TXorElement(nullptr); }, "XOR", "xor", {"Out/o/80,10", "In/i/-10,10", "In/i/-10,20"}, 30},
      {"d8trigger", [] { return new TD8TriggerElement(nullptr); }, "D8TRIGGER", "d8trigger",
       ys(10, 80, 10, "o", 80, num) + ys(10, 80, 10, "i", -10, num) + QStringList{"C/i/-10,100", "R/i~/-10,110"}, 120},
      {"d8rscnt", [] { return new TD8RSCounterElement(nullptr); }, "RSCOUNTER", "d8rscnt",
       QStringList{"0/o/80,10"} + ys(10, 80, 10, "i", -10, num) +
           QStringList{"S/i~/-10,100", "R/i/-10,110", "C/i/-10,120"},
       130},
      {"cbyte", [] { return new TByteCompareElement(nullptr); }, "BYTECOMPARE", "cbyte",
       QStringList{"D>C/o/80,40", "D=C/o/80,90", "D<C/o/80,140"} +
           ys(10, 80, 10, "i", -10, [](int k) { return QStringLiteral("D%1").arg(k); }) +
           ys(100, 170, 10, "i", -10, [](int k) { return QStringLiteral("C%1").arg(k); }),
       180},
      {"cnt", [] { return new TCounterElement(nullptr); }, "COUNTER", "cnt", {"C/i/-10,10", "R/i/-10,20", "Out/o/80,10"}, 30},
      {"rcnt", [] { return new TReverCounterElement(nullptr); }, "RCOUNTER", "rcnt",
       {"C/i/-10,10", "R/i/-10,20", "A/i/-10,30"}, 40},
      {"ifgoto", [] { return new TGotoElement(nullptr); }, "IfGoto", "ifgoto", {"if/i/-10,10"}, 30},
      {"dcd", [] { return new TDecoderElement(nullptr); }, "DECODER", "dcd",
       {"1/i/-10,10", "2/i/-10,20", "4/i/-10,30", "8/i/-10,40", "Out/o/80,10"}, 60},
      {"timer", [] { return new TTimerElement(nullptr); }, "TIMER", "timer", {"In/i/-10,10", "Reset/i/-10,20", "Out/o/80,10"}, 30},
      {"predtimer", [] { return new TPredTimerElement(nullptr, 2); }, "PREDTIMER", "predtimer",
       {"In/i/-10,10", "Reset/i/-10,20", "Out/o/80,30", "0/i/-10,40", "1/i/-10,50"}, 60},
      {"trigger", [] { return new TTriggerElement(nullptr); }, "TRIGGER", "trigger",
       {"S/i~/-10,10", "R/i~/-10,30", "Q/o/80,10", "Q/o~/80,30"}, 40},
      {"dtrigger", [] { return new TDTriggerElement(nullptr); }, "DTRIGGER", "dtrigger",
       {"D/i/-10,10", "C/i/-10,30", "Q/o/80,10", "Q/o~/80,30"}, 40},
      {"drstrigger", [] { return new TDRSTriggerElement(nullptr); }, "DRSTRIGGER", "drstrigger",
       {"Q/o/80,10", "Q/o~/80,30", "S/i~/-10,10", "D/i/-10,30", "C/i/-10,50", "R/i~/-10,70"}, 80},
      {"cdec", [] { return new TCaseElement(nullptr, 3); }, "CASEDec", "cdec",
       ys(10, 80, 10, "i", -10, num) + ys(10, 30, 10, "o", 80, num), 90},
      {"cdec16", [] { return new TCase16Element(nullptr, 1); }, "CASE", "cdec16",
       ys(10, 80, 10, "i", -10, num) + QStringList{"0/o/80,10"} +
           ys(90, 160, 10, "i", -10, [](int k) { return QString::number(k + 8); }),
       170},
      {"cMask", [] { return new TCaseMaskElement(nullptr, 1); }, "CASEMask", "cMask",
       ys(10, 80, 10, "i", -10, num) + QStringList{"0/o/80,10"} +
           ys(90, 160, 10, "i", -10, [](int k) { return QString::number(k + 8); }),
       170},
      {"cDiap", [] { return new TCaseDiapElement(nullptr, 2); }, "CASEDiap", "cDiap",
       ys(10, 80, 10, "i", -10, num) + ys(10, 60, 10, "o", 80, num) +
           ys(90, 160, 10, "i", -10, [](int k) { return QString::number(k + 8); }),
       170},
      {"commut", [] { return new TCommutatorElement(nullptr); }, "Commut", "commut",
       {"a1/i/-10,10", "a2/i/-10,20", "a3/i/-10,30", "b1/i/-10,50", "b2/i/-10,60", "b3/i/-10,70",
        "упр/i/-10,90", "1/o/80,10", "2/o/80,20", "3/o/80,30"},
       100},
      {"filter", [] { return new TFilterElement(nullptr); }, "FILTER", "filter",
       ys(10, 120, 10, "i", -10, [](int k) { return QStringLiteral("A%1").arg(k + 1); }) +
           QStringList{"P3/i/-10,140"} +
           ys(10, 120, 10, "o", 80, [](int k) { return QStringLiteral("B%1").arg(k + 1); }),
       150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TElement> e(c.make());
    EXPECT_EQ(e->Name, c.name);
    EXPECT_EQ(e->Type, c.type);
    EXPECT_EQ(e->Width, 70);
    EXPECT_EQ(e->Height, c.height);
    // Compares the complete list, so an extra, missing or reordered pin fails as well as a
    // misplaced one.
    EXPECT_EQ(pinTable(*e), c.pins);
  }
}

// Kinds differ in what a new pitch does to pin names, inversions and spacing, so each block states
// the outcome for one kind. Do not carry an expectation over from one block to another.
TEST(Kinds, PitchChangesFollowEachKindsRule)
{
  {
    TCounterElement counter(nullptr);
    counter.Pins[0]->Inverse = true;
    counter.SetPinPitch(2);
    // The inversion of C survives the change. The inputs go to 40 and 60 here, while the timer
    // below puts its two at 20 and 40 for the same pitch.
    EXPECT_EQ(pinTable(counter), QStringList({"C/i~/-10,40", "R/i/-10,60", "Out/o/80,20"}));
    EXPECT_EQ(counter.Height, 50);
  }
  {
    TD8RSCounterElement counter(nullptr);
    counter.SetPinPitch(2);
    // At pitch 2 the first pin, the output, is named "1", though the constructor names it "0". The
    // height covers twelve steps of 20 plus 10, which is 250.
    EXPECT_EQ(counter.Pins[0]->Name, QStringLiteral("1"));
    EXPECT_EQ(counter.Height, 250);
  }
  {
    TTriggerElement trigger(nullptr);
    // Taken before the change because this kind stores the new pitch but keeps its pins and height
    // as they were.
    const QStringList before = pinTable(trigger);
    trigger.SetPinPitch(3);
    EXPECT_EQ(trigger.PinPitch, 3);
    EXPECT_EQ(pinTable(trigger), before);
    EXPECT_EQ(trigger.Height, 40);
  }
  {
    TTimerElement timer(nullptr);
    timer.Pins[0]->Inverse = true;
    timer.SetPinPitch(2);
    // In was inverted before the call and comes back plain: this kind builds fresh pins and does
    // not carry inversions over, unlike the counter above.
    EXPECT_EQ(pinTable(timer), QStringList({"In/i/-10,20", "Reset/i/-10,40", "Out/o/80,20"}));
    EXPECT_EQ(timer.Height, 50);
  }
  {
    TCaseElement box(nullptr, 3);
    box.Pins[0]->Name = QStringLiteral("renamed");
    box.SetPinPitch(2);
    // The changed name is gone and "0" is back, since the pins are numbered anew. Eight inputs at
    // steps of 20 give the height 8 * 20 + 10 = 170.
    EXPECT_EQ(pinTable(box), ys(20, 160, 20, "i", -10, num) + ys(20, 60, 20, "o", 80, num));
    EXPECT_EQ(box.Height, 170);
  }
  {
    TReverCounterElement counter(nullptr);
    counter.SetPinPitch(2);
    EXPECT_EQ(pinTable(counter), QStringList({"C/i/-10,20", "R/i/-10,40", "A/i/-10,60"}));
  }
  {
    TPredTimerElement timer(nullptr, 1);
    timer.SetPinPitch(2);
    // The first three pins spread to steps of 20, but the numbered input follows Out by only 10,
    // at 70, which makes the height 80.
    EXPECT_EQ(pinTable(timer), QStringList({"In/i/-10,20", "Reset/i/-10,40", "Out/o/80,60", "0/i/-10,70"}));
    EXPECT_EQ(timer.Height, 80);
  }
}

TEST(Kinds, SamePitchChangesNothing)
{
  std::vector<std::unique_ptr<TElement>> all;
  all.emplace_back(new TCounterElement(nullptr));
  all.emplace_back(new TDecoderElement(nullptr));
  all.emplace_back(new TTimerElement(nullptr));
  all.emplace_back(new TCase16Element(nullptr, 2));
  all.emplace_back(new TFilterElement(nullptr));
  all.emplace_back(new TD8TriggerElement(nullptr));
  for (auto& e : all) {
    SCOPED_TRACE(e->Type.toStdString());
    // Flips a pin away from its constructed state. A kind that rebuilt its pins without keeping
    // inversions would then show a difference even though the positions match.
    e->Pins[0]->Inverse = !e->Pins[0]->Inverse;
    const QStringList before = pinTable(*e);
    // 1 is the pitch the elements already have, so the call has to leave them alone.
    e->SetPinPitch(1);
    EXPECT_EQ(pinTable(*e), before);
  }
}

TEST(Kinds, CommutatorChannels)
{
  TCommutatorElement c(nullptr);
  // The same object is reused, so the first pass shrinks the default seven inputs to three. The
  // values 1, 2 and 3 all end at the smallest layout: one a, one b, one control input and one
  // output.
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    c.SetChannels(n);
    EXPECT_EQ(pinTable(c), QStringList({"a1/i/-10,10", "b1/i/-10,30", "упр/i/-10,50", "1/o/80,10"}));
    EXPECT_EQ(c.Height, 60);
  }
  c.SetChannels(9);
  // The argument counts inputs, not outputs: 9 is two groups of four plus one control input, with
  // four outputs to match.
  EXPECT_EQ(c.GetInCount(), 9);
  EXPECT_EQ(c.GetOutCount(), 4);
}

// Time over cycle is rounded to the nearest whole number, halves upwards, and is at least 1: 125 /
// 50 = 2.5 gives 3, 74 / 50 = 1.48 gives 1, and 10 / 50 = 0.2 is raised to 1. A zero or negative
// cycle counts as 1, so 100 stays 100.
TEST(Kinds, TimerPeriodCountRoundsToCycles)
{
  const struct {
    int time, cycle, periods;
  } cases[] = {{100, 50, 2}, {120, 50, 2}, {125, 50, 3}, {10, 50, 1}, {0, 50, 1}, {25, 50, 1},
               {50, 50, 1}, {74, 50, 1}, {75, 50, 2}, {100, 0, 100}, {100, -5, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.time).arg(c.cycle).toStdString());
    EXPECT_EQ(TTimerBase::PeriodCount(c.time, c.cycle), c.periods);
  }
}

TEST(Kinds, TimerLabelUsesTheCycleSetting)
{
  TInitModule settings(nullptr, QString());
  InitModule = &settings;
  settings.TimerMultiple = 50;
  TTimerElement timer(nullptr);
  timer.SetTime(125);
  // The label shows the time the timer really takes: 125 rounds to three cycles of 50, hence 150.
  EXPECT_EQ(timer.LabelText(), QStringLiteral("150ms."));
  settings.TimerMultiple = 0;  // damaged settings never divide by zero
  // The setting is read on each call and not kept in the timer, so the change takes effect without
  // setting the time again.
  EXPECT_EQ(timer.PeriodCount(), 125);
  // settings is local, so the global must not keep pointing at it after the test.
  InitModule = nullptr;
}
