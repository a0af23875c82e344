/*
 * Runs the whole program inside a test and works it with simulated keys and mouse. SetUp points
 * the process-wide settings at the test's folder before it starts the program, and TearDown stops
 * the program before it puts them back. Most input helpers turn a point of a widget into one of
 * its window, send the events there and end in settle(), so that the effects have arrived when
 * they return. Modal dialogs are answered by scripts queued in ui, which is why a script has to be
 * queued before the input that opens its dialog.
 */
#include "ProgramFixture.h"

#include "RealDialogs.h"

#include "app/Main.h"
#include "debugger/DebugWatchList.h"
#include "fsm/FSMChild.h"
#include "fsm/fmPins.h"
#include "model/Canvas.h"
#include "model/Driver.h"
#include "platform/Registry.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"
#include "translator/ConversionLibrary.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <utility>

namespace testsupport {

void ProgramFixture::SetUp()
{
  // The current folder belongs to the process, which the tests share, so TearDown puts it back.
  m_previousCwd = QDir::currentPath();
  m_projectDir = dir.file(QStringLiteral("Проект станка"));
  ASSERT_TRUE(QDir().mkpath(m_projectDir));
  // A fatal failure in a called function ends only that function; the wrapper makes it end SetUp
  // as well.
  ASSERT_NO_FATAL_FAILURE(copySampleProject(m_projectDir));
  Registry::setFileForTesting(dir.file(QStringLiteral("registry.ini")));
  // The conversion modules are built beside the program, not beside the
  // test binaries.
  ConversionLibrary::SetModuleFolder(QStringLiteral(VELKATOR_CONVLIB_DIR));

  // What lives as long as the program starts empty, as in a new process:
  // the tests of one binary share the process.
  DebugWatchList::Program().Clear();

  // The first argument stands for the program's own name, as in argv; the project follows it.
  StartupOptions options;
  options.arguments = QStringList{QStringLiteral("velkator"), startupProject()};
  options.iniPath = dir.file(QStringLiteral("graphic.ini"));
  options.showSplash = false;
  ASSERT_NO_THROW(m_program.start(options));
  TMainForm& main = frame();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  // The frame opens the command line's project once it is on the screen.
  const QDeadlineTimer deadline(5000);
  // Ends as soon as the project is there; the deadline only bounds a failed start, whose messages
  // the assertion below then prints.
  while (!main.Project && !deadline.hasExpired())
    settle(20);
  ASSERT_NE(main.Project, nullptr) << ui.texts().join(u'\n').toStdString();
  settle();
}

void ProgramFixture::TearDown()
{
  // Whatever the test left open is closed without questions: the scripted
  // responder answers No to "save?".
  ui.answers.clear();
  // The program writes its settings while it stops, so the registry must still point into the
  // test's folder here.
  m_program.stop();
  ConversionLibrary::SetModuleFolder(QString());
  Registry::setFileForTesting(QString());
  QDir::setCurrent(m_previousCwd);
  settle();
}

// The forms are gone afterwards: a reference from frame() or a window pointer obtained earlier
// must not be used any more.
void ProgramFixture::stopProgram()
{
  m_program.stop();
  settle();
}

TMainForm& ProgramFixture::frame()
{
  return m_program.main();
}

QString ProgramFixture::projectFile(const QString& name) const
{
  return QDir(m_projectDir).filePath(name);
}

// ms is an upper limit, not a wait: with nothing pending the call returns at once. Objects given
// to deleteLater() need the explicit DeferredDelete pass, since processEvents() alone does not
// delete them outside an event loop; the last call handles what their destruction posted. Pointers
// to such objects are dead after this.
void ProgramFixture::settle(int ms)
{
  QApplication::sendPostedEvents();
  QApplication::processEvents(QEventLoop::AllEvents, ms);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

TMDIChild* ProgramFixture::openSchemeFromManager(const QString& fileName)
{
  QTreeWidget* list = frame().FileListBox;
  // The match ignores case and goes down into the tree's branches, so the name has to be unique in
  // the whole tree.
  const QList<QTreeWidgetItem*> items = list->findItems(fileName, Qt::MatchFixedString | Qt::MatchRecursive, 0);
  EXPECT_EQ(items.size(), 1) << "no scheme " << fileName.toStdString() << " in the project manager";
  // The ASSERT macros need a void function, so the check is repeated to leave with null.
  if (items.size() != 1)
    return nullptr;
  // A row scrolled out of sight has its rectangle outside the viewport, where the clicks would
  // miss it.
  list->scrollToItem(items[0]);
  const QRect rect = list->visualItemRect(items[0]);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  settle();
  TMDIChild* child = activeChild();
  EXPECT_NE(child, nullptr) << "the double click opened no window";
  return child;
}

TMDIChild* ProgramFixture::activeChild()
{
  return frame().ActiveChild();
}

QWidget* ProgramFixture::paintBox(TMDIChild* child)
{
  return child ? child->PaintBox1 : nullptr;
}

QWidget* ProgramFixture::focused()
{
  QWidget* widget = QApplication::focusWidget();
  EXPECT_NE(widget, nullptr) << "no widget has the keyboard focus";
  return widget;
}

bool ProgramFixture::tabOnto(const QWidget& target)
{
  // One press for each widget of the window, and one more, is enough for a full round of the focus
  // chain, so a target that can't be reached ends the loop.
  const qsizetype most = target.window()->findChildren<QWidget*>().size() + 1;
  for (const auto& [key, modifier] : {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Backtab, Qt::ShiftModifier}}) {
    // The focus is checked before each press: no key is sent when the target already has it, and
    // the backward round is skipped when the forward one got there.
    for (qsizetype i = 0; i < most && QApplication::focusWidget() != &target; ++i)
      keyClick(key, modifier);
  }
  return QApplication::focusWidget() == &target;
}

void ProgramFixture::press(int key, Qt::KeyboardModifiers modifiers)
{
  keyClick(key, modifiers);
  settle();
}

void ProgramFixture::press(const QKeySequence& sequence)
{
  keySequence(sequence);
  settle();
}

namespace {

// The window a widget lies in and the point in it.
struct WindowPoint {
  QWindow* window = nullptr;
  QPoint pos;
};

// A null widget, as paintBox() returns for a null child, gives a null window, and so does a widget
// whose window has no native handle yet; callers assert on the window before they send anything.
WindowPoint inWindow(QWidget* widget, QPoint pos)
{
  if (!widget)
    return {};
  QWidget* top = widget->window();
  return {top->windowHandle(), widget->mapTo(top, pos)};
}

// The part of the sheet the screen shows: the paint box within each of
// its parents up to its window, and within the screen; in paint-box pixels.
QRect visibleSheet(QWidget* box)
{
  QRect visible = box->rect();
  // Each parent's area is moved into the box's coordinates before it is cut with the rest. A box
  // scrolled left by 200 in a viewport 600 wide sees the viewport's origin at x = 200, so columns
  // 200 to 799 remain. The window itself is the last parent taken.
  for (const QWidget* p = box->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
    visible &= QRect(box->mapFrom(p, QPoint(0, 0)), p->size());
  // The same for the screen: a box whose left edge lies at -50 on a screen that starts at 0 is
  // visible from x = 50.
  visible &= box->screen()->geometry().translated(-box->mapToGlobal(QPoint(0, 0)));
  return visible;
}

// A frame drawn with the mouse from one point to another of the sheet,
// with the modifiers held throughout.
void drawFrame(QWidget* box, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
  QWidget* top = box->window();
  QWindow* window = top->windowHandle();
  ASSERT_NE(window, nullptr);
  QTest::mousePress(window, Qt::LeftButton, modifiers, box->mapTo(top, from));
  constexpr int kSteps = 4;
  // Multiplying before dividing makes the last step land exactly on the end point: from x = 10 to
  // 110 the moves go to 35, 60, 85 and 110. They go through mouseEvent because mouseMove takes no
  // modifiers, and Ctrl has to stay held.
  for (int i = 1; i <= kSteps; ++i)
    QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, modifiers,
                      box->mapTo(top, from + (to - from) * i / kSteps));
  QTest::mouseRelease(window, Qt::LeftButton, modifiers, box->mapTo(top, to));
}

}  // namespace

void ProgramFixture::click(QWidget* widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
  const WindowPoint at = inWindow(widget, pos);
  ASSERT_NE(at.window, nullptr);
  QTest::mouseClick(at.window, button, modifiers, at.pos);
  settle();
}

void ProgramFixture::doubleClick(QWidget* widget, QPoint pos)
{
  // What a window gets from a real double click: press, release, a second
  // press soon enough to be the double click, and its release.
  const WindowPoint at = inWindow(widget, pos);
  ASSERT_NE(at.window, nullptr);
  QTest::mouseDClick(at.window, Qt::LeftButton, Qt::NoModifier, at.pos);
  settle();
}

void ProgramFixture::doubleClickIntoDialog(QWidget* widget, QPoint pos, std::function<void(QDialog&)> act)
{
  const WindowPoint at = inWindow(widget, pos);
  ASSERT_NE(at.window, nullptr);
  bool opened = false;
  // Queued before the presses, because the second one opens the dialog and returns only after it
  // has closed; the release must therefore come from within the script, ahead of act.
  answerNext([&](QDialog& dialog) {
    opened = true;
    QTest::mouseRelease(at.window, Qt::LeftButton, Qt::NoModifier, at.pos);
    act(dialog);
  });
  // After a release QTest sets its mouse clock forward by the double-click interval to keep clicks
  // apart; taking that interval back below joins the next press to this click.
  QTest::mouseClick(at.window, Qt::LeftButton, Qt::NoModifier, at.pos);
  // The second press comes soon enough to be the double click.
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  QTest::mousePress(at.window, Qt::LeftButton, Qt::NoModifier, at.pos);
  // Without a dialog the script never ran, and the button would stay down for the input that
  // follows.
  if (!opened)
    QTest::mouseRelease(at.window, Qt::LeftButton, Qt::NoModifier, at.pos);
  settle();
  EXPECT_TRUE(opened) << "the double click opened no dialog";
}

void ProgramFixture::drag(QWidget* widget, QPoint from, QPoint to)
{
  const WindowPoint start = inWindow(widget, from);
  ASSERT_NE(start.window, nullptr);
  QTest::mousePress(start.window, Qt::LeftButton, Qt::NoModifier, start.pos);
  // Intermediate moves let the widget follow the drag as it would a hand; moveAnElement's 40
  // pixels become moves to 10, 20, 30 and 40.
  constexpr int kSteps = 4;
  for (int i = 1; i <= kSteps; ++i)
    QTest::mouseMove(start.window, inWindow(widget, from + (to - from) * i / kSteps).pos);
  QTest::mouseRelease(start.window, Qt::LeftButton, Qt::NoModifier, inWindow(widget, to).pos);
  settle();
}

QMenu* ProgramFixture::rightClick(QWidget* widget, QPoint pos)
{
  QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, pos);
  // The window system turns the right button into a context-menu request.
  QContextMenuEvent request(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
  QApplication::sendEvent(widget, &request);
  settle();
  // Null when no popup is open and also when the open one is not a menu; clickMenuItem fails on
  // null.
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void ProgramFixture::clickMenuItem(QMenu* menu, QAction* action)
{
  ASSERT_NE(menu, nullptr) << "no menu is open";
  // Checked before the click, as an action of another menu has no geometry in this one and the
  // click would land elsewhere.
  ASSERT_TRUE(menu->actions().contains(action)) << action->text().toStdString() << " is not in the menu";
  EXPECT_TRUE(action->isEnabled()) << action->text().toStdString() << " is disabled";
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
  settle();
}

void ProgramFixture::choose(QAction* action)
{
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->isEnabled()) << action->text().toStdString() << " is disabled";
  if (action->isEnabled())
    action->trigger();
  settle();
}

void ProgramFixture::selectTheDrawing(TMDIChild* child)
{
  QWidget* box = paintBox(child);
  int maxX = 0;
  int maxY = 0;
  child->Scheme->GetExtents(maxX, maxY);
  const int zoom = child->GetZoom();
  // The drawing's far corner in paint-box pixels, to compare with the visible part of the sheet.
  const QPoint end(Entitys::ScaleCoord(maxX, zoom), Entitys::ScaleCoord(maxY, zoom));
  for (int frames = 0; frames < 50; ++frames) {
    const QRect view = visibleSheet(box);
    ASSERT_EQ(view.top(), 0) << "the sheet is not scrolled to its top";
    ASSERT_GT(view.bottom() - 3, end.y()) << "the drawing is taller than the view";
    // The frame stays 2 pixels inside the view. The first one is drawn without Ctrl and starts a
    // new selection; the later ones add to it.
    ASSERT_NO_FATAL_FAILURE(drawFrame(box, view.topLeft() + QPoint(2, 2), view.bottomRight() - QPoint(2, 2),
                                      frames == 0 ? Qt::NoModifier : Qt::ControlModifier));
    settle();
    // The frame's right edge is at view.right() - 2, so here it has passed the drawing's edge and
    // nothing is left to select.
    if (view.right() - 3 > end.x()) return;
    // A view 800 wide gets 13 presses (x = 0 to 384). Successive views have to overlap, so that an
    // element cut by one frame's edge lies whole inside the next.
    for (int x = 0; x < view.width() / 2; x += 32) press(Qt::Key_Right);
    // A view that stands still would only repeat the same frame until the count ran out.
    ASSERT_GT(visibleSheet(box).left(), view.left()) << "the Right arrow did not scroll";
  }
  FAIL() << "the view never reached the drawing's right edge at " << end.x();
}

void ProgramFixture::moveAnElement(TMDIChild* child)
{
  ASSERT_NE(child, nullptr);
  Entitys::TElement* element = child->Scheme->FirstElement();
  ASSERT_NE(element, nullptr);
  const int zoom = child->Scheme->Zoom;
  // The product comes before the division by 100, which would otherwise turn a zoom below 100 into
  // 0: edges 100 and 200 at zoom 50 give 150 * 50 / 100 = 75.
  const QPoint centre((element->GetX() + element->GetRight()) / 2 * zoom / 100,
                      (element->GetY() + element->GetBottom()) / 2 * zoom / 100);
  drag(paintBox(child), centre, centre + QPoint(40, 40));
  // A drag that missed the element shows up here, not later in the test.
  ASSERT_TRUE(child->Scheme->IsModified());
}

void ProgramFixture::answerNext(DialogScript body)
{
  ui.dialogs.push_back(std::move(body));
}

bool ProgramFixture::editMachineInputs(TFSMChild* machine, std::function<void(TfmPins&)> body)
{
  // Shared with the script, which outlives this call when the dialog never
  // shows.
  const auto shown = std::make_shared<bool>(false);
  answerNext([shown, body = std::move(body)](QDialog& d) {
    *shown = true;
    // The cast is unchecked and relies on this being the first dialog to open after the click; the
    // title check reports another one.
    auto& pins = static_cast<TfmPins&>(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Сигналы машины состояний"));
    ASSERT_EQ(QApplication::focusWidget(), pins.sgPin) << "the dialog opens on its list";
    body(pins);
  });
  // The dialog runs inside this click, so the flag has its final value when the click returns.
  click(machine->ToolbarButton975, QPoint(5, 5));
  return *shown;
}

// Call it once the selection is made and before the command that asks: it queues one Enter for
// each selected driver pin named "var". A script left over would answer some later dialog.
void ProgramFixture::keepTheOfferedDirections(TMDIChild* child)
{
  ASSERT_NE(child, nullptr);
  for (Entitys::TEntity* e : std::as_const(child->Scheme->Selection)) {
    auto* pin = e->IsDriverPin() ? dynamic_cast<Entitys::TDriver*>(e) : nullptr;
    if (pin && pin->GetDriverName() == QStringLiteral("var"))
      ui.dialogs.push_back(closedByKey(Qt::Key_Return));
  }
}

void ProgramFixture::clickButton(QWidget& parent, const char* name)
{
  auto* button = parent.findChild<QAbstractButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
  testsupport::mouseClick(button);
  settle();
}

void ProgramFixture::typeText(QWidget* target, const QString& text)
{
  ASSERT_NE(target, nullptr);
  // The focus may also sit on an editor inside the field. When it is elsewhere nothing is typed,
  // since the keys would go to another widget.
  ASSERT_TRUE(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()))
      << "typing into a field without the keyboard focus";
  // Qualified because the member of the same name hides the free function.
  testsupport::typeText(text);
}

void ProgramFixture::retype(QWidget* field, const QString& text)
{
  ASSERT_NE(field, nullptr);
  // Needs no focus beforehand, unlike typeText: typeInto clicks the field first.
  typeInto(field, text);
}

void ProgramFixture::pickItem(QComboBox* combo, int index)
{
  testsupport::pickItem(combo, index);
  settle();
}

}  // namespace testsupport
