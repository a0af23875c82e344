// The state-machine window inside the frame: opened from "Открыть" and the
// command line, drawn with the mouse, edited through the clipboard, delete
// and undo, simulated, saved and closed. The pictures for the documentation
// are written when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> xvfb-run -a -s "-screen 0 1400x900x24" tests_e2e
//     --gtest_also_run_disabled_tests --gtest_filter='FsmWindow.*Screenshot*'
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "fsm/FSM.h"
#include "fsm/FSMChild.h"
#include "fsm/FSMEntity.h"
#include "fsm/FSMFormat.h"
#include "fsm/FsmFixtures.h"
#include "fsm/fmFSMCond.h"
#include "fsm/fmPins.h"
#include "fsm/fsmScheme.h"
#include "model/Canvas.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"
#include "platform/WinColor.h"
#include "scheme/Report.h"
#include "settings/InitApp.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMap>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

using namespace FSMEntitys;

namespace {

class FsmWindow : public testsupport::ProgramFixture
{
protected:
  // Opens (or starts) a state-machine file through "Открыть".
  TFSMChild* openThroughMenu(const QString& path)
  {
    ui.fileNames.push_back(path);
    choose(frame().FileOpen1);
    settle();
    return frame().ActiveFsmChild();
  }
  // The signals dialog as a user answers it: adds `add` rows named in turn,
  // then OK or "Выход".
  void scriptSignals(const QStringList& names, bool ok)
  {
    ui.dialogs.push_back([names, ok](QDialog& d) {
      auto& form = static_cast<TfmPins&>(d);
      for (const QString& name : names) {
        QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
        form.sgPin->item(form.sgPin->rowCount() - 1, 0)->setText(name);
      }
      QTest::mouseClick(ok ? form.BitBtn1 : form.BitBtn2, Qt::LeftButton);
    });
  }
  void clickAt(TFSMChild* w, QPoint p) { click(w->PaintBox1, p); }
  static QList<TfsmLink*> links(TFSMChild* w) { return w->Scheme->Links(); }
  static QList<TfsmElement*> states(TFSMChild* w) { return w->Scheme->States(); }
  // Draws the two states A (100, 100) and B (300, 100) with two inputs and
  // one output, the initial transition to A, A -> B through (200, 40) and
  // B -> A.
  TFSMChild* drawMachine(const QString& path)
  {
    TFSMChild* w = openThroughMenu(path);
    if (!w)
      return nullptr;
    scriptSignals({QStringLiteral("x1"), QStringLiteral("x2")}, true);
    click(w->ToolbarButton975, QPoint(5, 5));
    scriptSignals({QStringLiteral("y1")}, true);
    click(w->ToolbarButton973, QPoint(5, 5));
    click(w->ToolbarButton974, QPoint(5, 5));
    clickAt(w, QPoint(100, 100));
    clickAt(w, QPoint(300, 100));
    w->PaintBox1->setFocus();
    press(Qt::Key_Escape);
    click(w->ToolbarButton977, QPoint(5, 5));
    clickAt(w, QPoint(30, 200));   // the initial transition, no source
    clickAt(w, QPoint(100, 100));
    clickAt(w, QPoint(100, 100));  // A -> B through (200, 40)
    clickAt(w, QPoint(200, 40));
    clickAt(w, QPoint(300, 100));
    clickAt(w, QPoint(300, 100));  // B -> A
    clickAt(w, QPoint(100, 100));
    click(w->ToolbarButton978, QPoint(5, 5));
    return w;
  }
  // The reset transition from below to B, then back to select mode.
  void drawResetTransition(TFSMChild* w)
  {
    click(w->ToolbarButton971, QPoint(5, 5));
    clickAt(w, QPoint(300, 260));
    clickAt(w, QPoint(300, 100));
    click(w->ToolbarButton978, QPoint(5, 5));
  }
  // The file with the document numbers of its transition and label records
  // cleared.
  static QByteArray withoutDocumentNumbers(QByteArray bytes)
  {
    if (bytes.size() < FSMFormat::kNamesAt)
      return bytes;
    const int count = qFromLittleEndian<qint32>(bytes.constData() + FSMFormat::kHeaderCount);
    const int names = qFromLittleEndian<qint32>(bytes.constData() + FSMFormat::kPinBlockAt + FSMFormat::kPinInputs) +
                      qFromLittleEndian<qint32>(bytes.constData() + FSMFormat::kPinBlockAt + FSMFormat::kPinOutputs);
    qsizetype at = FSMFormat::kNamesAt + qsizetype(names) * (FSMFormat::kNameCapacity + 1);
    for (int i = 0; i < count && at < bytes.size(); ++i) {
      const int kind = quint8(bytes[at]);
      const int size = FSMFormat::RecordSize(kind);
      if (size < 0 || at + 1 + size > bytes.size())
        break;
      char* record = bytes.data() + at + 1;
      if (kind == fsmLabel)
        qToLittleEndian<qint32>(0, record + FSMFormat::kLabelNumber);
      else if (kind != fsmState) {
        qToLittleEndian<qint32>(0, record + FSMFormat::kLinkSource);
        qToLittleEndian<qint32>(0, record + FSMFormat::kLinkTarget);
      }
      at += 1 + size;
    }
    return bytes;
  }
  static QByteArray fileBytes(const QString& path)
  {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

}  // namespace

TEST_F(FsmWindow, DrawSimulateSaveAndReopenByteForByte)
{
  const QString path = dir.file(QStringLiteral("Станок 1.fsm"));
  TFSMChild* w = drawMachine(path);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(frame().StatusText(1), QStringLiteral("Ограничение меню. Открыта машина состояний."));
  ASSERT_EQ(states(w).size(), 2);
  EXPECT_EQ(states(w)[0]->Text, QStringLiteral("State0"));
  EXPECT_EQ(states(w)[1]->Text, QStringLiteral("State1"));
  ASSERT_EQ(links(w).size(), 3);
  TfsmLink* ab = links(w)[1];
  EXPECT_EQ(ab->Source, states(w)[0]);
  EXPECT_EQ(ab->Target, states(w)[1]);
  EXPECT_EQ(QPoint(ab->PX[1], ab->PY[1]), QPoint(200, 40));
  EXPECT_EQ(QPoint(ab->PX[2], ab->PY[2]), QPoint(200, 40));
  EXPECT_EQ(links(w)[0]->Source, nullptr);
  for (TfsmLink* link : links(w))
    ASSERT_TRUE(link->LiveCond() && link->LiveCond()->GetPattern() == QStringLiteral("00"));
  EXPECT_EQ(states(w)[0]->LiveCond()->GetPattern(), QStringLiteral("0"));

  // Simulation: the start steps to A; ticks follow the transitions whose
  // conditions hold; an input checked in the list stops them.
  // The test ticks: the window's own timer must not step the machine while
  // the click's events are processed, however slow the machine.
  w->Timer1->setInterval(std::numeric_limits<int>::max());
  click(w->tbSimul, QPoint(5, 5));
  ASSERT_TRUE(w->IsSimulating()) << ui.texts().join(u'\n').toStdString();
  w->Timer1->stop();
  EXPECT_EQ(w->Scheme->GetActiveState(), states(w)[0]);
  EXPECT_FALSE(w->ToolbarButton974->isEnabled());
  w->Timer1Timer();
  EXPECT_EQ(w->Scheme->GetActiveState(), states(w)[1]);
  const QRect first = w->inBox->visualItemRect(w->inBox->item(0));
  const QPoint box(first.left() + 8, first.center().y());
  click(w->inBox->viewport(), box);
  EXPECT_EQ(w->Scheme->GetSimulationInputs(), QStringLiteral("01"));  // on at once, never grey
  w->Timer1Timer();
  EXPECT_EQ(w->Scheme->GetActiveState(), states(w)[1]);
  // A delete stops it first: the next tick must not read what left.
  clickAt(w, QPoint(300, 100));
  w->PaintBox1->setFocus();
  press(Qt::Key_Delete);
  EXPECT_FALSE(w->IsSimulating());
  EXPECT_EQ(w->Scheme->GetActiveState(), nullptr);
  press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(states(w).size(), 2);

  press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_FALSE(w->Scheme->IsModified()) << ui.texts().join(u'\n').toStdString();
  const QByteArray saved = fileBytes(path);
  ASSERT_FALSE(saved.isEmpty());
  choose(frame().FileClose1);
  settle();
  EXPECT_EQ(frame().ActiveFsmChild(), nullptr);
  EXPECT_TRUE(frame().StatusText(1).isEmpty());

  TFSMChild* again = openThroughMenu(path);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->inBox->count(), 2);
  EXPECT_EQ(again->Scheme->States().size(), 2);
  // A transition names its states, and a label itself, by numbers in the
  // document, which a load gives anew and which no reader takes back; all
  // else is the same byte for byte, and from then on the file stays as it is.
  const QByteArray resaved = again->Scheme->SaveToBytes(path);
  EXPECT_EQ(withoutDocumentNumbers(resaved), withoutDocumentNumbers(saved));
  again->Scheme->SetModified(true);
  press(QKeySequence(Qt::CTRL | Qt::Key_S));
  ASSERT_FALSE(again->Scheme->IsModified());
  EXPECT_EQ(fileBytes(path), resaved);
  choose(frame().FileClose1);
  settle();
  TFSMChild* third = openThroughMenu(path);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->Scheme->SaveToBytes(path), resaved);
}

TEST_F(FsmWindow, DrawingEdgeCases)
{
  TFSMChild* w = drawMachine(dir.file(QStringLiteral("края.fsm")));
  ASSERT_NE(w, nullptr);
  // A label shown with its selected state: a click selects it, a drag moves
  // its box; a drag from its anchor moves only the anchor.
  TfsmCond* output = states(w)[0]->LiveCond();
  clickAt(w, QPoint(100, 100));
  const QPoint box(output->X + 3, output->Y + 3), anchor(output->AnchorX, output->AnchorY);
  clickAt(w, box);
  drag(w->PaintBox1, box, box + QPoint(30, 20));
  EXPECT_EQ(QPoint(output->X, output->Y), box + QPoint(27, 17));
  EXPECT_EQ(QPoint(output->AnchorX, output->AnchorY), anchor);
  drag(w->PaintBox1, anchor, anchor + QPoint(-10, 10));
  EXPECT_EQ(QPoint(output->AnchorX, output->AnchorY), anchor + QPoint(-10, 10));
  EXPECT_EQ(QPoint(output->X, output->Y), box + QPoint(27, 17));
  const int before = int(links(w).size());
  click(w->ToolbarButton977, QPoint(5, 5));
  // A second press on the source cancels the drawing.
  clickAt(w, QPoint(100, 100));
  clickAt(w, QPoint(100, 100));
  EXPECT_EQ(links(w).size(), before);
  EXPECT_FALSE(w->ModeWord() & TFSMChild::kPending);
  // Four presses on empty space: a transition without ends.
  for (QPoint p : {QPoint(400, 300), QPoint(450, 250), QPoint(500, 250), QPoint(550, 300)})
    clickAt(w, p);
  ASSERT_EQ(links(w).size(), before + 1);
  EXPECT_EQ(links(w).last()->Source, nullptr);
  EXPECT_EQ(links(w).last()->Target, nullptr);

  // Reset: the first press anywhere, then only a state ends it; the mode
  // is off while the machine has one, and on again once it is deleted.
  click(w->ToolbarButton971, QPoint(5, 5));
  clickAt(w, QPoint(200, 250));
  clickAt(w, QPoint(250, 250));
  EXPECT_EQ(w->Scheme->LiveResetTransition(), nullptr);
  clickAt(w, QPoint(300, 100));
  ASSERT_NE(w->Scheme->LiveResetTransition(), nullptr);
  EXPECT_EQ(w->Scheme->LiveResetTransition()->Target, states(w)[1]);
  EXPECT_FALSE(w->SetModeConnectAction->isEnabled());
  click(w->ToolbarButton978, QPoint(5, 5));
  clickAt(w, QPoint(200, 250));
  w->PaintBox1->setFocus();
  press(Qt::Key_Delete);
  w->UpdateActionStates();
  EXPECT_TRUE(w->SetModeConnectAction->isEnabled());

  // Zoom stops at 50 going out and at 400 going in.
  for (int i = 0; i < 3; ++i)
    choose(frame().ZoomOutAction);
  EXPECT_EQ(w->Scheme->Zoom, 50);
  EXPECT_FALSE(frame().ZoomOutAction->isEnabled() && w->Scheme->Zoom == 25);
  for (int i = 0; i < 9; ++i)
    if (frame().ZoomInAction->isEnabled())
      choose(frame().ZoomInAction);
  EXPECT_EQ(w->Scheme->Zoom, 400);
  EXPECT_EQ(w->StatusText(3), QStringLiteral("Zoom:400"));

  // Cancel on close keeps the window open and modified.
  ui.answers.push_back(Ui::mrCancel);
  choose(frame().FileClose1);
  EXPECT_EQ(frame().ActiveFsmChild(), w);
  EXPECT_TRUE(w->Scheme->IsModified());
}

// "Да" to "Схема не сохранена! Сохранить?" writes that window's own machine,
// also while the frame closes every window, and the window closes only
// once its file is written.
TEST_F(FsmWindow, YesOnCloseSavesThatWindowsMachineAndClosesOnlyOnceWritten)
{
  const QString first = dir.file(QStringLiteral("первый.fsm")), second = dir.file(QStringLiteral("второй.fsm"));
  TFSMChild* w1 = drawMachine(first);
  ASSERT_NE(w1, nullptr);
  TFSMChild* w2 = drawMachine(second);
  ASSERT_NE(w2, nullptr);
  clickAt(w2, QPoint(300, 100));
  w2->PaintBox1->setFocus();
  press(Qt::Key_Delete);  // the second machine has one state less
  ASSERT_TRUE(w1->Scheme->IsModified() && w2->Scheme->IsModified());
  ui.answers = {Ui::mrYes, Ui::mrYes, Ui::mrYes};  // "Закрыть проект?", then each window
  choose(frame().CloseProjectAction);
  settle();
  EXPECT_TRUE(frame().MdiArea->subWindowList().isEmpty());
  for (const auto& [path, count] : {std::pair{first, 2}, std::pair{second, 1}}) {
    TFSMScheme doc;
    QStringList messages;
    ASSERT_EQ(doc.LoadFromBytes(fileBytes(path), &messages), TFSMScheme::LoadResult::Loaded) << path.toStdString();
    EXPECT_EQ(doc.States().size(), count) << path.toStdString();
  }

  // A machine whose folder went away cannot be written: the window stays.
  const QString gone = dir.file(QStringLiteral("ушедшая/машина.fsm"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(gone).path()));
  TFSMChild* w = drawMachine(gone);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QDir(QFileInfo(gone).path()).removeRecursively());
  ui.answers = {Ui::mrYes};
  choose(frame().FileClose1);
  settle();
  EXPECT_EQ(frame().ActiveFsmChild(), w);
  EXPECT_TRUE(w->Scheme->IsModified());
  EXPECT_FALSE(QFile::exists(gone));
  EXPECT_TRUE(ui.texts().contains(QStringLiteral("Не могу создать файл!"))) << ui.texts().join(u'\n').toStdString();
  w->Scheme->SetModified(false);
}

TEST_F(FsmWindow, CopyPasteDeleteUndoAndAForeignClipboard)
{
  QDir::setCurrent(dir.path());
  TFSMChild* w = drawMachine(dir.file(QStringLiteral("буфер.fsm")));
  ASSERT_NE(w, nullptr);
  clickAt(w, QPoint(100, 100));
  w->PaintBox1->setFocus();
  press(QKeySequence(Qt::CTRL | Qt::Key_C));
  const QByteArray clip = fileBytes(dir.file(QStringLiteral("clip.brd")));
  ASSERT_EQ(clip.size(), 128 + 1 + 136);
  EXPECT_EQ(clip.mid(0, 10), QByteArray("\x09" "clipboard"));
  EXPECT_EQ(qFromLittleEndian<qint32>(clip.constData() + 44), 8);
  EXPECT_EQ(qFromLittleEndian<qint32>(clip.constData() + 48), 1);
  EXPECT_EQ(qFromLittleEndian<qint32>(clip.constData() + 52 + 36), 100);
  EXPECT_EQ(qFromLittleEndian<qint32>(clip.constData() + 52 + 40), 100);

  press(QKeySequence(Qt::CTRL | Qt::Key_V));
  EXPECT_EQ(w->GetMode(), 13);
  clickAt(w, QPoint(500, 300));
  ASSERT_EQ(states(w).size(), 3);
  TfsmElement* pasted = states(w)[2];
  EXPECT_EQ(QPoint(pasted->X, pasted->Y), QPoint(500, 300));
  EXPECT_EQ(pasted->LiveCond(), nullptr);  // its label was not copied
  EXPECT_EQ(w->GetMode(), 1);
  press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(states(w).size(), 2);

  // A scheme's copy under the same name is refused whole.
  QFile foreign(dir.file(QStringLiteral("clip.brd")));
  ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
  foreign.write(clip.left(128) + QByteArray(40, '\x07'));
  foreign.close();
  const int objects = int(w->Scheme->Objects.size());
  press(QKeySequence(Qt::CTRL | Qt::Key_V));
  clickAt(w, QPoint(500, 300));
  EXPECT_EQ(w->Scheme->Objects.size(), objects);
  EXPECT_TRUE(ui.texts().contains(QStringLiteral("Буфер обмена не содержит фрагмента машины состояний!")));
  EXPECT_EQ(w->GetMode(), 1);
}

// A signal renamed in the signals dialog is the machine's to keep: "Выход"
// after the rename leaves the machine as it was; OK marks it modified, so
// closing its window asks, and "Да" writes the new name into its file.
TEST_F(FsmWindow, ASignalRenamedInTheSignalsDialogIsSavedOnClose)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Автомат.qvs"));
  ASSERT_NE(child, nullptr);
  TFSM* element = nullptr;
  for (Entitys::TEntity* e : child->Scheme->EntityList())
    if (auto* fsm = dynamic_cast<TFSM*>(e); fsm && fsm->Name == QStringLiteral("FSM1"))
      element = fsm;
  ASSERT_NE(element, nullptr);
  const QPoint centre =
      QPoint(element->GetX() + element->GetWidth() / 2, element->GetY() + element->GetHeight() / 2) * child->GetZoom() /
      100;
  click(paintBox(child), centre);
  bool asked = false;
  answerNext([&asked](QDialog& d) {
    asked = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства символа..."));
    auto* open = d.findChild<QAbstractButton*>(QStringLiteral("Check1"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("Открыть схему символа"));
    if (!open->isChecked())
      testsupport::mouseClick(open);
    clickButton(d, "Button1");
  });
  press(QKeySequence(Qt::ALT | Qt::Key_Return));
  ASSERT_TRUE(asked) << "Alt+Return opened no properties";
  TFSMChild* machine = frame().ActiveFsmChild();
  ASSERT_NE(machine, nullptr);
  const QString file = projectFile(QStringLiteral("Автомат.fsm"));
  const QByteArray drawn = fileBytes(file);
  const QStringList inputs = machine->Scheme->InputNames, outputs = machine->Scheme->OutputNames;
  ASSERT_EQ(inputs.value(0), QStringLiteral("Пуск"));
  ASSERT_FALSE(machine->windowTitle().contains(u'*'));

  struct Case {
    const char* what;
    const char* closedBy;  // nullptr: Enter
    const char* first;     // the first input afterwards
    bool modified;
  };
  const Case cases[] = {{"renamed, then Выход", "BitBtn2", "Пуск", false}, {"renamed, then Enter", nullptr, "Start1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(editMachineInputs(machine, [&](TfmPins& pins) {
      ASSERT_EQ(pins.sgPin->currentRow(), 0);
      testsupport::keyClick(Qt::Key_F2);
      testsupport::typeText(QStringLiteral("Start1"));
      testsupport::keyClick(Qt::Key_Return);  // ends the edit
      ASSERT_TRUE(pins.isVisible()) << "the Enter that ends the edit closed the dialog";
      EXPECT_EQ(pins.sgPin->item(0, 0)->text(), QStringLiteral("Start1"));
      if (c.closedBy)
        clickButton(pins, c.closedBy);
      else
        testsupport::keyClick(Qt::Key_Return);  // OK
    }));
    EXPECT_EQ(machine->inBox->item(0)->text().toStdString(), std::string(c.first));
    EXPECT_EQ(machine->Scheme->InputNames.value(0).toStdString(), std::string(c.first));
    EXPECT_EQ(machine->Scheme->IsModified(), c.modified);
    EXPECT_EQ(machine->windowTitle().contains(u'*'), c.modified) << machine->windowTitle().toStdString();
  }

  const int shown = int(ui.messages.size());
  ui.answers.push_back(Ui::mrYes);
  choose(frame().FileClose1);
  settle();
  EXPECT_EQ(ui.texts().mid(shown).join(u'|').toStdString(), "Схема не сохранена! Сохранить?");
  EXPECT_EQ(frame().ActiveFsmChild(), nullptr) << "the machine's window stayed open";
  TFSMScheme doc;
  QStringList messages;
  ASSERT_EQ(doc.LoadFromBytes(fileBytes(file), &messages), TFSMScheme::LoadResult::Loaded);
  EXPECT_EQ(doc.InputNames.join(u' ').toStdString(), (QStringList{QStringLiteral("Start1")} + inputs.mid(1)).join(u' ').toStdString());
  EXPECT_EQ(doc.OutputNames, outputs);
  EXPECT_EQ(doc.States().size(), 3);
  EXPECT_TRUE(fileBytes(file) != drawn) << "the file is as it was";
}

// The window keeps its picture by hiding and showing objects one by one; a
// session of clicks, drags and keys must leave what a redraw from scratch
// draws (each object's kept picture dropped by a background of another
// colour in between).
TEST_F(FsmWindow, ASessionOfEditsLeavesWhatARedrawFromScratchDraws)
{
  QDir::setCurrent(dir.path());
  InitModule->HideFsmCond = false;  // every label drawn, selected or not
  TFSMChild* w = drawMachine(dir.file(QStringLiteral("сеанс.fsm")));
  ASSERT_NE(w, nullptr);
  auto expectAsRedrawn = [&](const char* when) {
    SCOPED_TRACE(when);
    settle();
    const QImage kept = w->BackBuffer().copy();
    const TColor background = InitModule->FsmBackColor;
    InitModule->FsmBackColor = background ^ 0x102030;
    w->RedrawBuffer();
    InitModule->FsmBackColor = background;
    w->RedrawBuffer();
    EXPECT_EQ(w->BackBuffer(), kept);
  };
  expectAsRedrawn("drawn");
  TfsmElement* a = states(w)[0];
  TfsmElement* b = states(w)[1];
  clickAt(w, QPoint(300, 100));  // the first press selects, the next one drags
  drag(w->PaintBox1, QPoint(300, 100), QPoint(330, 180));  // B with its label, one end of each transition
  EXPECT_EQ(QPoint(b->X, b->Y), QPoint(330, 180));
  expectAsRedrawn("a state dragged");
  clickAt(w, QPoint(100, 100));
  w->PaintBox1->setFocus();
  press(QKeySequence(Qt::CTRL | Qt::Key_C));
  press(QKeySequence(Qt::CTRL | Qt::Key_V));
  clickAt(w, QPoint(500, 400));
  ASSERT_EQ(states(w).size(), 3);
  expectAsRedrawn("a state pasted");
  // Inside the window's view (about 590 x 430 of the drawing shows).
  const QPoint empty(560, 40);
  clickAt(w, empty);  // nothing there: the selection goes
  EXPECT_TRUE(w->Scheme->Selection.isEmpty());
  expectAsRedrawn("selection cleared");
  drag(w->PaintBox1, QPoint(10, 10), QPoint(450, 300));  // a band around everything
  drag(w->PaintBox1, QPoint(100, 100), QPoint(160, 130));
  EXPECT_EQ(QPoint(a->X, a->Y), QPoint(160, 130));
  expectAsRedrawn("everything dragged");
  clickAt(w, empty);
  clickAt(w, QPoint(160, 130));
  w->PaintBox1->setFocus();
  press(Qt::Key_Delete);
  EXPECT_EQ(states(w).size(), 2);
  expectAsRedrawn("a state deleted");
  press(QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(states(w).size(), 3);
  expectAsRedrawn("the deletion undone");
  press(Qt::Key_Plus, Qt::KeypadModifier);
  const int zoom = w->Scheme->Zoom;
  EXPECT_GT(zoom, 100);
  const QPoint atB(b->X * zoom / 100, b->Y * zoom / 100);
  clickAt(w, atB);
  drag(w->PaintBox1, atB, atB - QPoint(90, 0));
  EXPECT_EQ(b->X, 390 - 90 * 100 / zoom);
  expectAsRedrawn("zoomed in, B dragged");
  w->Scheme->SetModified(false);
}

TEST_F(FsmWindow, ConditionAndSignalDialogs)
{
  TFSMChild* w = drawMachine(dir.file(QStringLiteral("диалоги.fsm")));
  ASSERT_NE(w, nullptr);
  scriptSignals({QStringLiteral("x3")}, true);
  click(w->ToolbarButton975, QPoint(5, 5));
  ASSERT_EQ(w->inBox->count(), 3);
  EXPECT_EQ(links(w)[1]->LiveCond()->GetPattern(), QStringLiteral("000"));

  // "Выход" after adding takes the patterns back with the names.
  scriptSignals({QStringLiteral("x4")}, false);
  click(w->ToolbarButton975, QPoint(5, 5));
  EXPECT_EQ(w->inBox->count(), 3);
  EXPECT_EQ(links(w)[1]->LiveCond()->GetPattern(), QStringLiteral("000"));

  // The condition "1X0": the first input unchecked, the second grayed, the
  // third checked; a lower-case "x" is stored as "X".
  TfsmCond* label = links(w)[1]->LiveCond();
  Qt::CheckState shown[3] = {};
  ui.dialogs.push_back([&shown](QDialog& d) {
    auto& form = static_cast<TfmFSMCond&>(d);
    form.CondEd->setText(QStringLiteral("1x0"));
    form.CondEd->setText(QStringLiteral("1X0"));
    for (int i = 0; i < 3; ++i)
      shown[i] = form.ioBox->item(i)->checkState();
    form.CondEd->setText(QStringLiteral("1x0"));
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
  });
  const QPoint at(label->X + 2, label->Y + 2);
  doubleClick(w->PaintBox1, at);
  EXPECT_EQ(shown[0], Qt::Unchecked);
  EXPECT_EQ(shown[1], Qt::PartiallyChecked);
  EXPECT_EQ(shown[2], Qt::Checked);
  EXPECT_EQ(label->GetPattern(), QStringLiteral("1X0"));

  // An output value with "X" is refused and the dialog stays open.
  TfsmCond* output = states(w)[0]->LiveCond();
  bool stayed = false;
  ui.dialogs.push_back([&stayed](QDialog& d) {
    auto& form = static_cast<TfmFSMCond&>(d);
    form.CondEd->setText(QStringLiteral("X"));
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    stayed = form.isVisible();  // accepting would have hidden it
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
  });
  doubleClick(w->PaintBox1, QPoint(output->X + 2, output->Y + 2));
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(ui.texts().contains(QStringLiteral(" неправильно введены условия !")));
  EXPECT_EQ(output->GetPattern(), QStringLiteral("0"));

  // Removing the first input takes its character, the last one, from every
  // condition.
  ui.dialogs.push_back([](QDialog& d) {
    auto& form = static_cast<TfmPins&>(d);
    form.sgPin->setCurrentCell(0, 0);
    QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
  });
  click(w->ToolbarButton975, QPoint(5, 5));
  ASSERT_EQ(w->inBox->count(), 2);
  EXPECT_EQ(w->inBox->item(0)->text(), QStringLiteral("x2"));
  EXPECT_EQ(label->GetPattern(), QStringLiteral("1X"));
  EXPECT_EQ(links(w)[0]->LiveCond()->GetPattern(), QStringLiteral("00"));
}

// A click on an input's box in the condition dialog asks first for "1":
// unchecked, ticked, grey ("X"), unchecked; Space on the current input (Tab
// onto the list makes the first one current) goes the same round. OK stores
// what the boxes show.
TEST_F(FsmWindow, AConditionBoxTicksOnTheFirstClickAndGreysOnTheSecond)
{
  TFSMChild* w = drawMachine(dir.file(QStringLiteral("условие.fsm")));
  ASSERT_NE(w, nullptr);
  TfsmCond* label = links(w)[1]->LiveCond();
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->GetPattern(), QStringLiteral("00"));
  doubleClickIntoDialog(w->PaintBox1, QPoint(label->X + 2, label->Y + 2), [](QDialog& d) {
    auto& form = static_cast<TfmFSMCond&>(d);
    QListWidget* list = form.ioBox;
    ASSERT_EQ(list->count(), 2);
    // The first input's box, where the list's style draws it.
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.widget = list;
    option.rect = list->visualItemRect(list->item(0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list->item(0)->text();
    const QPoint box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    struct Step {
      bool byKey;
      Qt::CheckState shown;
      const char* pattern;
    };
    ASSERT_TRUE(tabOnto(*list));
    const Step steps[] = {{true, Qt::Checked, "01"},  {true, Qt::PartiallyChecked, "0X"},  {true, Qt::Unchecked, "00"},
                          {false, Qt::Checked, "01"}, {false, Qt::PartiallyChecked, "0X"}, {false, Qt::Unchecked, "00"},
                          {true, Qt::Checked, "01"}};
    for (const Step& step : steps) {
      SCOPED_TRACE(&step - steps);
      if (step.byKey) {
        press(Qt::Key_Space);
      } else {
        click(list->viewport(), box);
      }
      EXPECT_EQ(list->item(0)->checkState(), step.shown);
      EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
      EXPECT_EQ(form.CondEd->text(), QLatin1String(step.pattern));
    }
    clickButton(form, "BitBtn2");
  });
  EXPECT_EQ(label->GetPattern(), QStringLiteral("01"));
}

// A state's radius is the option's when a machine is read. The sample
// machine, read with "Радиус состояния" set through "Настройка" to 40 and
// saved, then read at 25, still checks and runs in its window ("Отладка"),
// and F8 on its scheme writes the same files as at 30.
TEST_F(FsmWindow, TheSampleMachineRunsAndTranslatesAfterTheStateRadiusChanged)
{
  QDir project(projectDir());
  // The files F8 on the machine's scheme writes, by name: new ones, and
  // those written again; not the scheme itself, which F8 saves first and
  // which is written only where its bytes changed.
  auto translate = [&] {
    QMap<QString, QDateTime> before;
    for (const QFileInfo& file : project.entryInfoList(QDir::Files))
      before.insert(file.fileName(), file.lastModified());
    EXPECT_NE(openSchemeFromManager(QStringLiteral("Автомат.qvs")), nullptr);
    const int shown = int(ui.messages.size());
    press(Qt::Key_F8);
    EXPECT_EQ(ui.lastText(), QStringLiteral("Трансляция схемы Автомат прошла успешно."))
        << ui.texts().mid(shown).join(u'\n').toStdString();
    QMap<QString, QByteArray> written;
    for (const QFileInfo& file : project.entryInfoList(QDir::Files))
      if (before.value(file.fileName()) != file.lastModified() && file.suffix() != u"qvs")
        written.insert(file.fileName(), fileBytes(file.filePath()));
    return written;
  };
  // "Радиус состояния" on the page "Машина состояний" of the options.
  auto setRadius = [&](int radius) {
    answerNext([radius](QDialog& d) {
      auto* pages = d.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
      ASSERT_NE(pages, nullptr);
      QTabBar* bar = pages->tabBar();
      for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == QStringLiteral("Машина состояний")) click(bar, bar->tabRect(i).center());
      retype(d.findChild<QWidget*>(QStringLiteral("RxSpinEdit4")), QString::number(radius));
      clickButton(d, "OKBtn");
    });
    choose(frame().ConfigAction);
    ASSERT_TRUE(ui.dialogs.empty()) << "the options dialog did not open";
    ASSERT_EQ(InitModule->StateRadius, radius);
    ASSERT_TRUE(testsupport::activateAsUser(&frame()));
  };
  // Opens the machine, starts and stops "Отладка", saves it when asked and
  // closes it.
  const QString machine = projectFile(QStringLiteral("Автомат.fsm"));
  auto run = [&](int radius, bool save) {
    TFSMChild* w = openThroughMenu(machine);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(states(w).size(), 3);
    EXPECT_EQ(states(w)[0]->GetRadius(), radius);
    w->Timer1->setInterval(std::numeric_limits<int>::max());
    const int shown = int(ui.messages.size());
    click(w->tbSimul, QPoint(5, 5));
    w->Timer1->stop();
    EXPECT_TRUE(w->IsSimulating()) << ui.texts().mid(shown).join(u'\n').toStdString();
    EXPECT_EQ(w->Scheme->GetActiveState(), states(w)[0]);
    click(w->tbSimul, QPoint(5, 5));
    if (save) {
      w->PaintBox1->setFocus();
      press(QKeySequence(Qt::CTRL | Qt::Key_S));
      EXPECT_FALSE(w->Scheme->IsModified());
    }
    choose(frame().FileClose1);
    settle();
  };

  const QByteArray sample = fileBytes(machine);
  const QMap<QString, QByteArray> drawn = translate();
  ASSERT_TRUE(drawn.contains(QStringLiteral("DebuАвтоматqvca.dat"))) << drawn.keys().join(u' ').toStdString();
  ASSERT_NO_FATAL_FAILURE(setRadius(40));
  ASSERT_NO_FATAL_FAILURE(run(40, true));
  ASSERT_NE(fileBytes(machine), sample);  // the ends now lie on the circles of 40
  ASSERT_NO_FATAL_FAILURE(setRadius(25));
  ASSERT_NO_FATAL_FAILURE(run(25, false));
  const QMap<QString, QByteArray> read = translate();
  EXPECT_EQ(read.keys(), drawn.keys());
  for (auto it = drawn.cbegin(); it != drawn.cend(); ++it)
    EXPECT_TRUE(read.value(it.key()) == it.value()) << it.key().toStdString();
}

// A double click on a state or a label opens its dialog, which takes the
// release of the double click. Closed with Esc, the dialog leaves the
// window as it was: a press on empty ground, a move and a release leave no
// band behind; a click on the object and a move with no button held move
// nothing; the next double click opens the same dialog again.
TEST_F(FsmWindow, AfterTheDialogOfADoubleClickTheMouseActsAsBefore)
{
  QDir::setCurrent(dir.path());
  InitModule->HideFsmCond = false;  // every label on the screen, to be clicked
  const QString path = dir.file(QStringLiteral("двойной щелчок.fsm"));
  TFSMChild* w = drawMachine(path);
  ASSERT_NE(w, nullptr);
  QWidget* sheet = w->PaintBox1;
  TfsmElement* a = states(w)[0];
  TfsmCond* output = a->LiveCond();
  TfsmCond* condition = links(w)[1]->LiveCond();
  ASSERT_TRUE(output && condition);
  const QPoint ground(450, 300);
  // The end of a first drag binds every transition again by its ends.
  clickAt(w, QPoint(a->X, a->Y));
  clickAt(w, QPoint(a->X, a->Y));
  clickAt(w, ground);
  w->Scheme->SetModified(false);
  const QByteArray drawing = w->Scheme->SaveToBytes(path);
  ASSERT_EQ(w->Scheme->HitTestSelection(ground.x(), ground.y()), 0);
  testsupport::RealDialogs real;

  struct Case {
    const char* object;
    QPoint at;
    const char* dialog;
  };
  const char* const labelDialog = "Настройка машины состояний";
  for (const Case& c : {Case{"state", QPoint(a->X, a->Y), "Название состояния"},
                        Case{"output value", QPoint(output->X + 3, output->Y + 3), labelDialog},
                        Case{"condition", QPoint(condition->X + 3, condition->Y + 3), labelDialog}}) {
    SCOPED_TRACE(c.object);
    const QStringList titles = testsupport::doubleClickIntoDialogs(sheet, c.at);
    settle();
    ASSERT_EQ(titles, QStringList{QString::fromUtf8(c.dialog)});

    // A band from empty ground goes with the release: the pointer moving
    // on with no button held draws nothing.
    drag(sheet, ground, ground + QPoint(40, 30));
    EXPECT_EQ(w->GetMode(), 1);
    const QImage banded = w->BackBuffer().copy();
    QTest::mouseMove(sheet, ground + QPoint(80, 60));
    settle();
    EXPECT_TRUE(w->BackBuffer() == banded);

    // After the next double click, a click on the object selects it; the
    // pointer moving on with no button held takes nothing along.
    EXPECT_EQ(testsupport::doubleClickIntoDialogs(sheet, c.at), titles);
    settle();
    click(sheet, c.at);
    EXPECT_EQ(w->GetMode(), 1);
    const QImage selected = w->BackBuffer().copy();
    for (const QPoint step : {QPoint(30, 20), QPoint(60, 40)})
      QTest::mouseMove(sheet, c.at + step);
    settle();
    EXPECT_EQ(w->GetMode(), 1);
    EXPECT_TRUE(w->BackBuffer() == selected);
    EXPECT_FALSE(w->Scheme->IsModified());
    EXPECT_TRUE(w->Scheme->SaveToBytes(path) == drawing);
    click(sheet, ground);
  }
}

// The toolbar's buttons keep their own captions and hints when their
// commands change state: the reset-transition button reads "Сброс", not
// its command's "Соединение", and the simulation button stays a toggle.
TEST_F(FsmWindow, ToolbarButtonsKeepTheirCaptionsAndHints)
{
  TFSMChild* w = drawMachine(dir.file(QStringLiteral("кнопки.fsm")));
  ASSERT_NE(w, nullptr);
  drawResetTransition(w);  // the reset mode goes off
  ASSERT_FALSE(w->SetModeConnectAction->isEnabled());
  ASSERT_NE(w->Scheme->LiveResetTransition(), nullptr);
  w->Scheme->LiveResetTransition()->LiveCond()->SetPattern(QStringLiteral("11"));  // apart from the others
  w->Timer1->setInterval(std::numeric_limits<int>::max());
  click(w->tbSimul, QPoint(5, 5));  // every mode goes off
  ASSERT_TRUE(w->IsSimulating());
  EXPECT_TRUE(w->tbSimul->isChecked());

  struct Case {
    QToolButton* button;
    const char* text;
    const char* hint;
  };
  for (const Case& c : {Case{w->ToolbarButton978, "Выбор", "Манипуляции"},
                        Case{w->ToolbarButton974, "Состояние", "Вставить состояние"},
                        Case{w->ToolbarButton977, "Переход", "Вставить переход (начальный переход)"},
                        Case{w->ToolbarButton971, "Сброс", "Вставить переход сброса"},
                        Case{w->tbSimul, "Отладка", "Запустить отладку"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.button->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(c.button->toolTip(), QString::fromUtf8(c.hint));
  }
  click(w->tbSimul, QPoint(5, 5));
  EXPECT_FALSE(w->IsSimulating());
  EXPECT_FALSE(w->tbSimul->isChecked());
  EXPECT_EQ(w->ToolbarButton971->text(), QStringLiteral("Сброс"));
  w->Scheme->SetModified(false);
}

// "Запустить отладку" on a machine that fails its check: the faulty state
// is on the screen, highlighted, while the message says why; the machine
// does not run.
TEST_F(FsmWindow, TheFaultyStateShowsHighlightedWhileTheCheckSaysWhy)
{
  TFSMChild* w = drawMachine(dir.file(QStringLiteral("неопределенность.fsm")));
  ASSERT_NE(w, nullptr);
  // A second transition from A to B under the same condition as the first.
  click(w->ToolbarButton977, QPoint(5, 5));
  clickAt(w, QPoint(100, 100));
  clickAt(w, QPoint(300, 100));
  click(w->ToolbarButton978, QPoint(5, 5));
  ASSERT_EQ(links(w).size(), 4);
  const TfsmElement* a = states(w)[0];
  // The user was last in the input list: the keyboard focus is there.
  const QRect input = w->inBox->visualItemRect(w->inBox->item(0));
  click(w->inBox->viewport(), QPoint(input.right() - 4, input.center().y()));
  ASSERT_EQ(QApplication::focusWidget(), w->inBox);

  TMainForm& top = frame();
  const QRect area(w->PaintBox1->mapTo(&top, QPoint(a->X - a->Radius, a->Y - a->Radius)),
                   QSize(2 * a->Radius, 2 * a->Radius));
  const QRgb highlight = toRgb(InitModule->ActiveStateColor) & 0xFFFFFF;
  // What the screen shows of state A in the highlight colour.
  auto highlighted = [&] {
    const QImage shot = top.screen()
                            ->grabWindow(top.winId(), area.x(), area.y(), area.width(), area.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        count += (shot.pixel(x, y) & 0xFFFFFF) == highlight ? 1 : 0;
    return count > area.width() * area.height() / 4;
  };
  ASSERT_FALSE(highlighted());

  testsupport::RealDialogs real;
  QString said;
  bool shownWhileSaid = false;
  testsupport::EscapeEveryModal escape([&](QWidget& box) {
    if (auto* message = qobject_cast<QMessageBox*>(&box))
      said = message->text();
    shownWhileSaid = QTest::qWaitFor(highlighted, 2000);
  });
  click(w->tbSimul, QPoint(5, 5));
  EXPECT_EQ(escape.titles.size(), 1);
  EXPECT_EQ(said, QStringLiteral(" неопределенность условий переходов "));
  EXPECT_TRUE(shownWhileSaid);
  EXPECT_FALSE(w->IsSimulating());
  w->Scheme->SetModified(false);
}

// A check that finds a fault marks the faulty state only while its message
// says why: "Проверить схему" (with "Работа со схемой" ticked) and "Отладка"
// alike leave no state active. Once the fault is mended and nothing is
// selected, "Отладка" starts at the initial transition, wherever the check
// stopped.
TEST_F(FsmWindow, AFailedCheckLeavesNoStateWhereTheNextSimulationStarts)
{
  // A (output on) is the initial transition's target; C has an output value
  // one character too long; C's only transition does not hold for inputs at 0.
  const QString path = dir.file(QStringLiteral("проверка C.fsm"));
  {
    TFSMScheme doc;
    doc.SetInputNames({QStringLiteral("a"), QStringLiteral("b")});
    doc.SetOutputNames({QStringLiteral("q")});
    // Each label apart from the others, beside what it belongs to.
    auto place = [](TfsmElement* owner, int x, int y, int ax, int ay) {
      owner->Cond->X = x;
      owner->Cond->Y = y;
      owner->Cond->SetAnchor(ax, ay);
    };
    place(fsmfixtures::AddState(doc, 100, 100, QStringLiteral("A"), QStringLiteral("1")), 60, 30, 100, 100);
    place(fsmfixtures::AddState(doc, 300, 100, QStringLiteral("B"), QStringLiteral("0")), 340, 30, 300, 100);
    place(fsmfixtures::AddState(doc, 200, 260, QStringLiteral("C"), QStringLiteral("11")), 250, 300, 200, 260);
    place(fsmfixtures::AddLink(doc, 20, 100, 95, 100, QStringLiteral("XX")), 10, 60, 40, 100);
    place(fsmfixtures::AddLink(doc, 105, 100, 295, 100, QStringLiteral("1X")), 190, 70, 200, 100);
    place(fsmfixtures::AddLink(doc, 305, 110, 105, 110, QStringLiteral("0X")), 190, 125, 200, 110);
    place(fsmfixtures::AddLink(doc, 205, 255, 295, 105, QStringLiteral("1X")), 270, 190, 250, 180);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(doc.SaveToBytes(path));
  }
  QCheckBox* schemeWork = frame().DebuCheck;
  click(schemeWork, schemeWork->rect().center());
  ASSERT_TRUE(schemeWork->isChecked());

  struct Route {
    const char* command;
    std::function<void(TFSMChild*)> run;
  };
  const Route routes[] = {
      {"Проверить схему",
       [](TFSMChild* w) {
         QMenu* menu = rightClick(w->PaintBox1, QPoint(420, 330));
         ASSERT_EQ(menu, w->PopupMenu1);
         clickMenuItem(menu, w->CheckSchemeAction);
       }},
      {"Отладка", [](TFSMChild* w) { click(w->tbSimul, QPoint(5, 5)); }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.command);
    TFSMChild* w = openThroughMenu(path);
    ASSERT_NE(w, nullptr) << ui.texts().join(u'\n').toStdString();
    ASSERT_EQ(states(w).size(), 3);
    TfsmElement* a = states(w)[0];
    TfsmElement* c = states(w)[2];
    ASSERT_EQ(c->Text, QStringLiteral("C"));

    // The check's message, answered by its own "OK".
    QString said;
    const TfsmElement* activeWhileSaid = nullptr;
    {
      testsupport::RealDialogs real;
      QTimer answering;
      answering.setInterval(10);
      QObject::connect(&answering, &QTimer::timeout, &answering, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
          return;
        answering.stop();
        said = box->text();
        activeWhileSaid = w->Scheme->GetActiveState();
        testsupport::mouseClick(box->button(QMessageBox::Ok));
      });
      answering.start();
      route.run(w);
      settle();
    }
    EXPECT_EQ(said, QStringLiteral(" неправильная длина выходного значения "));
    EXPECT_EQ(activeWhileSaid, c);
    EXPECT_EQ(w->Scheme->GetActiveState(), nullptr);
    EXPECT_FALSE(c->Active) << "C is still drawn as the active state";
    EXPECT_FALSE(w->IsSimulating());

    // C's output value mended in its dialog, then a click on empty paper.
    TfsmCond* output = c->LiveCond();
    ASSERT_NE(output, nullptr);
    doubleClickIntoDialog(w->PaintBox1, QPoint(output->X + 2, output->Y + 2), [](QDialog& d) {
      auto& form = static_cast<TfmFSMCond&>(d);
      testsupport::typeInto(form.CondEd, QStringLiteral("0"));
      clickButton(form, "BitBtn2");
    });
    ASSERT_EQ(output->GetPattern(), QStringLiteral("0"));
    clickAt(w, QPoint(420, 330));
    ASSERT_FALSE(w->Scheme->HasSelection());

    // "Отладка" with the inputs at 0: the initial transition leads to A.
    w->Timer1->setInterval(std::numeric_limits<int>::max());
    click(w->tbSimul, QPoint(5, 5));
    ASSERT_TRUE(w->IsSimulating()) << ui.texts().join(u'\n').toStdString();
    w->Timer1->stop();
    EXPECT_EQ(w->Scheme->GetSimulationInputs(), QStringLiteral("00"));
    EXPECT_EQ(w->Scheme->GetActiveState(), a) << "the run started at "
                                              << (w->Scheme->GetActiveState() ? w->Scheme->GetActiveState()->Text
                                                                               : QStringLiteral("no state"))
                                                     .toStdString();
    EXPECT_FALSE(c->Active);
    EXPECT_EQ(w->Scheme->GetSimulationOutputs(), QStringLiteral("1"));
    ASSERT_EQ(w->outBox->count(), 1);
    EXPECT_EQ(w->outBox->item(0)->checkState(), Qt::Checked);
    click(w->tbSimul, QPoint(5, 5));
    EXPECT_FALSE(w->IsSimulating());

    ui.answers.push_back(Ui::mrNo);  // "Схема не сохранена! Сохранить?"
    choose(frame().FileClose1);
    settle();
    ASSERT_EQ(frame().ActiveFsmChild(), nullptr);
  }
}

// During the simulation a click on an input turns it on, the next one off:
// an input is never grey, and the machine follows it at once.
TEST_F(FsmWindow, AnInputTogglesBetweenOnAndOffDuringTheSimulation)
{
  TFSMChild* w = openThroughMenu(projectFile(QStringLiteral("Автомат.fsm")));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->inBox->count(), 2);
  w->Timer1->setInterval(std::numeric_limits<int>::max());
  click(w->tbSimul, QPoint(5, 5));
  ASSERT_TRUE(w->IsSimulating()) << ui.texts().join(u'\n').toStdString();
  w->Timer1->stop();
  auto active = [w] { return w->Scheme->GetActiveState() ? w->Scheme->GetActiveState()->Text : QString(); };
  ASSERT_EQ(active(), QStringLiteral("Idle"));

  struct Case {
    int input;
    Qt::CheckState shown;
    const char* inputs;
    const char* state;  // after a tick
  };
  for (const Case& c : {Case{0, Qt::Checked, "01", "Run"}, Case{0, Qt::Unchecked, "00", "Run"},
                        Case{1, Qt::Checked, "10", "Done"}, Case{1, Qt::Unchecked, "00", "Idle"}}) {
    SCOPED_TRACE(c.inputs);
    QListWidgetItem* item = w->inBox->item(c.input);
    const QRect row = w->inBox->visualItemRect(item);
    click(w->inBox->viewport(), QPoint(row.left() + 8, row.center().y()));
    EXPECT_EQ(item->checkState(), c.shown);
    EXPECT_EQ(w->Scheme->GetSimulationInputs(), QString::fromLatin1(c.inputs));
    w->Timer1Timer();
    EXPECT_EQ(active(), QString::fromUtf8(c.state));
  }
  click(w->tbSimul, QPoint(5, 5));
}

TEST_F(FsmWindow, OpensFromTheCommandLineWithoutAProject)
{
  ui.answers.push_back(Ui::mrYes);
  choose(frame().CloseProjectAction);
  ASSERT_EQ(frame().Project, nullptr);
  const QString path = dir.file(QStringLiteral("команда.fsm"));
  TFSMChild* w = drawMachine(path);
  ASSERT_NE(w, nullptr);
  press(QKeySequence(Qt::CTRL | Qt::Key_S));
  choose(frame().FileClose1);
  settle();
  frame().OpenCommandLineFile(path);
  settle();
  TFSMChild* again = frame().ActiveFsmChild();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Scheme->States().size(), 2);
  EXPECT_EQ(frame().StatusText(1), QStringLiteral("Ограничение меню. Открыта машина состояний."));
  // A second opening brings the same window to the front.
  EXPECT_EQ(openThroughMenu(path), again);
  EXPECT_EQ(frame().MdiArea->subWindowList().size(), 1);
}

TEST_F(FsmWindow, DISABLED_Screenshots)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  InitModule->HideFsmCond = false;  // "Скрывать условие FSM" off: every label shown
  TFSMChild* w = drawMachine(dir.file(QStringLiteral("Станок 1.fsm")));
  ASSERT_NE(w, nullptr);
  drawResetTransition(w);
  clickAt(w, QPoint(600, 400));
  ASSERT_NE(w->Scheme->LiveResetTransition(), nullptr);
  w->Scheme->LiveResetTransition()->LiveCond()->SetPattern(QStringLiteral("11"));  // apart from the others
  QMdiSubWindow* sub = frame().MdiArea->activeSubWindow();
  ASSERT_NE(sub, nullptr);
  sub->showMaximized();
  settle();
  EXPECT_EQ(w->Scheme->Zoom, 100);
  EXPECT_TRUE(w->grab().save(QDir(folder).filePath(QStringLiteral("fsm-machine.png"))));

  w->Timer1->setInterval(std::numeric_limits<int>::max());
  click(w->tbSimul, QPoint(5, 5));
  ASSERT_TRUE(w->IsSimulating());
  w->Timer1->stop();
  w->Timer1Timer();
  settle();
  EXPECT_TRUE(w->grab().save(QDir(folder).filePath(QStringLiteral("fsm-simulation.png"))));
  click(w->tbSimul, QPoint(5, 5));

  const QString condition = QDir(folder).filePath(QStringLiteral("fsm-condition-dialog.png"));
  ui.dialogs.push_back([&condition](QDialog& d) {
    auto* form = qobject_cast<TfmFSMCond*>(&d);
    ASSERT_NE(form, nullptr) << "the label's double click opened " << d.windowTitle().toStdString();
    form->CondEd->setText(QStringLiteral("1X"));
    EXPECT_TRUE(form->grab().save(condition));
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  });
  TfsmCond* label = links(w)[1]->LiveCond();
  doubleClick(w->PaintBox1, QPoint(label->X + 2, label->Y + 2));

  const QString pins = QDir(folder).filePath(QStringLiteral("fsm-signals-dialog.png"));
  ui.dialogs.push_back([&pins](QDialog& d) {
    auto* form = qobject_cast<TfmPins*>(&d);
    ASSERT_NE(form, nullptr) << d.windowTitle().toStdString();
    EXPECT_TRUE(form->grab().save(pins));
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
  });
  click(w->ToolbarButton975, QPoint(5, 5));
  w->Scheme->SetModified(false);
}

TEST_F(FsmWindow, PictureFileAndPreview)
{
  TFSMChild* w = drawMachine(dir.file(QStringLiteral("картинка.fsm")));
  ASSERT_NE(w, nullptr);
  int maxX = 0, maxY = 0;
  w->Scheme->GetExtents(maxX, maxY);

  // The picture: two colours, the machine's extents and a margin; the
  // extension is added to a name without it.
  ui.fileNames.push_back(dir.file(QStringLiteral("картинка")));
  choose(w->PrintToFileAction);
  QImage picture(dir.file(QStringLiteral("картинка.bmp")));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(maxX + 40, maxY + 20));
  EXPECT_LE(picture.colorCount(), 2);
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  int black = 0;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x)
      black += (rgb.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
  EXPECT_GT(black, 100);  // states, transitions and names drawn

  // A folder that does not exist: said so, nothing written.
  const QString nowhere = dir.file(QStringLiteral("нет/картинка.bmp"));
  ui.fileNames.push_back(nowhere);
  choose(w->PrintToFileAction);
  EXPECT_FALSE(QFile::exists(nowhere));
  EXPECT_TRUE(ui.texts().contains(QStringLiteral("Ошибка записи файла ") + nowhere));

  // The preview shows this window's machine on a white page.
  choose(frame().PreviewAction);
  ASSERT_NE(Report1, nullptr);
  EXPECT_TRUE(Report1->isVisible());
  EXPECT_EQ(Report1->PreviewedWindow(), w);
  QImage page(Report1->PaintBox1->size(), QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    Report1->PaintBox1Paint(painter);
  }
  int ink = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      ink += (page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
  EXPECT_GT(ink, 100);
  click(Report1->Button1, QPoint(5, 5));
  EXPECT_FALSE(Report1->isVisible());
  w->Scheme->SetModified(false);
}

namespace {

// The picture the window's ".bmp" command writes: white and black.
class FsmPicture : public FsmWindow
{
protected:
  QImage pictureFile(TFSMChild* w, const QString& name)
  {
    const QString path = dir.file(name);
    ui.fileNames.push_back(path);
    choose(w->PrintToFileAction);
    return QImage(path).convertToFormat(QImage::Format_RGB32);
  }
  // Black within reach pixels (either way) of the point.
  static bool inkNear(const QImage& picture, QPointF point, int reach = 1)
  {
    const QPoint c = point.toPoint();
    for (int y = c.y() - reach; y <= c.y() + reach; ++y)
      for (int x = c.x() - reach; x <= c.x() + reach; ++x)
        if (picture.valid(x, y) && (picture.pixel(x, y) & 0xFFFFFF) == 0)
          return true;
    return false;
  }
  static int inkIn(const QImage& picture, QRect area)
  {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        ink += picture.valid(x, y) && (picture.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
    return ink;
  }
  // The inside of a label's box at the zoom, its frame left out.
  static QRect boxInside(const TfsmCond* label, int zoom)
  {
    return QRect(QPoint(Entitys::ScaleCoord(label->X + 3, zoom), Entitys::ScaleCoord(label->Y + 3, zoom)),
                 QPoint(Entitys::ScaleCoord(label->X + label->BoxWidth - 3, zoom),
                        Entitys::ScaleCoord(label->Y + label->BoxHeight - 3, zoom)));
  }
};

}  // namespace

TEST_F(FsmPicture, TransitionsAndLabelsPrintAtTheZoomOfTheirStates)
{
  InitModule->HideFsmCond = false;  // every label on the screen
  TFSMChild* w = drawMachine(dir.file(QStringLiteral("печать.fsm")));
  ASSERT_NE(w, nullptr);
  drawResetTransition(w);
  TfsmLink* reset = w->Scheme->LiveResetTransition();
  ASSERT_NE(reset, nullptr);
  // The condition of A -> B dragged away from its anchor: a leader line.
  TfsmCond* condition = links(w)[1]->LiveCond();
  ASSERT_NE(condition, nullptr);
  const QPoint grip(condition->X + 4, condition->Y + 4);
  clickAt(w, grip);
  drag(w->PaintBox1, grip, grip + QPoint(350, -10));
  ASSERT_TRUE(condition->X != condition->AnchorX && condition->Y != condition->AnchorY);
  // The label now lies right of every state and transition: the picture
  // reaches to it.
  int maxX = 0, maxY = 0;
  w->Scheme->GetExtents(maxX, maxY);
  ASSERT_GT(condition->X + condition->BoxWidth, maxX);
  maxX = condition->X + condition->BoxWidth;

  for (const int zoom : {50, 100, 200}) {
    SCOPED_TRACE(zoom);
    while (w->Scheme->Zoom > zoom)
      choose(w->ZoomOutAction);
    while (w->Scheme->Zoom < zoom)
      choose(w->ZoomInAction);
    ASSERT_EQ(w->Scheme->Zoom, zoom);
    const QImage picture = pictureFile(w, QStringLiteral("машина %1.bmp").arg(zoom));
    ASSERT_EQ(picture.size(), QSize(maxX * zoom / 100 + 40, maxY * zoom / 100 + 20));
    const auto at = [zoom](double x, double y) { return QPointF(x * zoom / 100, y * zoom / 100); };
    const int reach = zoom / 100 + 1;  // a unit and a half: the pictures' own rounding
    // States and the whole length of every transition, its ends on the rims.
    for (const TfsmElement* state : states(w))
      for (int k = 0; k < 8; ++k) {
        const double a = k * 3.141592653 / 4, r = state->Radius - 1;
        EXPECT_TRUE(inkNear(picture, at(state->X + r * std::cos(a), state->Y + r * std::sin(a)), reach))
            << state->Text.toStdString() << " rim " << k;
      }
    for (const TfsmLink* link : links(w))
      for (int i = 0; i <= 10; ++i) {
        double x = 0, y = 0;
        link->BezierPoint(i / 10.0, x, y, false);
        EXPECT_TRUE(inkNear(picture, at(x, y), reach)) << "transition " << link->Number << " at t = " << i;
      }
    // The reset transition's mark: the base of its triangle.
    EXPECT_TRUE(inkNear(picture, at(reset->PX[0] - 8, reset->PY[0] + 6), reach));
    EXPECT_TRUE(inkNear(picture, at(reset->PX[0] + 8, reset->PY[0] + 6), reach));
    // Every label: its frame, its pattern inside, the leader line.
    for (const TfsmCond* label : w->Scheme->Conds()) {
      SCOPED_TRACE(label->GetPattern().toStdString());
      EXPECT_TRUE(inkNear(picture, at(label->X + 1, label->Y + 1), reach));
      EXPECT_TRUE(inkNear(picture, at(label->X + label->BoxWidth - 1, label->Y + label->BoxHeight - 1), reach));
      EXPECT_GE(inkIn(picture, boxInside(label, zoom)), 8 * zoom / 100);
    }
    const QPointF leader((condition->X + condition->AnchorX) / 2.0, (condition->Y + condition->AnchorY) / 2.0);
    EXPECT_TRUE(inkNear(picture, at(leader.x(), leader.y()), reach));
  }

  // Hidden on the screen, hidden on paper: only the pattern of a selected
  // owner's label is printed.
  InitModule->HideFsmCond = true;
  choose(w->ZoomNormalAction);
  clickAt(w, QPoint(300, 100));
  ASSERT_TRUE(states(w)[1]->Selected);
  const QImage hidden = pictureFile(w, QStringLiteral("скрыто.bmp"));
  ASSERT_FALSE(hidden.isNull());
  EXPECT_EQ(inkIn(hidden, boxInside(links(w)[1]->LiveCond(), 100)), 0);
  EXPECT_GE(inkIn(hidden, boxInside(states(w)[1]->LiveCond(), 100)), 8);
  w->Scheme->SetModified(false);
}

TEST_F(FsmPicture, RefusesAPictureTooLargeToMake)
{
  // A state far out: its picture would take over 80 million pixels, which
  // memory could still hold but the command bounds.
  const QString path = dir.file(QStringLiteral("далеко.fsm"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fsmfixtures::FileBuilder(8, 1)
                   .pins({QStringLiteral("a")}, {QStringLiteral("q")})
                   .state(1, 9000, 9000, "S")
                   .bytes());
  }
  TFSMChild* w = openThroughMenu(path);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(states(w).size(), 1);
  const QString picture = dir.file(QStringLiteral("далеко.bmp"));
  ui.fileNames.push_back(picture);
  choose(w->PrintToFileAction);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Схема слишком велика для картинки: далеко.fsm"));
  EXPECT_FALSE(QFile::exists(picture));
}

// A window manager writes a title in a bold face of the title-bar font
// between the window's icon and its buttons, and cuts what does not fit:
// the dialogs of a state and of a label are wide enough for their titles.
TEST_F(FsmWindow, ItsDialogsAreWideEnoughForTheirTitles)
{
  InitModule->HideFsmCond = false;  // every label on the screen, to be clicked
  TFSMChild* w = drawMachine(dir.file(QStringLiteral("заголовки.fsm")));
  ASSERT_NE(w, nullptr);
  TfsmElement* state = states(w)[0];
  TfsmCond* output = state->LiveCond();
  ASSERT_NE(output, nullptr);
  const testsupport::RealDialogs real;
  struct Seen {
    QString title;
    int width;
    int minimumWidth;
  };
  QList<Seen> seen;
  testsupport::EscapeEveryModal escape([&](QWidget& dialog) {
    seen.push_back({dialog.windowTitle(), dialog.width(), dialog.minimumWidth()});
  });
  doubleClick(w->PaintBox1, QPoint(state->X, state->Y));
  doubleClick(w->PaintBox1, QPoint(output->X + 3, output->Y + 3));
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0].title, QStringLiteral("Название состояния"));
  EXPECT_EQ(seen[1].title, QStringLiteral("Настройка машины состояний"));
  QFont font = QApplication::font("QTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  for (const Seen& dialog : seen) {
    SCOPED_TRACE(dialog.title.toStdString());
    // The text, and the icon, three buttons and the frame's ends, each at
    // least as wide as the text is high.
    const int title = metrics.horizontalAdvance(dialog.title) + 5 * metrics.height();
    EXPECT_GE(dialog.minimumWidth, title);
    EXPECT_GE(dialog.width, title);
  }
}
