/*
 * Checks how a scheme numbers, names, orders and looks up its elements, including elements reached
 * through nested symbol files. Most tests fill an in-memory TScheme through add, run one
 * operation, then compare numbers, names or the sequence returned by walk. Messages to the user
 * are read back from a ScriptedUi declared before the scheme. Some tests change process-wide
 * state, either the InitModule pointer or the working directory, and put it back at the end so
 * that later tests start clean.
 */
#include "SchemeFixtures.h"

#include "model/LogicElements.h"
#include "platform/ScriptedUi.h"
#include "scheme/Scheme.h"
#include "scheme/Symbol.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Entitys;

namespace {

// Stands for a connector: its number orders it, its net gives its direction.
class FakeConnector : public TElement
{
public:
  explicit FakeConnector(TEntityOwner* owner) : TElement(owner)
  {
    Type = QStringLiteral("var");
    AddPin(0, 10, QStringLiteral("Bit"), 2, false);
  }
  bool IsDriverPin() const override { return true; }
  bool IsConnector() const override { return true; }
};

// Insertion order and number are independent here, so a test can insert elements out of sequence
// and see which of the two an operation follows.
TElement* add(TScheme& doc, const QString& name, int number)
{
  auto* e = doc.Insert<TAndElement>();
  e->Name = name;
  e->Number = number;
  return e;
}

QStringList walk(TScheme& doc)
{
  QStringList names;
  // Passing true restarts the walk and false continues it. The scheme keeps the position between
  // calls, so two walks over one scheme cannot be interleaved.
  for (TElement* e = doc.NextInOrder(true); e; e = doc.NextInOrder(false))
    names.append(e->Name);
  return names;
}

}  // namespace

TEST(SchemeNumbering, CheckOrderOverTheElements)
{
  // With n = 0 the numbers should run 1, 2, 3 without breaks: 0 means they do, 1 a gap, 2 a
  // duplicate, 3 an element still numbered 0. The last two cases ask with n = 2, which is used
  // twice in the first and once in the second.
  const struct {
    std::vector<int> numbers;
    int n, expected;
  } cases[] = {{{1, 2, 3}, 0, 0}, {{2, 3, 4}, 0, 1}, {{1, 1, 3}, 0, 2}, {{0, 1, 2}, 0, 3}, {{1, 2, 2}, 2, 2}, {{1, 2, 3}, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.numbers));
    TScheme doc(nullptr);
    for (int number : c.numbers)
      add(doc, QStringLiteral("E"), number);
    doc.InsertLink();  // links and other entities do not count
    EXPECT_EQ(doc.CheckOrder(c.n), c.expected);
  }
}

TEST(SchemeNumbering, WalkGoesByNumberAndGivesUpPastTenTimesTheCount)
{
  ScriptedUi ui;
  TScheme doc(nullptr);
  add(doc, QStringLiteral("C"), 3);
  add(doc, QStringLiteral("A"), 1);
  add(doc, QStringLiteral("B1"), 2);
  add(doc, QStringLiteral("B2"), 2);
  // B1 and B2 share number 2 and come out in the order they were inserted.
  EXPECT_EQ(walk(doc), QStringList({"A", "B1", "B2", "C"}));
  EXPECT_TRUE(ui.messages.empty());

  // Three elements put the limit at 30. The walk crosses the gap from 1 to 5 and returns Y, but
  // gives up before reaching Z at 40 and reports it.
  TScheme gaps(nullptr);
  add(gaps, QStringLiteral("X"), 1);
  add(gaps, QStringLiteral("Y"), 5);
  add(gaps, QStringLiteral("Z"), 40);
  EXPECT_EQ(walk(gaps), QStringList({"X", "Y"}));
  EXPECT_EQ(ui.lastText(), QStringLiteral("Схема неупорядочена или слишком большие номера порядка элементов!"));
}

TEST(SchemeNumbering, RenumberingByNamesAssignsEveryNumber)
{
  ScriptedUi ui;
  TInitModule settings(nullptr, QString());
  settings.CheckElementOrder = true;
  // The global points at a local object, so it must be cleared before the test returns. An ASSERT
  // added in between could return early and leave it dangling.
  InitModule = &settings;
  TScheme doc(nullptr);
  TElement* and2 = add(doc, QStringLiteral("AND2"), 1);
  TElement* and10 = add(doc, QStringLiteral("AND10"), 2);
  TElement* or1 = add(doc, QStringLiteral("OR1"), 3);
  TElement* and1 = add(doc, QStringLiteral("AND1"), 4);
  // Trailing digits compare as a number, so AND2 comes before AND10, which plain text order would
  // reverse. A result of 1 means the renumbering was done.
  EXPECT_EQ(doc.SetOrderByNames(), 1);
  EXPECT_EQ(and1->Number, 1);
  EXPECT_EQ(and2->Number, 2);
  EXPECT_EQ(and10->Number, 3);
  EXPECT_EQ(or1->Number, 4);
  EXPECT_TRUE(ui.messages.empty());

  // The file name is set first because the message quotes it. The number in the new name does not
  // fit an int, so the call returns 0 and and1 keeps the number it had.
  doc.SetFileName(QStringLiteral("s.qvs"));
  add(doc, QStringLiteral("AND99999999999"), 0);
  EXPECT_EQ(doc.SetOrderByNames(), 0);
  EXPECT_EQ(ui.lastText(), QStringLiteral(" В схеме s.qvs слишком большой номер в имени элемента AND99999999999"));
  EXPECT_EQ(and1->Number, 1);
  InitModule = nullptr;
}

TEST(SchemeNumbering, NumberingModeNumbersEachElementOnce)
{
  TScheme doc(nullptr);
  TElement* a = add(doc, QStringLiteral("A"), 0);
  TElement* b = add(doc, QStringLiteral("B"), 0);
  doc.BeginElementNumbering();
  EXPECT_EQ(a->Color, 0x00FFFFu);
  EXPECT_TRUE(doc.NumberElement(1, b, false));
  // The second attempt on b is refused and does not overwrite its 1, so number 2 is still free for
  // a.
  EXPECT_FALSE(doc.NumberElement(2, b, false));
  EXPECT_TRUE(doc.NumberElement(2, a, false));
  doc.EndElementNumbering();
  EXPECT_EQ(b->Number, 1);
  EXPECT_EQ(a->Number, 2);
  EXPECT_EQ(a->Color, clBtnFace);
  // Leaving the mode restores the colour but keeps the Numbered mark.
  EXPECT_TRUE(a->Numbered);
}

TEST(SchemeNumbering, AutoNamesFollowTheProcessingOrder)
{
  TInitModule settings(nullptr, QString());
  settings.NameIncrement = 2;
  InitModule = &settings;
  TScheme doc(nullptr);
  doc.SetFileName(QStringLiteral("/p/motor.qvs"));
  TElement* b = add(doc, QStringLiteral("x"), 2);
  TElement* a = add(doc, QStringLiteral("y"), 1);
  TElement* c = add(doc, QStringLiteral("z"), 3);
  // An empty argument takes the base from the file name without path and extension. Numbers start
  // at 1 and grow by NameIncrement in Number order, so a, b and c get 1, 3 and 5 although b was
  // inserted first.
  doc.AutoNameElements(QString());
  EXPECT_EQ(a->Name, QStringLiteral("motor1"));
  EXPECT_EQ(b->Name, QStringLiteral("motor3"));
  EXPECT_EQ(c->Name, QStringLiteral("motor5"));
  doc.AutoNameElements(QStringLiteral("K"));
  EXPECT_EQ(c->Name, QStringLiteral("K5"));
  InitModule = nullptr;
}

TEST(SchemeNumbering, ConnectorOrderAndDirection)
{
  TScheme doc(nullptr);
  auto* c0 = doc.Insert<FakeConnector>();
  c0->Number = 0;
  c0->Name = QStringLiteral("N0");
  auto* c2 = doc.Insert<FakeConnector>();
  c2->Number = 2;
  c2->Name = QStringLiteral("N2");
  auto* c1 = doc.Insert<FakeConnector>();
  c1->Number = 1;
  c1->Name = QStringLiteral("N1");
  // N1 feeds an input, then meets an output, then another input: both ways.
  auto* in1 = doc.Insert<TAndElement>();
  auto* in2 = doc.Insert<TAndElement>();
  auto* out = doc.Insert<TOrElement>();
  // The point joins the pins of four elements into one net. It is built by hand, so it has to be
  // added to the scheme separately.
  auto* junction = new TEPoint(doc.Owner);
  doc.AddEntity(junction, false);
  junction->AttachPin(c1->Pins.first());
  junction->AttachPin(in1->GetInput(0));
  junction->AttachPin(out->GetOutput(0));
  junction->AttachPin(in2->GetInput(0));

  QStringList names;
  QList<int> directions;
  int direction = -1;
  // Each call also writes the direction of the connector it returns. The gates are passed over,
  // and number 0 takes part as the first connector.
  for (TElement* c = doc.NextVarDriverInOrder(direction, true); c; c = doc.NextVarDriverInOrder(direction, false)) {
    names.append(c->Name);
    directions.append(direction);
  }
  EXPECT_EQ(names, QStringList({"N0", "N1", "N2"}));
  // N0 and N2 have nothing attached and give 2. N1 shares its net with two inputs and an output
  // and gives 3.
  EXPECT_EQ(directions, QList<int>({2, 3, 2}));
}

TEST(SchemeNumbering, LookupsByName)
{
  TScheme doc(nullptr);
  TElement* a = add(doc, QStringLiteral("A"), 1);
  add(doc, QStringLiteral("B"), 2);
  EXPECT_EQ(doc.FindElementByName(QStringLiteral("A")), a);
  // The lookup is case-sensitive.
  EXPECT_EQ(doc.FindElementByName(QStringLiteral("a")), nullptr);
  doc.SelectElementByName(QStringLiteral("A"));
  ASSERT_EQ(doc.Selection.size(), 1);
  // An unknown name leaves the existing selection as it was.
  doc.SelectElementByName(QStringLiteral("nobody"));
  EXPECT_EQ(doc.Selection.size(), 1);
  QStringList names;
  // The result is not a count: it is 1 although two names are listed.
  EXPECT_EQ(doc.ListElementNames(names), 1);
  EXPECT_EQ(names, QStringList({"A", "B"}));
}

TEST(SchemeNumbering, ASymbolThatContainsItselfIsRefused)
{
  ScriptedUi ui;
  testsupport::TempDir dir;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  {
    TScheme inner(nullptr);
    inner.SetFileName(dir.file(QStringLiteral("self.qvy")));
    auto* symbol = inner.Insert<TSymbol>();
    symbol->Number = 1;
    // The record names the symbol's own file.
    QByteArray bytes = inner.SaveToBytes(inner.FileName, 6, false);
    const QByteArray name("\x08self.qvy", 9);
    // The offset skips the 128-byte header, the record's kind byte, and 111 bytes of element
    // fields: seven integers (28), two flags (2) and the name (81). That lands on the type field.
    // The 9 bytes are a length byte of 8 and the eight letters, replaced one for one so that
    // nothing after them shifts.
    bytes.replace(128 + 1 + 111, 9, name);
    ASSERT_TRUE(testsupport::writeFile(inner.FileName, bytes));
  }
  TScheme doc(nullptr);
  doc.SetFileName(dir.file(QStringLiteral("self.qvy")));
  EXPECT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Loaded);
  // value(0) yields null on an empty list, so a failed load ends at the ASSERT below instead of
  // reading out of range.
  auto* symbol = dynamic_cast<TSymbol*>(doc.ElementList().value(0));
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->GetFileName(), QStringLiteral("self.qvy"));
  EXPECT_EQ(symbol->Inner().ElementCount(), 0);  // the inner copy is refused
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("self.qvy")));
  QDir::setCurrent(previous);
}

TEST(SchemeNumbering, WalkDescendsIntoSymbolsOfWindowlessDocuments)
{
  ScriptedUi ui;
  testsupport::TempDir dir;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  {
    TScheme inner(nullptr);
    inner.SetFileName(dir.file(QStringLiteral("sym.qvy")));
    add(inner, QStringLiteral("Y"), 2);
    add(inner, QStringLiteral("X"), 1);
    ASSERT_TRUE(inner.SaveAsSymbol(inner.FileName));
  }
  TScheme doc(nullptr);
  add(doc, QStringLiteral("A"), 1);
  auto* s = doc.Insert<TSymbol>();
  s->Name = QStringLiteral("S");
  s->Number = 2;
  s->LoadSymbolFile(QStringLiteral("sym.qvy"));
  // The symbol is replaced by its contents: S is put before each inner name, and the inner
  // elements follow their own numbers, X before Y.
  EXPECT_EQ(walk(doc), QStringList({"A", "SX", "SY"}));
  EXPECT_EQ(doc.UsedSymbolFiles, QStringList({"sym.qvy"}));
  doc.ReloadSymbols();
  // Reloading switches expansion off, so the next walk returns S itself as a single element.
  EXPECT_FALSE(doc.ExpandSymbols);
  EXPECT_EQ(walk(doc), QStringList({"A", "S"}));
  QDir::setCurrent(previous);
}
