// Every spin field of the program takes a number typed past either of its
// bounds to the nearest bound: while the user types, the field keeps the
// focus and every digit typed; once the field is left, and when the dialog
// is applied with the number still being typed, the bound is what the field
// shows and what the program takes. One table lists every form that holds a
// spin field, how a user reaches it, and each of its fields with its range;
// a form whose spin fields differ from its row, a form with spin fields and
// no row, and a source file that makes a spin field and no row names fail.
#include "DialogCensus.h"
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "app/Project.h"
#include "debugger/TimersForm.h"
#include "debugger/fmDebug.h"
#include "debugger/fmFormuls.h"
#include "model/Driver.h"
#include "model/Entity.h"
#include "platform/ClampSpinBox.h"
#include "scheme/ChildWin.h"
#include "scheme/InsertElementForm.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"
#include "support/SpinValue.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

class SpinFieldCensus;

enum class Access {
  Typed,     // the user types into it
  ReadOnly,  // shown, its number not to be changed
  Hidden,    // never shown
  Disabled,  // shown greyed
  Elsewhere,  // typed into under the dialog's other row, where the user can reach it
};

struct Field {
  const char* name;  // object name
  double min;
  double max;
  Access access = Access::Typed;
  // Typed past the upper and the lower bound; empty: worked out from the bounds.
  QString above = {};
  QString below = {};
  // Makes the field shown, as a user does, once its page is open (a kind
  // chosen, a button pressed).
  std::function<void(QDialog&)> prepare = {};
  // What the field holds once the number past the upper and the lower bound
  // is taken, where the dialog's own rule moves on from the bound; empty:
  // the bound.
  std::optional<double> afterAbove = {};
  std::optional<double> afterBelow = {};
};

// An action that reads the field, done as a user does while a number past
// a bound is still being typed into it (the field not left): a click on a
// button, Enter, or what `act` does.
struct Apply {
  const char* button;  // clicked; nullptr: Enter in the field, or act
  // What the program took, read after the action; empty: what the field
  // shows then.
  std::function<double(SpinFieldCensus&, QDialog&)> took = {};
  // Done instead of the click or Enter (a tool button, a double click on a
  // label, a timer); returns what the program took.
  std::function<double(SpinFieldCensus&, QDialog&)> act = {};
  const char* what = nullptr;  // for the messages; empty: the button's name
};

struct Row {
  const char* dialog;   // its class
  const char* reached;  // how a user reaches it
  const char* made;     // the source files whose code makes its spin fields
  std::vector<Field> fields;
  std::vector<Apply> applies;  // every action of the form that reads its fields
  // Opens the dialog as the user does; act works on it once it is shown and
  // active and leaves it shown or closed.
  std::function<void(SpinFieldCensus&, const std::function<void(QDialog&)>& act)> open;
};

// The field typed past a bound, for the messages.
std::string describe(const Row& row, const Field& field, const QString& typed)
{
  return std::string(row.dialog) + " " + field.name + " \"" + typed.toStdString() + "\"";
}

QString numberText(double value)
{
  return QString::number(qint64(value));
}

// Past the upper bound: twice the bound and one more; past the lower: one
// under a positive bound, twice below (and one more) one that is not.
QString aboveOf(const Field& f)
{
  return f.above.isEmpty() ? numberText(f.max * 2 + 1) : f.above;
}

QString belowOf(const Field& f)
{
  if (!f.below.isEmpty())
    return f.below;
  return numberText(f.min >= 1 ? f.min - 1 : f.min * 2 - 1);
}

double valueOf(const QAbstractSpinBox* spin)
{
  if (const auto* whole = qobject_cast<const QSpinBox*>(spin))
    return whole->value();
  if (const auto* fraction = qobject_cast<const QDoubleSpinBox*>(spin))
    return fraction->value();
  ADD_FAILURE() << "a spin field of no known kind: " << spin->metaObject()->className();
  return 0;
}

double minimumOf(const QAbstractSpinBox* spin)
{
  if (const auto* whole = qobject_cast<const QSpinBox*>(spin))
    return whole->minimum();
  return qobject_cast<const QDoubleSpinBox*>(spin)->minimum();
}

double maximumOf(const QAbstractSpinBox* spin)
{
  if (const auto* whole = qobject_cast<const QSpinBox*>(spin))
    return whole->maximum();
  return qobject_cast<const QDoubleSpinBox*>(spin)->maximum();
}

// The number the field's text stands for, read by the field's own rule.
double shownNumber(QAbstractSpinBox* spin, const QString& text)
{
  bool ok = false;
  double number = 0;
  if (const auto* whole = qobject_cast<const QSpinBox*>(spin)) {
    const QString body = SpinFieldBody(text, whole->prefix(), whole->suffix());
    number = whole->displayIntegerBase() == 10 ? double(whole->locale().toLongLong(body, &ok))
                                               : double(body.toLongLong(&ok, whole->displayIntegerBase()));
  } else if (const auto* fraction = qobject_cast<const QDoubleSpinBox*>(spin)) {
    number = fraction->locale().toDouble(SpinFieldBody(text, fraction->prefix(), fraction->suffix()), &ok);
  }
  EXPECT_TRUE(ok) << "no number: " << text.toStdString();
  return number;
}

// A number in the field's range other than the bound, written as the user
// types it: the other bound.
QString otherThan(QAbstractSpinBox* spin, double bound)
{
  const double other = bound == maximumOf(spin) ? minimumOf(spin) : maximumOf(spin);
  if (const auto* whole = qobject_cast<const QSpinBox*>(spin)) {
    if (whole->displayIntegerBase() != 10)
      return QString::number(qint64(other), whole->displayIntegerBase());
    return QString::number(qint64(other));
  }
  return QString::number(other, 'f', 0);
}

// The spin fields of the window by their names, sorted.
QStringList spinFieldsOf(const QWidget& window)
{
  QStringList names;
  for (const QAbstractSpinBox* spin : window.findChildren<QAbstractSpinBox*>()) {
    if (spin->window() == &window)
      names << (spin->objectName().isEmpty() ? QStringLiteral("(unnamed)") : spin->objectName());
  }
  names.sort();
  return names;
}

// Clicks, through the window, the tab of each page that holds the widget.
void showPagesOf(QWidget* widget)
{
  QList<std::pair<QTabWidget*, QWidget*>> pages;
  for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs)
      pages.prepend({tabs, w});
  }
  for (const auto& [tabs, page] : pages) {
    const int index = tabs->indexOf(page);
    ASSERT_GE(index, 0);
    if (tabs->currentIndex() == index)
      continue;
    QTabBar* bar = tabs->tabBar();
    testsupport::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index) << "the tab " << tabs->tabText(index).toStdString();
  }
}

// The dialog's spin field, shown, given the focus by a click and typed
// into over its text: the field keeps the focus and every digit.
void typeIntoField(QAbstractSpinBox* spin, const QString& typed)
{
  ASSERT_TRUE(spin->isVisible());
  testsupport::mouseClick(spin);
  ASSERT_EQ(QApplication::focusWidget(), spin) << "the click gave the field no focus";
  testsupport::keyClick(Qt::Key_A, Qt::ControlModifier);
  testsupport::typeText(typed);
  EXPECT_EQ(QApplication::focusWidget(), spin) << "the field lost the focus while typed into";
  const QString shown = spin->findChild<QLineEdit*>()->text();
  EXPECT_EQ(shown.toStdString(), typed.toStdString()) << "a typed character was dropped";
}

class SpinFieldCensus : public testsupport::ProgramFixture
{
public:
  using testsupport::ProgramFixture::frame;
  using testsupport::ProgramFixture::choose;
  using testsupport::ProgramFixture::click;
  using testsupport::ProgramFixture::press;

  // A modal dialog opened by a command: act answers it.
  void modal(const std::function<void()>& command, const std::function<void(QDialog&)>& act)
  {
    bool shown = false;
    ui.dialogs.push_back([&](QDialog& d) {
      shown = true;
      act(d);
    });
    command();
    EXPECT_TRUE(shown) << "the dialog did not show";
    if (!shown)
      ui.dialogs.clear();
  }

  // A window that stays beside the frame, shown by a command.
  static void modeless(const std::function<void()>& command, QDialog* (*window)(),
                       const std::function<void(QDialog&)>& act)
  {
    command();
    QDialog* shown = window();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == shown; },
                                testsupport::dialogPatienceMs()));
    settle();
    act(*shown);
  }

  template <class Command>
  void fromTheFrame(Command* action, const std::function<void(QDialog&)>& act)
  {
    ASSERT_TRUE(testsupport::activateAsUser(&frame()));
    modal([action] { choose(action); }, act);
  }

  // The scheme the elements are placed into; open.
  TMDIChild* scheme()
  {
    if (!m_scheme)
      m_scheme = openSchemeFromManager(QStringLiteral("Логика.qvs"));
    return m_scheme;
  }

  // A point of the scheme's drawing in view with room around it for an
  // element; each call gives another.
  QPoint freePoint()
  {
    TMDIChild* child = scheme();
    const int zoom = child->GetZoom();
    const QRect view = paintBox(child)->visibleRegion().boundingRect();
    const QRect drawing(view.topLeft() * 100 / zoom, view.size() * 100 / zoom);
    for (int y = drawing.top() + 40; y + 100 < drawing.bottom(); y += 40) {
      for (int x = drawing.left() + 40; x + 120 < drawing.right(); x += 40) {
        const QPoint at(x, y);
        bool free = true;
        for (const QPoint& used : m_used)
          free = free && ((used - at).manhattanLength() > 200);
        for (int dy = -30; dy <= 100 && free; dy += 10) {
          for (int dx = -30; dx <= 120 && free; dx += 10)
            free = child->Scheme->FindElementAt(x + dx, y + dy) == nullptr;
        }
        if (!free)
          continue;
        m_used.append(at);
        return at;
      }
    }
    ADD_FAILURE() << "no free room left in view";
    return {};
  }

  // The insert dialog opened as a user opens it: element mode by its key, a
  // click on free space; `where` is the point.
  void insertDialog(const QPoint& where, const std::function<void(QDialog&)>& act)
  {
    TMDIChild* child = scheme();
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(testsupport::activateAsUser(&frame()));
    paintBox(child)->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_E);
    ASSERT_EQ(child->GetMode(), 11);
    const QPoint at = where * child->GetZoom() / 100;
    child->ScrollBox1->ensureVisible(at.x(), at.y(), 200, 250);
    settle();
    ASSERT_TRUE(paintBox(child)->visibleRegion().contains(at))
        << "the point is not in view: " << at.x() << "," << at.y() << " in "
        << paintBox(child)->visibleRegion().boundingRect().x() << "," << paintBox(child)->visibleRegion().boundingRect().y()
        << " " << paintBox(child)->visibleRegion().boundingRect().width() << "x"
        << paintBox(child)->visibleRegion().boundingRect().height();
    modal([&] { click(paintBox(child), at); }, act);
  }

  // An element of the kind placed with the insert dialog, then its own
  // dialog opened by a double click on it. The element placed for the kind
  // before is deleted as a user deletes it: a click, then Delete.
  void insertThenEdit(const char* kind, const std::function<void(QDialog&)>& act)
  {
    TMDIChild* child = scheme();
    ASSERT_NE(child, nullptr);
    const int zoom = child->GetZoom();
    const auto centreOf = [zoom](const Entitys::TElement& e) {
      return QPoint(e.GetX() + e.GetWidth() / 2, e.GetY() + e.GetHeight() / 2) * zoom / 100;
    };
    if (m_kind != kind) {
      if (Entitys::TElement* before = child->Scheme->FindElementByName(m_element)) {
        ASSERT_TRUE(testsupport::activateAsUser(&frame()));
        press(Qt::Key_M);
        click(paintBox(child), centreOf(*before));
        press(Qt::Key_Delete);
        ASSERT_EQ(child->Scheme->FindElementByName(m_element), nullptr) << "Delete left " << m_kind.toStdString();
        m_used.removeAll(m_placedAt);
      }
      m_kind = kind;
      m_element = QStringLiteral("SPIN%1").arg(++m_placed);
      m_placedAt = freePoint();
      insertDialog(m_placedAt, [&](QDialog& d) {
        auto& form = static_cast<TInsertElementForm&>(d);
        pickItem(form.ComboBox1, int(form.ComboBox1->findText(QString::fromUtf8(kind))));
        testsupport::typeInto(form.EditName, m_element);
        testsupport::keyClick(Qt::Key_Return);
      });
      click(paintBox(child), m_placedAt * zoom / 100);
      press(Qt::Key_M);
    }
    Entitys::TElement* element = child->Scheme->FindElementByName(m_element);
    ASSERT_NE(element, nullptr) << kind;
    ASSERT_TRUE(testsupport::activateAsUser(&frame()));
    bool shown = false;
    doubleClickIntoDialog(paintBox(child), centreOf(*element), [&](QDialog& d) {
      shown = true;
      act(d);
    });
    EXPECT_TRUE(shown) << kind;
  }

  // The drivers and signals table ("Сигналы"), a form of it opened by the
  // named button on its page; the table is left without applying.
  void fromTheDriversTable(const char* button, const std::function<void(QDialog&)>& act,
                           const std::function<void(QDialog&)>& before = {})
  {
    fromTheFrame(frame().TypeAction, [&](QDialog& table) {
      if (before)
        before(table);
      auto* opener = table.findChild<QAbstractButton*>(QString::fromLatin1(button));
      ASSERT_NE(opener, nullptr) << button;
      showPagesOf(opener);
      modal([&] { testsupport::mouseClick(opener); }, act);
      ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &table; },
                                  testsupport::dialogPatienceMs()));
      ui.answers.push_back(Ui::mrNo);  // " Применить? "
      clickButton(table, "ButtonCancel");
      ui.answers.clear();
    });
  }

  // The timing window ("Отладчик-график" in the frame's menu), a dialog of
  // it opened by its button.
  void fromTheTimingWindow(const std::function<QWidget*(TTimersForm&)>& opener,
                           const std::function<void(QDialog&)>& act)
  {
    ASSERT_TRUE(testsupport::activateAsUser(&frame()));
    choose(frame().N9);
    ASSERT_NE(TimersForm, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == TimersForm; },
                                testsupport::dialogPatienceMs()));
    settle();
    QWidget* button = opener(*TimersForm);
    ASSERT_NE(button, nullptr);
    modal([&] { click(button, button->rect().center()); }, act);
  }

  std::vector<Row> rows();

  // The project translated by Ctrl+F9 once, for the debugger.
  void translated()
  {
    if (m_translated)
      return;
    ASSERT_TRUE(testsupport::activateAsUser(&frame()));
    ui.messages.clear();
    press(Qt::Key_F9, Qt::ControlModifier);
    ASSERT_TRUE(ui.texts().contains(QStringLiteral("Трансляция прошла успешно.")))
        << ui.texts().join(u'\n').toStdString();
    ui.messages.clear();
    m_translated = true;
  }

  // In the drivers table: the form that the named button opens, filled by
  // fill and applied by its "Применить".
  void addInTheTable(QDialog& table, const char* button, const std::function<void(QDialog&)>& fill)
  {
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &table; },
                                testsupport::dialogPatienceMs()));
    auto* opener = table.findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(opener, nullptr) << button;
    showPagesOf(opener);
    modal([&] { testsupport::mouseClick(opener); }, [&](QDialog& form) {
      fill(form);
      clickButton(form, "Button1");
    });
  }

  // The system drivers (type number 0), an input and an output, which the
  // M-commands are added for: a type and two drivers added in the table.
  void addASystemDriver(QDialog& table)
  {
    ui.messages.clear();
    addInTheTable(table, "AddTypeDrvButton", [](QDialog& form) {
      testsupport::typeInto(form.findChild<QWidget*>(QStringLiteral("NameTypeDrv")), QStringLiteral("SYS"));
      testsupport::typeInto(form.findChild<QWidget*>(QStringLiteral("NumberTypeDrv")), QStringLiteral("0"));
    });
    for (const char* direction : {"Вход", "Выход"}) {
      addInTheTable(table, "AddDriverButton", [direction](QDialog& form) {
        testsupport::typeInto(form.findChild<QWidget*>(QStringLiteral("NameEdit")),
                              QStringLiteral("SYS_") + QString::fromUtf8(direction));
        auto* type = form.findChild<QComboBox*>(QStringLiteral("DrvTypeComboBox"));
        ASSERT_NE(type, nullptr);
        pickItem(type, type->findText(QStringLiteral("SYS")));
        auto* directions = form.findChild<QComboBox*>(QStringLiteral("TypeInOutComboBox"));
        ASSERT_NE(directions, nullptr);
        pickItem(directions, directions->findText(QString::fromUtf8(direction)));
        auto* interrupt = form.findChild<QComboBox*>(QStringLiteral("InterruptEdit"));
        ASSERT_NE(interrupt, nullptr);
        testsupport::typeInto(interrupt, QStringLiteral("0"));
      });
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  }

  // The debugger's timer ticks that a click on the button adds.
  qint64 ticksOf(QWidget* button)
  {
    const auto count = [] { return fmDebug->TimerTicks->text().section(u' ', 0, 0).toLongLong(); };
    const qint64 before = count();
    click(button, button->rect().center());
    return count() - before;
  }

  // Where the insert dialog is opened: it places nothing there.
  QPoint insertPoint()
  {
    if (!m_insertAt)
      m_insertAt = freePoint();
    return *m_insertAt;
  }

  // Each field typed past each bound: the bound once it is left and once
  // the dialog is applied.
  void typePastTheBounds(const Row& row, const Field& field, const QString& typed, double bound);

private:
  TMDIChild* m_scheme = nullptr;
  QList<QPoint> m_used;
  int m_placed = 0;
  QString m_kind;     // of the element placed last
  QString m_element;  // its name
  QPoint m_placedAt;
  std::optional<QPoint> m_insertAt;
  bool m_translated = false;
};

// The tool button of the timing window's tool bar for the action.
QWidget* toolButtonOf(TTimersForm& timers, QAction* action)
{
  return timers.ToolBar->widgetForAction(action);
}

std::vector<Row> SpinFieldCensus::rows()
{
  const double timerMin = InitModule->TimerMin;
  const double timerMax = InitModule->TimerMax;
  const auto pickKind = [](const char* kind) {
    return [kind](QDialog& d) {
      auto& form = static_cast<TInsertElementForm&>(d);
      pickItem(form.ComboBox1, int(form.ComboBox1->findText(QString::fromUtf8(kind))));
    };
  };
  using Act = std::function<void(QDialog&)>;
  const auto element = [](const char* kind) {
    return [kind](SpinFieldCensus& t, const Act& act) { t.insertThenEdit(kind, act); };
  };
  const auto fromFrame = [](auto TMainForm::*action) {
    return [action](SpinFieldCensus& t, const Act& act) { t.fromTheFrame(t.frame().*action, act); };
  };
  const auto fromTable = [](const char* button) {
    return [button](SpinFieldCensus& t, const Act& act) { t.fromTheDriversTable(button, act); };
  };
  const std::vector<Apply> applyElement{{"Button1"}};  // "Применить"
  // The timing window's label of the period ("100 мс").
  const auto minInterval = [](SpinFieldCensus&, QDialog&) {
    return TimersForm->MinInterval->text().section(u' ', 0, 0).toDouble();
  };
  // The edge buttons write the period into the formula.
  const auto lastPeriod = [](SpinFieldCensus&, QDialog& d) {
    const QString formula = static_cast<TfmFormuls&>(d).ComboBoxFormula->currentText();
    static const QRegularExpression last(QStringLiteral("(\\d+)\\D*$"));
    return last.match(formula).captured(1).toDouble();
  };
  const auto iterations = [](SpinFieldCensus& t, QDialog&) { return double(t.frame().Project->NumIterations); };
  // The matrix generator's "От" and "До" typed first, "До" before "От".
  const auto fromTo = [](int from, int to) {
    return [from, to](QDialog& d) {
      for (const auto& [name, value] : {std::pair{"rxParam2", to}, std::pair{"rxParam1", from}}) {
        auto* spin = d.findChild<QAbstractSpinBox*>(QString::fromLatin1(name));
        ASSERT_NE(spin, nullptr);
        ASSERT_NO_FATAL_FAILURE(showPagesOf(spin));
        testsupport::typeInto(spin, QString::number(value));
        testsupport::keyClick(Qt::Key_Tab);
        ASSERT_EQ(valueOf(spin), value) << name;
      }
    };
  };
  // The timer dialogs' delay: the lower bound is passed by a smaller number
  // too, besides the minus sign every field takes.
  const QString underTimer = numberText(timerMin > 0 ? timerMin - 1 : 0);
  // clang-format off
  return {
    // The debugger's first: the translation it needs reads the schemes the
    // rows after it change.
    {"TfmDebug", "Отладка → Отладчик-check", "fmDebug.cpp",
     {{"TimeIncr", 50, 50000, Access::Typed, QStringLiteral("99999")}},
     {{nullptr, [](SpinFieldCensus&, QDialog&) { return double(testsupport::spinValue(fmDebug->TimeIncr)); }},
      // "▶▶" and the step advance the timers by the field's milliseconds,
      // one tick each 50.
      {nullptr, {}, [](SpinFieldCensus& t, QDialog&) { return t.ticksOf(fmDebug->btIncrementTimers) * 50.0; }, "▶▶"},
      {nullptr, {}, [](SpinFieldCensus& t, QDialog&) { return t.ticksOf(fmDebug->btStep) * 50.0; }, "the step"},
      // The diagnostic of a double click on "Работа таймера".
      {nullptr, {}, [](SpinFieldCensus& t, QDialog&) {
         t.ui.messages.clear();
         doubleClick(fmDebug->LabelTimer, fmDebug->LabelTimer->rect().center());
         static const QRegularExpression shown(QStringLiteral("MinTimerValue=(\\d+)"));
         return shown.match(t.ui.texts().join(u'\n')).captured(1).toDouble();
       }, "a double click on \"Работа таймера\""},
      // The run's timer advances the timers every N-th event of 50 ms.
      {nullptr, {}, [](SpinFieldCensus& t, QDialog&) {
         t.click(fmDebug->btRetry, fmDebug->btRetry->rect().center());
         const double took = fmDebug->TickPeriod() * 50.0;
         t.click(fmDebug->btHalt, fmDebug->btHalt->rect().center());
         return took;
       }, "▶"}},
     [](SpinFieldCensus& t, const Act& act) {
       ASSERT_NO_FATAL_FAILURE(t.translated());
       ASSERT_TRUE(testsupport::activateAsUser(&t.frame()));
       modeless([&t] { choose(t.frame().DebugCheck1); }, [] { return static_cast<QDialog*>(fmDebug); }, act);
     }},
    {"TfmMTValue", "Отладчик-график, \"Интервал\"", "fmMTValue.cpp",
     {{"Val", 50, 10000, Access::Typed, QStringLiteral("20000")}},
     // The timing window's label of the period ("100 мс").
     {{nullptr, minInterval}, {"ButtonYes", minInterval}},
     [](SpinFieldCensus& t, const Act& act) {
       t.fromTheTimingWindow([](TTimersForm& timers) { return toolButtonOf(timers, timers.EditIntervalAction); }, act);
     }},
    {"TfmFormuls", "Отладчик-график, \"Формулы\"", "fmFormuls.cpp",
     {{"JvSpinEditTime", 1, 1000, Access::Typed, QStringLiteral("5000")}},
     // The edge button "0 -> 1" writes the period into the formula.
     {{"SpeedButton1", lastPeriod}, {"SpeedButton2", lastPeriod}},
     [](SpinFieldCensus& t, const Act& act) {
       t.fromTheTimingWindow([](TTimersForm& timers) -> QWidget* { return timers.BitBtn1; }, act);
     }},
    {"TOptionDlg", "Конфигурация → Настройка", "OptionDlg.cpp",
     {{"RxSpinEdit1", 1, 100, Access::ReadOnly},
      {"RxSpinEdit2", 0, INT_MAX}, {"RxSpinEdit3", 0, INT_MAX},
      {"RxSpinEdit4", 1, 200}, {"SpinEditInkrName", 1, 10}, {"AutoInterval", 1, 60}},
     {{nullptr}, {"OKBtn"}}, fromFrame(&TMainForm::ConfigAction)},
    {"TProjectDlg", "Проект → Свойства", "ProjectDlg.cpp",
     {{"NumIter", 1, 32}},
     {{nullptr, iterations}, {"OKBtn", iterations}},
     fromFrame(&TMainForm::OptionProjectAction)},
    {"TMaxSpeedForm", "Сервис → Расчет скорости при максимальном задании", "MaxSpeedForm.cpp",
     {{"VmaxEdit", 0, 1000000}, {"VdatEdit", 1, 1000000}, {"VabsEdit", 1, 1000000},
      {"ResultVmaxEdit", 0, 1000000, Access::ReadOnly}},
     {{"ButtonCallculate"}}, fromFrame(&TMainForm::MaxSpeedMenu)},
    {"TInsertElementForm", "E in a scheme window, a click on free space", "InsertElementForm.cpp",
     {{"CSpinEdit2", 1, 8, Access::Typed, QStringLiteral("12"), {}, pickKind("\"И\"")},
      {"CSpinEdit2", 1, 8, Access::Typed, QStringLiteral("20"), {}, pickKind("\"ИЛИ\"")},
      {"CSpinEdit2", 1, 10, Access::Typed, {}, {}, pickKind("\"Дешифратор\"")},
      {"TimerValue", timerMin, timerMax, Access::Typed, {}, underTimer, pickKind("\"Таймер\"")},
      {"seBigFoot", 1, 10, Access::Hidden}},
     // "Просмотр >>" draws the element with the count and the delay.
     {{nullptr}, {"Button3"}}, [](SpinFieldCensus& t, const Act& act) { t.insertDialog(t.insertPoint(), act); }},
    {"TForm1", "a \"Таймер с предустановом\" placed, a double click on it", "Form1.cpp ElementDialogBase.cpp",
     {{"TimerValue", timerMin, timerMax, Access::Typed, {}, underTimer}, {"seBigFoot", 1, 3, Access::Hidden}},
     applyElement, element("\"Таймер с предустановом\"")},
    {"TForm7", "a \"Таймер\" placed, a double click on it", "Form7.cpp DialogParts.cpp",
     {{"TimerValue", timerMin, timerMax, Access::Typed, {}, underTimer}, {"seBigFoot", 1, 3, Access::Hidden}},
     applyElement, element("\"Таймер\"")},
    {"TForm8", "a \"Триггер\" placed, a double click on it", "DialogParts.cpp",
     {{"seBigFoot", 1, 3, Access::Hidden}}, applyElement, element("\"Триггер\"")},
    {"TForm4", "a \"D RS Триггер\" placed, a double click on it", "ElementDialogBase.cpp",
     {{"seBigFoot", 1, 3, Access::Hidden}}, applyElement, element("\"D RS Триггер\"")},
    {"TForm2", "a \"Счетчик\" placed, a double click on it", "ElementDialogBase.cpp",
     {{"seBigFoot", 1, 3, Access::Hidden}}, applyElement, element("\"Счетчик\"")},
    {"TForm13", "a \"Матрица8\" placed, a double click on it", "CaseDialogBase.cpp",
     {{"RxIn", 0, 65535}, {"RxOut", 0, 65535}, {"RxOutDef", 0, 65535}, {"rxStep", -10000, 65535, Access::Hidden},
      {"seBigFoot", 1, 3, Access::Hidden}},
     applyElement, element("\"Матрица8\"")},
    {"TForm10", "a \"Матрица16\" placed, a double click on it", "CaseDialogBase.cpp Form10.cpp",
     {{"RxIn", 0, 65535}, {"RxOut", 0, 65535}, {"RxOutDef", 0, 65535}, {"rxStep", -10000, 65535, Access::Hidden},
      // The generator's first mode, from 1 to 32: once the bound is taken
      // its own rules keep "От" below "До" and "Сброс" between them,
      // wrapping round to the other end.
      {"rxParam1", -1, 1000, Access::Typed, {}, {}, fromTo(1, 32), 0, 31},
      {"rxParam2", 1, 1000},
      {"rxParam3", -1, 1000, Access::Typed, {}, {}, fromTo(1, 32), 1, 32},
      {"StartDiap", 0, 65535, Access::Elsewhere}, {"FinishDiap", 0, 65535, Access::Elsewhere},
      {"SegmentDiap", 1, 65535, Access::Elsewhere},
      {"seBigFoot", 1, 3, Access::Hidden}},
     applyElement, element("\"Матрица16\"")},
    {"TForm10", "a \"Матрица диапазонов\" placed, a double click on it", "CaseDialogBase.cpp Form10.cpp",
     {{"RxIn", 0, 65535, Access::Elsewhere}, {"RxOut", 0, 65535, Access::Elsewhere},
      {"RxOutDef", 0, 65535, Access::Elsewhere}, {"rxStep", -10000, 65535, Access::Hidden},
      {"rxParam1", -1, 1000, Access::Elsewhere}, {"rxParam2", 1, 1000, Access::Elsewhere},
      {"rxParam3", -1, 1000, Access::Elsewhere},
      {"StartDiap", 0, 65535}, {"FinishDiap", 0, 65535}, {"SegmentDiap", 1, 65535},
      {"seBigFoot", 1, 3, Access::Hidden}},
     applyElement, element("\"Матрица диапазонов\"")},
    {"TForm5", "a double click on a driver pin", "DriveParam_5.cpp",
     {{"BitEdit", INT_MIN, INT_MAX, Access::Disabled}}, applyElement,
     [](SpinFieldCensus& t, const Act& act) {
       TMDIChild* child = t.scheme();
       ASSERT_NE(child, nullptr);
       Entitys::TElement* pin = nullptr;
       for (Entitys::TEntity* e : child->Scheme->EntityList()) {
         if (!pin && TScheme::IsDriverPin(e) && !dynamic_cast<Entitys::TVarDriver*>(e)) {
           pin = static_cast<Entitys::TElement*>(e);
         }
       }
       ASSERT_NE(pin, nullptr);
       const QPoint centre = QPoint(pin->GetX() + pin->GetWidth() / 2, pin->GetY() + pin->GetHeight() / 2) *
                             child->GetZoom() / 100;
       t.doubleClickIntoDialog(paintBox(child), centre, act);
     }},
    {"TAddTypeDrvForm", "Сигналы, \"Типы драйверов\", its add button", "DriverDialogs.cpp",
     {{"NumberTypeDrv", 0, 100}}, {{"Button1"}}, fromTable("AddTypeDrvButton")},
    {"TAddDriverForm", "Сигналы, \"Драйверы\", its add button", "DriverDialogs.cpp",
     {{"AdresEdit", INT_MIN, INT_MAX, Access::Typed, QStringLiteral("ffffffff"), QStringLiteral("-80000001")},
      {"bitEdit", INT_MIN, INT_MAX, Access::Typed, QStringLiteral("4294967296"), QStringLiteral("-4294967296")}},
     {{"Button1"}}, fromTable("AddDriverButton")},
    {"TAddPinForm", "Сигналы, \"Выводы\", its add button", "DriverDialogs.cpp",
     {{"BitEdit", INT_MIN, INT_MAX, Access::Typed, QStringLiteral("4294967296"), QStringLiteral("-4294967296")}},
     {{"Button1"}}, fromTable("AddPinButton")},
    {"TfmMcommands", "Сигналы: a type SYS numbered 0, an input and an output driver of it added, \"+ М-комманда\"",
     "Generators.cpp",
     {{"spinNumM", 3, 98}}, {{"ButtonOk"}},
     [](SpinFieldCensus& t, const Act& act) {
       t.fromTheDriversTable("ButtonAddM", act, [&t](QDialog& table) { t.addASystemDriver(table); });
     }},
  };
  // clang-format on
}

void SpinFieldCensus::typePastTheBounds(const Row& row, const Field& field, const QString& typed, double bound)
{
  SCOPED_TRACE(describe(row, field, typed));
  // The actions one after the other in one opening while the form stays
  // open; one that closes it is followed by a new opening.
  std::size_t next = 0;
  while (next < row.applies.size()) {
    const std::size_t before = next;
    bool reached = false;
    row.open(*this, [&](QDialog& d) {
      reached = true;
      const QPointer<QDialog> dialog = &d;
      if (field.prepare)
        field.prepare(d);
      auto* spin = d.findChild<QAbstractSpinBox*>(QString::fromLatin1(field.name));
      ASSERT_NE(spin, nullptr);
      ASSERT_NO_FATAL_FAILURE(showPagesOf(spin));
      EXPECT_EQ(minimumOf(spin), field.min);
      EXPECT_EQ(maximumOf(spin), field.max);
      while (next < row.applies.size() && dialog && dialog->isVisible()) {
        const Apply& apply = row.applies[next++];
        SCOPED_TRACE(std::string("then ") + (apply.what ? apply.what : apply.button ? apply.button : "Enter"));
        if (next == 1) {
          // Typed, then left by Tab.
          ASSERT_NO_FATAL_FAILURE(typeIntoField(spin, typed));
          testsupport::keyClick(Qt::Key_Tab);
          EXPECT_NE(QApplication::focusWidget(), spin) << "Tab did not leave the field";
          EXPECT_EQ(valueOf(spin), bound) << "once the field is left";
        }
        // The other bound taken first, so that a number read before the
        // typed text is taken is not the one expected.
        ASSERT_NO_FATAL_FAILURE(typeIntoField(spin, otherThan(spin, bound)));
        testsupport::keyClick(Qt::Key_Tab);

        // Typed again, and the action done at once.
        ASSERT_NO_FATAL_FAILURE(typeIntoField(spin, typed));
        std::optional<double> atClose;
        QString textAtClose;
        const QMetaObject::Connection closing = QObject::connect(&d, &QDialog::finished, spin, [&] {
          atClose = valueOf(spin);
          textAtClose = spin->text();
        });
        std::optional<double> took;
        if (apply.act)
          took = apply.act(*this, d);
        else if (apply.button)
          clickButton(d, apply.button);
        else
          testsupport::keyClick(Qt::Key_Return);
        settle();
        QObject::disconnect(closing);
        const double shown = atClose ? *atClose : valueOf(spin);
        const QString text = atClose ? textAtClose : spin->text();
        EXPECT_EQ(shown, bound) << "the field's number after the action";
        EXPECT_NE(text.toStdString(), typed.toStdString()) << "the field still shows the typed text";
        EXPECT_EQ(shownNumber(spin, text), bound) << "the field shows " << text.toStdString();
        if (!took && apply.took)
          took = apply.took(*this, d);
        if (took) {
          EXPECT_EQ(*took, bound) << "what the program took";
        }
      }
      if (dialog && dialog->isVisible() && dialog->isModal())
        dialog->reject();
      if (dialog && dialog->isVisible() && !dialog->isModal())
        dialog->hide();
    });
    EXPECT_TRUE(reached);
    if (!reached || next == before)
      return;
  }
  // A placed element's count: the insert dialog left the editor waiting
  // for the click that places it.
  if (QString::fromLatin1(row.dialog) == u"TInsertElementForm" && m_scheme) {
    press(Qt::Key_Escape);
    press(Qt::Key_M);
  }
}

}  // namespace

// Each row names the source files whose code makes its spin fields; a file
// that makes one (with `new`, the drivers' Named<>, or as an object) and no
// row names is a form the census does not know.
TEST_F(SpinFieldCensus, EverySourceFileThatMakesASpinFieldIsNamedByARow)
{
  const QSet<QString> spinClasses =
      classesInSourcesFrom({QStringLiteral("QAbstractSpinBox"), QStringLiteral("QSpinBox"), QStringLiteral("QDoubleSpinBox"),
                   QStringLiteral("QDateTimeEdit"), QStringLiteral("QDateEdit"), QStringLiteral("QTimeEdit")});
  ASSERT_TRUE(spinClasses.contains(QStringLiteral("TimerSpinBox"))) << "the sources were not read";
  const QString names = QStringList(spinClasses.cbegin(), spinClasses.cend()).join(u'|');
  const QRegularExpression making(QStringLiteral(R"(\bnew\s+(?:%1)\b|<\s*(?:%1)\s*>\s*\(|\b(?:%1)\s+\w+\s*[({;])").arg(names));
  QSet<QString> making_files;
  QDirIterator it(QStringLiteral(VELKATOR_SOURCE_DIR), {QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    if (making.match(QString::fromUtf8(file.readAll())).hasMatch())
      making_files.insert(QFileInfo(file.fileName()).fileName());
  }
  QSet<QString> named;
  for (const Row& row : rows()) {
    for (const QString& f : QString::fromLatin1(row.made).split(u' ', Qt::SkipEmptyParts))
      named.insert(f);
  }
  for (const QString& f : making_files)
    EXPECT_TRUE(named.contains(f)) << "makes a spin field and no row names it: " << f.toStdString();
  for (const QString& f : named)
    EXPECT_TRUE(making_files.contains(f)) << "a row names a file that makes no spin field: " << f.toStdString();
}

// The program reads a spin field's number only through ClampSpinBox and
// ClampDoubleSpinBox, which hide value(): a source that holds a field as one
// of Qt's spin boxes could read the number taken before while the field
// shows another still being typed.
TEST(SpinFieldSources, NameQtsSpinBoxesOnlyInTheClassThatKeepsTheRule)
{
  static const QRegularExpression qtSpin(
      QStringLiteral(R"(\bQ(?:Abstract|Double)?SpinBox\b|\bQ(?:DateTime|Date|Time)Edit\b)"));
  QStringList found;
  int inTheClass = 0;
  QDirIterator it(QStringLiteral(VELKATOR_SOURCE_DIR), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const bool theClass = QFileInfo(file.fileName()).completeBaseName() == u"ClampSpinBox";
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (!qtSpin.match(lines[i]).hasMatch())
        continue;
      if (theClass)
        ++inTheClass;
      else
        found << QFileInfo(file.fileName()).fileName() + u':' + QString::number(i + 1) + u' ' + lines[i].trimmed();
    }
  }
  EXPECT_GT(inTheClass, 0) << "the sources were not read";
  EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

namespace {

// How many forms of the program alive now hold a spin field; each must have
// a row.
int formsWithSpinFields(const std::vector<Row>& rows)
{
  QSet<QString> tabled;
  for (const Row& row : rows)
    tabled.insert(QString::fromLatin1(row.dialog));
  int forms = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (spinFieldsOf(*window).isEmpty())
      continue;
    ++forms;
    EXPECT_TRUE(tabled.contains(QString::fromLatin1(window->metaObject()->className())))
        << "a form with spin fields and no row: " << window->metaObject()->className() << " "
        << spinFieldsOf(*window).join(u' ').toStdString();
  }
  return forms;
}

}  // namespace

// The forms the program keeps from its start: each that holds a spin field
// has a row. The forms made on their first use are looked at once the walk
// below has made them.
TEST_F(SpinFieldCensus, EveryFormOfTheProgramWithASpinFieldHasARow)
{
  EXPECT_GT(formsWithSpinFields(rows()), 5) << "the program's forms were not found";
}

// Each form's spin fields are its row's; each field typed past each bound.
TEST_F(SpinFieldCensus, EverySpinFieldTakesANumberTypedPastABoundToTheBound)
{
  for (const Row& row : rows()) {
    SCOPED_TRACE(std::string(row.dialog) + ", " + row.reached);
    QStringList listed;
    for (const Field& f : row.fields)
      listed << QString::fromLatin1(f.name);
    listed.removeDuplicates();
    listed.sort();
    bool looked = false;
    row.open(*this, [&](QDialog& d) {
      looked = true;
      EXPECT_STREQ(d.metaObject()->className(), row.dialog);
      EXPECT_EQ(spinFieldsOf(d).join(u' ').toStdString(), listed.join(u' ').toStdString())
          << "the dialog's spin fields are not its row's";
      for (const Field& f : row.fields) {
        if (f.access == Access::Typed)
          continue;
        SCOPED_TRACE(f.name);
        auto* spin = d.findChild<QAbstractSpinBox*>(QString::fromLatin1(f.name));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(minimumOf(spin), f.min);
        EXPECT_EQ(maximumOf(spin), f.max);
        switch (f.access) {
        case Access::Hidden:
          EXPECT_FALSE(spin->isVisible());
          break;
        case Access::ReadOnly:
          EXPECT_TRUE(spin->isReadOnly());
          break;
        case Access::Disabled:
          EXPECT_FALSE(spin->isEnabled());
          break;
        case Access::Typed:
        case Access::Elsewhere:
          break;
        }
      }
      if (d.isModal())
        testsupport::keyClick(Qt::Key_Escape);
      else
        d.hide();
    });
    ASSERT_TRUE(looked);
    ui.messages.clear();
    if (QString::fromLatin1(row.dialog) == u"TInsertElementForm")
      press(Qt::Key_M);
    for (const Field& f : row.fields) {
      if (f.access != Access::Typed)
        continue;
      typePastTheBounds(row, f, aboveOf(f), f.afterAbove.value_or(f.max));
      typePastTheBounds(row, f, belowOf(f), f.afterBelow.value_or(f.min));
      // A minus sign where the field starts at zero or above: the lower bound.
      if (f.min >= 0)
        typePastTheBounds(row, f, QStringLiteral("-100"), f.afterBelow.value_or(f.min));
    }
  }
  // The drivers' forms and the others made on their first use now exist.
  formsWithSpinFields(rows());
}
