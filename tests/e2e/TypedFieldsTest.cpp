// Fields of the program's dialogs typed into with keys as the window system
// delivers them, to the widget that has the focus: the connector dialog's
// name, whose comment follows the name typed, the fields of the speed
// calculator, the element dialogs' order box and the insert dialog's count
// and delay.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "drivers/DriversInfo.h"
#include "model/Driver.h"
#include "model/Entity.h"
#include "model/LogicElements.h"
#include "scheme/ChildWin.h"
#include "scheme/InsertElementForm.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>

namespace {

class TypedFields : public testsupport::ProgramFixture
{
protected:
  // A script for ui.dialogs: the real dialog runs in its own event loop;
  // once it is the active modal window, `act` works on it as a user does.
  // Left open, it fails the test and is cancelled.
  static DialogScript whileActive(std::function<void(QDialog&)> act)
  {
    return [act = std::move(act)](QDialog& dialog) { act(dialog); };
  }

  static void clickOn(QWidget& parent, const char* name)
  {
    auto* button = parent.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // The element's centre on the editor's drawing surface.
  static QPoint centreOf(TMDIChild* child, const Entitys::TElement& e)
  {
    return QPoint(e.GetX() + e.GetWidth() / 2, e.GetY() + e.GetHeight() / 2) * child->GetZoom() / 100;
  }
};

template <class Kind>
Kind* entityNamed(TMDIChild* child, const QString& name)
{
  for (Entitys::TEntity* e : child->Scheme->EntityList()) {
    auto* found = dynamic_cast<Kind*>(e);
    if (found && found->Name == name)
      return found;
  }
  return nullptr;
}

}  // namespace

TEST_F(TypedFields, TheConnectorCommentFollowsTheNameTypedAndIsWhatTheTableKeeps)
{
  struct Case {
    const char* from;         // the connector's name when the dialog opens
    const char* fromComment;  // its comment shown then
    const char* typed;        // over the selected name
    const char* shown;        // the comment shown once the name is left by Tab
    const char* comment;      // typed into the comment afterwards, or nothing
  };
  // A name the table knows; a new one, given a comment before the user
  // passes through the name again.
  const Case cases[] = {{"C_DONE", "Цикл окончен", "C_START", "Пуск цикла", ""},
                        {"C_START", "Пуск цикла", "C_XX", "", "новый"}};
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const char* const stored = *c.comment ? c.comment : c.shown;
    auto* connector = entityNamed<Entitys::TVarDriver>(child, QString::fromUtf8(c.from));
    ASSERT_NE(connector, nullptr);
    doubleClickIntoDialog(paintBox(child), centreOf(child, *connector), [&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Соединение"));
      auto* names = d.findChild<QComboBox*>(QStringLiteral("NameBox"));
      auto* comment = d.findChild<QLineEdit*>(QStringLiteral("EditComment"));
      ASSERT_TRUE(names && comment);
      EXPECT_EQ(names->currentText(), QString::fromUtf8(c.from));
      EXPECT_EQ(comment->text().toStdString(), c.fromComment);
      ASSERT_EQ(QApplication::focusWidget(), names);
      QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typed));
      EXPECT_EQ(names->currentText(), QString::fromUtf8(c.typed));
      EXPECT_EQ(comment->text().toStdString(), "") << "typing a name empties the comment";
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_NE(QApplication::focusWidget(), names);
      EXPECT_EQ(comment->text().toStdString(), c.shown) << "the comment of the name typed";
      if (*c.comment) {
        testsupport::mouseClick(comment);
        ASSERT_EQ(QApplication::focusWidget(), comment);
        testsupport::ProgramFixture::typeText(QApplication::focusWidget(), QString::fromUtf8(c.comment));
        // Passing through the name by Tab types nothing into it.
        testsupport::mouseClick(names);
        ASSERT_EQ(QApplication::focusWidget(), names);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(comment->text().toStdString(), c.comment);
      }
      clickOn(d, "Button3");
    });
    EXPECT_EQ(connector->Name, QString::fromUtf8(c.typed));
    EXPECT_EQ(connector->GetComment().toStdString(), stored);

    choose(frame().FileSave1);
    choose(frame().SaveProjectAction);
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
    TDriversInfo onDisk;
    ASSERT_TRUE(onDisk.LoadFromFile(projectFile(QStringLiteral("sample.btb"))));
    const std::pair<const char*, const char*> kept[] = {
        {"C_START", "Пуск цикла"}, {"C_DONE", "Цикл окончен"}, {c.typed, stored}};
    for (const auto& [signal, text] : kept) {
      QString onFile;
      EXPECT_EQ(onDisk.GetVarBitComment(QString::fromUtf8(signal), onFile), 1) << signal;
      EXPECT_EQ(onFile.toStdString(), text) << signal;
    }
  }
}

TEST_F(TypedFields, TheSpeedFieldsTakeWhatIsTypedWithEitherDecimalSeparator)
{
  struct Case {
    const char* typed;
    bool shiftedComma;  // the Russian layout gives the comma with Shift
  };
  // Start-up makes the comma the decimal separator; a user may type a dot.
  const Case cases[] = {{"12,5", false}, {"12,5", true}, {"12.5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typed << (c.shiftedComma ? " shifted" : ""));
    bool opened = false;
    ui.dialogs.push_back(whileActive([&](QDialog& d) {
      opened = true;
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Расчет скорости при максимальном задании"));
      auto* vmax = d.findChild<QDoubleSpinBox*>(QStringLiteral("VmaxEdit"));
      auto* vdat = d.findChild<QDoubleSpinBox*>(QStringLiteral("VdatEdit"));
      auto* vabs = d.findChild<QDoubleSpinBox*>(QStringLiteral("VabsEdit"));
      auto* result = d.findChild<QDoubleSpinBox*>(QStringLiteral("ResultVmaxEdit"));
      ASSERT_TRUE(vmax && vdat && vabs && result);
      testsupport::mouseClick(vdat);
      ASSERT_EQ(QApplication::focusWidget(), vdat);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
      EXPECT_EQ(vdat->text().toStdString(), "") << "the old value does not come back";
      for (const char* key = c.typed; *key; ++key) {
        const bool shifted = *key == ',' && c.shiftedComma;
        QTest::keyClick(QApplication::focusWidget(), *key, shifted ? Qt::ShiftModifier : Qt::NoModifier);
      }
      EXPECT_EQ(vdat->text().toStdString(), "12,5");
      EXPECT_DOUBLE_EQ(vdat->value(), 12.5);
      // Shift held steps by ten, and by one again once it is let go.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ShiftModifier);
      EXPECT_DOUBLE_EQ(vdat->value(), 22.5);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      EXPECT_DOUBLE_EQ(vdat->value(), 21.5);
      clickOn(d, "ButtonCallculate");
      EXPECT_DOUBLE_EQ(vdat->value(), 21.5);
      EXPECT_DOUBLE_EQ(result->value(), vmax->value() * 21.5 / vabs->value());
      clickOn(d, "ButtonClose");
    }));
    choose(frame().MaxSpeedMenu);
    ASSERT_TRUE(opened);
  }
}

TEST_F(TypedFields, UpAndDownInTheOrderBoxStepFromTheElementsNumberAndEnterAppliesTheOneShown)
{
  struct Case {
    const char* scheme;
    const char* element;
    const char* title;  // of its dialog
    int number;         // the element's, shown as its dialog opens
  };
  // The trigger's and the timer's own dialogs and the shared one; the
  // trigger's again on another scheme, its list kept from its last opening.
  const Case cases[] = {{"Логика.qvs", "D1", "Триггер", 4},
                        {"Логика.qvs", "DRS1", "Свойства элемента", 5},
                        {"Ввод.qvs", "T1", "Таймер", 5},
                        {"Ввод.qvs", "RS1", "Триггер", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    TMDIChild* child = openSchemeFromManager(QString::fromUtf8(c.scheme));
    ASSERT_NE(child, nullptr);
    auto* element = entityNamed<Entitys::TElement>(child, QString::fromUtf8(c.element));
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(element->Number, c.number);
    doubleClickIntoDialog(paintBox(child), centreOf(child, *element), [&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.title));
      auto* order = d.findChild<QComboBox*>(QStringLiteral("Order"));
      ASSERT_NE(order, nullptr);
      const auto shown = [order] { return order->currentText().toStdString(); };
      testsupport::mouseClick(order);
      ASSERT_EQ(QApplication::focusWidget(), order);
      EXPECT_EQ(shown(), std::to_string(c.number));

      testsupport::keyClick(Qt::Key_Down);
      EXPECT_EQ(shown(), std::to_string(c.number + 1));
      testsupport::keyClick(Qt::Key_Up);
      EXPECT_EQ(shown(), std::to_string(c.number));

      testsupport::keyClick(Qt::Key_Down, Qt::AltModifier);
      QAbstractItemView* list = order->view();
      ASSERT_TRUE(list->isVisible()) << "Alt+Down opens the list";
      const QModelIndexList highlighted = list->selectionModel()->selectedIndexes();
      ASSERT_EQ(highlighted.size(), 1);
      EXPECT_EQ(highlighted.front().data().toString().toStdString(), std::to_string(c.number))
          << "the list opens on the number shown";
      testsupport::keyClick(Qt::Key_Escape);
      ASSERT_FALSE(list->isVisible());
      ASSERT_EQ(QApplication::focusWidget(), order);

      testsupport::keyClick(Qt::Key_Up);
      EXPECT_EQ(shown(), std::to_string(c.number - 1));
      testsupport::keyClick(Qt::Key_Return);
      EXPECT_FALSE(d.isVisible()) << "one Enter applies";
    });
    EXPECT_EQ(element->Number, c.number - 1) << "the number shown is applied";
  }
}

TEST_F(TypedFields, ACountOrDelayTypedPastItsRangeInTheInsertDialogGoesToTheNearestBound)
{
  struct Case {
    const char* kind;   // as the dialog lists it
    const char* field;  // typed into
    const char* typed;
    int expected;
    bool byEnter;  // "Вставить" by Enter, else by a click on it
    QPoint at;     // free space of the scheme, where the element goes
  };
  ASSERT_NE(InitModule, nullptr);
  // The decoder takes at most 10 outputs; the delay's bounds are the settings'.
  const Case cases[] = {
      {"\"Дешифратор\"", "CSpinEdit2", "15", 10, true, QPoint(260, 280)},
      {"\"Дешифратор\"", "CSpinEdit2", "0", 1, false, QPoint(580, 300)},
      {"\"Таймер\"", "TimerValue", "999999999", InitModule->TimerMax, true, QPoint(260, 600)},
      {"\"Таймер\"", "TimerValue", "7", InitModule->TimerMin, false, QPoint(580, 600)},
  };
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << c.typed);
    const QString name = QStringLiteral("E") + QString::fromLatin1(c.typed);
    // Element mode by its key; a click on free space opens the dialog, the
    // next click places the element.
    ASSERT_TRUE(testsupport::activateAsUser(&frame()));
    paintBox(child)->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_E);
    ASSERT_EQ(child->GetMode(), 11);
    const QPoint at = c.at * child->GetZoom() / 100;
    child->ScrollBox1->ensureVisible(at.x(), at.y(), 150, 250);
    settle();
    ASSERT_TRUE(paintBox(child)->visibleRegion().contains(at)) << "the point is not in view";
    ASSERT_EQ(child->Scheme->FindElementAt(c.at.x(), c.at.y()), nullptr) << "the point is not free";
    bool opened = false;
    ui.dialogs.push_back(whileActive([&](QDialog& d) {
      opened = true;
      auto& form = static_cast<TInsertElementForm&>(d);
      pickItem(form.ComboBox1, int(form.ComboBox1->findText(QString::fromUtf8(c.kind))));
      testsupport::typeInto(form.EditName, name);
      auto* field = d.findChild<QSpinBox*>(QString::fromLatin1(c.field));
      ASSERT_NE(field, nullptr);
      testsupport::typeInto(field, QString::fromLatin1(c.typed));
      ASSERT_TRUE(QApplication::focusWidget() == field || field->isAncestorOf(QApplication::focusWidget()));
      if (c.byEnter)
        testsupport::keyClick(Qt::Key_Return);
      else
        clickOn(d, "Button1");
      settle();
      EXPECT_FALSE(d.isVisible());
      EXPECT_EQ(field->value(), c.expected) << "the field shows the bound";
    }));
    click(paintBox(child), at);
    ASSERT_TRUE(opened);
    click(paintBox(child), at);
    auto* placed = entityNamed<Entitys::TElement>(child, name);
    ASSERT_NE(placed, nullptr);
    if (auto* timer = dynamic_cast<Entitys::TTimerBase*>(placed))
      EXPECT_EQ(timer->Time, c.expected);
    else
      EXPECT_EQ(placed->GetOutCount(), c.expected);
  }
}
