/*
 * Exercises the connector dialog and the symbol choice dialog by scripting what happens while they
 * are open. A test first queues a callback in ScriptedUi, then calls Edit() or Choose(); the
 * callback works the widgets by object name and closes the dialog, and the call returns its
 * result. The connector tests then compare the connector, the shared signal table and the recorded
 * debugger calls. The callback must be queued before the call that opens the dialog.
 */
#include "support/RealDialogs.h"
#include "DialogForms.h"
#include "dialogs/DialogServices.h"
#include "dialogs/Form3.h"
#include "dialogs/Form9.h"
#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "model/Driver.h"
#include "platform/ScriptedUi.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using Entitys::TVarDriver;

namespace {

class RecordingDebugger final : public TDriversDebugServices
{
public:
  void AddDebugSignal(const QString& name, int direction) override { added.append({name, direction}); }
  QList<QPair<QString, int>> added;
};

class OutputPrompt final : public TSignalDirectionPrompt
{
public:
  // Answers at once with direction 1 and true, as if the user had confirmed, and keeps the name so
  // a test can tell which signal was asked about.
  bool AskDirection(const QString& name, int& direction) override
  {
    asked = name;
    direction = 1;
    return true;
  }
  QString asked;
};

template <class T>
T* child(QWidget& form, const char* name)
{
  // ASSERT needs a void function, so a missing widget is reported with EXPECT and the null pointer
  // is still returned.
  T* widget = form.findChild<T*>(QLatin1String(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

using testsupport::typeInto;

class ConnectorDialogTest : public ::testing::Test
{
protected:
  ConnectorDialogTest()
  {
    // The members, forms included, are already built when these global pointers are set; the
    // destructor body clears them before any member is destroyed.
    SetMasterDriversInfo(&table);
    SetDriversDebugServices(&debugger);
    SetSignalDirectionPrompt(&prompt);
    EXPECT_TRUE(table.AddVarBit(QStringLiteral("Known"), QStringLiteral("known comment")));
  }
  ~ConnectorDialogTest() override
  {
    SetSignalDirectionPrompt(nullptr);
    SetDriversDebugServices(nullptr);
    SetMasterDriversInfo(nullptr);
  }

  void whileOpen(const std::function<void(QDialog&)>& body)
  {
    // The body is copied into the queued callback because it runs later, inside Edit(), after
    // whileOpen() has returned. What it captures by reference must live until then.
    ui.dialogs.push_back([body](QDialog& d) {
      d.show();
      d.activateWindow();
      // Keyboard focus follows the active window, so the body waits for activation before it
      // types.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
      body(d);
      // A body that leaves the dialog open gets it cancelled here, which makes Edit() return
      // false.
      if (d.isVisible())
        d.reject();
    });
  }

  ScriptedUi ui;
  TDriversInfo table;
  RecordingDebugger debugger;
  OutputPrompt prompt;
  DialogForms forms;
};

TEST_F(ConnectorDialogTest, ANewNameIsAddedToTheTableWithItsComment)
{
  TVarDriver connector(nullptr);
  connector.Name = QStringLiteral("Known");
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    whileOpen([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Соединение"));
      auto* names = child<QComboBox>(d, "NameBox");
      EXPECT_EQ(names->currentText(), opening == 0 ? QStringLiteral("Known") : QStringLiteral("Fresh"));
      EXPECT_GE(names->findText(QStringLiteral("Known")), 0);
      if (opening == 0) {
        EXPECT_EQ(child<QLineEdit>(d, "EditComment")->text(), QStringLiteral("known comment"));
        typeInto(names, QStringLiteral("Fresh"));
        EXPECT_TRUE(child<QLineEdit>(d, "EditComment")->text().isEmpty());  // typing clears it
        // The comment has to be typed after the name, since a change of name empties this field.
        typeInto(child<QLineEdit>(d, "EditComment"), QStringLiteral("typed"));
      }
      child<QPushButton>(d, "Button3")->click();
    });
    // The first opening turns Known into Fresh; the second accepts Fresh untouched, so an existing
    // name must pass without a duplicate entry.
    ASSERT_TRUE(connector.Edit());
    EXPECT_EQ(connector.Name, QStringLiteral("Fresh"));
    QString comment;
    EXPECT_EQ(table.GetVarBitComment(QStringLiteral("Fresh"), comment), 1);
    EXPECT_EQ(comment, QStringLiteral("typed"));
    EXPECT_EQ(connector.GetComment(), QStringLiteral("typed"));
  }
  QStringList names;
  EXPECT_EQ(table.GetVarBitList(names), 2);  // the second opening added nothing
}

TEST_F(ConnectorDialogTest, AFullTableRefusesANewSignalAndTheDialogStaysOpen)
{
  // Known already takes one place, so the generated names start at S1 and each is unique because
  // the count grows with every addition.
  while (table.GetVarBitCount() < TDriversInfo::MaxVarBits)
    ASSERT_TRUE(table.AddVarBit(QStringLiteral("S%1").arg(table.GetVarBitCount())));
  TVarDriver connector(nullptr);
  connector.Name = QStringLiteral("Known");
  whileOpen([&](QDialog& d) {
    typeInto(child<QComboBox>(d, "NameBox"), QStringLiteral("OneTooMany"));
    child<QPushButton>(d, "Button3")->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(ui.messages.empty());
    // The debugger button is refused on a full table too: the dialog stays open and nothing
    // reaches the debugger.
    child<QPushButton>(d, "btAddToDebug")->click();
    EXPECT_TRUE(d.isVisible());
  });
  EXPECT_FALSE(connector.Edit());
  EXPECT_EQ(connector.Name, QStringLiteral("Known"));
  EXPECT_EQ(table.GetVarBitCount(), TDriversInfo::MaxVarBits);
  EXPECT_TRUE(debugger.added.isEmpty());
}

TEST_F(ConnectorDialogTest, ToTheDebuggerAddsAKnownSignalAndReportsAnUnknownOne)
{
  TVarDriver connector(nullptr);
  connector.Name = QStringLiteral("Known");
  // The body closes nothing itself, so the true result of Edit() shows that this button accepts
  // the dialog.
  whileOpen([&](QDialog& d) { child<QPushButton>(d, "btAddToDebug")->click(); });
  ASSERT_TRUE(connector.Edit());
  EXPECT_EQ(prompt.asked, QStringLiteral("Known"));
  ASSERT_EQ(debugger.added.size(), 1);
  EXPECT_EQ(debugger.added[0], qMakePair(QStringLiteral("Known"), 1));

  whileOpen([&](QDialog& d) {
    typeInto(child<QComboBox>(d, "NameBox"), QStringLiteral("Unknown"));
    child<QPushButton>(d, "btAddToDebug")->click();
  });
  ASSERT_TRUE(connector.Edit());
  // An unknown signal gives a message instead of a debugger entry, yet the dialog is still
  // accepted: the connector takes the name and the table gains it.
  EXPECT_EQ(ui.lastText(), QStringLiteral(" Этого сигнала нет в файле данных.\n Необходимо транслировать проект"));
  EXPECT_EQ(connector.Name, QStringLiteral("Unknown"));
  EXPECT_EQ(debugger.added.size(), 1);
  QString comment;
  EXPECT_EQ(table.GetVarBitComment(QStringLiteral("Unknown"), comment), 1);
}

TEST_F(ConnectorDialogTest, PlacedConnectorsTakeTheDialogsLastContents)
{
  Form9->NameBox->setEditText(QStringLiteral("Next"));
  Form9->EditComment->setText(QStringLiteral("c"));
  TVarDriver placed(nullptr);
  // No dialog is opened here; the values come straight from what the form's fields hold at that
  // moment.
  Form9->ApplyToElement(&placed);
  EXPECT_EQ(placed.Name, QStringLiteral("Next"));
  EXPECT_EQ(placed.ConnectorComment, QStringLiteral("c"));
}

TEST(ChoiceDialog, KeepsItsChoiceBetweenOpenings)
{
  ScriptedUi ui;
  TForm3 form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Свойства символа..."));
  EXPECT_EQ(form.ItemIndex(), 1);
  for (int opening = 0; opening < 2; ++opening) {
    ui.dialogs.push_back([](QDialog& d) {
      d.show();
      d.findChild<QRadioButton*>(QStringLiteral("Check2"))->click();
      d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    // The second round clicks a button that is already checked, and the choice must still be 2.
    EXPECT_EQ(form.Choose(), 2);
    EXPECT_EQ(form.ItemIndex(), 2);
  }
  ui.dialogs.push_back([](QDialog& d) {
    d.show();
    d.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
  });
  // Cancelling is reported as -1, which differs from the item indexes checked above.
  EXPECT_EQ(form.Choose(), -1);
}

}  // namespace
