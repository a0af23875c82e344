// Every key of the frame's and the editor's commands pressed in the frame
// with a scheme window focused, and a whole editing session by keys and mouse.
#include "support/RealDialogs.h"
#include "support/ProgramFixture.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "debugger/DebugWatchList.h"
#include "model/Entity.h"
#include "scheme/ChildWin.h"
#include "scheme/InsertElementForm.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeFormat.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QToolButton>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Entitys;

namespace {

class EditingKeys : public testsupport::ProgramFixture
{
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    if (HasFatalFailure())
      return;
    child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
    ASSERT_NE(child, nullptr);
  }

  // The element or driver pin of that name (the first of several).
  TEntity* named(const QString& name) const
  {
    for (TEntity* e : child->Scheme->EntityList())
      if (e->Name == name && !TScheme::IsLink(e))
        return e;
    return nullptr;
  }
  QList<TEntity*> ofKind(bool (*test)(const TEntity*)) const
  {
    QList<TEntity*> out;
    for (TEntity* e : child->Scheme->EntityList())
      if (test(e))
        out << e;
    return out;
  }

  // Brings the frame to the front with the keyboard on the sheet, as a
  // click into the window does.
  void focusSheet()
  {
    ASSERT_TRUE(testsupport::activateAsUser(&frame()));
    paintBox(child)->setFocus(Qt::MouseFocusReason);
    settle();
  }
  // A click at a scheme point of the window (zoom 100: pixels are units).
  void clickAt(QPoint scheme) { click(paintBox(child), scheme); }
  // Select mode by its key, then a click on what lies at the point; a point
  // out of the window's view is scrolled into it first, as a user scrolls
  // to what he means to click.
  void selectAt(QPoint scheme)
  {
    focusSheet();
    press(Qt::Key_M);
    child->ScrollBox1->ensureVisible(scheme.x(), scheme.y());
    settle();
    ASSERT_TRUE(paintBox(child)->visibleRegion().contains(scheme)) << "the point is not in view";
    clickAt(scheme);
  }

  TMDIChild* child = nullptr;
};

// A key, the command that must run it (none: only the window's own key
// handling, or nothing), what the row needs first and what it changes.
struct KeyCase {
  const char* name;
  QKeySequence key;
  std::function<QAction*()> owner;
  std::function<void()> prepare;
  std::function<void()> check;
};

QKeySequence keys(const char* text)
{
  return QKeySequence(QLatin1String(text));
}

}  // namespace

TEST_F(EditingKeys, EveryKeyOfTheFrameAndTheEditorRunsItsOneCommand)
{
  TMainForm& f = frame();
  auto frameAction = [&f](const char* name) {
    return [&f, name] { return f.findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly); };
  };
  auto menuItem = [&f](const char* name) { return [&f, name] { return f.findChild<QAction*>(QLatin1String(name)); }; };
  auto childAction = [this](const char* name) {
    return [this, name] { return child->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly); };
  };
  auto mode = [this](int expected) { return [this, expected] { EXPECT_EQ(child->GetMode(), expected); }; };
  const QPoint counter(260, 60), reverser(560, 60), done(360, 50), x0(460, 170), x7(770, 50), comparer(560, 400);
  QPoint scrollBefore;
  int entitiesBefore = 0;
  qsizetype dialogsBefore = 0;

  const std::vector<KeyCase> cases = {
      {"W: link mode", keys("W"), frameAction("WireAction"), {}, mode(4)},
      {"E: element mode", keys("E"), frameAction("DeviceAction"), {}, mode(11)},
      {"I: driver-pin mode", keys("I"), frameAction("PinAction"), {}, mode(5)},
      {"M: select mode", keys("M"), frameAction("SelectAction"), {}, mode(1)},
      {"Esc: back to select mode", keys("Esc"), {}, [&] { press(Qt::Key_W); }, mode(1)},
      {"Del: delete the selection", keys("Del"), frameAction("DeleteAction"), [&] { selectAt(counter); },
       [&] { EXPECT_EQ(named(QStringLiteral("CNT1")), nullptr); }},
      {"Ctrl+Z: undo", keys("Ctrl+Z"), frameAction("UndoAction"), {},
       [&] { EXPECT_NE(named(QStringLiteral("CNT1")), nullptr); }},
      {"Shift+Ctrl+Z: no redo, nothing changes", keys("Shift+Ctrl+Z"), {},
       [&] { entitiesBefore = child->Scheme->EntityCount(); },
       [&] {
         EXPECT_EQ(child->Scheme->EntityCount(), entitiesBefore);
         EXPECT_NE(named(QStringLiteral("CNT1")), nullptr);
       }},
      {"Ctrl+C: copy", keys("Ctrl+C"), frameAction("CopyAction"), [&] { selectAt(counter); },
       [&] {
         EXPECT_TRUE(f.ClipboardFull);
         EXPECT_TRUE(QFile::exists(projectFile(QStringLiteral("clip.brd"))));
         EXPECT_NE(named(QStringLiteral("CNT1")), nullptr);
       }},
      {"Ctrl+V: paste mode", keys("Ctrl+V"), frameAction("PasteAction"), {},
       [&] {
         EXPECT_EQ(child->GetMode(), 13);
         press(Qt::Key_Escape);
         EXPECT_EQ(child->GetMode(), 1);
       }},
      {"Ctrl+X: cut", keys("Ctrl+X"), frameAction("CutAction"), [&] { selectAt(reverser); },
       [&] {
         EXPECT_EQ(named(QStringLiteral("RCNT1")), nullptr);
         EXPECT_TRUE(f.ClipboardFull);
       }},
      {"F: mirror the selected driver pin", keys("F"), frameAction("FlipHorAction"),
       [&] {
         selectAt(done);
         EXPECT_FALSE(named(QStringLiteral("C_DONE"))->Mirrored);
       },
       [&] { EXPECT_TRUE(named(QStringLiteral("C_DONE"))->Mirrored); }},
      {"Ctrl+D: the selected signals to the debugger", keys("Ctrl+D"), frameAction("AddSignalsToDebugAction"),
       [&] {
         selectAt(x0);
         EXPECT_EQ(DebugWatchList::Program().IndexOfName(QStringLiteral("X0")), -1);
       },
       [&] { EXPECT_GE(DebugWatchList::Program().IndexOfName(QStringLiteral("X0")), 0); }},
      {"D: the selected signals to the debugger", keys("D"), childAction("AddSignalsToDebugAction"),
       [&] {
         selectAt(x7);
         EXPECT_EQ(DebugWatchList::Program().IndexOfName(QStringLiteral("X7")), -1);
       },
       [&] { EXPECT_GE(DebugWatchList::Program().IndexOfName(QStringLiteral("X7")), 0); }},
      {"C: centre the selection", keys("C"), childAction("CenterSelectedAction"),
       [&] {
         selectAt(comparer);
         scrollBefore = child->ScrollPosition();
       },
       [&] { EXPECT_NE(child->ScrollPosition(), scrollBefore); }},
      {"Alt+Return: properties of the selection", keys("Alt+Return"), childAction("EditPropertyAction"),
       [&] {
         selectAt(counter);
         dialogsBefore = ui.dialogTitles.size();
       },
       [&] { EXPECT_GT(ui.dialogTitles.size(), dialogsBefore); }},
      {"F5: redraw", keys("F5"), frameAction("RedrawAction"), {}, {}},
      {"F11: test save", keys("F11"), childAction("TestSaveAction"), {}, {}},
      {"F12: test load", keys("F12"), childAction("TestLoadAction"), {}, {}},
      {"Ctrl+F12: net check of the first element", keys("Ctrl+F12"), childAction("TestActionSaveList"), {}, {}},
      {"Ctrl+S: save", keys("Ctrl+S"), frameAction("FileSave1"),
       [&] { EXPECT_TRUE(child->Scheme->IsModified()); }, [&] { EXPECT_FALSE(child->Scheme->IsModified()); }},
      {"Ctrl+O: open for viewing", keys("Ctrl+O"), frameAction("FileOpen1"), {}, {}},
      {"Ctrl+N: new scheme file", keys("Ctrl+N"), menuItem("FileNewItem"), {}, {}},
      {"Alt+F4: exit, answered No", keys("Alt+F4"), frameAction("FileExit1"), [&] { ui.answers.push_back(Ui::mrNo); },
       [&] { EXPECT_TRUE(f.isVisible()); }},
      {"Shift+F11: add a file", keys("Shift+F11"), frameAction("InsertFileAction"), {}, {}},
      {"Ctrl+Alt+S: save the project", keys("Ctrl+Alt+S"), frameAction("SaveProjectAction"), {}, {}},
      {"Shift+Ctrl+F11: project properties", keys("Shift+Ctrl+F11"), frameAction("OptionProjectAction"), {}, {}},
      {"F1: help", keys("F1"), frameAction("HelpContenstAction"), {},
       [&] { EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Файл помощи"))) << ui.lastText().toStdString(); }},
      {"F2: element list", keys("F2"), frameAction("ListElementAction"), {}, {}},
      {"F3: signal search", keys("F3"), frameAction("FindAction"), {}, {}},
      {"Ctrl+Q: project manager off and on", keys("Ctrl+Q"), menuItem("N26"),
       [&] { EXPECT_TRUE(f.ManagerWindow->isVisible()); },
       [&] {
         EXPECT_FALSE(f.ManagerWindow->isVisible());
         press(QKeySequence(QStringLiteral("Ctrl+Q")));
         EXPECT_TRUE(f.ManagerWindow->isVisible());
       }},
      {"Alt+0: no command", keys("Alt+0"), {}, [&] { dialogsBefore = ui.dialogTitles.size(); },
       [&] { EXPECT_EQ(ui.dialogTitles.size(), dialogsBefore); }},
      {"F8: translate the scheme for debugging", keys("F8"), frameAction("ExportSchemeAction"), {}, {}},
      {"Ctrl+F9: translate the project", keys("Ctrl+F9"), frameAction("ExportAction"), {}, {}},
      {"Ctrl+F8: translate the project from the menu", keys("Ctrl+F8"), menuItem("Export1"), {}, {}},
  };

  // Every key that either list carries has its row: a key added later
  // cannot go untested.
  QSet<QString> tabled;
  for (const KeyCase& c : cases)
    tabled.insert(c.key.toString());
  QList<QAction*> carriers = f.findChildren<QAction*>(Qt::FindDirectChildrenOnly);
  carriers += child->findChildren<QAction*>(Qt::FindDirectChildrenOnly);
  for (MenuItem* item : f.findChildren<MenuItem*>())
    carriers << item;
  for (QAction* action : std::as_const(carriers))
    for (const QKeySequence& key : action->shortcuts())
      EXPECT_TRUE(tabled.contains(key.toString())) << action->objectName().toStdString() << " "
                                                   << key.toString().toStdString() << " has no row";
  // The editor's own commands that the frame's keys run on it.
  for (const char* key : {"Ctrl+Z", "F5", "Del", "Ctrl+C", "Ctrl+X", "Ctrl+V", "F", "Ctrl+D"})
    EXPECT_TRUE(tabled.contains(QLatin1String(key))) << key;

  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(focusSheet());
    ASSERT_EQ(activeChild(), child);
    if (c.prepare)
      c.prepare();
    QAction* owner = c.owner ? c.owner() : nullptr;
    if (c.owner) {
      ASSERT_NE(owner, nullptr);
    }
    std::unique_ptr<QSignalSpy> spy = owner ? std::make_unique<QSignalSpy>(owner, &QAction::triggered) : nullptr;
    press(c.key);
    if (spy) {
      EXPECT_EQ(spy->count(), 1) << "the key did not run " << owner->objectName().toStdString();
    }
    if (c.check)
      c.check();
  }
}

namespace {

// The insert-element dialog as a user fills it: the kind "И", a name, and
// "Вставить".
DialogScript insertAndNamed(const QString& name)
{
  return [name](QDialog& d) {
    auto& form = static_cast<TInsertElementForm&>(d);
    form.ComboBox1->setCurrentIndex(0);
    form.EditName->clear();
    QTest::keyClicks(form.EditName, name);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
  };
}

TElement* elementNamed(TScheme& doc, const QString& name)
{
  for (TEntity* e : doc.EntityList())
    if (TScheme::IsElement(e) && e->Name == name)
      return static_cast<TElement*>(e);
  return nullptr;
}

// The element pins that a pin reaches over its net.
bool reaches(TInOut* from, TInOut* to)
{
  QList<TInOut*> reached;
  from->CollectConnectedPins(reached);
  return reached.contains(to);
}

TInOut* pinNamed(TElement* e, const QString& name, int direction)
{
  for (TInOut* pin : std::as_const(e->Pins))
    if (pin->Name == name && pin->Direction == direction)
      return pin;
  return nullptr;
}

}  // namespace

TEST_F(EditingKeys, PlacesWiresUndoesClipsAndSavesByKeysAndMouse)
{
  TScheme& doc = *child->Scheme;
  const int elementsAtStart = int(ofKind(&TScheme::IsElement).size());
  const int linksAtStart = int(ofKind(&TScheme::IsLink).size());
  const QPoint a(260, 280), b(580, 300), pasteAt(260, 360);

  // Two elements: element mode by its key, a click on free space opens the
  // insert dialog, the next click places the element.
  ASSERT_NO_FATAL_FAILURE(focusSheet());
  press(Qt::Key_E);
  ASSERT_EQ(child->GetMode(), 11);
  EXPECT_EQ(frame().ModeGroup->checkedButton(), static_cast<QAbstractButton*>(frame().ToolbarButton973));
  for (const auto& [name, at] : {std::pair{QStringLiteral("A"), a}, std::pair{QStringLiteral("B"), b}}) {
    SCOPED_TRACE(name.toStdString());
    ui.dialogs.push_back(insertAndNamed(name));
    clickAt(at);
    EXPECT_TRUE(ui.dialogs.empty());
    clickAt(at);
    TElement* placed = elementNamed(doc, name);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Type, QStringLiteral("and"));
    EXPECT_EQ(QPoint(placed->X, placed->Y), at);
    EXPECT_EQ(child->ModeWord(), 11u);
  }
  TElement* elementA = elementNamed(doc, QStringLiteral("A"));
  TElement* elementB = elementNamed(doc, QStringLiteral("B"));
  ASSERT_TRUE(elementA && elementB);
  EXPECT_EQ(ofKind(&TScheme::IsElement).size(), elementsAtStart + 2);
  TInOut* out = pinNamed(elementA, QStringLiteral("Out"), 1);
  TInOut* in = nullptr;
  for (TInOut* pin : std::as_const(elementB->Pins))
    if (!in && pin->Direction == 0)
      in = pin;
  ASSERT_TRUE(out && in);

  // A link from A's output to B's first input: link mode by its key, a
  // click on each pin, Esc ends the drawing.
  auto wire = [&] {
    press(Qt::Key_W);
    clickAt(QPoint(out->X, out->Y));
    clickAt(QPoint(in->X, in->Y));
    press(Qt::Key_Escape);
  };
  wire();
  EXPECT_TRUE(reaches(out, in));
  EXPECT_GT(ofKind(&TScheme::IsLink).size(), linksAtStart);

  // Undo by its key takes the link away; the program has no redo, and its
  // key changes nothing.
  press(QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_FALSE(reaches(out, in));
  EXPECT_EQ(ofKind(&TScheme::IsLink).size(), linksAtStart);
  EXPECT_EQ(elementNamed(doc, QStringLiteral("B")), elementB);
  press(QKeySequence(QStringLiteral("Shift+Ctrl+Z")));
  EXPECT_FALSE(reaches(out, in));
  EXPECT_EQ(ofKind(&TScheme::IsLink).size(), linksAtStart);
  wire();
  ASSERT_TRUE(reaches(out, in));

  // Copy A, paste it below, cut the copy away again.
  selectAt(a + QPoint(30, 10));
  ASSERT_TRUE(doc.HasSelection());
  press(QKeySequence(QStringLiteral("Ctrl+C")));
  EXPECT_TRUE(frame().ClipboardFull);
  press(QKeySequence(QStringLiteral("Ctrl+V")));
  EXPECT_EQ(child->GetMode(), 13);
  clickAt(pasteAt);
  EXPECT_EQ(child->GetMode(), 1);
  EXPECT_EQ(ofKind(&TScheme::IsElement).size(), elementsAtStart + 3);
  TElement* pasted = nullptr;
  for (TEntity* e : ofKind(&TScheme::IsElement))
    if (e->Type == QStringLiteral("and") && e != elementA && e != elementB)
      pasted = static_cast<TElement*>(e);
  ASSERT_NE(pasted, nullptr);
  EXPECT_TRUE(pasted->Selected);
  press(QKeySequence(QStringLiteral("Ctrl+X")));
  EXPECT_EQ(ofKind(&TScheme::IsElement).size(), elementsAtStart + 2);
  EXPECT_NE(elementNamed(doc, QStringLiteral("A")), nullptr);

  // Delete B by its key, and bring it back with its link by undo.
  selectAt(b + QPoint(30, 10));
  press(Qt::Key_Delete);
  EXPECT_EQ(elementNamed(doc, QStringLiteral("B")), nullptr);
  EXPECT_FALSE(reaches(out, in));
  press(QKeySequence(QStringLiteral("Ctrl+Z")));
  ASSERT_EQ(elementNamed(doc, QStringLiteral("B")), elementB);
  EXPECT_TRUE(reaches(out, in));

  // Save by its key: the file holds both elements and their link.
  EXPECT_TRUE(doc.IsModified());
  press(QKeySequence(QStringLiteral("Ctrl+S")));
  EXPECT_FALSE(doc.IsModified());
  TScheme saved;
  saved.SetFileName(projectFile(QStringLiteral("Логика.qvs")));
  ASSERT_EQ(saved.LoadFromFile(), TScheme::LoadResult::Loaded);
  TElement* savedA = elementNamed(saved, QStringLiteral("A"));
  TElement* savedB = elementNamed(saved, QStringLiteral("B"));
  ASSERT_TRUE(savedA && savedB);
  EXPECT_EQ(QPoint(savedA->X, savedA->Y), a);
  EXPECT_EQ(QPoint(savedB->X, savedB->Y), b);
  TInOut* savedOut = pinNamed(savedA, out->Name, 1);
  TInOut* savedIn = pinNamed(savedB, in->Name, 0);
  ASSERT_TRUE(savedOut && savedIn);
  EXPECT_TRUE(reaches(savedOut, savedIn));
  int savedElements = 0;
  for (TEntity* e : saved.EntityList())
    savedElements += TScheme::IsElement(e) ? 1 : 0;
  EXPECT_EQ(savedElements, elementsAtStart + 2);
}

// F mirrors the selected driver pin: its box goes to the other side of its
// pin, which stays on its link. Ctrl+Z takes the mirroring back as one
// step: the pin as it was and its link joined to it, nothing else undone.
TEST_F(EditingKeys, UndoOfAFlipGivesBackThePinAndItsLink)
{
  TScheme& doc = *child->Scheme;
  auto* driver = dynamic_cast<TElement*>(named(QStringLiteral("C_DONE")));
  ASSERT_NE(driver, nullptr);
  ASSERT_FALSE(driver->Mirrored);
  TInOut* end = driver->Pins.first();
  QList<TInOut*> wiredTo;
  end->CollectConnectedPins(wiredTo);
  ASSERT_FALSE(wiredTo.isEmpty());
  const QPoint box(driver->X, driver->Y), pinAt(end->X, end->Y);
  const QByteArray drawing = doc.SaveToBytes(doc.FileName, SchemeFormat::kSchemeVersion, true);

  selectAt(QPoint(driver->X + driver->Width / 2, driver->Y + driver->Height / 2));
  ASSERT_TRUE(driver->Selected);
  press(Qt::Key_F);
  ASSERT_TRUE(driver->Mirrored);
  EXPECT_NE(QPoint(driver->X, driver->Y), box);
  EXPECT_EQ(QPoint(end->X, end->Y), pinAt);
  EXPECT_TRUE(doc.IsModified());

  press(QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_FALSE(driver->Mirrored);
  EXPECT_EQ(QPoint(driver->X, driver->Y), box);
  EXPECT_EQ(QPoint(end->X, end->Y), pinAt);
  QList<TInOut*> wiredAfter;
  end->CollectConnectedPins(wiredAfter);
  EXPECT_EQ(wiredAfter, wiredTo);
  EXPECT_TRUE(doc.SaveToBytes(doc.FileName, SchemeFormat::kSchemeVersion, true) == drawing);
}

// Two linked elements copied and pasted, the pasted group deleted, then
// undone twice by its key: the deletion goes back, then the paste, the
// link between the pasted elements with it. The drawing saved afterwards
// is the one saved before the paste, byte for byte.
TEST_F(EditingKeys, UndoingADeletedPasteTakesItsLinkAway)
{
  TScheme& doc = *child->Scheme;
  const QPoint bandFrom(405, 25), bandTo(600, 95), pasteAt(620, 290);
  TElement* driver = nullptr;  // the second X6, at the counter's input
  for (TEntity* e : ofKind(&TScheme::IsDriverPin))
    if (e->Name == QStringLiteral("X6") && e->GetX() == 420)
      driver = static_cast<TElement*>(e);
  auto* counter = dynamic_cast<TElement*>(named(QStringLiteral("RCNT1")));
  ASSERT_TRUE(driver && counter);
  ASSERT_TRUE(reaches(driver->Pins.first(), counter->Pins.first()));
  const QByteArray drawing = doc.SaveToBytes(doc.FileName, SchemeFormat::kSchemeVersion, true);
  const int links = int(ofKind(&TScheme::IsLink).size());

  // The two and their link in a band: select mode by its key, a drag from
  // empty ground.
  ASSERT_NO_FATAL_FAILURE(focusSheet());
  press(Qt::Key_M);
  drag(paintBox(child), bandFrom, bandTo);
  ASSERT_EQ(doc.Selection.size(), 3);
  press(QKeySequence(QStringLiteral("Ctrl+C")));
  press(QKeySequence(QStringLiteral("Ctrl+V")));
  clickAt(pasteAt);
  ASSERT_EQ(child->GetMode(), 1);
  ASSERT_EQ(int(ofKind(&TScheme::IsLink).size()), links + 1);
  ASSERT_EQ(doc.Selection.size(), 3);
  press(Qt::Key_Delete);
  ASSERT_EQ(int(ofKind(&TScheme::IsLink).size()), links);

  press(QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(int(ofKind(&TScheme::IsLink).size()), links + 1);
  press(QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(int(ofKind(&TScheme::IsLink).size()), links);
  EXPECT_TRUE(doc.SaveToBytes(doc.FileName, SchemeFormat::kSchemeVersion, true) == drawing);
}

namespace {

class PastePlaced;

// What follows Ctrl+V on the connector's copy, and what the program must
// then keep and ask when it is left.
struct PasteCase {
  const char* what;
  std::function<void(PastePlaced&)> after;
  int copies;   // connectors named C_DONE on the sheet afterwards
  bool edited;  // the title shows "*" and leaving asks to save
};

void PrintTo(const PasteCase& c, std::ostream* out)
{
  *out << c.what;
}

class PastePlaced : public EditingKeys, public ::testing::WithParamInterface<PasteCase>
{
public:
  static constexpr QPoint kSpot{620, 290};  // empty ground in view
  void clickTheSpot() { clickAt(kSpot); }
  void undo() { press(QKeySequence(QStringLiteral("Ctrl+Z"))); }
  void escape() { press(Qt::Key_Escape); }

  // "Velkator" on the menu bar, then "Выход".
  void leaveByTheMenu()
  {
    QMenuBar* bar = frame().menuBar();
    click(bar, bar->actionGeometry(frame().Velkator1->menuAction()).center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(menu, frame().Velkator1);
    clickMenuItem(menu, menu->findChild<QAction*>(QStringLiteral("Exit1")));
  }
};

int connectorsNamedDone(const QList<TEntity*>& entities)
{
  int count = 0;
  for (const TEntity* e : entities)
    count += TScheme::IsConnector(e) && e->Name == QStringLiteral("C_DONE") ? 1 : 0;
  return count;
}

}  // namespace

// The connector C_DONE copied and pasted: a copy placed by a click (press
// and release at one point) is an edit like any other, the title shows it
// and leaving the program asks to save it; a paste taken back by Esc before
// it was placed leaves the drawing as it was, and nothing is asked.
TEST_P(PastePlaced, MarksTheSchemeAndLeavingAsksToSaveIt)
{
  const PasteCase& c = GetParam();
  TScheme& doc = *child->Scheme;
  const QString file = doc.GetFileName();
  const QByteArray onDisk = testsupport::readFile(file);
  auto* done = named(QStringLiteral("C_DONE"));
  ASSERT_NE(done, nullptr);
  ASSERT_EQ(connectorsNamedDone(doc.EntityList()), 1);
  QWidget* window = child->parentWidget();
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->windowTitle().endsWith(u'*'));

  auto* box = static_cast<TElement*>(done);
  ASSERT_NO_FATAL_FAILURE(selectAt(QPoint(box->X + box->Width / 2, box->Y + box->Height / 2)));
  ASSERT_EQ(doc.Selection, QList<TEntity*>{done});
  press(QKeySequence(QStringLiteral("Ctrl+C")));
  press(QKeySequence(QStringLiteral("Ctrl+V")));
  ASSERT_EQ(child->GetMode(), 13);
  c.after(*this);
  EXPECT_EQ(child->GetMode(), 1);
  EXPECT_EQ(connectorsNamedDone(doc.EntityList()), c.copies);
  EXPECT_EQ(window->windowTitle().endsWith(u'*'), c.edited) << window->windowTitle().toStdString();

  ui.messages.clear();
  ui.answers = {Ui::mrYes, Ui::mrYes};  // leave; save
  ASSERT_NO_FATAL_FAILURE(leaveByTheMenu());
  QStringList asked{QStringLiteral("Закрыть программу и проект?")};
  if (c.edited)
    asked << QStringLiteral("Схема не сохранена! Сохранить?");
  EXPECT_EQ(ui.texts().join(u'|').toStdString(), asked.join(u'|').toStdString());
  EXPECT_FALSE(frame().isVisible());
  if (!c.edited) {
    EXPECT_TRUE(testsupport::readFile(file) == onDisk);
    return;
  }
  TScheme saved;
  saved.SetFileName(file);
  ASSERT_EQ(saved.LoadFromFile(), TScheme::LoadResult::Loaded);
  EXPECT_EQ(connectorsNamedDone(saved.EntityList()), c.copies);
}

INSTANTIATE_TEST_SUITE_P(
    Paste, PastePlaced,
    ::testing::Values(
        PasteCase{"PlacedByAClick", [](PastePlaced& t) { t.clickTheSpot(); }, 2, true},
        // Undo takes the copy away; the scheme stays marked, as after any
        // edit taken back.
        PasteCase{"PlacedThenUndone",
                  [](PastePlaced& t) {
                    t.clickTheSpot();
                    t.undo();
                  },
                  1, true},
        PasteCase{"CancelledByEscBeforeTheClick", [](PastePlaced& t) { t.escape(); }, 1, false}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.what); });
