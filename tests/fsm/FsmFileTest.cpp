#include "FsmFixtures.h"

#include "fsm/FSMFormat.h"
#include "fsm/fsmScheme.h"
#include "platform/ScriptedUi.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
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

// The state radius option ("Радиус состояния ") for one scope.
class StateRadiusOption
{
public:
  explicit StateRadiusOption(int radius) : m_settings(nullptr, QString())
  {
    m_settings.StateRadius = radius;
    InitModule = &m_settings;
  }
  ~StateRadiusOption() { InitModule = nullptr; }

private:
  TInitModule m_settings;
};

// What a machine read from a file does: each transition's ends by the name
// of their state ("-" for none), the check's message and the translator's
// lines.
struct ReadMachine {
  std::string bindings;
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
      .link(0, 4, {128, 100, 131, 100, 135, 100, 138, 100}, 0, 0);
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
