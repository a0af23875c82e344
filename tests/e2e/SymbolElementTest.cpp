// A symbol placed in a scheme through the editor's symbol mode, and the
// three things a double click on it offers.
#include "support/RealDialogs.h"
#include "support/ProgramFixture.h"
#include "support/SymbolFile.h"

#include "app/Main.h"
#include "model/Driver.h"
#include "model/LogicElements.h"
#include "scheme/ChildWin.h"
#include "scheme/OpenSymbolFile.h"
#include "scheme/Scheme.h"
#include "scheme/Symbol.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>

using namespace Entitys;
using testsupport::writeSymbolFile;

namespace {

const QString kSymbolFile = QStringLiteral("Узел.qvy");
const QString kSymbolTitle = QStringLiteral("Свойства символа...");

// Clicks a button of the shown dialog with the mouse.
void clickIn(QDialog& dialog, const QString& button)
{
  auto* b = dialog.findChild<QAbstractButton*>(button);
  EXPECT_NE(b, nullptr) << button.toStdString();
  if (b)
    testsupport::mouseClick(b);
}

// The symbol dialog: picks an item of its list, then "ОК"; -1 presses
// "Выход".
DialogScript chooseInSymbolDialog(int item)
{
  return [item](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), kSymbolTitle);
    if (item < 0)
      return clickIn(dialog, QStringLiteral("Button2"));
    clickIn(dialog, QStringLiteral("Check%1").arg(item));
    clickIn(dialog, QStringLiteral("Button1"));
  };
}

class SymbolInScheme : public testsupport::ProgramFixture
{
protected:
  void SetUp() override
  {
    ProgramFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(writeSymbolFile(projectFile(kSymbolFile), {QStringLiteral("A")}));
    child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
    ASSERT_NE(child, nullptr);
    ASSERT_NO_FATAL_FAILURE(placeSymbol());
  }

  // The symbol mode: a click asks for the file and the name, the next one
  // drops the symbol there; then back to selecting.
  void placeSymbol()
  {
    choose(frame().SymbolAction);
    ui.dialogs.push_back([](QDialog& dialog) {
      auto& chooser = static_cast<TfmOpenSymbolFile&>(dialog);
      chooser.FilenameEdit->setText(kSymbolFile);
      chooser.Edit1->setText(QStringLiteral("Узел1"));
      clickIn(dialog, QStringLiteral("Button1"));
    });
    QWidget* box = paintBox(child);
    click(box, kPlace);
    click(box, kPlace);
    choose(frame().SelectAction);
    for (TElement* e : child->Scheme->ElementList()) {
      if (auto* s = dynamic_cast<TSymbol*>(e); s && s->Name == QStringLiteral("Узел1"))
        symbol = s;
    }
    ASSERT_NE(symbol, nullptr) << ui.texts().join(u'\n').toStdString();
    ASSERT_EQ(symbol->Pins.size(), 2);
  }

  // A double click in the middle of the symbol's box.
  void doubleClickSymbol()
  {
    doubleClick(paintBox(child), QPoint(symbol->X + symbol->Width / 2, symbol->Y + symbol->Height / 2));
  }

  QStringList pinNames() const
  {
    QStringList names;
    for (const TInOut* pin : symbol->Pins)
      names << pin->Name;
    return names;
  }

  // An empty spot of the sample scheme, in pixels at zoom 100.
  static constexpr QPoint kPlace{200, 270};
  TMDIChild* child = nullptr;
  TSymbol* symbol = nullptr;
};

}  // namespace

TEST_F(SymbolInScheme, ReloadReadsTheSymbolFileAgain)
{
  ASSERT_NO_FATAL_FAILURE(writeSymbolFile(projectFile(kSymbolFile), {QStringLiteral("A"), QStringLiteral("B")}));
  child->Scheme->SetModified(false);
  ui.dialogs.push_back(chooseInSymbolDialog(0));
  doubleClickSymbol();
  EXPECT_TRUE(ui.dialogTitles.contains(kSymbolTitle));
  EXPECT_EQ(pinNames(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("OUT")}));
  EXPECT_TRUE(child->Scheme->Modified);
}

TEST_F(SymbolInScheme, OpensTheSymbolsSchemeInAWindowOfItsOwn)
{
  ui.dialogs.push_back(chooseInSymbolDialog(1));
  doubleClickSymbol();
  TMDIChild* opened = activeChild();
  ASSERT_NE(opened, nullptr);
  ASSERT_NE(opened, child);
  EXPECT_TRUE(opened->Scheme->FileName.endsWith(kSymbolFile)) << opened->Scheme->FileName.toStdString();
  EXPECT_EQ(opened->Scheme->ElementCount(), 1);
}

TEST_F(SymbolInScheme, EditsThePropertiesInTheElementDialog)
{
  ui.dialogs.push_back(chooseInSymbolDialog(2));
  ui.dialogs.push_back([](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Form4"));
    dialog.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("Узел2"));
    clickIn(dialog, QStringLiteral("Button1"));
  });
  doubleClickSymbol();
  EXPECT_EQ(symbol->Name, QStringLiteral("Узел2"));
  EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(SymbolInScheme, ExitChangesNothingAndTheNextOpeningOffersTheLastChoice)
{
  ui.dialogs.push_back(chooseInSymbolDialog(2));
  ui.dialogs.push_back([](QDialog& dialog) { return clickIn(dialog, QStringLiteral("Button2")); });
  doubleClickSymbol();
  ASSERT_TRUE(ui.dialogs.empty());

  const int windows = int(frame().Children().size());
  child->Scheme->SetModified(false);
  ui.dialogs.push_back([](QDialog& dialog) {
    // Nothing is picked: the item chosen last time is offered.
    EXPECT_TRUE(dialog.findChild<QAbstractButton*>(QStringLiteral("Check2"))->isChecked());
    return clickIn(dialog, QStringLiteral("Button2"));
  });
  doubleClickSymbol();
  EXPECT_TRUE(ui.dialogs.empty());
  EXPECT_EQ(symbol->Name, QStringLiteral("Узел1"));
  EXPECT_EQ(int(frame().Children().size()), windows);
  EXPECT_FALSE(child->Scheme->Modified);
}

