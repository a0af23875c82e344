// The editor window's drawing buffer and the document's clipboard: copies
// laid out as the file says, pasted with the labels copied with them, and
// anything else refused whole; the rectangle selection; the names of new
// states.
#include "FsmFixtures.h"

#include "fsm/FSMChild.h"
#include "fsm/FSMFormat.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QtEndian>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

using namespace FSMEntitys;
using namespace fsmfixtures;

namespace {

qint32 IntAt(const QByteArray& b, int at)
{
  return qFromLittleEndian<qint32>(b.constData() + at);
}

// A window with the fixture machine and a reset transition, drawn.
struct DrawnWindow {
  TFSMChild window;
  Machine m;
  TfsmResetLink* reset = nullptr;
  DrawnWindow()
  {
    window.resize(800, 600);
    window.show();
    m = BuildMachine(*window.Scheme);
    reset = window.Scheme->InsertResetLink();
    reset->SetPointX(0, 200);
    reset->SetPointY(0, 250);
    reset->SetPointX(3, 300);
    reset->SetPointY(3, 100);
    reset->SetStraight(true);
    reset->EndMove();
    window.Scheme->InsertCondition(reset)->SetPattern(QStringLiteral("11"));
    for (TfsmEntity* object : window.Scheme->Objects)
      object->SetShown(true);
    window.RedrawBuffer();
  }
};

// Settings installed for a test, with labels drawn also while their owners
// are not selected.
struct LabelsShown {
  TInitModule module{nullptr, QString()};
  LabelsShown()
  {
    module.HideFsmCond = false;
    InitModule = &module;
  }
  ~LabelsShown() { InitModule = nullptr; }
};

}  // namespace

TEST(FsmWindowBuffer, HidingAndShowingEveryKindRestoresTheBuffer)
{
  LabelsShown settings;
  DrawnWindow d;
  const QImage drawn = d.window.BackBuffer().copy();
  QList<TfsmEntity*> objects = d.window.Scheme->Objects;
  for (TfsmEntity* object : objects) {
    SCOPED_TRACE(int(object->Kind()));
    object->Hide();
    EXPECT_NE(d.window.BackBuffer(), drawn);
    object->Show();
    EXPECT_EQ(d.window.BackBuffer(), drawn);
  }
  // With everything hidden the buffer is the bare ground.
  for (TfsmEntity* object : objects)
    object->Hide();
  TFSMChild empty;
  empty.resize(800, 600);
  empty.show();
  empty.RedrawBuffer();
  EXPECT_EQ(d.window.BackBuffer(), empty.BackBuffer());
}

TEST(FsmWindowBuffer, DragsIntoAndOutOfTheViewLeaveWhatAFullRedrawDraws)
{
  LabelsShown settings;
  DrawnWindow d;
  TFSMScheme& doc = *d.window.Scheme;
  // Scrolled so that A, its label and the initial transition are off the
  // buffer: they are not drawn until a move brings them in.
  d.window.SetScrollPosition(QPoint(200, 0));
  d.window.RedrawBuffer();
  ASSERT_EQ(d.window.ScrollPosition(), QPoint(200, 0));
  // The buffer as the moves left it is the one drawn from scratch: every
  // picture built again (a background of another colour in between makes
  // each object's kept picture stale).
  auto expectAsRedrawn = [&](const char* when) {
    SCOPED_TRACE(when);
    const QImage incremental = d.window.BackBuffer().copy();
    const TColor background = settings.module.FsmBackColor;
    settings.module.FsmBackColor = background ^ 0x102030;
    d.window.RedrawBuffer();
    settings.module.FsmBackColor = background;
    d.window.RedrawBuffer();
    EXPECT_EQ(d.window.BackBuffer(), incremental);
    // Nothing that reaches into the view was left out: a window wide
    // enough to see everything from the left edge shows the same there.
    const QPoint scrolled = d.window.ScrollPosition();
    const QSize size = d.window.size();
    d.window.resize(size + QSize(scrolled.x(), scrolled.y()));
    QApplication::processEvents();
    d.window.SetScrollPosition(QPoint(0, 0));
    d.window.RedrawBuffer();
    EXPECT_EQ(d.window.BackBuffer().copy(QRect(scrolled, incremental.size())), incremental);
    d.window.resize(size);
    QApplication::processEvents();
    d.window.SetScrollPosition(scrolled);
    d.window.RedrawBuffer();
    ASSERT_EQ(d.window.BackBuffer(), incremental);
  };
  doc.ClearSelection();
  for (TfsmEntity* object : {static_cast<TfsmEntity*>(d.m.a), static_cast<TfsmEntity*>(d.m.a->Cond),
                             static_cast<TfsmEntity*>(d.m.initial), static_cast<TfsmEntity*>(d.m.initial->Cond)})
    doc.AddToSelection(object, true);
  for (int step = 0; step < 12; ++step) doc.MoveSelection(25, 5);
  expectAsRedrawn("moved into the view");
  d.window.ZoomInActionExecute();
  d.window.RedrawBuffer();
  for (int step = 0; step < 12; ++step) doc.MoveSelection(-25, -5);
  expectAsRedrawn("moved out again at another zoom");
  // The label left behind on its own and the owner dragged away from it:
  // the leader line stretches.
  doc.ClearSelection();
  doc.AddToSelection(d.m.b, true);
  for (int step = 0; step < 4; ++step) doc.MoveSelection(0, 40);
  expectAsRedrawn("a state moved without its label");
}

TEST(FsmClipboard, CopyIsLaidOutAsTheFileAndPastesWithItsLabels)
{
  TFSMScheme doc;
  Machine m = BuildMachine(doc);
  doc.ClearSelection();
  doc.AddToSelection(m.a, true);
  doc.AddToSelection(m.a->Cond, true);
  doc.AddToSelection(m.ab, true);
  const QByteArray clip = doc.ClipboardBytes();
  ASSERT_EQ(clip.size(), 128 + 1 + 136 + 1 + 152 + 1 + 88);
  EXPECT_EQ(clip.mid(0, 10), QByteArray("\x09" "clipboard"));
  EXPECT_EQ(IntAt(clip, 44), 8);
  EXPECT_EQ(IntAt(clip, 48), 3);
  EXPECT_EQ(quint32(IntAt(clip, 52)), FSMFormat::kMagic);
  EXPECT_EQ(clip.mid(56, 10), QByteArray("Marvesund\0", 10));
  const int minX = std::min({m.a->GetX(), m.a->Cond->GetX(), m.ab->GetX()});
  const int minY = std::min({m.a->GetY(), m.a->Cond->GetY(), m.ab->GetY()});
  EXPECT_EQ(IntAt(clip, 52 + 36), minX);
  EXPECT_EQ(IntAt(clip, 52 + 40), minY);

  const int before = int(doc.States().size());
  QString error;
  ASSERT_TRUE(doc.PasteFromBytes(clip, 600, 400, &error)) << error.toStdString();
  ASSERT_EQ(doc.States().size(), before + 1);
  TfsmElement* pasted = doc.States().last();
  // The corner of the copy lands on the point.
  EXPECT_EQ(QPoint(pasted->X, pasted->Y), QPoint(600 + 100 - minX, 400 + 100 - minY));
  // The copied label went to the pasted state, not to the original.
  ASSERT_NE(pasted->LiveCond(), nullptr);
  EXPECT_EQ(pasted->LiveCond()->GetPattern(), QStringLiteral("0"));
  EXPECT_EQ(m.a->LiveCond()->GetPattern(), QStringLiteral("0"));
  EXPECT_NE(pasted->LiveCond(), m.a->LiveCond());
  // The transition's label was not copied: the pasted one has none.
  EXPECT_EQ(doc.Links().last()->LiveCond(), nullptr);
  for (TfsmEntity* object : doc.Selection)
    EXPECT_TRUE(object->Selected && object->Moved);
}

namespace {

// The sample machine (Idle, Run, Done; Idle -> Run -> Done -> Idle) as read
// from the sample project.
void LoadSample(TFSMScheme& doc)
{
  testsupport::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(testsupport::copySampleProject(dir.path()));
  QStringList messages;
  ASSERT_EQ(doc.LoadFromBytes(testsupport::readFile(dir.file(QStringLiteral("Автомат.fsm"))), &messages),
            TFSMScheme::LoadResult::Loaded);
  ASSERT_EQ(doc.States().size(), 3);
}

QString NameOf(const TfsmElement* state)
{
  return state ? state->Text : QStringLiteral("-");
}

}  // namespace

// A state or a transition whose label stayed behind is pasted without one:
// the check names it until the user gives it a value, not passing it with
// an all-"0" one nobody chose. Its dialog still offers a label to edit.
TEST(FsmClipboard, WhatIsPastedWithoutItsLabelFailsTheCheckUntilGivenOne)
{
  struct Case {
    const char* what;
    QPoint at;  // a click on the object to cut
    int kind;
    const char* check;
  };
  const Case cases[] = {
      {"the state Run, output 01", QPoint(300, 100), fsmState, " неправильная длина выходного значения "},
      {"the transition Run -> Done", QPoint(300, 200), fsmTransition, " неправильные условия переходов "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFSMScheme doc;
    ASSERT_NO_FATAL_FAILURE(LoadSample(doc));
    ASSERT_EQ(doc.CheckMessage(), QString());
    ASSERT_TRUE(doc.SelectAt(c.at.x(), c.at.y(), true));
    ASSERT_EQ(doc.Selection.size(), 1);
    TfsmEntity* cut = doc.Selection.front();
    ASSERT_EQ(int(cut->Kind()), c.kind);
    const QByteArray clip = doc.ClipboardBytes();
    doc.DeleteSelection();
    // Pasted back where it was, then once more beside it.
    QList<TfsmElement*> pasted;
    for (const QPoint corner : {QPoint(cut->GetX(), cut->GetY()), QPoint(cut->GetX() + 150, cut->GetY())}) {
      QString error;
      ASSERT_TRUE(doc.PasteFromBytes(clip, corner.x(), corner.y(), &error)) << error.toStdString();
      pasted << (c.kind == fsmState ? doc.States().last() : static_cast<TfsmElement*>(doc.Links().last()));
      ASSERT_TRUE(doc.Selection.contains(pasted.last()));
      doc.EndMoveSelection();
      doc.ClearSelection();
    }
    for (const TfsmElement* object : pasted) {
      EXPECT_EQ(int(object->Kind()), c.kind);
      EXPECT_EQ(object->LiveCond(), nullptr) << "given the label " << object->LiveCond()->GetPattern().toStdString();
    }
    EXPECT_EQ(doc.CheckMessage().toStdString(), c.check);
    // Opening its dialog gives it one to edit.
    doc.AddToSelection(pasted.front(), true);
    doc.EditSelection();
    EXPECT_NE(pasted.front()->LiveCond(), nullptr);
  }
}

// A rectangle takes a transition when the corners of its own extent, drawn
// through its points, lie in it: the sample's Done -> Idle reaches (280,
// 280) and stays out of a rectangle from (60, 60) to (380, 185); a short
// transition by the rectangle's right and bottom edges is taken.
TEST(FsmSelection, ARectangleTakesTheTransitionsWhosePointsAllLieInIt)
{
  TFSMScheme doc;
  ASSERT_NO_FATAL_FAILURE(LoadSample(doc));
  AddLink(doc, 330, 150, 370, 180, QStringLiteral("00"));
  QRect band;
  band.setCoords(60, 60, 380, 185);  // as the window turns a band into document units
  ASSERT_TRUE(doc.SelectInRect(true, band));
  QStringList taken;
  for (const TfsmEntity* object : doc.Selection) {
    if (object->IsTransition()) {
      auto* link = static_cast<const TfsmLink*>(object);
      taken << NameOf(link->Source) + QStringLiteral(" -> ") + NameOf(link->Target);
    } else if (object->IsState()) {
      taken << object->Text;
    }
  }
  EXPECT_EQ(taken.join(QStringLiteral("; ")).toStdString(), "Idle; Run; Idle -> Run; - -> -");
}

// A machine read from a file goes on naming its new states after those it
// holds: State0 to State3 read, the next one drawn is State4.
TEST(FsmWindowStates, ANewStateIsNumberedAfterTheStatesRead)
{
  testsupport::TempDir dir;
  FileBuilder file(8, 4);
  file.pins({QStringLiteral("a")}, {QStringLiteral("q")})
      .state(1, 100, 100, "State0")
      .state(2, 200, 100, "State1")
      .state(3, 300, 100, "State2")
      .state(4, 400, 100, "State3");
  const QString path = dir.file(QStringLiteral("четыре.fsm"));
  ASSERT_TRUE(testsupport::writeFile(path, file.bytes()));
  TFSMChild window;
  window.Scheme->SetFileName(path);
  ASSERT_EQ(window.Scheme->LoadFromFile(), TFSMScheme::LoadResult::Loaded);
  ASSERT_EQ(window.Scheme->States().size(), 4);
  EXPECT_EQ(window.StateCounter(), 4);
  window.InsertDeviceActionExecute();
  ASSERT_EQ(window.Scheme->States().size(), 5);
  EXPECT_EQ(window.Scheme->States().last()->Text.toStdString(), "State4");
}

// States drawn with overlapping circles: each transition's end lies 2 units
// inside its own state's circle and within a neighbour's too. A move, and a
// paste that ends in a drag (each re-binds every transition), leave every
// transition with the states it was drawn to; the pasted transitions bind
// to the pasted states as the copied ones are bound.
TEST(FsmClipboard, TransitionsOfOverlappingStatesKeepTheirStatesThroughAMoveAndAPaste)
{
  TFSMScheme doc;
  doc.SetInputNames({QStringLiteral("a")});
  doc.SetOutputNames({QStringLiteral("q")});
  TfsmElement* s[] = {AddState(doc, 500, 100, QStringLiteral("State0"), QStringLiteral("0")),
                      AddState(doc, 540, 100, QStringLiteral("State1"), QStringLiteral("1")),
                      AddState(doc, 520, 150, QStringLiteral("State2"), QStringLiteral("1"))};
  // As the editor draws them: a click in each state, bound to those.
  auto draw = [&](int from, int to, QPoint a, QPoint b) {
    TfsmLink* link = doc.InsertStraightLink(a.x(), a.y(), b.x(), b.y());
    link->SetSource(s[from]);
    link->SetTarget(s[to]);
    doc.InsertCondition(link)->SetPattern(QStringLiteral("1"));
  };
  draw(0, 1, {500, 100}, {540, 100});
  draw(1, 0, {540, 105}, {500, 105});
  draw(2, 0, {520, 150}, {500, 100});
  const QList<TfsmElement*> drawnStates = doc.States();
  // Pasted states are named with a prime.
  auto bindings = [&] {
    auto name = [&](const TfsmElement* state) {
      if (!state) return std::string("-");
      return state->Text.toStdString() + (drawnStates.contains(state) ? "" : "'");
    };
    std::string text;
    for (const TfsmLink* link : doc.Links())
      text += (text.empty() ? "" : "; ") + name(link->LiveSource()) + " -> " + name(link->LiveTarget());
    return text;
  };
  const std::string drawn = "State0 -> State1; State1 -> State0; State2 -> State0";
  ASSERT_EQ(bindings(), drawn);

  for (TfsmElement* moved : s) {
    SCOPED_TRACE(moved->Text.toStdString() + " moved");
    doc.ClearSelection();
    doc.AddToSelection(moved, true);
    doc.MoveSelection(3, 4);
    doc.EndMoveSelection();
    EXPECT_EQ(bindings(), drawn);
    doc.MoveSelection(-3, -4);
    doc.EndMoveSelection();
    EXPECT_EQ(bindings(), drawn);
  }

  doc.ClearSelection();
  for (TfsmEntity* object : doc.Objects) doc.AddToSelection(object, true);
  const QByteArray clip = doc.ClipboardBytes();
  doc.ClearSelection();
  QString error;
  ASSERT_TRUE(doc.PasteFromBytes(clip, 700, 300, &error)) << error.toStdString();
  doc.MoveSelection(10, 10);
  doc.EndMoveSelection();
  EXPECT_EQ(bindings(), drawn + "; State0' -> State1'; State1' -> State0'; State2' -> State0'");
}

TEST(FsmClipboard, RefusesAnythingButAStateMachineCopyAndMakesNothing)
{
  TFSMScheme source;
  Machine m = BuildMachine(source);
  source.AddToSelection(m.a, true);
  const QByteArray good = source.ClipboardBytes();
  auto with = [&](int at, qint32 v) {
    QByteArray b = good;
    qToLittleEndian(v, b.data() + at);
    return b;
  };
  QByteArray badKind = good;
  badKind[128] = char(7);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"header only", good.left(100)},
      {"cut record", good.left(good.size() - 1)},
      {"bytes after the records", good + QByteArray(5, '\0')},
      {"version of a scheme", with(44, 3)},
      {"wrong magic", with(52, 0x12345678)},
      {"negative count", with(48, -1)},
      {"count past the end", with(48, 1000)},
      {"unknown kind", badKind},
      {"state far out", with(128 + 1 + 4, 2000000000)},
      {"corner far out", with(52 + 36, -2000000000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFSMScheme doc;
    BuildMachine(doc);
    const int objects = int(doc.Objects.size());
    QString error;
    EXPECT_FALSE(doc.PasteFromBytes(c.bytes, 10, 10, &error));
    EXPECT_EQ(error, QStringLiteral("Буфер обмена не содержит фрагмента машины состояний!"));
    EXPECT_EQ(doc.Objects.size(), objects);
  }
}

TEST(FsmWindowBuffer, ALabelOfOneSignalHasABoxToSeeAndHit)
{
  // "0" is also what a new label starts with: drawn, read from a file or
  // given by the window, its box is measured all the same.
  TFSMChild window;
  Machine m = BuildMachine(*window.Scheme);
  TfsmCond* label = m.a->LiveCond();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetPattern(), QStringLiteral("0"));
  EXPECT_GT(label->GetBoxWidth(), 15);
  EXPECT_GT(label->GetBoxHeight(), 10);

  TFSMChild reopened;
  ASSERT_EQ(reopened.Scheme->LoadFromBytes(window.Scheme->SaveToBytes(QStringLiteral("m.fsm")), nullptr),
            TFSMScheme::LoadResult::Loaded);
  const TfsmCond* read = reopened.Scheme->States().first()->LiveCond();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetBoxWidth(), label->GetBoxWidth());
}
