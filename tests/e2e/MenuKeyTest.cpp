// The drawing's context menu opened from the keyboard in the scheme and the
// state-machine windows: the Menu key opens it where the user is looking, at
// the selection, the pointer or amid the visible drawing, whether the view
// was scrolled by keys or by its scroll bar; a right click opens it at the
// click.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "fsm/FSMChild.h"
#include "fsm/FSMEntity.h"
#include "fsm/fsmScheme.h"
#include "model/Canvas.h"
#include "model/Entity.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

enum class Window { Scheme, StateMachine };
enum class Pointer { OverDrawing, OverStatusBar };
enum class Opens { AtSelection, AtPointer, AtMiddle };
// How the view leaves the selection behind, if it does.
enum class ScrollAway { No, PageDown, ScrollBarClick };

struct MenuKeyCase {
  const char* name;
  Window window;
  bool zoomedAndScrolled;  // keypad + and a step down before anything else
  bool select;             // a click on an element in view
  ScrollAway scrollAway;
  Pointer pointer;
  bool rightClick;         // the menu comes from the mouse, at the pointer
  Opens opens;
};

void PrintTo(const MenuKeyCase& c, std::ostream* out)
{
  *out << c.name;
}

const MenuKeyCase kCases[] = {
    {"SelectedElementInView", Window::Scheme, false, true, ScrollAway::No, Pointer::OverDrawing, false,
     Opens::AtSelection},
    {"NothingSelectedPointerOverDrawing", Window::Scheme, false, false, ScrollAway::No, Pointer::OverDrawing, false,
     Opens::AtPointer},
    {"NothingSelectedPointerElsewhere", Window::Scheme, false, false, ScrollAway::No, Pointer::OverStatusBar, false,
     Opens::AtMiddle},
    {"ZoomedScrolledSelection", Window::Scheme, true, true, ScrollAway::No, Pointer::OverDrawing, false,
     Opens::AtSelection},
    {"SelectionScrolledOutOfView", Window::Scheme, false, true, ScrollAway::PageDown, Pointer::OverStatusBar, false,
     Opens::AtMiddle},
    {"SelectionScrolledOutByTheScrollBar", Window::Scheme, false, true, ScrollAway::ScrollBarClick,
     Pointer::OverStatusBar, false, Opens::AtMiddle},
    {"RightClickBesideTheSelection", Window::Scheme, false, true, ScrollAway::No, Pointer::OverDrawing, true,
     Opens::AtPointer},
    {"StateMachineSelectedState", Window::StateMachine, false, true, ScrollAway::No, Pointer::OverDrawing, false,
     Opens::AtSelection},
    {"StateMachinePointerElsewhere", Window::StateMachine, false, false, ScrollAway::No, Pointer::OverStatusBar, false,
     Opens::AtMiddle},
    {"StateMachineScrolledOutByTheScrollBar", Window::StateMachine, false, true, ScrollAway::ScrollBarClick,
     Pointer::OverStatusBar, false, Opens::AtMiddle},
};

// An element of a window as the test finds it: where it lies in document
// units, and whether it is selected now.
struct Element {
  QRect units;
  std::function<bool()> selected;
};

QRect globalRect(const QWidget* widget, const QRect& local)
{
  return local.translated(widget->mapToGlobal(QPoint(0, 0)));
}

// A menu asked to open at a point has its corner there, or stays on the
// screen by moving left or up over the point: either way it covers the
// point, or touches it.
::testing::AssertionResult opensIn(const QMenu& menu, const QRect& region)
{
  const QRect g = menu.geometry();
  if (g.intersects(region.adjusted(-3, -3, 3, 3)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the menu lies at (" << g.x() << ", " << g.y() << ") " << g.width() << "x"
                                       << g.height() << ", not at (" << region.x() << ", " << region.y() << ") "
                                       << region.width() << "x" << region.height();
}

class MenuKey : public testsupport::ProgramFixture, public ::testing::WithParamInterface<MenuKeyCase>
{
protected:
  TEditorChild* open(Window window)
  {
    if (window == Window::Scheme)
      return openSchemeFromManager(QStringLiteral("Логика.qvs"));
    ui.fileNames.push_back(projectFile(QStringLiteral("Автомат.fsm")));
    choose(frame().FileOpen1);
    return frame().ActiveFsmChild();
  }

  static QList<Element> elements(TEditorChild* w)
  {
    QList<Element> out;
    if (auto* scheme = qobject_cast<TMDIChild*>(w)) {
      for (Entitys::TEntity* e : scheme->Scheme->EntityList())
        if (auto* element = dynamic_cast<Entitys::TElement*>(e); element && !element->Deleted)
          out.append({QRect(element->X, element->Y, element->Width, element->Height),
                      [element] { return element->Selected; }});
    } else if (auto* machine = qobject_cast<TFSMChild*>(w)) {
      for (FSMEntitys::TfsmElement* state : machine->Scheme->States())
        out.append({QRect(state->X - state->Radius, state->Y - state->Radius, 2 * state->Radius, 2 * state->Radius),
                    [state] { return state->Selected; }});
    }
    return out;
  }

  // Paint-box pixels of a document rectangle at the window's zoom.
  static QRect pixels(TEditorChild* w, const QRect& units)
  {
    const int zoom = w->GetZoom();
    return QRect(QPoint(Entitys::ScaleCoord(units.left(), zoom), Entitys::ScaleCoord(units.top(), zoom)),
                 QPoint(Entitys::ScaleCoord(units.left() + units.width(), zoom) - 1,
                        Entitys::ScaleCoord(units.top() + units.height(), zoom) - 1));
  }

  // The drawing as the screen shows it: the paint box within the scroll
  // box's view and the screen.
  static QRect visibleDrawing(TEditorChild* w)
  {
    const QWidget* view = w->ScrollBox1->viewport();
    return globalRect(view, view->rect()) & globalRect(w->PaintBox1, w->PaintBox1->rect()) & w->screen()->geometry();
  }

  // The first element that lies whole in the visible drawing, with a margin.
  static const Element* elementInView(TEditorChild* w, const QList<Element>& all)
  {
    const QRect visible = visibleDrawing(w).adjusted(8, 8, -8, -8);
    for (const Element& e : all)
      if (visible.contains(globalRect(w->PaintBox1, pixels(w, e.units))))
        return &e;
    return nullptr;
  }

  static bool hasSelection(TEditorChild* w)
  {
    if (auto* scheme = qobject_cast<TMDIChild*>(w))
      return scheme->Scheme->HasSelection();
    return qobject_cast<TFSMChild*>(w)->Scheme->HasSelection();
  }

  // A point of the visible drawing, in paint-box pixels, well away from
  // every element.
  static QPoint emptyGround(TEditorChild* w, const QList<Element>& all)
  {
    const QRect visible = visibleDrawing(w).translated(-w->PaintBox1->mapToGlobal(QPoint(0, 0)));
    for (int y = visible.top() + 20; y < visible.bottom() - 20; y += 20)
      for (int x = visible.left() + 20; x < visible.right() - 20; x += 20) {
        const QRect around(x - 30, y - 30, 60, 60);
        if (std::none_of(all.begin(), all.end(),
                         [&](const Element& e) { return pixels(w, e.units).intersects(around); }))
          return {x, y};
      }
    return {};
  }

  // The Menu key as the window system hands it on: first a request for the
  // context menu, which Qt gives to the widget with the keyboard focus, then
  // the key itself.
  static QMenu* pressMenuKey()
  {
    QWindow* window = QGuiApplication::focusWindow();
    EXPECT_NE(window, nullptr) << "no window has the keyboard focus";
    if (!window)
      return nullptr;
    const QPoint pointer = QCursor::pos();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, window->mapFromGlobal(pointer), pointer);
    QApplication::sendEvent(window, &request);
    testsupport::keyClick(Qt::Key_Menu);
    settle();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  static void closeWithEsc()
  {
    testsupport::keyClick(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000))
        << "Esc left the menu open";
  }
};

TEST_P(MenuKey, OpensTheMenuWhereTheUserLooks)
{
  const MenuKeyCase& c = GetParam();
  TEditorChild* w = open(c.window);
  ASSERT_NE(w, nullptr);
  QWidget* sheet = w->PaintBox1;
  const QList<Element> all = elements(w);
  ASSERT_FALSE(all.isEmpty());
  if (c.zoomedAndScrolled) {
    click(sheet, QPoint(200, 150));
    press(Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_GT(w->GetZoom(), 100);
    press(Qt::Key_Down);
    ASSERT_GT(w->ScrollPosition().y(), 0);
  }

  const Element* target = nullptr;
  if (c.select) {
    target = elementInView(w, all);
    ASSERT_NE(target, nullptr) << "no element lies whole in the view";
    click(sheet, pixels(w, target->units).center());
    ASSERT_TRUE(target->selected()) << "the click did not select the element";
  } else {
    // A click on empty ground gives the drawing the keyboard focus.
    const QPoint ground = emptyGround(w, all);
    ASSERT_FALSE(ground.isNull()) << "no empty ground in view";
    click(sheet, ground);
    ASSERT_FALSE(hasSelection(w));
  }
  if (c.scrollAway != ScrollAway::No) {
    const QRect element = pixels(w, target->units);
    // A click on the bar's track below its handle pages down, as PageDown does.
    QScrollBar* bar = w->ScrollBox1->verticalScrollBar();
    const QPoint track(bar->width() / 2, bar->height() - 2 * bar->width());
    for (int i = 0; i < 20 && globalRect(sheet, element).intersects(visibleDrawing(w)); ++i) {
      if (c.scrollAway == ScrollAway::PageDown)
        press(Qt::Key_PageDown);
      else
        click(bar, track);
    }
    ASSERT_FALSE(globalRect(sheet, element).intersects(visibleDrawing(w))) << "the selection stays in view";
    ASSERT_TRUE(target->selected());
  }
  EXPECT_EQ(QApplication::focusWidget(), sheet)
      << "the drawing must have the keyboard focus, not "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");

  const QRect visible = visibleDrawing(w);
  // A quarter down and across the visible drawing: neither its middle nor,
  // in these windows, on the element selected.
  QPoint pointer = visible.topLeft() + QPoint(visible.width() / 4, visible.height() / 4);
  if (target) {
    ASSERT_FALSE(globalRect(sheet, pixels(w, target->units)).contains(pointer));
  }
  if (c.pointer == Pointer::OverStatusBar)
    pointer = globalRect(w->StatusBar, w->StatusBar->rect()).center();
  QCursor::setPos(pointer);
  settle();

  QMenu* menu = c.rightClick ? rightClick(sheet, sheet->mapFromGlobal(pointer)) : pressMenuKey();
  ASSERT_NE(menu, nullptr) << "no menu opened";
  EXPECT_EQ(menu->objectName(), QStringLiteral("PopupMenu1"));

  QRect expected;
  switch (c.opens) {
  case Opens::AtSelection: expected = globalRect(sheet, pixels(w, target->units)) & visible; break;
  case Opens::AtPointer: expected = QRect(pointer - QPoint(2, 2), QSize(5, 5)); break;
  case Opens::AtMiddle: expected = QRect(visible.center() - QPoint(2, 2), QSize(5, 5)); break;
  }
  EXPECT_TRUE(visible.contains(expected)) << "the expected place is off the visible drawing";
  EXPECT_TRUE(opensIn(*menu, expected)) << "the visible drawing is (" << visible.x() << ", " << visible.y() << ") "
                                        << visible.width() << "x" << visible.height();
  closeWithEsc();
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuKey, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MenuKeyCase>& info) { return info.param.name; });

}  // namespace
