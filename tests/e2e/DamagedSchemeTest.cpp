// A damaged scheme opened in the program, or a damaged file that a placing
// mode of the editor reads: refused with the program's message, nothing
// opened or placed on it, the open drawing as it was.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/Main.h"
#include "model/Entity.h"
#include "scheme/ChildWin.h"
#include "scheme/OpenSymbolFile.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeFormat.h"
#include "scheme/Symbol.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <vector>

namespace {

class DamagedScheme : public testsupport::ProgramFixture
{
};

}  // namespace

TEST_F(DamagedScheme, AnElementLargerThanAnySheetIsRefusedOnOpening)
{
  TMDIChild* open = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(open, nullptr);
  const int elements = open->Scheme->ElementCount();

  // What a damaged file holds: an element box of 30,000 by 30,000 units.
  const QString damaged = projectFile(QStringLiteral("Разрушенная.qvs"));
  {
    TScheme doc(nullptr);
    doc.SetFileName(damaged);
    Entitys::TElement* e = doc.InsertCounter(1);
    e->Width = 30000;
    e->Height = 30000;
    ASSERT_TRUE(testsupport::writeFile(damaged, doc.SaveToBytes(damaged, 7, true)));
  }
  const QByteArray bytes = testsupport::readFile(damaged);
  const int windows = int(frame().MdiArea->subWindowList().size());

  ui.fileNames.push_back(damaged);
  choose(frame().FileOpen1);
  settle();
  EXPECT_EQ(ui.lastText(), QStringLiteral("Файл разрушен!!"));
  EXPECT_EQ(int(frame().MdiArea->subWindowList().size()), windows);
  EXPECT_EQ(activeChild(), open);
  EXPECT_EQ(open->Scheme->ElementCount(), elements);
  EXPECT_EQ(testsupport::readFile(damaged), bytes);
}

namespace {

// The symbol chooser as a user fills it: the file, the element's name, OK.
DialogScript chooseSymbol(const QString& file, const QString& name)
{
  return [file, name](QDialog& dialog) {
    auto& chooser = static_cast<TfmOpenSymbolFile&>(dialog);
    chooser.FilenameEdit->setText(file);
    testsupport::typeInto(chooser.Edit1, name);
    testsupport::mouseClick(chooser.Button1);
  };
}

}  // namespace

// A symbol or state-machine file that cannot be read, met by the press that
// would place its element. The real message box comes up while the button
// is held and takes its release; closed by its key, it leaves nothing on the
// pointer: the mouse moving on with no button held takes nothing along, the
// mode goes on, the document is as it was and not modified. A symbol file
// that reads but holds a damaged symbol of its own is placed where it was
// pressed and stays there.
TEST_F(DamagedScheme, APlacingModesFileThatCannotBeReadLeavesNothingOnThePointer)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  TScheme& doc = *child->Scheme;
  QWidget* box = paintBox(child);
  QWidget* top = box->window();
  const QPoint place(200, 270), away(260, 310);

  const QString damagedSymbol = QStringLiteral("Битый.qvy");
  const QString wrapper = QStringLiteral("Обёртка.qvy");
  const QString damagedMachine = QStringLiteral("Битый.fsm");
  const QByteArray garbage("\x07\x13garbage", 9);
  ASSERT_TRUE(testsupport::writeFile(projectFile(damagedSymbol), garbage));
  ASSERT_TRUE(testsupport::writeFile(projectFile(damagedMachine), garbage));
  {
    // A symbol file of one symbol, whose own file is the damaged one.
    TScheme outer(nullptr);
    outer.SetFileName(projectFile(wrapper));
    auto* inner = static_cast<TSymbol*>(outer.InsertSymbol());
    inner->LoadSymbolFile(damagedSymbol);
    EXPECT_EQ(ui.lastText(), QStringLiteral("Файл разрушен!!"));
    inner->Number = 1;
    ASSERT_TRUE(outer.SaveAsSymbol(projectFile(wrapper)));
  }

  struct Case {
    const char* name;
    std::function<void()> enterMode;  // the mode's command and its first click
    unsigned mode;
    bool placed;
  };
  const std::vector<Case> cases = {
      {"damaged symbol",
       [&] {
         choose(frame().SymbolAction);
         ui.dialogs.push_back(chooseSymbol(damagedSymbol, QStringLiteral("Узел1")));
         click(box, place);
       },
       15u, false},
      {"damaged state machine",
       [&] {
         choose(frame().FSMAction);
         ui.fileNames.push_back(projectFile(damagedMachine));
         click(box, place);
       },
       16u, false},
      {"symbol holding a damaged symbol",
       [&] {
         choose(frame().SymbolAction);
         ui.dialogs.push_back(chooseSymbol(wrapper, QStringLiteral("Узел2")));
         click(box, place);
       },
       15u, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.enterMode();
    ASSERT_TRUE(ui.dialogs.empty() && ui.fileNames.empty());
    ASSERT_EQ(child->ModeWord(), c.mode | TMDIChild::kRunning);
    doc.SetModified(false);
    const QByteArray drawing = doc.SaveToBytes(doc.FileName, SchemeFormat::kSchemeVersion, true);
    const int entities = doc.EntityCount();

    QStringList texts;
    {
      testsupport::RealDialogs real;
      bool released = false;
      testsupport::EscapeEveryModal escape([&](QWidget& modal) {
        if (auto* message = qobject_cast<QMessageBox*>(&modal))
          texts << message->text();
        if (!released) {
          // The button is let go while the box is up: the window system
          // hands that release to the window under the pointer.
          released = true;
          QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, box->mapTo(top, place));
        }
      });
      QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, box->mapTo(top, place));
      if (!released)
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, box->mapTo(top, place));
      settle();
      QTest::mouseMove(top->windowHandle(), box->mapTo(top, away));
      settle();
    }
    EXPECT_EQ(texts, QStringList{QStringLiteral("Файл разрушен!!")});
    EXPECT_EQ(child->CursorObjectValue(), nullptr);
    EXPECT_EQ(child->ModeWord(), c.mode | TMDIChild::kRunning);
    if (c.placed) {
      EXPECT_TRUE(doc.IsModified());
      EXPECT_EQ(doc.EntityCount(), entities + 1);
      Entitys::TElement* symbol = doc.FindElementAt(place.x() + 10, place.y() + 5);
      ASSERT_NE(dynamic_cast<TSymbol*>(symbol), nullptr);
      EXPECT_EQ(QPoint(symbol->X, symbol->Y), place);
      EXPECT_FALSE(symbol->Moving);
    } else {
      EXPECT_FALSE(doc.IsModified());
      EXPECT_EQ(doc.EntityCount(), entities);
      EXPECT_TRUE(doc.SaveToBytes(doc.FileName, SchemeFormat::kSchemeVersion, true) == drawing);
    }
    choose(frame().SelectAction);
  }
}
