/*
 * Checks that undo brings a state machine back to its earlier bytes and pointers, and that the
 * document drops its initial, reset and active references when their objects go. Edits made after
 * a BeginGroup call form one undo step, and building the fixture machine without such a call is a
 * step of its own. SaveToBytes with a fixed name serves as the snapshot to compare.
 */
#include "FsmFixtures.h"

#include "fsm/fsmScheme.h"
#include "platform/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace fsmfixtures;
using FSMEntitys::TfsmEntity;

namespace {

TEST(FsmUndo, DeletedObjectsComeBackInOneStepAsTheyWere)
{
  ScriptedUi ui;
  TFSMScheme doc;
  Machine m = BuildMachine(doc);
  const QByteArray before = doc.SaveToBytes("m.fsm");
  doc.UndoList.BeginGroup();
  // The list takes both condition pointers before the first Delete runs, so a deletion cannot
  // change which objects the loop visits.
  for (TfsmEntity* object : QList<TfsmEntity*>{m.b, m.ab, m.ab->GetCond(), m.b->GetCond()}) {
    object->SetSelected(true);
    doc.Delete(object);
  }
  EXPECT_EQ(doc.States().size(), 1);
  EXPECT_NE(doc.SaveToBytes("m.fsm"), before);
  doc.UndoList.Undo();
  EXPECT_EQ(doc.SaveToBytes("m.fsm"), before);
  EXPECT_FALSE(m.b->Selected);
  EXPECT_FALSE(m.b->Deleted);
  EXPECT_EQ(m.ab->Source, m.a);
  EXPECT_EQ(m.ab->Target, m.b);
  EXPECT_TRUE(doc.Trash.isEmpty());
  // The step before is the machine's building: one more undo empties it.
  doc.UndoList.Undo();
  EXPECT_TRUE(doc.Objects.isEmpty());
}

TEST(FsmUndo, UndoingATransitionsCreationFreesItAndEveryReferenceForgetsIt)
{
  ScriptedUi ui;
  TFSMScheme doc;
  Machine m = BuildMachine(doc);
  ASSERT_TRUE(doc.IsValid());
  ASSERT_EQ(doc.GetInitialTransition(), m.initial);
  doc.UndoList.BeginGroup();
  auto* extra = AddLink(doc, 105, 90, 295, 90, "11");
  auto* reset = doc.InsertResetLink();
  reset->SetPointX(3, 300);
  reset->SetPointY(3, 100);
  reset->EndMove();
  EXPECT_EQ(m.a->GetOutgoingCount(), 2);
  doc.UndoList.Undo();
  EXPECT_EQ(m.a->GetOutgoingCount(), 1);
  // ab alone is left: extra and the reset, which both ended at B, are gone from the list.
  EXPECT_EQ(m.b->Incoming.size(), 1);
  EXPECT_EQ(doc.GetResetTransition(), nullptr);
  EXPECT_EQ(doc.Links().size(), 3);
  // extra points to a freed object after the undo, so it is not dereferenced again.
  Q_UNUSED(extra);

  // The initial transition itself, undone: the simulation must not reach it.
  TFSMScheme again;
  BuildMachine(again);
  ASSERT_TRUE(again.IsValid());
  again.UndoList.Undo();  // the whole building was one step
  EXPECT_EQ(again.GetInitialTransition(), nullptr);
  again.SetSimulationInputs("00");
  again.SimulationStep();
  EXPECT_EQ(again.GetActiveState(), nullptr);
}

TEST(FsmUndo, DeletingTheResetForgetsItAndUndoGivesItBack)
{
  ScriptedUi ui;
  TFSMScheme doc;
  BuildMachine(doc);
  auto* reset = doc.InsertResetLink();
  doc.UndoList.BeginGroup();
  doc.Delete(reset);
  EXPECT_EQ(doc.GetResetTransition(), nullptr);
  doc.UndoList.Undo();
  // The same address comes back, so Delete keeps the object and undo does not build a new one.
  EXPECT_EQ(doc.GetResetTransition(), reset);
}

TEST(FsmUndo, NothingToUndoAfterASaveOrALoad)
{
  ScriptedUi ui;
  TFSMScheme doc;
  BuildMachine(doc);
  const QByteArray bytes = doc.SaveToBytes("m.fsm");
  TFSMScheme loaded;
  ASSERT_EQ(loaded.LoadFromBytes(bytes, nullptr), TFSMScheme::LoadResult::Loaded);
  EXPECT_TRUE(loaded.UndoList.IsEmpty());
  // The snapshot is what the loaded document writes, not the bytes it read, so a change made by
  // loading is not mistaken for one made by undo.
  const QByteArray read = loaded.SaveToBytes("m.fsm");
  loaded.UndoList.Undo();
  EXPECT_EQ(loaded.SaveToBytes("m.fsm"), read);
  TFSMScheme empty;
  empty.UndoList.Undo();
  EXPECT_TRUE(empty.Objects.isEmpty());
}

TEST(FsmUndo, ClearForgetsInitialResetAndActive)
{
  ScriptedUi ui;
  TFSMScheme doc;
  BuildMachine(doc);
  doc.InsertResetLink();
  ASSERT_FALSE(doc.IsValid());  // the reset has no condition
  doc.Delete(doc.GetResetTransition());
  ASSERT_TRUE(doc.IsValid());
  doc.SetSimulationInputs("00");
  doc.SimulationStep();
  ASSERT_NE(doc.GetActiveState(), nullptr);
  doc.Clear();
  EXPECT_EQ(doc.GetInitialTransition(), nullptr);
  EXPECT_EQ(doc.GetResetTransition(), nullptr);
  EXPECT_EQ(doc.GetActiveState(), nullptr);
  doc.SimulationStep();
  EXPECT_EQ(doc.GetActiveState(), nullptr);
}

}  // namespace
