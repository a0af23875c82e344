#include "scheme/ChildWin.h"

#include "TestWindow.h"
#include "support/TestSupport.h"
#include "model/Driver.h"
#include "platform/BusyGuard.h"
#include "platform/ScriptedUi.h"
#include "scheme/EditorHelpers.h"
#include "scheme/EditorHost.h"
#include "scheme/InsertPinForm.h"
#include "scheme/Scheme.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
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
  TestHost() { m_previous = SetEditorHost(this); }
  ~TestHost() override { SetEditorHost(m_previous); }
  void PressModeButton(int mode) override { pressed << mode; }
  void AllZoomUpdate() override { ++zoomUpdates; }
  void SetClipboardFull(bool full) override { clipboardFull = full; }
  bool IsPasteEnabled() const override { return clipboardFull; }
  void TakeEditStates(bool cut, bool copy, bool del, bool) override { states = {cut, copy, del}; }
  bool SaveDocument(TMDIChild& window) override
  {
    saved << &window;
    if (saveSucceeds)
      window.Scheme->SetModified(false);
    return saveSucceeds;
  }
  QString ChooseFsmFile(const QString& name) override { return name; }
  bool IsSchemeWorkChecked() const override { return schemeWork; }
  QString ProjectDir() const override { return {}; }
  QString ErrorFilePath() const override { return {}; }
  QString ProjectName() const override { return {}; }
  TMDIChild* ActiveChild() const override { return nullptr; }
  QList<TMDIChild*> Children() const override { return {}; }
  void FocusActiveChild() override {}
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

class ChildWinTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    settings.module.GridStep = 10;
    settings.module.AutoSavePeriod = 1;
    window = new TMDIChild();
    window->resize(800, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    box = window->PaintBox1;
  }
  void TearDown() override
  {
    if (window) {
      window->Scheme->SetModified(false);
      window->close();
      delete window.data();
    }
  }
  void click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
  {
    QTest::mousePress(box, Qt::LeftButton, mods, p);
    QTest::mouseRelease(box, Qt::LeftButton, mods, p);
  }
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
  {
    QTest::mousePress(box, Qt::LeftButton, mods, from);
    moveTo(from + (to - from) / 2, mods, Qt::LeftButton);
    moveTo(to, mods, Qt::LeftButton);
    QTest::mouseRelease(box, Qt::LeftButton, mods, to);
  }
  void moveTo(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButtons buttons = Qt::NoButton)
  {
    QMouseEvent move(QEvent::MouseMove, p, box->mapToGlobal(p), Qt::NoButton, buttons, mods);
    QApplication::sendEvent(box, &move);
  }
  QString panel(int i) const { return window->StatusText(i); }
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
    int v, g, expected;
  } cases[] = {{25, 10, 20}, {30, 10, 30}, {-15, 10, -10}, {7, 0, 7}, {-7, 10, 0}, {19, 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.v).arg(c.g).toStdString());
    EXPECT_EQ(SnapToGrid(c.v, c.g), c.expected);
  }
}

TEST(EditorHelpers, ShortStringKeepsFortyCharactersAndTheBytesAfterThem)
{
  char field[42];
  std::fill(std::begin(field), std::end(field), 'z');
  CopyToShortString(field, QByteArray(45, 'a'));
  EXPECT_EQ(field[0], 40);
  EXPECT_EQ(QByteArray(field + 1, 40), QByteArray(40, 'a'));
  CopyToShortString(field, "bc");
  EXPECT_EQ(field[0], 2);
  EXPECT_EQ(QByteArray(field + 1, 4), QByteArray("bcaa"));
}

TEST_F(ChildWinTest, EveryModeShowsItsStatusTextAndPressesItsButton)
{
  const struct {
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
  EXPECT_TRUE(window->SetModeWireAction->isChecked());
  EXPECT_FALSE(window->SetModeSelectAction->isChecked());
}

TEST_F(ChildWinTest, MousePositionsSnapToTheGridAtEveryZoom)
{
  window->SetMode(2);  // a mode in which clicks change nothing
  click(QPoint(14, 16));
  EXPECT_EQ(window->LastPointValue(), QPoint(10, 20));
  window->ZoomInActionExecute();
  window->ZoomInActionExecute();
  ASSERT_EQ(window->Scheme->Zoom, 200);
  click(QPoint(44, 36));
  EXPECT_EQ(window->LastPointValue(), QPoint(20, 20));
  EXPECT_EQ(panel(3), QStringLiteral("Zoom:200"));
}

TEST_F(ChildWinTest, ZoomStaysWithinItsRangeAndResizesTheSheet)
{
  window->ZoomMaxActionExecute();
  EXPECT_EQ(window->Scheme->Zoom, 400);
  window->ZoomInActionExecute();
  EXPECT_EQ(window->Scheme->Zoom, 400);
  EXPECT_EQ(box->width(), settings.module.MaxWidth * 4);
  window->ZoomNormalActionExecute();
  window->ZoomOutActionExecute();
  EXPECT_EQ(window->Scheme->Zoom, 50);
  window->ZoomOutActionExecute();
  EXPECT_EQ(window->Scheme->Zoom, 50);
  EXPECT_EQ(box->width(), settings.module.MaxWidth / 2);
  EXPECT_GE(host.zoomUpdates, 5);
}

TEST_F(ChildWinTest, LinkModeDrawsSegmentsIntoOneChainUntilEscAndManipulation)
{
  window->SetMode(4);
  click(QPoint(100, 100));
  EXPECT_EQ(window->ModeWord(), 4u | TMDIChild::kRunning);
  moveTo(QPoint(200, 100));
  click(QPoint(200, 100));
  moveTo(QPoint(200, 200));
  click(QPoint(200, 200));
  const QList<TEntity*> links = ofKind(&TScheme::IsLink);
  ASSERT_EQ(links.size(), 2);
  auto* first = static_cast<TLink*>(links[0]);
  auto* second = static_cast<TLink*>(links[1]);
  ASSERT_NE(first->Chain, nullptr);
  EXPECT_EQ(first->Chain, second->Chain);
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(window->ModeWord(), 4u);
  window->ManipActionExecute();
  EXPECT_EQ(window->ModeWord(), 4u);  // at rest the command changes nothing more
  window->SetMode(4);
  click(QPoint(300, 300));
  window->ManipActionExecute();
  EXPECT_EQ(window->GetMode(), 1);
}

TEST_F(ChildWinTest, DriverPinModeKeepsPlacingPinsWithTheDialogsName)
{
  TInsertPinForm form;
  InsertPinForm = &form;
  ui.dialogs.push_back([](QDialog& d) {
    auto& f = static_cast<TInsertPinForm&>(d);
    f.NamePin->setEditText(QStringLiteral("X1"));
    f.OKBtnClick();
    return int(QDialog::Accepted);
  });
  window->SetMode(5);
  click(QPoint(50, 50));  // the release opens the dialog
  EXPECT_EQ(window->ModeWord(), 5u | TMDIChild::kRunning);
  // As with a real mouse, the pointer arrives before it presses.
  moveTo(QPoint(60, 60));
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(60, 60));
  EXPECT_TRUE(window->ModeWord() & TMDIChild::kObjectOnCursor);
  moveTo(QPoint(120, 80), {}, Qt::LeftButton);
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(120, 80));
  EXPECT_EQ(window->ModeWord(), 5u | TMDIChild::kRunning);
  moveTo(QPoint(300, 80));
  click(QPoint(300, 80));
  const QList<TEntity*> pins = ofKind(&TScheme::IsDriverPin);
  ASSERT_EQ(pins.size(), 2);
  EXPECT_EQ(pins[0]->Name, QStringLiteral("X1"));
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
  doc.UndoList.BeginGroup();
  drag(QPoint(50, 50), QPoint(300, 300));
  EXPECT_EQ(doc.Selection.size(), 2);
  EXPECT_TRUE(window->DeleteAction->isEnabled());
  drag(QPoint(110, 110), QPoint(160, 130));
  EXPECT_EQ(window->GetMode(), 1);
  EXPECT_EQ(QPoint(a->X, a->Y), QPoint(150, 120));
  EXPECT_EQ(QPoint(b->X, b->Y), QPoint(150, 220));
  window->UndoExecute();
  EXPECT_EQ(QPoint(a->X, a->Y), QPoint(100, 100));
  EXPECT_EQ(QPoint(b->X, b->Y), QPoint(100, 200));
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
  QTest::keyClick(box, Qt::Key_Delete);
  EXPECT_EQ(doc.EntityCount(), 0);
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(doc.EntityCount(), 1);
  EXPECT_EQ(doc.EntityList().first()->Name, QStringLiteral("A"));
}

TEST_F(ChildWinTest, ClosingAModifiedWindowAsksAndKeepsItUnlessItsOwnSaveSucceeded)
{
  window->Scheme->SetModified(true);
  ui.answers.push_back(Ui::mrCancel);
  EXPECT_FALSE(window->close());
  EXPECT_EQ(ui.lastText(), QStringLiteral("Схема не сохранена! Сохранить?"));

  host.saveSucceeds = false;
  ui.answers.push_back(Ui::mrYes);
  EXPECT_FALSE(window->close());
  ASSERT_EQ(host.saved.size(), 1);
  EXPECT_EQ(host.saved[0], window.data());

  host.saveSucceeds = true;
  ui.answers.push_back(Ui::mrYes);
  EXPECT_TRUE(window->close());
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
  ui.dialogs.push_back([&](QDialog&) {
    blockedInside = window->IsAutosaveBlocked();
    return int(QDialog::Rejected);
  });
  TInsertPinForm form;
  InsertPinForm = &form;
  window->SetMode(5);
  click(QPoint(300, 300));
  EXPECT_TRUE(blockedInside);
  EXPECT_FALSE(window->IsAutosaveBlocked());
  InsertPinForm = nullptr;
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

TEST_F(ChildWinTest, KeysScrollTheSheet)
{
  window->ZoomMaxActionExecute();
  window->SetScrollPosition(QPoint(500, 500));
  QTest::keyClick(box, Qt::Key_Right);
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(window->ScrollPosition(), QPoint(532, 532));
  QTest::keyClick(box, Qt::Key_Left);
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(window->ScrollPosition(), QPoint(500, 500));
  window->ScrollBox1MouseWheel(-120, Qt::ControlModifier);
  EXPECT_EQ(window->ScrollPosition(), QPoint(500, 575));
  window->ScrollBox1MouseWheel(120, Qt::ShiftModifier);
  EXPECT_EQ(window->ScrollPosition(), QPoint(485, 575));
}

TEST_F(ChildWinTest, ShownEntitiesAreOnTheBackBufferAndHidingRestoresTheGround)
{
  window->RedrawBuffer();
  const QImage empty = window->BackBuffer().copy();
  TElement* a = window->Scheme->Insert<TElement>();
  a->Place(100, 100, 0, 0);
  a->SetShown(true);
  EXPECT_NE(window->BackBuffer(), empty);
  a->SetShown(false);
  EXPECT_EQ(window->BackBuffer(), empty);
}
