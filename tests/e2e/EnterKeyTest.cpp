// Enter in the fields of the program's forms, pressed once as users press
// it: the form's default button takes what the fields show once the field
// left has done its part (a name's comment looked up, a completion list
// closed); a form without a default button presses none.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "drivers/DriveParam_5.h"
#include "drivers/DriversInfo.h"
#include "model/Driver.h"
#include "scheme/ChildWin.h"
#include "scheme/FindSignalDlg.h"
#include "scheme/InsertPinForm.h"
#include "scheme/Scheme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <cstdlib>
#include <functional>

namespace {

class EnterKeys : public testsupport::ProgramFixture
{
protected:
  // The element's centre on the editor's drawing surface.
  template <class Element>
  static QPoint centreOf(TMDIChild* child, const Element& e)
  {
    return QPoint(e.GetX() + e.GetWidth() / 2, e.GetY() + e.GetHeight() / 2) * child->GetZoom() / 100;
  }

  // A double click on the element opens its dialog, which `act` works on.
  template <class Element>
  void editElement(TMDIChild* child, const Element& e, const std::function<void(QDialog&)>& act)
  {
    doubleClickIntoDialog(paintBox(child), centreOf(child, e), act);
  }
};

template <class Kind>
QList<Kind*> elementsNamed(TMDIChild* child, const QString& name)
{
  QList<Kind*> found;
  for (Entitys::TEntity* e : child->Scheme->EntityList()) {
    auto* element = dynamic_cast<Kind*>(e);
    if (element && element->Name == name)
      found << element;
  }
  return found;
}

TEST_F(EnterKeys, EnterInTheConnectorsNameAppliesItWithTheCommentOfTheName)
{
  struct Case {
    const char* what;
    const char* typed;  // over the selected name, after Ctrl+A; nullptr: nothing, the name is kept
    const char* name;
    const char* comment;
  };
  // The name offered first: a second case would find the scheme changed.
  const Case cases[] = {{"offered", nullptr, "C_DONE", "Цикл окончен"},
                        {"typed", "C_START", "C_START", "Пуск цикла"}};
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QList<Entitys::TVarDriver*> done = elementsNamed<Entitys::TVarDriver>(child, QStringLiteral("C_DONE"));
    ASSERT_FALSE(done.isEmpty());
    Entitys::TVarDriver* connector = done.front();
    editElement(child, *connector, [&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Соединение"));
      ASSERT_EQ(QApplication::focusWidget(), d.findChild<QComboBox*>(QStringLiteral("NameBox")));
      if (c.typed) {
        testsupport::keyClick(Qt::Key_A, Qt::ControlModifier);
        testsupport::typeText(QString::fromUtf8(c.typed));
      }
      testsupport::keyClick(Qt::Key_Return);
      EXPECT_FALSE(d.isVisible()) << "one Enter applies";
    });
    EXPECT_EQ(connector->Name, QString::fromUtf8(c.name));
    EXPECT_EQ(connector->GetComment().toStdString(), c.comment);
    for (const Entitys::TVarDriver* same : elementsNamed<Entitys::TVarDriver>(child, QString::fromUtf8(c.name)))
      EXPECT_EQ(same->GetComment().toStdString(), c.comment);

    choose(frame().FileSave1);
    choose(frame().SaveProjectAction);
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
    TDriversInfo onDisk;
    ASSERT_TRUE(onDisk.LoadFromFile(projectFile(QStringLiteral("sample.btb"))));
    for (const auto& [signal, text] : {std::pair{"C_START", "Пуск цикла"}, std::pair{"C_DONE", "Цикл окончен"}}) {
      QString onFile;
      EXPECT_EQ(onDisk.GetVarBitComment(QString::fromUtf8(signal), onFile), 1) << signal;
      EXPECT_EQ(onFile.toStdString(), text) << signal;
    }
  }
}

TEST_F(EnterKeys, EnterInTheSpeedCalculatorsFieldsKeepsWhatWasTypedAndPressesNoButton)
{
  bool opened = false;
  answerNext([&](QDialog& d) {
    opened = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Расчет скорости при максимальном задании"));
    QDoubleSpinBox* fields[3] = {d.findChild<QDoubleSpinBox*>(QStringLiteral("VmaxEdit")),
                                 d.findChild<QDoubleSpinBox*>(QStringLiteral("VdatEdit")),
                                 d.findChild<QDoubleSpinBox*>(QStringLiteral("VabsEdit"))};
    auto* result = d.findChild<QDoubleSpinBox*>(QStringLiteral("ResultVmaxEdit"));
    ASSERT_TRUE(fields[0] && fields[1] && fields[2] && result);
    clickButton(d, "ButtonCallculate");
    ASSERT_DOUBLE_EQ(result->value(), 4500);
    double values[3] = {6000, 15, 20};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(fields[i]->objectName().toStdString());
      testsupport::typeInto(fields[i], QStringLiteral("7"));
      testsupport::keyClick(Qt::Key_Return);
      values[i] = 7;
      EXPECT_TRUE(d.isVisible());
      for (int j = 0; j < 3; ++j)
        EXPECT_DOUBLE_EQ(fields[j]->value(), values[j]) << fields[j]->objectName().toStdString();
      EXPECT_DOUBLE_EQ(result->value(), 4500);
    }
    clickButton(d, "ButtonClose");
  });
  choose(frame().MaxSpeedMenu);
  EXPECT_TRUE(opened);
}

TEST_F(EnterKeys, OneEnterSearchesTheNameTheSignalSearchOffers)
{
  ASSERT_NE(openSchemeFromManager(QStringLiteral("Ввод.qvs")), nullptr);
  // The second search offers the name of the first.
  for (const char* name : {"X0", "X0"}) {
    SCOPED_TRACE(name);
    QString offered;
    bool stillOpen = true;
    answerNext([&](QDialog& d) {
      auto& find = static_cast<TFindSignalDlg&>(d);
      offered = find.ComboBox->currentText();
      EXPECT_EQ(find.ComboBox->lineEdit()->selectedText(), offered);
      EXPECT_EQ(QApplication::focusWidget(), find.ComboBox);
      testsupport::keyClick(Qt::Key_Return);
      stillOpen = d.isVisible();
    });
    press(Qt::Key_F3);
    EXPECT_FALSE(stillOpen) << "one Enter searches";
    EXPECT_EQ(offered, QString::fromUtf8(name));
    EXPECT_EQ(FindSignalDlg->SearchName, QString::fromUtf8(name));
    EXPECT_GT(frame().FindSignalListView->topLevelItemCount(), 0);
  }
}

TEST_F(EnterKeys, OneEnterAppliesTheDriverPinsNameWhileItsListIsOpen)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Ввод.qvs"));
  ASSERT_NE(child, nullptr);
  Entitys::TDriver* pin = nullptr;
  for (Entitys::TEntity* e : child->Scheme->EntityList()) {
    if (TScheme::IsDriverPin(e) && e->Name != QStringLiteral("X2")) {
      pin = static_cast<Entitys::TDriver*>(e);
      break;
    }
  }
  ASSERT_NE(pin, nullptr);
  editElement(child, *pin, [&](QDialog& d) {
    auto& form = static_cast<TForm5&>(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Вывод драйвера"));
    ASSERT_EQ(QApplication::focusWidget(), form.NameEdit);
    testsupport::typeText(QStringLiteral("X2"));
    QAbstractItemView* list = form.NameEdit->completer()->popup();
    EXPECT_TRUE(list->isVisible()) << "the list drops down while the name is typed";
    EXPECT_EQ(form.NameEdit->currentText(), QStringLiteral("X2"));
    testsupport::keyClick(Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(d.isVisible()) << "one Enter applies";
  });
  EXPECT_EQ(pin->Name, QStringLiteral("X2"));
}

// Qt's line edit takes Enter for its inline completion while the text is
// selected to the end, as after a completion or a Tab into the box. One
// Enter in the insert-pin dialog's name applies the name as the box shows
// it, not the completion last made.
TEST_F(EnterKeys, OneEnterAppliesThePinNameAsShownAfterItsInlineCompletion)
{
  struct Case {
    const char* what;
    const char* typed;
    bool backAgain;     // then the last character deleted, Tab out of the box and Shift+Tab back
    const char* shown;  // what the box shows when Enter is pressed
  };
  const Case cases[] = {
      {"completed as typed", "Y", false, "Y0"},
      {"shortened after its completion", "Y9", true, "Y"},
  };
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  QWidget* sheet = paintBox(child);
  int placed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString shown = QString::fromUtf8(c.shown);
    const auto pinsNamed = [&] { return elementsNamed<Entitys::TDriver>(child, shown).size(); };
    const qsizetype before = pinsNamed();
    QString seen;
    bool stillOpen = true;
    answerNext([&](QDialog& d) {
      auto& form = static_cast<TInsertPinForm&>(d);
      ASSERT_EQ(QApplication::focusWidget(), form.NamePin);
      testsupport::typeText(QString::fromUtf8(c.typed));
      if (c.backAgain) {
        testsupport::keyClick(Qt::Key_Backspace);
        testsupport::keyClick(Qt::Key_Tab);
        testsupport::keyClick(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), form.NamePin);
      }
      seen = form.NamePin->currentText();
      EXPECT_FALSE(form.NamePin->lineEdit()->selectedText().isEmpty()) << "the name is selected to its end";
      testsupport::keyClick(Qt::Key_Return);
      stillOpen = d.isVisible();
      if (stillOpen)
        testsupport::keyClick(Qt::Key_Escape);
    });
    press(Qt::Key_I);
    const QPoint at(560, 320 + 60 * placed++);
    click(sheet, at);
    EXPECT_FALSE(stillOpen) << "one Enter applies";
    EXPECT_EQ(seen, shown);
    click(sheet, at);
    press(Qt::Key_Escape);
    press(Qt::Key_M);
    EXPECT_EQ(pinsNamed(), before + 1) << "a pin named as shown";
  }
}

// A button reached with Tab takes Enter as it takes Space: "Отменить"
// leaves the element and the signals as they were, whatever the fields show
// and whatever the dialog's default button would make of them.
TEST_F(EnterKeys, EnterOnCancelReachedWithTabChangesNothing)
{
  struct Case {
    const char* what;
    const char* element;  // its name in Логика.qvs
    bool pin;             // a driver pin, else a connector
    const char* typed;    // over the selected name
    int tabs;             // Tab presses onto "Отменить"; negative: Shift+Tab
  };
  const Case cases[] = {
      {"connector", "C_DONE", false, "C_XYZ2", 5},
      {"driver pin", "X6", true, "X6B", -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
    ASSERT_NE(child, nullptr);
    Entitys::TElement* element = nullptr;
    for (Entitys::TEntity* e : child->Scheme->EntityList()) {
      const bool connector = dynamic_cast<Entitys::TVarDriver*>(e) != nullptr;
      if (e->Name == QString::fromUtf8(c.element) && (c.pin ? TScheme::IsDriverPin(e) : connector))
        element = dynamic_cast<Entitys::TElement*>(e);
    }
    ASSERT_NE(element, nullptr);
    editElement(child, *element, [&](QDialog& d) {
      testsupport::keyClick(Qt::Key_A, Qt::ControlModifier);
      testsupport::typeText(QString::fromUtf8(c.typed));
      if (QApplication::activePopupWidget())
        testsupport::keyClick(Qt::Key_Escape);  // closes the name list, where it dropped down
      ASSERT_TRUE(d.isVisible());
      for (int i = 0; i < std::abs(c.tabs); ++i)
        testsupport::keyClick(c.tabs > 0 ? Qt::Key_Tab : Qt::Key_Backtab,
                              c.tabs > 0 ? Qt::NoModifier : Qt::ShiftModifier);
      auto* onCancel = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
      ASSERT_NE(onCancel, nullptr);
      ASSERT_EQ(onCancel->text(), QStringLiteral("Отменить"));
      testsupport::keyClick(Qt::Key_Return);
      EXPECT_FALSE(d.isVisible()) << "Enter cancels";
      if (d.isVisible())
        testsupport::keyClick(Qt::Key_Escape);
    });
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(element->Name.toStdString(), c.element);
    EXPECT_FALSE(child->Scheme->IsModified());

    choose(frame().SaveProjectAction);
    TDriversInfo onDisk;
    TDriversInfo sample;
    ASSERT_TRUE(onDisk.LoadFromFile(projectFile(QStringLiteral("sample.btb"))));
    testsupport::TempDir original;
    ASSERT_NO_FATAL_FAILURE(testsupport::copySampleProject(original.path()));
    ASSERT_TRUE(sample.LoadFromFile(original.file(QStringLiteral("sample.btb"))));
    QStringList bits[2];
    QStringList signalsOf[2];
    onDisk.GetBitNames(bits[0]);
    sample.GetBitNames(bits[1]);
    onDisk.GetVarBitList(signalsOf[0]);
    sample.GetVarBitList(signalsOf[1]);
    EXPECT_EQ(bits[0].join(u' ').toStdString(), bits[1].join(u' ').toStdString());
    EXPECT_EQ(signalsOf[0].join(u' ').toStdString(), signalsOf[1].join(u' ').toStdString());
  }
}

// Enter held down on a focused button clicks it once, as the key went down:
// the repeats of a held key press nothing more.
TEST_F(EnterKeys, AHeldEnterOnAFocusedButtonClicksItOnce)
{
  bool opened = false;
  answerNext([&](QDialog& d) {
    opened = true;
    auto* calculate = d.findChild<QPushButton*>(QStringLiteral("ButtonCallculate"));
    ASSERT_NE(calculate, nullptr);
    int clicks = 0;
    QObject::connect(calculate, &QPushButton::clicked, &d, [&clicks] { ++clicks; });
    for (int i = 0; i < 10 && QApplication::focusWidget() != calculate; ++i)
      testsupport::keyClick(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), calculate);
    QWindow* window = testsupport::focusWindow();
    ASSERT_NE(window, nullptr);
    // As QTest hands keys to the window, with the repeats a held key sends.
    for (const bool repeat : {false, true, true, true})
      qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(clicks, 1);
    clickButton(d, "ButtonClose");
  });
  choose(frame().MaxSpeedMenu);
  EXPECT_TRUE(opened);
}

}  // namespace
