/*
 * Tests the scheme editor window by sending mouse and key events to its drawing area and calling
 * its commands. The window's mode number decides what a click does: select, move, link, place pins
 * or elements, number, or paste. Flags added to the mode word tell whether an operation is running
 * and whether an object hangs on the cursor. The frame around the window is replaced by a
 * recording host, and modal dialogs and questions are answered by scripts queued before the click
 * that opens them. Further tests cover the helpers and the dialogs themselves.
 */
#include "support/RealDialogs.h"
#include "scheme/ChildWin.h"

#include "TestWindow.h"
#include "platform/ClampSpinBox.h"
#include "support/SpinValue.h"
#include "support/TestSupport.h"
#include "model/Driver.h"
#include "platform/BusyGuard.h"
#include "platform/ScriptedUi.h"
#include "scheme/Connect.h"
#include "scheme/EditorHelpers.h"
#include "scheme/EditorHost.h"
#include "scheme/InsertElementForm.h"
#include "scheme/InsertPinForm.h"
#include "scheme/OpenSymbolFile.h"
#include "model/LogicElements.h"
#include "scheme/Scheme.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Entitys;

namespace {

// A frame stand-in that records what the editor asks of it.
class TestHost final : public TEditorHost
{
public:
  // Installs itself as the host of the editor; the destructor restores the previous one.
  TestHost() { m_previous = SetEditorHost(this); }
  ~TestHost() override { SetEditorHost(m_previous); }
  void PressModeButton(int mode) override { pressed << mode; }
  void AllZoomUpdate() override { ++zoomUpdates; }
  // The flag is handed back by IsPasteEnabled(), so a copy made by the editor enables its next
  // paste.
  void SetClipboardFull(bool full) override { clipboardFull = full; }
  bool IsPasteEnabled() const override { return clipboardFull; }
  void TakeEditStates(bool cut, bool copy, bool del, bool) override { states = {cut, copy, del}; }
  // Writes no file. A successful save clears the modified flag, which the real outcome of a save
  // would do as well; a failed one leaves it set.
  bool SaveDocument(TMDIChild& window) override
  {
    saved << &window;
    if (saveSucceeds)
      window.Scheme->SetModified(false);
    return saveSucceeds;
  }
  // Accepts the proposed name without asking.
  QString ChooseFsmFile(const QString& name) override { return name; }
  bool IsSchemeWorkChecked() const override { return schemeWork; }
  QString ProjectDir() const override { return {}; }
  QString ErrorFilePath() const override { return {}; }
  QString ProjectName() const override { return {}; }
  TMDIChild* ActiveChild() const override { return nullptr; }
  QList<TMDIChild*> Children() const override { return {}; }
  void FocusActiveChild() override {}
  bool TranslateSchemeForDebug(const QString&, const QString&, TScheme&) override { return false; }
  QPrinter* Printer() override { return nullptr; }
  bool ExecPrintDialog() override { return false; }

  QList<int> pressed;
  int zoomUpdates = 0;
  bool clipboardFull = false;
  QList<bool> states;
  QList<TMDIChild*> saved;
  bool saveSucceeds = true;
  bool schemeWork = false;

private:
  TEditorHost* m_previous;
};

// Opens one editor window per test and supplies mouse helpers in drawing area coordinates. The
// settings, host and scripted answers are members, so they exist before SetUp() builds the window
// and outlast its removal in TearDown().
class ChildWinTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The expected coordinates below are multiples of this step.
    settings.module.GridStep = 10;
    settings.module.AutoSavePeriod = 1;
    window = new TMDIChild();
    window->resize(800, 600);
    window->show();
    // Painting and mouse input need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Owned by the window, so it is valid no longer than the window is.
    box = window->PaintBox1;
  }
  void TearDown() override
  {
    // A test may have closed the window already, in which case the guarded pointer is null.
    if (window) {
      // Otherwise closing would ask about unsaved changes, with no scripted answer waiting.
      window->Scheme->SetModified(false);
      window->close();
      // Closing may merely schedule the deletion; deleting here finishes it before the host and
      // settings go. If the window is already gone, the pointer is null and nothing happens.
      delete window.data();
    }
  }
  void click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
  {
    QTest::mousePress(box, Qt::LeftButton, mods, p);
    QTest::mouseRelease(box, Qt::LeftButton, mods, p);
  }
  // Goes through the midpoint, so the editor sees two moves with the button held, not a jump from
  // press to release.
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
  {
    QTest::mousePress(box, Qt::LeftButton, mods, from);
    moveTo(from + (to - from) / 2, mods, Qt::LeftButton);
    moveTo(to, mods, Qt::LeftButton);
    QTest::mouseRelease(box, Qt::LeftButton, mods, to);
  }
  // Builds the event by hand to state which buttons and modifiers are held, and delivers it before
  // returning.
  void moveTo(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButtons buttons = Qt::NoButton)
  {
    QMouseEvent move(QEvent::MouseMove, p, box->mapToGlobal(p), Qt::NoButton, buttons, mods);
    QApplication::sendEvent(box, &move);
  }
  QString panel(int i) const { return window->StatusText(i); }
  // Keeps the order of the scheme's list; callers rely on later insertions coming later.
  QList<TEntity*> ofKind(bool (*test)(const TEntity*)) const
  {
    QList<TEntity*> out;
    for (TEntity* e : window->Scheme->EntityList())
      if (test(e))
        out << e;
    return out;
  }

  TestSettings settings;
  TestHost host;
  ScriptedUi ui;
  QPointer<TMDIChild> window;
  QWidget* box = nullptr;
};

}  // namespace

TEST(EditorHelpers, SnapToGridTruncatesTowardZero)
{
  const struct {
    // Division drops the fraction toward zero: 25 gives 20, -15 gives -10 and -7 gives 0. A grid
    // of 0 leaves the value alone, where dividing would fail.
    int v, g, expected;
  } cases[] = {{25, 10, 20}, {30, 10, 30}, {-15, 10, -10}, {7, 0, 7}, {-7, 10, 0}, {19, 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.v).arg(c.g).toStdString());
    EXPECT_EQ(SnapToGrid(c.v, c.g), c.expected);
  }
}

TEST(EditorHelpers, ShortStringKeepsFortyCharactersAndTheBytesAfterThem)
{
  // One length byte, forty characters and one spare byte.
  char field[42];
  std::fill(std::begin(field), std::end(field), 'z');
  CopyToShortString(field, QByteArray(45, 'a'));
  EXPECT_EQ(field[0], 40);
  EXPECT_EQ(QByteArray(field + 1, 40), QByteArray(40, 'a'));
  CopyToShortString(field, "bc");
  EXPECT_EQ(field[0], 2);
  // Two characters are written and the rest of the field is left, so the first two old letters
  // still follow.
  EXPECT_EQ(QByteArray(field + 1, 4), QByteArray("bcaa"));
}

TEST_F(ChildWinTest, EveryModeShowsItsStatusTextAndPressesItsButton)
{
  const struct {
    // Mode 9 has no text of its own and gets the fallback. Modes 14 and 20 show a running number,
    // which starts at 1.
    unsigned mode;
    const char* text;
  } cases[] = {{1, "Выбор"},        {2, "Перемещение"},     {3, "Масштаб"},
               {4, "Связь"},        {5, "Вывод"},           {6, "Растягивание"},
               {7, "Перемещение связи"}, {10, "Перемещаем"}, {11, "Элемент"},
               {12, "Соединитель"}, {13, "Вставка из буфера"}, {14, "Элемент № 1"},
               {15, "Символ"},      {16, "Машина состояний"}, {20, "Вывод № 1"},
               {9, "Не знаю"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    window->SetMode(c.mode);
    EXPECT_EQ(panel(1), QString::fromUtf8(c.text));
    EXPECT_EQ(host.pressed.last(), int(c.mode));
  }
  window->SetMode(4);
  // The mode actions exclude each other: checking one clears the other.
  EXPECT_TRUE(window->SetModeWireAction->isChecked());
  EXPECT_FALSE(window->SetModeSelectAction->isChecked());
}

TEST_F(ChildWinTest, MousePositionsSnapToTheGridAtEveryZoom)
{
  window->SetMode(2);  // a mode in which clicks change nothing
  click(QPoint(14, 16));
  // Mouse points go to the nearest grid point, unlike SnapToGrid(): 16 becomes 20, not 10.
  EXPECT_EQ(window->LastPointValue(), QPoint(10, 20));
  window->ZoomInActionExecute();
  window->ZoomInActionExecute();
  ASSERT_EQ(window->Scheme->Zoom, 200);
  click(QPoint(44, 36));
  // The zoom is divided out first: (44, 36) at 200 percent is (22, 18), which snaps to (20, 20).
  EXPECT_EQ(window->LastPointValue(), QPoint(20, 20));
  EXPECT_EQ(panel(3), QStringLiteral("Zoom:200"));
}

TEST_F(ChildWinTest, ZoomStaysWithinItsRangeAndResizesTheSheet)
{
  window->ZoomMaxActionExecute();
  EXPECT_EQ(window->Scheme->Zoom, 400);
  window->ZoomInActionExecute();
  // At the upper limit a further step changes nothing; the same holds at 50 below.
  EXPECT_EQ(window->Scheme->Zoom, 400);
  // The sheet's width follows the zoom: four times the base at 400 and half of it at 50.
  EXPECT_EQ(box->width(), settings.module.MaxWidth * 4);
  window->ZoomNormalActionExecute();
  window->ZoomOutActionExecute();
  EXPECT_EQ(window->Scheme->Zoom, 50);
  window->ZoomOutActionExecute();
  EXPECT_EQ(window->Scheme->Zoom, 50);
  EXPECT_EQ(box->width(), settings.module.MaxWidth / 2);
  // Five zoom commands ran, two of them at a limit.
  EXPECT_GE(host.zoomUpdates, 5);
}

TEST_F(ChildWinTest, LinkModeDrawsSegmentsIntoOneChainUntilEscAndManipulation)
{
  window->SetMode(4);
  click(QPoint(100, 100));
  // The first click sets the start point and marks the operation as running, while the mode number
  // stays 4.
  EXPECT_EQ(window->ModeWord(), 4u | TMDIChild::kRunning);
  moveTo(QPoint(200, 100));
  click(QPoint(200, 100));
  moveTo(QPoint(200, 200));
  click(QPoint(200, 200));
  const QList<TEntity*> links = ofKind(&TScheme::IsLink);
  // Three clicks give two links, because the end of one segment is the start of the next.
  ASSERT_EQ(links.size(), 2);
  auto* first = static_cast<TLink*>(links[0]);
  auto* second = static_cast<TLink*>(links[1]);
  ASSERT_NE(first->Chain, nullptr);
  EXPECT_EQ(first->Chain, second->Chain);
  QTest::keyClick(box, Qt::Key_Escape);
  // Esc ends the line but stays in link mode.
  EXPECT_EQ(window->ModeWord(), 4u);
  window->ManipActionExecute();
  EXPECT_EQ(window->ModeWord(), 4u);  // at rest the command changes nothing more
  window->SetMode(4);
  click(QPoint(300, 300));
  window->ManipActionExecute();
  // During a running line the same command goes back to selection.
  EXPECT_EQ(window->GetMode(), 1);
}

TEST_F(ChildWinTest, DriverPinModeKeepsPlacingPinsWithTheDialogsName)
{
  TInsertPinForm form;
  // The editor finds the form through this global pointer, which is cleared again before the form
  // goes out of scope.
  InsertPinForm = &form;
  // Has to be queued before the click, since the dialog runs inside it and blocks until the script
  // closes it.
  ui.dialogs.push_back([](QDialog& d) {
    auto& f = static_cast<TInsertPinForm&>(d);
    f.NamePin->setEditText(QStringLiteral("X1"));
    f.OKBtnClick();
    d.accept();
  });
  window->SetMode(5);
  click(QPoint(50, 50));  // the release opens the dialog
  EXPECT_EQ(window->ModeWord(), 5u | TMDIChild::kRunning);
  // As with a real mouse, the pointer arrives before it presses.
  moveTo(QPoint(60, 60));
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(60, 60));
  // Pressing hangs the new pin on the cursor, and the release drops it.
  EXPECT_TRUE(window->ModeWord() & TMDIChild::kObjectOnCursor);
  moveTo(QPoint(120, 80), {}, Qt::LeftButton);
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(120, 80));
  EXPECT_EQ(window->ModeWord(), 5u | TMDIChild::kRunning);
  moveTo(QPoint(300, 80));
  // One dialog script was queued, so this second pin must come without asking again.
  click(QPoint(300, 80));
  const QList<TEntity*> pins = ofKind(&TScheme::IsDriverPin);
  ASSERT_EQ(pins.size(), 2);
  EXPECT_EQ(pins[0]->Name, QStringLiteral("X1"));
  // The pin lies where the button was released, not at (60, 60) where it was pressed.
  EXPECT_EQ(QPoint(pins[0]->GetX(), pins[0]->GetY()), QPoint(120, 80));
  EXPECT_EQ(QPoint(pins[1]->GetX(), pins[1]->GetY()), QPoint(300, 80));
  InsertPinForm = nullptr;
}

TEST_F(ChildWinTest, BandSelectionAndDragUndoInOneStep)
{
  TScheme& doc = *window->Scheme;
  TElement* a = doc.Insert<TElement>();
  a->Place(100, 100, 0, 0);
  a->SetShown(true);
  TElement* b = doc.Insert<TElement>();
  b->Place(100, 200, 0, 0);
  b->SetShown(true);
  // Starts a new undo step, so that the undo below takes back the drag and not the setup.
  doc.UndoList.BeginGroup();
  drag(QPoint(50, 50), QPoint(300, 300));
  // The band encloses both elements.
  EXPECT_EQ(doc.Selection.size(), 2);
  EXPECT_TRUE(window->DeleteAction->isEnabled());
  // The grab point is on a, but both selected elements move by (50, 20).
  drag(QPoint(110, 110), QPoint(160, 130));
  // The mode changes to 10 during a drag and must return to selection.
  EXPECT_EQ(window->GetMode(), 1);
  EXPECT_EQ(QPoint(a->X, a->Y), QPoint(150, 120));
  EXPECT_EQ(QPoint(b->X, b->Y), QPoint(150, 220));
  // One undo moves both elements back.
  window->UndoExecute();
  EXPECT_EQ(QPoint(a->X, a->Y), QPoint(100, 100));
  EXPECT_EQ(QPoint(b->X, b->Y), QPoint(100, 200));
}

namespace {
// Collects the regions painted on a widget.
class PaintRecorder final : public QObject
{
public:
  QRegion painted;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    // Regions add up over several paint events until the test resets them. Returning false lets
    // the widget go on and paint as usual.
    if (event->type() == QEvent::Paint)
      painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};
}  // namespace

// Compares the back buffer before and after each drag step. A changed pixel outside the painted
// region would leave a stale picture on the screen.
TEST_F(ChildWinTest, EveryPixelADragStepChangesIsPaintedOnTheScreen)
{
  TScheme& doc = *window->Scheme;
  for (int i = 0; i < 3; ++i) {
    TElement* e = doc.Insert<TElement>();
    e->Place(100 + 150 * i, 100 + 40 * i, 0, 0);
    e->SetShown(true);
  }
  TLink* link = doc.InsertLink();
  link->Place(60, 300, 400, 300);
  link->SetShown(true);
  // Handles the paint events still pending from the setup before recording begins.
  QApplication::processEvents();
  PaintRecorder recorder;
  box->installEventFilter(&recorder);
  // The band ends at y 250, so the link at y 300 is left out of the selection.
  drag(QPoint(50, 50), QPoint(700, 250));  // the three elements
  QApplication::processEvents();
  ASSERT_EQ(doc.Selection.size(), 3);
  // The button stays down through all the steps below.
  QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(110, 110));
  QApplication::processEvents();
  // The elements are moved down across the resting link, so pixels that it gets back are compared
  // too.
  for (QPoint to : {QPoint(130, 110), QPoint(150, 140), QPoint(90, 250), QPoint(20, 310)}) {
    SCOPED_TRACE(testing::Message() << "to " << to.x() << "," << to.y());
    const QImage before = window->BackBuffer().copy();
    // Keeps the paints of earlier steps from covering for this one.
    recorder.painted = QRegion();
    moveTo(to, Qt::NoModifier, Qt::LeftButton);
    QApplication::processEvents();
    const QImage& after = window->BackBuffer();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    const QPoint origin = window->ScrollPosition();
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x)
        if (after.pixel(x, y) != before.pixel(x, y)) {
          ++changed;
          // The buffer holds the visible part of the sheet; adding the scroll position turns its
          // pixels into widget coordinates, which the paint regions use.
          ASSERT_TRUE(recorder.painted.contains(origin + QPoint(x, y))) << x << "," << y;
        }
    // Without a changed pixel the check above would pass without testing anything.
    EXPECT_GT(changed, 0);
    // Only the moving pictures' neighbourhood is painted, not the window.
    EXPECT_FALSE((QRegion(QRect(origin, after.size())) - recorder.painted).isEmpty());
  }
  QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 310));
  box->removeEventFilter(&recorder);
}

TEST_F(ChildWinTest, DeleteAndUndoBringTheSelectionBack)
{
  TScheme& doc = *window->Scheme;
  TElement* a = doc.Insert<TElement>();
  a->Place(100, 100, 0, 0);
  a->SetName(QStringLiteral("A"));
  a->SetShown(true);
  doc.UndoList.BeginGroup();
  click(QPoint(110, 110));
  ASSERT_EQ(doc.Selection.size(), 1);
  // Del and Ctrl+Z belong to the frame, which runs these two commands on
  // the active window (the end-to-end tests press them).
  window->DeleteAction->trigger();
  EXPECT_EQ(doc.EntityCount(), 0);
  window->Undo->trigger();
  ASSERT_EQ(doc.EntityCount(), 1);
  // Read from the list again, because undo need not bring back the object that a points to.
  EXPECT_EQ(doc.EntityList().first()->Name, QStringLiteral("A"));
}

TEST_F(ChildWinTest, ClosingAModifiedWindowAsksAndKeepsItUnlessItsOwnSaveSucceeded)
{
  window->Scheme->SetModified(true);
  ui.answers.push_back(Ui::mrCancel);
  // Cancel keeps the window open without a save; the single entry in host.saved below confirms it.
  EXPECT_FALSE(window->close());
  EXPECT_EQ(ui.lastText(), QStringLiteral("Схема не сохранена! Сохранить?"));

  host.saveSucceeds = false;
  ui.answers.push_back(Ui::mrYes);
  // A save that was asked for but failed must not lose the drawing, so the window stays.
  EXPECT_FALSE(window->close());
  ASSERT_EQ(host.saved.size(), 1);
  EXPECT_EQ(host.saved[0], window.data());

  host.saveSucceeds = true;
  ui.answers.push_back(Ui::mrYes);
  EXPECT_TRUE(window->close());
  // The closed window is deleted by a posted event. No event loop runs here, so the event is
  // delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST_F(ChildWinTest, AutosaveWaitsForDragsPlacementsAndModalDialogs)
{
  TScheme& doc = *window->Scheme;
  TElement* a = doc.Insert<TElement>();
  a->Place(100, 100, 0, 0);
  a->SetShown(true);
  EXPECT_FALSE(window->IsAutosaveBlocked());
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(110, 110));
  EXPECT_EQ(window->GetMode(), 10);
  // A drag in progress blocks autosave from the press on, even before the mouse has moved.
  EXPECT_TRUE(window->IsAutosaveBlocked());
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(110, 110));
  EXPECT_FALSE(window->IsAutosaveBlocked());
  {
    BusyGuard busy;
    EXPECT_TRUE(window->IsAutosaveBlocked());
  }
  doc.SetModified(true);
  ui.answers.push_back(Ui::mrCancel);
  bool blockedInside = false;
  ui.answers.clear();
  // Runs while the dialog is open, the one moment at which the blocking by a modal dialog can be
  // seen.
  ui.dialogs.push_back([&](QDialog& d) {
    blockedInside = window->IsAutosaveBlocked();
    d.reject();
  });
  TInsertPinForm form;
  InsertPinForm = &form;
  window->SetMode(5);
  click(QPoint(300, 300));
  EXPECT_TRUE(blockedInside);
  EXPECT_FALSE(window->IsAutosaveBlocked());
  InsertPinForm = nullptr;
  // The period of 1 set by the fixture is in minutes, the timer's interval in milliseconds.
  EXPECT_EQ(window->AutosaveTimer->interval(), 60000);
}

TEST_F(ChildWinTest, PictureIsATwoColourBitmapFortyWiderAndTwentyHigher)
{
  testsupport::TempDir dir;
  TScheme& doc = *window->Scheme;
  TElement* a = doc.Insert<TElement>();
  a->Place(100, 100, 0, 0);
  int w = 0, h = 0;
  doc.GetExtents(w, h);
  // The name has no extension, so ".bmp" is added. An extension in capitals, tried below, counts
  // as present.
  ASSERT_TRUE(window->SavePicture(dir.file(QStringLiteral("plan"))));
  QImage saved(dir.file(QStringLiteral("plan.bmp")));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), QSize(w + 40, h + 20));
  EXPECT_EQ(saved.depth(), 1);
  bool anyBlack = false;
  for (int y = 0; y < saved.height(); ++y)
    for (int x = 0; x < saved.width(); ++x)
      anyBlack |= (saved.pixel(x, y) & 0xFFFFFF) == 0;
  EXPECT_TRUE(anyBlack);
  ASSERT_TRUE(window->SavePicture(dir.file(QStringLiteral("plan.BMP"))));
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("plan.BMP"))));
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("plan.BMP.bmp"))));
}

TEST_F(ChildWinTest, NumberingByNamesReportsItsOutcomeAndMarksTheSchemeModified)
{
  // Sets the fields directly. The starting numbers run against the order of the names, so the
  // numbering has something to change.
  auto add = [&](const QString& name, int number) {
    auto* e = window->Scheme->Insert<TAndElement>();
    e->Name = name;
    e->Number = number;
    return e;
  };
  TElement* second = add(QStringLiteral("AND2"), 1);
  TElement* first = add(QStringLiteral("AND1"), 2);
  // Cleared so that the check below sees the command's own effect.
  window->Scheme->SetModified(false);
  window->N22Click();
  EXPECT_EQ(panel(4), QStringLiteral("Схема пронумерована."));
  EXPECT_EQ(first->Number, 1);
  EXPECT_EQ(second->Number, 2);
  EXPECT_TRUE(window->Scheme->IsModified());

  // The digits are too large for a 32-bit number. The numbering is refused with one message, and
  // the scheme doesn't count as modified.
  add(QStringLiteral("AND99999999999"), 3);
  window->Scheme->SetModified(false);
  window->N22Click();
  EXPECT_EQ(panel(4), QStringLiteral("Схема не пронумерована."));
  EXPECT_FALSE(window->Scheme->IsModified());
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(ChildWinTest, KeysScrollTheSheet)
{
  // At 400 percent the sheet is much larger than the window, which leaves room to scroll both
  // ways.
  window->ZoomMaxActionExecute();
  window->SetScrollPosition(QPoint(500, 500));
  QTest::keyClick(box, Qt::Key_Right);
  QTest::keyClick(box, Qt::Key_Down);
  // An arrow key scrolls by 32 pixels.
  EXPECT_EQ(window->ScrollPosition(), QPoint(532, 532));
  QTest::keyClick(box, Qt::Key_Left);
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(window->ScrollPosition(), QPoint(500, 500));
  window->ScrollBox1MouseWheel(-120, Qt::ControlModifier);
  // One wheel notch down with Ctrl scrolls 75 pixels down; one notch up with Shift scrolls 15 to
  // the left.
  EXPECT_EQ(window->ScrollPosition(), QPoint(500, 575));
  window->ScrollBox1MouseWheel(120, Qt::ShiftModifier);
  EXPECT_EQ(window->ScrollPosition(), QPoint(485, 575));
}

TEST_F(ChildWinTest, ShownEntitiesAreOnTheBackBufferAndHidingRestoresTheGround)
{
  window->RedrawBuffer();
  // A snapshot of the bare ground; hiding the element must restore it pixel for pixel.
  const QImage empty = window->BackBuffer().copy();
  TElement* a = window->Scheme->Insert<TElement>();
  a->Place(100, 100, 0, 0);
  a->SetShown(true);
  EXPECT_NE(window->BackBuffer(), empty);
  a->SetShown(false);
  EXPECT_EQ(window->BackBuffer(), empty);
}

namespace {
// Finds the pin with the given index among those of one direction, where 0 is an input and 1 an
// output. If there is none, the result is (0, 0), which a caller can't tell from a real position.
QPoint pinAt(TElement* e, int direction, int index)
{
  int n = 0;
  // The counter advances on pins of the right direction alone, because && skips the rest.
  for (TInOut* pin : std::as_const(e->Pins))
    if (pin->Direction == direction && n++ == index)
      return QPoint(pin->GetX(), pin->GetY());
  return {};
}
}  // namespace

// Walks through a whole session in one window, then in a second one. Later steps build on earlier
// ones: the link needs the placed gate and timer, and the reopened drawing is compared with the
// saved one.
TEST_F(ChildWinTest, DrawNumberEditCopySaveAndReopenAScheme)
{
  testsupport::TempDir dir;
  // Files named without a folder now land in the temporary directory.
  QDir::setCurrent(dir.path());
  const QString file = dir.file(QStringLiteral("plan.qvs"));
  window->Scheme->SetFileName(file);
  TInsertElementForm elementForm;
  InsertElementForm = &elementForm;
  TInsertPinForm pinForm;
  InsertPinForm = &pinForm;
  // Queues the answer for the next element dialog. The arguments are captured by value because the
  // script runs after this call has returned. The kind is set before the count, since it decides
  // the count field's range.
  auto chooseKind = [&](int kind, int count) {
    ui.dialogs.push_back([kind, count](QDialog& d) {
      auto& f = static_cast<TInsertElementForm&>(d);
      f.FormActivate();
      f.ComboBox1->setCurrentIndex(kind);
      f.CSpinEdit2->setValue(count);
      f.Button1Click();
      d.accept();
    });
  };
  // Moves first, so that the object on the cursor is at the point before the press.
  auto place = [&](QPoint p) {
    moveTo(p);
    QTest::mousePress(box, Qt::LeftButton, {}, p);
    QTest::mouseRelease(box, Qt::LeftButton, {}, p);
  };
  // An AND with three inputs and a timer.
  window->SetMode(11);
  chooseKind(0, 3);
  // The click on an empty spot opens the dialog, and the next one puts the element down. The mode
  // stays, so the timer needs no new SetMode().
  click(QPoint(600, 600));
  place(QPoint(100, 100));
  chooseKind(4, 1);
  click(QPoint(600, 600));
  place(QPoint(300, 100));
  QList<TEntity*> elements = ofKind(&TScheme::IsElement);
  ASSERT_EQ(elements.size(), 2);
  auto* gate = static_cast<TElement*>(elements[0]);
  auto* timer = static_cast<TElement*>(elements[1]);
  EXPECT_EQ(gate->Type, QStringLiteral("and"));
  EXPECT_EQ(gate->GetInCount(), 3);
  EXPECT_EQ(gate->Name, QStringLiteral("AND"));
  EXPECT_EQ(timer->Type, QStringLiteral("timer"));
  EXPECT_EQ(timer->Name, QStringLiteral("Timer"));

  // Two driver pins.
  for (const char* name : {"X1", "Y1"}) {
    ui.dialogs.push_back([name](QDialog& d) {
      auto& f = static_cast<TInsertPinForm&>(d);
      f.NamePin->setEditText(QString::fromLatin1(name));
      f.OKBtnClick();
      d.accept();
    });
    window->SetMode(5);
    click(QPoint(600, 700));
    place(QPoint(name[0] == 'X' ? 20 : 500, 300));
    // Ends the repeated placing; otherwise the next pin would take the old name without a dialog.
    window->EscActionExecute();
  }
  EXPECT_EQ(ofKind(&TScheme::IsDriverPin).size(), 2);

  // A link from the gate's output to the timer's first input.
  window->SetMode(4);
  click(pinAt(gate, 1, 0));
  moveTo(pinAt(timer, 0, 0));
  click(pinAt(timer, 0, 0));
  window->EscActionExecute();
  const QList<TEntity*> links = ofKind(&TScheme::IsLink);
  ASSERT_EQ(links.size(), 1);
  auto* link = static_cast<TLink*>(links[0]);
  ASSERT_NE(link->Chain, nullptr);
  // The prefix comes from the file name, plan.qvs, without its extension.
  EXPECT_EQ(link->Chain->Name, QStringLiteral("plan_chain000001"));
  EXPECT_EQ(link->Name, QStringLiteral("_link000001"));

  // Numbering by clicks.
  window->SetMode(1);
  window->OrderActionExecute();
  EXPECT_EQ(window->GetMode(), 14);
  click(QPoint(gate->X + 20, gate->Y + 10));
  // The status shows the number that the next click will give.
  EXPECT_EQ(panel(1), QStringLiteral("Элемент № 2"));
  click(QPoint(timer->X + 20, timer->Y + 10));
  EXPECT_EQ(gate->Number, 1);
  EXPECT_EQ(timer->Number, 2);
  // With both elements numbered, the mode falls back to selection by itself.
  EXPECT_EQ(window->GetMode(), 1);

  // Copy the gate and paste it elsewhere: a third element, named like it.
  window->Scheme->ClearSelection();
  click(QPoint(gate->X + 20, gate->Y + 10));
  ASSERT_EQ(window->Scheme->Selection.size(), 1);
  window->CopyActionExecute();
  EXPECT_TRUE(host.clipboardFull);
  window->PasteActionExecute();
  EXPECT_EQ(window->GetMode(), 13);
  moveTo(QPoint(100, 400));
  // The pasted element follows the cursor until this click puts it down.
  click(QPoint(100, 400));
  EXPECT_EQ(window->GetMode(), 1);
  elements = ofKind(&TScheme::IsElement);
  ASSERT_EQ(elements.size(), 3);
  EXPECT_EQ(elements[2]->Name, QStringLiteral("AND"));
  // The original is at y 100, so this tells the copy from a paste left on top of it.
  EXPECT_GT(elements[2]->GetY(), 300);

  // Save, close, reopen: the same drawing.
  ASSERT_TRUE(window->Scheme->SaveToFile());
  // Turns the drawing into text lines for comparison. Entities that aren't elements get -1 in
  // place of a number.
  auto describe = [](TScheme& doc) {
    QStringList lines;
    for (TEntity* e : doc.EntityList()) {
      const auto* el = dynamic_cast<TElement*>(e);
      lines << QStringLiteral("%1 %2 %3 %4 %5").arg(e->Type, e->Name).arg(e->GetX()).arg(e->GetY()).arg(el ? el->Number : -1);
    }
    lines.sort();  // a file lists junctions in its own order
    return lines;
  };
  const QStringList before = describe(*window->Scheme);
  // Closes without a question, because the save has cleared the modified state.
  EXPECT_TRUE(window->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(window.isNull());
  // TearDown() will remove this window. The box member still refers to the old one and must not be
  // used from here on.
  window = new TMDIChild();
  window->Scheme->SetFileName(file);
  ASSERT_EQ(window->Scheme->LoadFromFile(), TScheme::LoadResult::Loaded);
  EXPECT_EQ(describe(*window->Scheme), before);
  EXPECT_EQ(window->Scheme->ElementCount(), 3);

  // Print to a PDF file: one page, not empty.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.file(QStringLiteral("plan.pdf")));
  ASSERT_TRUE(window->PrintPicture(printer));
  const QByteArray pdf = testsupport::readFile(dir.file(QStringLiteral("plan.pdf")));
  EXPECT_GT(pdf.size(), 1000);
  // The character after the word keeps "/Type /Pages", the page tree, out of the count.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
  ASSERT_TRUE(window->SavePicture(dir.file(QStringLiteral("plan"))));
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("plan.bmp"))));
  InsertElementForm = nullptr;
  InsertPinForm = nullptr;
}

TEST_F(ChildWinTest, ClickOnAnElementInElementModeCopiesItThroughTheClipboardFile)
{
  testsupport::TempDir dir;
  QDir::setCurrent(dir.path());
  TInsertElementForm form;
  InsertElementForm = &form;
  // This number is appended to the copied name and then raised: AND5 becomes AND53, and the
  // counter 4.
  form.RunningNumber = 3;
  TElement* e = window->Scheme->InsertAnd(1);
  e->SetInCount(3);
  e->Place(100, 100, 0, 0);
  e->SetName(QStringLiteral("AND5"));
  e->SetNumber(7);
  e->SetShown(true);
  host.clipboardFull = true;
  window->SetMode(11);
  // No dialog is scripted: a click on an element copies it, where a click on an empty spot would
  // ask.
  click(QPoint(110, 110));
  const QList<TEntity*> elements = ofKind(&TScheme::IsElement);
  ASSERT_EQ(elements.size(), 2);
  auto* copy = static_cast<TElement*>(elements[1]);
  EXPECT_EQ(copy->Name, QStringLiteral("AND53"));
  EXPECT_EQ(copy->Number, 7);
  EXPECT_EQ(copy->GetInCount(), 3);
  // The copy starts exactly on the original and stays on the cursor, ready to be moved.
  EXPECT_EQ(QPoint(copy->X, copy->Y), QPoint(e->X, e->Y));
  EXPECT_EQ(form.RunningNumber, 4);
  EXPECT_EQ(window->ModeWord(), 11u | TMDIChild::kRunning | TMDIChild::kObjectOnCursor);
  EXPECT_EQ(window->CursorObjectValue(), copy);
  // The file holds one element now: pasting it as a selection is refused.
  EXPECT_FALSE(host.clipboardFull);
  EXPECT_FALSE(window->Scheme->PasteFromClipboard(300, 300));
  EXPECT_EQ(ofKind(&TScheme::IsElement).size(), 2);
  InsertElementForm = nullptr;
}

TEST_F(ChildWinTest, InsertElementDialogStartsOnAndWithItsCountField)
{
  TInsertElementForm form;
  // The second round starts from the timer kind left by the first, so the checks at its start show
  // that opening resets the form.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    form.show();
    EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("AND"));
    EXPECT_FALSE(form.LabelInputs->isHidden());
    EXPECT_EQ(form.CSpinEdit2->maximum(), 8);
    EXPECT_TRUE(form.TimerValue->isHidden());
    // For this kind the count means outputs, up to 10, where the first kind counted inputs up to
    // 8.
    form.ComboBox1->setCurrentIndex(8);
    EXPECT_FALSE(form.LabelOutputs->isHidden());
    EXPECT_EQ(form.CSpinEdit2->maximum(), 10);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("Decoder"));
    form.CSpinEdit2->setValue(4);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("Decoder"));
    // These kinds have no count to choose, so the field is hidden.
    for (int k : {17, 19, 20}) {
      form.ComboBox1->setCurrentIndex(k);
      EXPECT_TRUE(form.CSpinEdit2->isHidden());
    }
    form.ComboBox1->setCurrentIndex(4);
    EXPECT_FALSE(form.TimerValue->isHidden());
    EXPECT_EQ(testsupport::spinValue(form.TimerValue), settings.module.TimerMin);
    EXPECT_EQ(form.TimerValue->singleStep(), settings.module.TimerIncrement);
    form.hide();
  }
  EXPECT_EQ(form.ComboBox1->itemText(0), QStringLiteral("\"И\""));
  EXPECT_EQ(form.ComboBox1->itemText(20), QStringLiteral("\"\"Переход\""));
  form.Button3Click();
  EXPECT_EQ(form.Button3->text(), QStringLiteral("Просмотр <<"));
  const QImage preview = form.PreviewImage();
  // The search stops at the first pixel that isn't black, proof enough that something was drawn.
  bool drawn = false;
  for (int y = 0; y < preview.height() && !drawn; ++y)
    for (int x = 0; x < preview.width() && !drawn; ++x)
      drawn = (preview.pixel(x, y) & 0xFFFFFF) != 0;
  EXPECT_TRUE(drawn);
}

TEST_F(ChildWinTest, SymbolChooserAcceptsOnlyASymbolFileName)
{
  TfmOpenSymbolFile form;
  // The name needs characters before ".qvy", and a folder doesn't count as such. The ending may be
  // followed by more, as the last case shows.
  const struct {
    const char* path;
    bool accepted;
  } cases[] = {{"", false}, {"a.qvs", false}, {".qvy", false}, {"dir/.qvy", false}, {"x.qvy", true},
               {"C:\\s\\m.qvy.bak", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The result of the previous case would otherwise remain and pass for this one.
    form.setResult(0);
    form.FilenameEdit->setText(QString::fromUtf8(c.path));
    form.Button1Click();
    EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted);
  }
  form.show();
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("Symbol"));
  form.Edit1->clear();
  form.FilenameEdit->setText(QStringLiteral("x.qvy"));
  form.Button1Click();
  // Clearing the default name is allowed: the form passes on an empty one.
  EXPECT_EQ(form.ElementName, QString());
}

TEST(ChainJoinDialog, NeedsANameWhicheverButtonAndOffersTheFirstChain)
{
  TfmConnect form;
  // Building the form is enough to make it the active join prompt.
  EXPECT_EQ(ChainJoinPrompt(), &form);
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    form.SetChains(QStringLiteral("plan_chain000001"), QStringLiteral("X1"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("plan_chain000001"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Edit1->clear();
    // With an empty name this button may not close the dialog either.
    form.BitBtn2->click();
    EXPECT_TRUE(form.isVisible());
    // A click on the second chain's label takes its name into the field.
    testsupport::mouseClick(form.lblChain2);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("X1"));
    form.BitBtn1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), int(Ui::mrYes));
  }
  ScriptedUi ui;
  // Accepts the offered name unchanged, which is that of the first chain.
  ui.dialogs.push_back([](QDialog& d) {
    static_cast<TfmConnect&>(d).BitBtn1->click();
  });
  QString name;
  EXPECT_TRUE(form.AskJoin(QStringLiteral("A"), QStringLiteral("B"), name));
  EXPECT_EQ(name, QStringLiteral("A"));
}
