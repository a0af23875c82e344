/*
 * Checks how a scheme saved as a symbol file becomes a TSymbol in another scheme. The tests draw
 * an inner document with connectors, save it with SaveAsSymbol and let it go, then load the file
 * into a symbol and look at the pins or the translated text. The fixture makes a temporary
 * directory the current one, so symbols are found by bare file name. The last test covers a symbol
 * whose file does not exist.
 */
#include "SchemeFixtures.h"

#include "model/Driver.h"
#include "model/LogicElements.h"
#include "model/TranslatorServices.h"
#include "platform/ScriptedUi.h"
#include "scheme/Scheme.h"
#include "scheme/Symbol.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Entitys;

namespace {

// Sets up the settings and the working directory that symbol loading depends on. TearDown undoes
// both before the members are destroyed, so InitModule never points at dead settings and the
// process has left the directory before dir goes.
class SymbolFile : public ::testing::Test
{
protected:
  void SetUp() override
  {
    InitModule = &settings;
    previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
  }
  void TearDown() override
  {
    QDir::setCurrent(previous);
    InitModule = nullptr;
  }

  // A connector of the given name and number whose pin joins the pin.
  static TVarDriver* connect(TScheme& doc, const QString& name, int number, TInOut* pin)
  {
    auto* c = doc.Insert<TVarDriver>();
    c->Name = name;
    c->Number = number;
    if (pin) {
      // A connector's pin lies 10 below its origin, so placing it 10 higher puts the two pins on
      // one point, as JoinPins requires.
      c->Place(pin->X, pin->Y - 10, 0, 0);
      doc.JoinPins(c->Pins.first(), pin);
    } else {
      // Connectors without a pin go far from the drawing, each at its own height: number 4 stands
      // at y = 5400 and meets nothing.
      c->Place(5000, 5000 + 100 * number, 0, 0);
    }
    return c;
  }

  TInitModule settings{nullptr, QString()};
  testsupport::TempDir dir;
  ScriptedUi ui;
  QString previous;
};

QStringList pins(const TElement& e)
{
  QStringList out;
  // Positions are relative to the element, so the text does not depend on where it stands.
  // "IN1/0/-10,10" is an input 10 left of the origin and 10 below it.
  for (const TInOut* p : e.Pins)
    out.append(QStringLiteral("%1/%2/%3,%4").arg(p->Name).arg(p->Direction).arg(p->X - e.X).arg(p->Y - e.Y));
  return out;
}

}  // namespace

TEST_F(SymbolFile, PinsComeFromTheConnectorsInTheirOrder)
{
  {
    TScheme inner(nullptr);
    inner.SetFileName(dir.file(QStringLiteral("sym.qvy")));
    auto* a = inner.Insert<TAndElement>();
    a->SetInCount(2);
    a->Place(100, 100, 0, 0);
    a->Number = 1;
    auto* b = inner.Insert<TOrElement>();
    b->SetInCount(2);
    b->Place(400, 100, 0, 0);
    b->Number = 2;
    connect(inner, QStringLiteral("IN1"), 1, a->GetInput(0));
    connect(inner, QStringLiteral("OUT1"), 2, b->GetOutput(0));
    auto* bus = connect(inner, QStringLiteral("BUS"), 3, a->GetInput(1));
    inner.JoinPins(bus->Pins.first(), a->GetOutput(0)) ;  // not at the same point: refused
    // This ties the first gate's output to its own second input, so the BUS net has both a source
    // and a reader.
    auto* link = inner.AddLink(a->GetOutput(0)->X, a->GetOutput(0)->Y, a->GetInput(1)->X, a->GetInput(1)->Y);
    ASSERT_NE(link, nullptr);
    connect(inner, QStringLiteral("LOOSE"), 4, nullptr);
    connect(inner, QStringLiteral("IN1"), 5, b->GetInput(1));
    ASSERT_TRUE(inner.SaveAsSymbol(inner.FileName)) << ui.lastText().toStdString();
  }
  TScheme doc(nullptr);
  auto* s = doc.Insert<TSymbol>();
  s->LoadSymbolFile(QStringLiteral("sym.qvy"));
  EXPECT_EQ(s->GetFileName(), QStringLiteral("sym.qvy"));
  // Connector numbers give the order. BUS yields an input and an output pin, LOOSE joins nothing
  // and yields none, and the second IN1 adds no further pin. Inputs and outputs fill their rows
  // separately, at 10 and 20.
  EXPECT_EQ(pins(*s), QStringList({"IN1/0/-10,10", "OUT1/1/150,10", "BUS/0/-10,20", "BUS/1/150,20"}));
  EXPECT_EQ(s->Height, 30);

  // Saved and read back, the symbol keeps its pins and file name.
  doc.SetFileName(dir.file(QStringLiteral("outer.qvs")));
  ASSERT_TRUE(doc.SaveToFile());
  TScheme back(nullptr);
  back.SetFileName(doc.FileName);
  ASSERT_EQ(back.LoadFromFile(), TScheme::LoadResult::Loaded);
  // An empty list gives null here and a wrong type fails the cast, so the one assertion below
  // covers both.
  auto* again = dynamic_cast<TSymbol*>(back.ElementList().value(0));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Type, QStringLiteral("sym"));
  EXPECT_EQ(again->GetFileName(), QStringLiteral("sym.qvy"));
  EXPECT_EQ(pins(*again), pins(*s));
  // The inner scheme's connectors are not counted, only its two gates.
  EXPECT_EQ(again->Inner().ElementCount(), 2);
}

TEST_F(SymbolFile, ExpansionWritesTheInnerElementsWithTheOuterSignals)
{
  {
    TScheme inner(nullptr);
    inner.SetFileName(dir.file(QStringLiteral("inv.qvy")));
    auto* a = inner.Insert<TAndElement>();
    a->Name = QStringLiteral("A");
    a->Place(100, 100, 0, 0);
    a->Number = 1;
    connect(inner, QStringLiteral("IN"), 1, a->GetInput(0));
    connect(inner, QStringLiteral("OUT"), 2, a->GetOutput(0));
    ASSERT_TRUE(inner.SaveAsSymbol(inner.FileName));
  }
  TScheme outer(nullptr);
  auto* s = outer.Insert<TSymbol>();
  s->Name = QStringLiteral("S");
  s->Number = 1;
  s->Place(1000, 1000, 0, 0);
  s->LoadSymbolFile(QStringLiteral("inv.qvy"));
  ASSERT_EQ(s->Pins.size(), 2);
  auto* x1 = outer.Insert<TDriver>();
  x1->Name = QStringLiteral("X1");
  x1->Place(s->Pins[0]->X, s->Pins[0]->Y - 10, 0, 0);
  outer.JoinPins(x1->Pins.first(), s->Pins[0]);

  QStringList variables;
  // Nets are named before the walk, because the text written below refers to them by name, as in
  // "%X1".
  outer.NameNets(variables, 0);
  QStringList lines;
  // The walk enters the symbol and hands out its inner gate, whose name becomes the symbol's
  // followed by its own: S and A give "SA".
  for (TElement* e = outer.NextInOrder(true); e; e = outer.NextInOrder(false))
    e->WriteTranslatorText(lines);
  // The output's connector meets nothing outside: it takes "_null_in_".
  EXPECT_EQ(lines, QStringList({QStringLiteral("SA and"), QStringLiteral("%_null_in_       out "),
                                QStringLiteral("%X1") + QString(13, ' ') + QStringLiteral(" in ")}));
  EXPECT_EQ(outer.UsedSymbolFiles, QStringList{QStringLiteral("inv.qvy")});
}

TEST_F(SymbolFile, AMissingSymbolFileIsAnErrorOfTheTranslation)
{
  struct Log : TTranslatorServices {
    void AddError(const QString& text) override { errors.append(text); }
    int ResolveGotoTarget(const QString&, const QString&, int&, const QString&, QString&) override { return 0; }
    QStringList errors;
  } log;
  // The log lives on the stack, so the earlier services must be put back at the end. The checks
  // between are EXPECT and not ASSERT, which would return before that happens.
  TTranslatorServices* before = SetTranslatorServices(&log);
  TScheme doc(nullptr);
  auto* s = doc.Insert<TSymbol>();
  s->Number = 1;
  s->LoadSymbolFile(QStringLiteral("gone.qvy"));
  EXPECT_TRUE(s->FileMissing());
  EXPECT_TRUE(s->Pins.isEmpty());
  EXPECT_EQ(doc.NextInOrder(true), nullptr);
  // Loading and the walk together report the missing file just once.
  EXPECT_EQ(log.errors, QStringList{QStringLiteral("Файл символа gone.qvy не найден!")});
  SetTranslatorServices(before);
}
