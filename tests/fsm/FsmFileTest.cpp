#include "FsmFixtures.h"

#include "fsm/FSMEndFit.h"
#include "fsm/FSMFormat.h"
#include "fsm/fsmScheme.h"
#include "platform/ScriptedUi.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <functional>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace fsmfixtures;
using FSMEntitys::TfsmCond;
using FSMEntitys::TfsmLink;

namespace {

// A version-8 file with every record kind whose coordinates are where the
// reader puts them again (ends on the circles, 28 units from the centres):
// reading and writing it under the same header name gives it back.
QByteArray EveryKindFile(const QByteArray& headerName)
{
  FileBuilder file(8, 9, headerName);
  file.pins({QStringLiteral("in0"), QStringLiteral("in1")}, {QStringLiteral("out0")})
      .state(1, 100, 100, "A")
      .state(2, 300, 100, "B")
      .link(0, 3, {20, 100, 37, 100, 54, 100, 72, 100}, 0, 0)
      .link(0, 4, {128, 100, 176, 100, 224, 100, 272, 100}, 0, 1)
      .link(3, 5, {300, 20, 300, 37, 300, 54, 300, 72}, 0, 1)
      .label(5, 60, 60, 54, 100, "XX", 3, true)
      .label(6, 180, 60, 224, 100, "1X", 4, true)
      .label(7, 90, 150, 100, 100, "0", 1, false)
      .label(8, 290, 150, 300, 100, "1", 2, false);
  return file.bytes();
}

TEST(FsmFile, ReadsEveryKindAndWritesTheSameBytes)
{
  const QByteArray original = EveryKindFile("m.fsm");
  TFSMScheme doc;
  QStringList messages;
  ASSERT_EQ(doc.LoadFromBytes(original, &messages), TFSMScheme::LoadResult::Loaded);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(doc.InputNames, (QStringList{"in0", "in1"}));
  EXPECT_EQ(doc.OutputNames, QStringList{"out0"});
  ASSERT_EQ(doc.States().size(), 2);
  ASSERT_EQ(doc.Links().size(), 3);
  ASSERT_EQ(doc.Conds().size(), 4);
  auto* a = doc.States()[0];
  auto* b = doc.States()[1];
  EXPECT_EQ(a->Text, "A");
  TfsmLink* ab = doc.Links()[1];
  EXPECT_EQ(ab->Source, a);
  EXPECT_EQ(ab->Target, b);
  EXPECT_FALSE(ab->IsStraight());
  EXPECT_EQ(doc.Links()[0]->Source, nullptr);
  EXPECT_EQ(doc.GetResetTransition(), doc.Links()[2]);
  EXPECT_TRUE(doc.GetResetTransition()->IsStraight());
  EXPECT_EQ(doc.GetResetTransition()->Source, nullptr);  // binds its target only
  EXPECT_EQ(a->GetCond()->GetPattern(), "0");
  EXPECT_EQ(ab->GetCond()->GetPattern(), "1X");
  EXPECT_TRUE(doc.UndoList.IsEmpty());
  EXPECT_FALSE(doc.IsModified());
  // At rest: a state being moved is drawn without its name.
  for (const FSMEntitys::TfsmEntity* object : doc.Objects) EXPECT_FALSE(object->Moved) << int(object->Kind());
  EXPECT_EQ(doc.SaveToBytes("m.fsm"), original);
}

TEST(FsmFile, SavedFileLoadsToTheSameMachine)
{
  testsupport::TempDir dir;
  TFSMScheme doc;
  BuildMachine(doc);
  doc.SetFileName(dir.file(QStringLiteral("машина состояний с очень длинным именем файла.fsm")));
  ASSERT_TRUE(doc.SaveToFile());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(doc.UndoList.IsEmpty());
  const QByteArray saved = testsupport::readFile(doc.FileName);
  // The header holds the first 40 characters of the full name.
  EXPECT_EQ(quint8(saved[0]), 40);

  // Reading binds the ends again from the stored inner points and keeps no
  // transition straight: from the first reading on, a file reads and writes
  // as it is.
  TFSMScheme again;
  again.SetFileName(doc.FileName);
  ASSERT_EQ(again.LoadFromFile(), TFSMScheme::LoadResult::Loaded);
  ASSERT_TRUE(again.SaveToFile());
  const QByteArray resaved = testsupport::readFile(doc.FileName);
  TFSMScheme third;
  third.SetFileName(doc.FileName);
  ASSERT_EQ(third.LoadFromFile(), TFSMScheme::LoadResult::Loaded);
  EXPECT_EQ(third.SaveToBytes(doc.FileName), resaved);
  EXPECT_EQ(resaved.size(), saved.size());
  EXPECT_EQ(again.States().size(), 2);
  EXPECT_EQ(again.Links().size(), 3);
  EXPECT_EQ(again.Conds().size(), 5);
  for (TfsmLink* link : again.Links()) EXPECT_FALSE(link->IsStraight());
}

namespace {

// What a machine read from a file does: each transition's ends by the name
// of their state ("-" for none), the check's message and the translator's
// lines.
struct ReadMachine {
  std::string bindings;
  // A loose end lies inside a circle: saved so, it binds when read with the
  // option at that radius, as the format's reader binds it.
  bool looseInside = false;
  std::string check;
  std::string text;
};

// What the document holds, read with the state radius option at radius.
ReadMachine Describe(TFSMScheme& doc, int radius)
{
  ReadMachine read;
  auto name = [](const FSMEntitys::TfsmElement* state) { return state ? state->Text : QStringLiteral("-"); };
  QStringList bindings;
  for (const TfsmLink* link : doc.Links()) {
    bindings << name(link->Source) + QStringLiteral(" -> ") + name(link->Target);
    for (int i : {0, 3}) {
      if ((i == 0 ? link->Source : link->Target) || (i == 0 && link->Kind() != FSMEntitys::fsmTransition)) continue;
      for (const FSMEntitys::TfsmElement* state : doc.States())
        if (std::hypot(link->PX[i] - state->X, link->PY[i] - state->Y) < state->Radius) read.looseInside = true;
    }
    // The ends are drawn on the circles the states have now, 2 units inside
    // as binding puts them, within what truncating a coordinate costs.
    for (const auto& [state, i] : {std::pair(link->Source, 0), std::pair(link->Target, 3)}) {
      if (!state) continue;
      const double d = std::hypot(link->PX[i] - state->X, link->PY[i] - state->Y);
      EXPECT_EQ(state->Radius, radius);
      EXPECT_NEAR(d, radius - 2, 1.5) << "end " << i << " of " << bindings.last().toStdString();
    }
  }
  read.bindings = bindings.join(QStringLiteral("; ")).toStdString();
  read.check = doc.CheckMessage().toStdString();
  QStringList text;
  if (read.check.empty()) doc.WriteTranslatorText(text);
  read.text = text.join(u'\n').toStdString();
  return read;
}

ReadMachine ReadAt(const QString& path, int radius, const QString& saveAs = QString())
{
  const StateRadiusOption option(radius);
  TFSMScheme doc;
  doc.SetFileName(path);
  ReadMachine read;
  if (doc.LoadFromFile() != TFSMScheme::LoadResult::Loaded) return read;
  read = Describe(doc, radius);
  if (!saveAs.isEmpty()) {
    doc.SetFileName(saveAs);
    EXPECT_TRUE(doc.SaveToFile());
  }
  return read;
}

}  // namespace

// A state's record holds no radius: a machine read after the state radius
// option changed keeps every transition bound to the states it was drawn
// to, its ends drawn on the new circles, and writes the same text; a loose
// end that the larger circle would reach stays loose. Saved so, it reads
// back the same at the old radius.
TEST(FsmFile, AMachineReadWithAnotherStateRadiusKeepsItsTransitions)
{
  testsupport::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(testsupport::copySampleProject(dir.path()));
  ScriptedUi ui;
  const QString sample = dir.file(QStringLiteral("Автомат.fsm"));
  const ReadMachine drawn = ReadAt(sample, 30);
  ASSERT_EQ(drawn.bindings, "- -> Idle; Idle -> Run; Run -> Done; Done -> Idle");
  ASSERT_EQ(drawn.check, "");
  ASSERT_FALSE(drawn.text.empty());
  // The initial transition starts 80 units from Idle's centre: at 90 it
  // lies inside Idle's circle, and a file saved so reads as drawn at 90.
  for (int radius : {10, 25, 40, 60, 90}) {
    SCOPED_TRACE(radius);
    const QString saved = dir.file(QStringLiteral("Автомат %1.fsm").arg(radius));
    const ReadMachine read = ReadAt(sample, radius, saved);
    EXPECT_EQ(read.bindings, drawn.bindings);
    EXPECT_EQ(read.check, "");
    EXPECT_EQ(read.text, drawn.text);
    if (radius >= 80) continue;
    const ReadMachine back = ReadAt(saved, 30);
    EXPECT_EQ(back.bindings, drawn.bindings);
    EXPECT_EQ(back.check, "");
    EXPECT_EQ(back.text, drawn.text);
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

// States drawn 66 units apart at radius 30: read at 40, the end drawn on
// B's circle towards A lies within A's larger circle too, and stays with B.
TEST(FsmFile, AnEndStaysWithItsStateWhenALargerRadiusReachesANeighbour)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  const QString path = dir.file(QStringLiteral("близко.fsm"));
  FileBuilder file(8, 4);
  file.pins({QStringLiteral("in0")}, {QStringLiteral("out0")})
      .state(1, 100, 100, "A")
      .state(2, 166, 100, "B")
      .link(0, 3, {20, 100, 37, 100, 54, 100, 72, 100}, 0, 0)
      .link(0, 4, {128, 100, 131, 100, 135, 100, 138, 100}, 0, 1);
  ASSERT_TRUE(testsupport::writeFile(path, file.bytes()));
  for (int radius : {30, 40}) {
    SCOPED_TRACE(radius);
    EXPECT_EQ(ReadAt(path, radius).bindings, "- -> A; A -> B");
  }
}

namespace {

// A machine as a user draws it with the state radius option at Radius:
// states named State0, State1, … with one output each; each transition by
// its clicks (two for a straight one, four for a curve), from a state or,
// with From = -1, from a free point, bound as the editor binds it.
struct DrawnMachine {
  std::string name;
  int radius;
  std::vector<std::pair<QPoint, QString>> states;  // centre, output
  struct Link {
    int from, to;
    std::vector<QPoint> clicks;
    QString condition;
  };
  std::vector<Link> links;
};

QByteArray Draw(const DrawnMachine& m, ReadMachine& drawn)
{
  const StateRadiusOption option(m.radius);
  TFSMScheme doc;
  doc.AddInput(QStringLiteral("a"));
  doc.AddInput(QStringLiteral("b"));
  doc.AddOutput(QStringLiteral("q"));
  std::vector<FSMEntitys::TfsmElement*> states;
  for (const auto& [centre, output] : m.states) {
    auto* state = doc.InsertState();
    state->SetX(centre.x());
    state->SetY(centre.y());
    state->SetText(QStringLiteral("State%1").arg(states.size()));
    doc.InsertOutputValue(state)->SetPattern(output);
    states.push_back(state);
  }
  for (const DrawnMachine::Link& l : m.links) {
    const std::vector<QPoint>& c = l.clicks;
    TfsmLink* link =
        c.size() == 2 ? doc.InsertStraightLink(c[0].x(), c[0].y(), c[1].x(), c[1].y())
                      : doc.InsertLink(c[0].x(), c[0].y(), c[1].x(), c[1].y(), c[2].x(), c[2].y(), c[3].x(), c[3].y());
    link->SetSource(l.from < 0 ? nullptr : states[size_t(l.from)]);
    link->SetTarget(states[size_t(l.to)]);
    doc.InsertCondition(link)->SetPattern(l.condition);
  }
  drawn = Describe(doc, m.radius);
  return doc.SaveToBytes(QStringLiteral("machine.fsm"));
}

// The initial transition drawn from a free point `offset` units outside
// State0's circle (to its left, so on it with offset 0: the editor takes a
// point on a circle as outside) to State1, and a cycle through the states.
DrawnMachine LooseStart(int radius, int offset)
{
  const int x = 300 - radius - offset;
  return {"loose start " + std::to_string(offset) + " outside a circle of " + std::to_string(radius),
          radius,
          {{{300, 300}, "0"}, {{450, 300}, "1"}, {{300, 450}, "0"}},
          {{-1, 1, {{x, 300}, {450, 300}}, "XX"},
           {0, 1, {{300, 290}, {450, 290}}, "01"},
           {1, 2, {{450, 300}, {300, 450}}, "01"},
           {2, 0, {{300, 450}, {300, 300}}, "01"}}};
}

// Machines drawn at one radius each.
std::vector<DrawnMachine> FixedMachines()
{
  return {
      // Centres 90 apart at 40: read at 60, saved and read again, each end
      // lies 2 units inside its own circle and about 32 from a neighbour's
      // centre.
      {"three states 90 apart", 40,
       {{{300, 300}, "0"}, {{390, 300}, "1"}, {{345, 378}, "1"}},
       {{-1, 0, {{220, 380}, {300, 300}}, "XX"}, {0, 1, {{300, 290}, {390, 290}}, "01"},
        {1, 0, {{390, 310}, {300, 310}}, "01"}, {1, 2, {{395, 305}, {350, 383}}, "10"},
        {2, 1, {{340, 373}, {385, 295}}, "10"}, {0, 2, {{295, 305}, {340, 383}}, "10"},
        {2, 0, {{350, 373}, {305, 295}}, "01"}, {0, 0, {{300, 300}, {230, 250}, {260, 210}, {290, 290}}, "11"}}},
      // Circles that overlap at the radius they are drawn with.
      {"overlapping circles", 30,
       {{{500, 100}, "0"}, {{540, 100}, "1"}, {{520, 150}, "1"}},
       {{-1, 0, {{440, 40}, {500, 100}}, "XX"}, {0, 1, {{500, 100}, {540, 100}}, "01"},
        {1, 0, {{540, 105}, {500, 105}}, "01"}, {2, 0, {{520, 150}, {500, 100}}, "01"}}},
  };
}

}  // namespace

// A state's record holds no radius, and the reader works out the one a
// machine was drawn with from where its ends lie: on a circle 2 units inside
// (where binding put them) or outside every circle (loose). Read at any
// radius, saved so and read at any other, each machine binds as drawn and
// translates the same: a loose end lying on a circle or just outside it
// stays loose, and an end lying within a neighbour's circle too stays with
// the state on whose circle it lies.
TEST(FsmFile, AMachineReadsAsDrawnAtEveryStateRadius)
{
  testsupport::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(testsupport::copySampleProject(dir.path()));
  ScriptedUi ui;
  std::vector<DrawnMachine> machines;
  for (int radius : {25, 30, 40, 60})
    for (int offset = 0; offset <= 3; ++offset) machines.push_back(LooseStart(radius, offset));
  for (DrawnMachine& m : FixedMachines()) machines.push_back(std::move(m));
  struct Case {
    std::string name;
    QString file;
    ReadMachine drawn;
  };
  std::vector<Case> cases;
  for (const DrawnMachine& m : machines) {
    Case c{m.name, dir.file(QString::fromStdString(m.name) + QStringLiteral(".fsm")), {}};
    ASSERT_TRUE(testsupport::writeFile(c.file, Draw(m, c.drawn)));
    ASSERT_EQ(c.drawn.check, "") << m.name;
    cases.push_back(c);
  }
  const QString sample = dir.file(QStringLiteral("Автомат.fsm"));
  cases.push_back({"the sample", sample, ReadAt(sample, 30)});
  ASSERT_EQ(cases.back().drawn.bindings, "- -> Idle; Idle -> Run; Run -> Done; Done -> Idle");

  const int radii[] = {25, 30, 40, 60};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int radius : radii) {
      SCOPED_TRACE("read at " + std::to_string(radius));
      const QString saved = c.file + QStringLiteral(".%1").arg(radius);
      const ReadMachine read = ReadAt(c.file, radius, saved);
      EXPECT_EQ(read.bindings, c.drawn.bindings);
      EXPECT_EQ(read.check, c.drawn.check);
      EXPECT_EQ(read.text, c.drawn.text);
      for (int back : radii) {
        if (back == radius && read.looseInside) continue;
        SCOPED_TRACE("saved so, read at " + std::to_string(back));
        const ReadMachine again = ReadAt(saved, back);
        EXPECT_EQ(again.bindings, c.drawn.bindings);
        EXPECT_EQ(again.check, c.drawn.check);
        EXPECT_EQ(again.text, c.drawn.text);
      }
    }
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

namespace {

// A machine drawn as the editor draws it: what each transition binds to
// (the states by name, "-" for none) and the file the editor saves.
struct GeneratedMachine {
  std::string name;
  int radius = 0;
  std::string bindings;
  int boundEnds = 0;
  // A loose end lies inside a circle at 60: a machine read at 60 keeps it
  // loose and saves it there, where reading at 60 binds it, as the
  // format's reader does.
  bool looseInsideAt60 = false;
  // It has two bound ends or fewer: a radius other than its own is told by
  // at least three ends (one of two may lie on another state's circle at the
  // option's radius by chance).
  bool unsettled = false;
  QByteArray file;
};

std::string BindingsOf(const TFSMScheme& doc)
{
  auto name = [](const FSMEntitys::TfsmElement* state) { return state ? state->Text : QStringLiteral("-"); };
  QStringList bindings;
  for (const TfsmLink* link : doc.Links())
    bindings << name(link->LiveSource()) + QStringLiteral(" -> ") + name(link->LiveTarget());
  return bindings.join(QStringLiteral("; ")).toStdString();
}

// The presses of the transition tool, as the window takes them: the first
// press names the source (the state under it, or none), each press on empty
// space adds a point, a press on a state other than the source ends the
// transition there (on the source it ends the drawing with nothing made),
// and the fourth point on empty space ends it loose.
TfsmLink* PressTransition(TFSMScheme& doc, const std::vector<QPoint>& presses)
{
  std::vector<QPoint> points{presses[0]};
  FSMEntitys::TfsmElement* source = doc.FindStateAt(presses[0].x(), presses[0].y());
  for (size_t i = 1; i < presses.size(); ++i) {
    const QPoint p = presses[i];
    FSMEntitys::TfsmElement* state = doc.FindStateAt(p.x(), p.y());
    if (state && state == source) return nullptr;
    if (!state) {
      points.push_back(p);
      if (points.size() < 4) continue;
    }
    const QPoint* q = points.data();
    TfsmLink* link = nullptr;
    if (!state && points.size() == 4)
      link = doc.InsertLink(q[0].x(), q[0].y(), q[1].x(), q[1].y(), q[2].x(), q[2].y(), q[3].x(), q[3].y());
    else if (points.size() == 1)
      link = doc.InsertStraightLink(q[0].x(), q[0].y(), p.x(), p.y());
    else if (points.size() == 2)
      link = doc.InsertLink(q[0].x(), q[0].y(), q[1].x(), q[1].y(), q[1].x(), q[1].y(), p.x(), p.y());
    else
      link = doc.InsertLink(q[0].x(), q[0].y(), q[1].x(), q[1].y(), q[2].x(), q[2].y(), p.x(), p.y());
    if (!link) return nullptr;
    link->SetSource(source);
    link->SetTarget(state);
    doc.GiveLabel(link);
    return link;
  }
  return nullptr;
}

// The reset tool: a press anywhere, then one on a state.
void PressReset(TFSMScheme& doc, QPoint start, FSMEntitys::TfsmElement* state)
{
  auto* link = doc.InsertResetLink();
  for (int i = 0; i < 3; ++i) {
    link->SetPointX(i, start.x());
    link->SetPointY(i, start.y());
  }
  link->SetPointX(3, state->X);
  link->SetPointY(3, state->Y);
  link->SetStraight(true);
  link->SetTarget(state);
  doc.GiveLabel(link);
}

// A machine of a few states (now and then many, with two transitions) drawn
// at radius 25, 30, 40 or 60: states pressed on empty space or on a state
// (circles that overlap), transitions pressed from a state or from empty
// space (a loose start, now and then on a circle or just outside it) to a
// state, straight or curved through one or two points, some ending loose,
// self-loops drawn loose and their end dragged onto their state, a reset
// transition now and then.
GeneratedMachine DrawRandomMachine(Draws& draw, int number)
{
  static const int kRadii[] = {25, 30, 40, 60};
  GeneratedMachine m;
  m.radius = kRadii[draw.below(4)];
  const StateRadiusOption option(m.radius);
  const int r = m.radius;
  TFSMScheme doc;
  doc.AddInput(QStringLiteral("a"));
  doc.AddOutput(QStringLiteral("q"));
  const bool many = draw.chance(10);
  const int count = many ? 59 : draw.between(1, 7);
  const int side = many ? 1200 : 150 + 60 * count;
  std::vector<FSMEntitys::TfsmElement*> states;
  auto polar = [&](QPoint centre, double distance) {
    const double a = draw.below(3600) * 3.141592653589793 / 1800;
    return QPoint(centre.x() + int(std::lround(distance * std::cos(a))),
                  centre.y() + int(std::lround(distance * std::sin(a))));
  };
  for (int i = 0; i < count; ++i) {
    QPoint at(200 + draw.below(side), 200 + draw.below(side));
    if (!states.empty() && draw.chance(25)) {
      const FSMEntitys::TfsmElement* beside = states[size_t(draw.below(int(states.size())))];
      at = polar(QPoint(beside->X, beside->Y), r + draw.below(r));
    }
    auto* state = doc.InsertState();
    state->SetX(at.x());
    state->SetY(at.y());
    state->SetText(QStringLiteral("State%1").arg(i));
    doc.GiveLabel(state);
    states.push_back(state);
  }
  auto inState = [&](FSMEntitys::TfsmElement* s) { return polar(QPoint(s->X, s->Y), draw.below(r - 1)); };
  auto empty = [&]() {
    for (;;) {
      const QPoint p(100 + draw.below(side + 200), 100 + draw.below(side + 200));
      if (!doc.FindStateAt(p.x(), p.y())) return p;
    }
  };
  auto anyState = [&]() { return states[size_t(draw.below(int(states.size())))]; };
  // The initial transition, from a loose start.
  {
    QPoint start = empty();
    if (draw.chance(50)) {
      for (int tries = 0; tries < 50; ++tries) {
        const FSMEntitys::TfsmElement* near = anyState();
        const QPoint p = polar(QPoint(near->X, near->Y), r + draw.below(4));
        if (!doc.FindStateAt(p.x(), p.y())) {
          start = p;
          break;
        }
      }
    }
    std::vector<QPoint> presses{start};
    for (int k = draw.below(3); k > 0; --k) presses.push_back(empty());
    presses.push_back(inState(anyState()));
    PressTransition(doc, presses);
  }
  const int transitions = many ? 1 : draw.between(1, 2 * count);
  for (int t = 0; t < transitions; ++t) {
    const int kind = draw.below(10);
    if (kind == 0 && !doc.LiveResetTransition()) {
      PressReset(doc, draw.chance(50) ? empty() : inState(anyState()), anyState());
      continue;
    }
    FSMEntitys::TfsmElement* from = anyState();
    std::vector<QPoint> presses{inState(from)};
    if (kind == 1) {
      // A self-loop: drawn loose, its end dragged onto its state.
      for (int k = 0; k < 3; ++k) presses.push_back(empty());
      TfsmLink* link = PressTransition(doc, presses);
      FSMEntitys::TfsmElement* source = link ? link->LiveSource() : nullptr;
      if (!source) continue;
      const QPoint onto = inState(source);
      doc.ClearSelection();
      link->HandleMask = 8;
      link->MoveBy(onto.x() - link->PX[3], onto.y() - link->PY[3]);
      link->HandleMask = 0;
      doc.EndMoveSelection();
      continue;
    }
    if (kind == 2) {
      // Ending loose.
      for (int k = 0; k < 3; ++k) presses.push_back(empty());
    } else {
      for (int k = draw.below(3); k > 0; --k) presses.push_back(empty());
      presses.push_back(inState(anyState()));
    }
    PressTransition(doc, presses);
  }
  m.name = "machine " + std::to_string(number) + " drawn at " + std::to_string(r);
  m.bindings = BindingsOf(doc);
  for (const TfsmLink* link : doc.Links()) {
    m.boundEnds += (link->LiveSource() != nullptr) + (link->LiveTarget() != nullptr);
    auto insideAt60 = [&](int end) {
      for (const FSMEntitys::TfsmElement* state : states)
        if (std::hypot(link->PX[end] - state->X, link->PY[end] - state->Y) < 60) return true;
      return false;
    };
    if ((!link->LiveSource() && link->Kind() == FSMEntitys::fsmTransition && insideAt60(0)) ||
        (!link->LiveTarget() && insideAt60(3)))
      m.looseInsideAt60 = true;
  }
  m.unsettled = m.boundEnds < 3;
  m.file = doc.SaveToBytes(QStringLiteral("machine.fsm"));
  return m;
}

std::string ReadBindings(const QByteArray& file, int radius, QByteArray* saved = nullptr)
{
  const StateRadiusOption option(radius);
  TFSMScheme doc;
  if (doc.LoadFromBytes(file, nullptr) != TFSMScheme::LoadResult::Loaded) return "refused";
  if (saved) *saved = doc.SaveToBytes(QStringLiteral("machine.fsm"));
  return BindingsOf(doc);
}

}  // namespace

namespace {

// A machine drawn with the editor's tools at a radius, its labels given
// the patterns listed (state outputs, then transition conditions, in the
// order drawn); its file and what it does as drawn.
struct PressedMachine {
  std::string name;
  int radius;
  std::function<void(TFSMScheme&)> draw;
};

QByteArray DrawPressed(const PressedMachine& m, ReadMachine& drawn)
{
  const StateRadiusOption option(m.radius);
  TFSMScheme doc;
  doc.AddInput(QStringLiteral("a"));
  doc.AddOutput(QStringLiteral("q"));
  m.draw(doc);
  drawn = Describe(doc, m.radius);
  return doc.SaveToBytes(QStringLiteral("machine.fsm"));
}

FSMEntitys::TfsmElement* PlaceState(TFSMScheme& doc, QPoint at, const QString& output)
{
  auto* state = doc.InsertState();
  state->SetX(at.x());
  state->SetY(at.y());
  state->SetText(QStringLiteral("State%1").arg(doc.States().size() - 1));
  doc.GiveLabel(state)->SetPattern(output);
  return state;
}

void PressWith(TFSMScheme& doc, const std::vector<QPoint>& presses, const QString& condition)
{
  TfsmLink* link = PressTransition(doc, presses);
  ASSERT_NE(link, nullptr);
  link->LiveCond()->SetPattern(condition);
}

}  // namespace

// A file drawn at the option's radius reads at that radius, though a larger
// one would put a loose start on a circle; where two radii bind every end,
// the states' numbers that the records keep say which one the machine was
// drawn with.
TEST(FsmFile, AMachineReadsAtTheRadiusItsFileShows)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  const std::vector<PressedMachine> machines = {
      // Its loose start lies 36 from State1's centre, on State1's circle
      // at 38, where every other end lies on the other state's circle.
      {"loose start 36 from State1", 30,
       [](TFSMScheme& doc) {
         PlaceState(doc, {364, 300}, "0");
         PlaceState(doc, {300, 300}, "1");
         PressWith(doc, {{320, 270}, {332, 300}, {364, 300}}, "X");
         PressWith(doc, {{300, 300}, {364, 300}}, "1");
       }},
      // Its only transition the initial one, its start just outside
      // State0's circle, its end 31 from State0's centre: at 33 both lie
      // on State0's circle.
      {"only the initial transition, its start just outside a circle", 30,
       [](TFSMScheme& doc) {
         PlaceState(doc, {300, 300}, "0");
         PlaceState(doc, {359, 300}, "1");
         PressWith(doc, {{269, 300}, {359, 300}}, "X");
       }},
      // Its loose start lies just outside State0's circle: at 31 it lies
      // on the circle, and so does the initial transition's end, but no
      // end lies inside a circle and on none at 30, nor do the numbers
      // say otherwise.
      {"a loose start just outside the circle it leads to", 30,
       [](TFSMScheme& doc) {
         PlaceState(doc, {335, 224}, "0");
         PressWith(doc, {{324, 196}, {118, 167}, {335, 224}}, "X");
       }},
      // State1's circle overlaps State0's: the start of the straight
      // transition from State1 lies on both, State1's aimed at its target.
      {"a straight transition's start on two circles", 25,
       [](TFSMScheme& doc) {
         PlaceState(doc, {566, 1057}, "0");
         PlaceState(doc, {566, 1026}, "1");
         PlaceState(doc, {915, 1366}, "0");
         PressWith(doc, {{700, 1400}, {915, 1366}}, "X");
         PressWith(doc, {{552, 1007}, {897, 1350}}, "1");
       }},
      // Two states 51 apart: at 30 every end lies on the other state's
      // circle too.
      {"two states 51 apart drawn at 25", 25,
       [](TFSMScheme& doc) {
         PlaceState(doc, {300, 300}, "0");
         PlaceState(doc, {351, 300}, "1");
         PressWith(doc, {{300, 300}, {351, 300}}, "1");
         PressWith(doc, {{351, 300}, {300, 300}}, "0");
         PressWith(doc, {{325, 200}, {325, 300}, {300, 300}}, "X");
       }},
  };
  for (const PressedMachine& m : machines) {
    SCOPED_TRACE(m.name);
    ReadMachine drawn;
    const QString file = dir.file(QString::fromStdString(m.name) + QStringLiteral(".fsm"));
    ASSERT_TRUE(testsupport::writeFile(file, DrawPressed(m, drawn)));
    ASSERT_EQ(drawn.check, "");
    for (int radius : {30, m.radius}) {
      SCOPED_TRACE("read at " + std::to_string(radius));
      const ReadMachine read = ReadAt(file, radius);
      EXPECT_EQ(read.bindings, drawn.bindings);
      EXPECT_EQ(read.check, drawn.check);
      EXPECT_EQ(read.text, drawn.text);
    }
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

// Machines drawn as the editor draws them, at the state radii users draw
// with, and saved by the editor's own save: each reads as drawn with the
// option at 30 and at the radius it was drawn with; read at 60 and saved so,
// it reads as drawn with the option at any radius it can be set to. A
// radius other than the option's is told by three ends at least: a machine
// with two bound ends or fewer is read only with the option at its own
// radius. A machine with a loose end inside a circle at 60 is not saved at
// 60: read so it keeps the end loose, and the file it saves binds the end
// when read, as the format's reader binds it.
TEST(FsmFile, GeneratedMachinesReadAsDrawn)
{
  ScriptedUi ui;
  const quint64 seeds[] = {20261214, 1, 2};
  constexpr int kMachinesPerSeed = 400;
  const int optionRadii[] = {1, 25, 30, 40, 60, 200};
  int failures = 0, machines = 0, unsettled = 0, looseInside = 0;
  for (quint64 seed : seeds) {
    Draws draw(seed);
    for (int i = 0; i < kMachinesPerSeed && failures < 10; ++i, ++machines) {
      const GeneratedMachine m = DrawRandomMachine(draw, i);
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + m.name + ": " + m.bindings);
      auto expect = [&](const std::string& read, const std::string& how) {
        EXPECT_EQ(read, m.bindings) << how;
        failures += read != m.bindings;
      };
      for (int radius : {30, m.radius})
        if (!m.unsettled || radius == m.radius) expect(ReadBindings(m.file, radius), "read at " + std::to_string(radius));
      QByteArray saved;
      ReadBindings(m.file, 60, &saved);
      if (m.unsettled)
        ++unsettled;
      else if (m.looseInsideAt60)
        ++looseInside;
      else
        for (int radius : optionRadii)
          expect(ReadBindings(saved, radius), "read at 60, saved, read at " + std::to_string(radius));
    }
  }
  RecordProperty("machines", machines);
  RecordProperty("unsettled", unsettled);
  RecordProperty("loose inside a circle at 60", looseInside);
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

TEST(FsmFile, ReadsOlderVersionsWithShortNames)
{
  struct Case {
    int version;
    QStringList notices;
  };
  for (const Case& c : {Case{7, {}}, Case{5, {QStringLiteral("Старая версия файла")}}}) {
    SCOPED_TRACE(c.version);
    FileBuilder file(c.version, 1);
    file.pins({QStringLiteral("x")}, {QStringLiteral("y"), QStringLiteral("twenty-one characters")}, 21)
        .state(1, 50, 50, "S");
    TFSMScheme doc;
    QStringList messages;
    ASSERT_EQ(doc.LoadFromBytes(file.bytes(), &messages), TFSMScheme::LoadResult::Loaded);
    EXPECT_EQ(messages, c.notices);
    EXPECT_EQ(doc.OutputNames, (QStringList{"y", "twenty-one character"}));
    EXPECT_EQ(doc.States().size(), 1);
    EXPECT_EQ(doc.Version, 8);
  }
}

TEST(FsmFile, RefusesDamagedFilesAndKeepsNothing)
{
  const QByteArray good = EveryKindFile("m.fsm");
  QByteArray unknownKind = FileBuilder(8, 1).bytes() + QByteArray(1, char(7)) + QByteArray(200, '\0');
  QByteArray shortRecord = good.left(good.size() - 10);
  QByteArray hugeCount = good;
  qToLittleEndian<qint32>(0x7FFFFFFF, hugeCount.data() + 48);
  QByteArray hugePins = good;
  qToLittleEndian<qint32>(50000000, hugePins.data() + 128 + 84);
  QByteArray negativePins = good;
  qToLittleEndian<qint32>(-1, negativePins.data() + 128 + 88);
  auto oneRecord = [](auto&& add) {
    FileBuilder file(8, 1);
    file.pins({QStringLiteral("in0")}, {QStringLiteral("out0")});
    add(file);
    return file.bytes();
  };
  const QByteArray farState = oneRecord([](FileBuilder& f) { f.state(1, (1 << 20) + 1, 100, "A"); });
  const QByteArray farLink =
      oneRecord([](FileBuilder& f) { f.link(0, 1, {20, 100, 37, 100, 54, INT_MIN, 72, 100}, 0, 0); });
  const QByteArray farAnchor = oneRecord([](FileBuilder& f) { f.label(1, 60, 60, 54, -(1 << 20) - 1, "0", 0, false); });
  struct Case {
    const char* name;
    QByteArray bytes;
    QString message;
  };
  const QString damaged = QStringLiteral("Файл разрушен!!");
  const Case cases[] = {
      {"wrong magic", FileBuilder(8, 0, "m.fsm", 0x12345678).bytes(), damaged},
      {"version 2", FileBuilder(2, 0).bytes(), QStringLiteral("Предыдущие версии файлов не поддерживаются")},
      {"version 1", FileBuilder(1, 0).bytes(), damaged},
      {"version 10", FileBuilder(10, 0).bytes(), damaged},
      {"short header", good.left(30), damaged},
      {"short pin block", good.left(200), damaged},
      {"unknown kind", unknownKind, damaged},
      {"short record", shortRecord, damaged},
      {"huge count", hugeCount, damaged},
      {"huge pin count", hugePins, damaged},
      {"negative pin count", negativePins, damaged},
      {"state past any drawing", farState, damaged},
      {"transition point past any drawing", farLink, damaged},
      {"label anchor past any drawing", farAnchor, damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFSMScheme doc;
    QStringList messages;
    EXPECT_EQ(doc.LoadFromBytes(c.bytes, &messages), TFSMScheme::LoadResult::Refused);
    EXPECT_EQ(messages.value(messages.size() - 1), c.message);
    EXPECT_TRUE(doc.Objects.isEmpty());
    EXPECT_TRUE(doc.Trash.isEmpty());
    EXPECT_TRUE(doc.InputNames.isEmpty());
    EXPECT_TRUE(doc.OutputNames.isEmpty());
    EXPECT_EQ(doc.GetResetTransition(), nullptr);
  }
}

TEST(FsmFile, LabelAttachesOnlyToALiveStateOrTransition)
{
  FileBuilder file(8, 4);
  file.pins({}, {QStringLiteral("q")})
      .state(1, 100, 100, "A")
      .label(1, 0, 0, 10, 10, "1", 1, false)
      .label(2, 0, 0, 10, 10, "0", 3, false)    // names the label before it
      .label(3, 0, 0, 10, 10, "0", 99, false);  // names nothing
  TFSMScheme doc;
  ASSERT_EQ(doc.LoadFromBytes(file.bytes(), nullptr), TFSMScheme::LoadResult::Loaded);
  const auto conds = doc.Conds();
  ASSERT_EQ(conds.size(), 3);
  EXPECT_EQ(conds[0]->GetOwner(), doc.States()[0]);
  EXPECT_EQ(doc.States()[0]->GetCond(), conds[0]);
  EXPECT_EQ(conds[1]->GetOwner(), nullptr);
  EXPECT_EQ(conds[2]->GetOwner(), nullptr);
}

TEST(FsmFile, LabelOfAGoneOwnerIsSavedWithoutOne)
{
  TFSMScheme doc;
  Machine m = BuildMachine(doc);
  TfsmCond* label = m.b->GetCond();
  doc.Delete(m.b);
  TFSMScheme again;
  ASSERT_EQ(again.LoadFromBytes(doc.SaveToBytes("m.fsm"), nullptr), TFSMScheme::LoadResult::Loaded);
  int ownerless = 0;
  for (TfsmCond* c : again.Conds()) ownerless += c->GetOwner() == nullptr;
  EXPECT_EQ(ownerless, 1);
  EXPECT_EQ(label->GetOwner(), m.b);  // the document's own objects are untouched
}

TEST(FsmFile, FailedSaveKeepsFileModifiedFlagAndUndo)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  TFSMScheme doc;
  BuildMachine(doc);
  doc.SetFileName(dir.file(QStringLiteral("нет такой папки/m.fsm")));
  EXPECT_FALSE(doc.SaveToFile());
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не могу создать файл!")});
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.UndoList.IsEmpty());
}

TEST(FsmFile, AutosaveWritesACopyOnlyAndOnlyItsWriterDeletesIt)
{
  testsupport::TempDir dir;
  const QString path = dir.file(QStringLiteral("m.fsm"));
  const QString copy = dir.file(QStringLiteral("m.fsmt"));
  {
    TFSMScheme unnamed;
    BuildMachine(unnamed);
    EXPECT_FALSE(unnamed.Autosave());
  }
  auto doc = std::make_unique<TFSMScheme>();
  BuildMachine(*doc);
  doc->SetFileName(path);
  const int undoEntries = doc->UndoList.Count();
  ASSERT_TRUE(doc->Autosave());
  EXPECT_TRUE(QFileInfo::exists(copy));
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->UndoList.Count(), undoEntries);
  {
    // Another document of the same file (a translation's) leaves the copy.
    TFSMScheme reader;
    reader.SetFileName(copy);
    EXPECT_EQ(reader.LoadFromFile(), TFSMScheme::LoadResult::Loaded);
    EXPECT_EQ(reader.States().size(), 2);
  }
  EXPECT_TRUE(QFileInfo::exists(copy));
  ASSERT_TRUE(doc->SaveToFile());
  EXPECT_FALSE(doc->Autosave());  // not modified
  doc.reset();
  EXPECT_FALSE(QFileInfo::exists(copy));
  EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(FsmFile, MissingFileLeavesAnEmptyDocumentSilently)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  TFSMScheme doc;
  doc.SetFileName(dir.file(QStringLiteral("none.fsm")));
  EXPECT_EQ(doc.LoadFromFile(), TFSMScheme::LoadResult::Missing);
  EXPECT_TRUE(doc.Objects.isEmpty());
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST(FsmFile, LongNamesAndPatternsAreCutTo80Characters)
{
  TFSMScheme doc;
  auto* state = doc.InsertState();
  state->SetText(QString(100, QLatin1Char('n')));
  doc.InsertOutputValue(state)->SetPattern(QString(90, QLatin1Char('1')));
  doc.SetInputNames({QString(85, QLatin1Char('i'))});
  TFSMScheme again;
  ASSERT_EQ(again.LoadFromBytes(doc.SaveToBytes("x"), nullptr), TFSMScheme::LoadResult::Loaded);
  EXPECT_EQ(again.States()[0]->Text.size(), 80);
  EXPECT_EQ(again.Conds()[0]->GetPattern().size(), 80);
  EXPECT_EQ(again.InputNames[0].size(), 80);
}

}  // namespace
