// Fields of the program's dialogs typed into with keys as the window system
// delivers them, to the widget that has the focus: the connector dialog's
// name, whose comment follows the name typed, and the fields of the speed
// calculator.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "app/MenuItem.h"
#include "drivers/DriversInfo.h"
#include "model/Driver.h"
#include "scheme/ChildWin.h"
#include "scheme/Scheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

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
};

Entitys::TVarDriver* connectorNamed(TMDIChild* child, const QString& name)
{
  for (Entitys::TEntity* e : child->Scheme->EntityList()) {
    auto* connector = dynamic_cast<Entitys::TVarDriver*>(e);
    if (connector && connector->Name == name)
      return connector;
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
    Entitys::TVarDriver* connector = connectorNamed(child, QString::fromUtf8(c.from));
    ASSERT_NE(connector, nullptr);
    QWidget* sheet = paintBox(child);
    const QPoint at =
        QPoint(connector->GetX() + connector->GetWidth() / 2, connector->GetY() + connector->GetHeight() / 2) *
        child->GetZoom() / 100;
    doubleClickIntoDialog(sheet, at, [&](QDialog& d) {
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
