#include "scheme/ListElementDlg.h"

#include "TestWindow.h"
#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "model/Driver.h"
#include "model/LogicElements.h"
#include "model/PropertyDialogs.h"
#include "platform/ScriptedUi.h"
#include "scheme/ChildWin.h"
#include "scheme/EditorHost.h"
#include "scheme/Scheme.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Entitys;

namespace {

// The frame as the element list sees it: an active window, the open
// windows, a printer writing a PDF file and a print dialog that answers.
class ListHost final : public TEditorHost
{
public:
  // Installs itself as the editor host and keeps the former one, which the destructor puts back;
  // hosts must therefore be destroyed in the reverse order of their creation.
  ListHost() { m_previous = SetEditorHost(this); }
  ~ListHost() override { SetEditorHost(m_previous); }
  void PressModeButton(int) override {}
  void AllZoomUpdate() override {}
  void SetClipboardFull(bool) override {}
  bool IsPasteEnabled() const override { return false; }
  void TakeEditStates(bool, bool, bool, bool) override {}
  bool SaveDocument(TMDIChild&) override { return false; }
  QString ChooseFsmFile(const QString& name) override { return name; }
  bool IsSchemeWorkChecked() const override { return false; }
  QString ProjectDir() const override { return {}; }
  QString ErrorFilePath() const override { return {}; }
  QString ProjectName() const override { return QStringLiteral("Станок"); }
  TMDIChild* ActiveChild() const override { return active; }
  // Windows deleted by a test have turned into null pointers in the list and are left out, so
  // callers receive live windows only.
  QList<TMDIChild*> Children() const override
  {
    QList<TMDIChild*> open;
    for (const QPointer<TMDIChild>& w : windows)
      if (w)
        open << w;
    return open;
  }
  void FocusActiveChild() override {}
  bool TranslateSchemeForDebug(const QString&, const QString&, TScheme&) override { return false; }
  QPrinter* Printer() override { return &printer; }
  bool ExecPrintDialog() override
  {
    // Counts cancelled dialogs too, since the answer is given after the count.
    ++printDialogs;
    return printAnswer;
  }

  // A guarded pointer: it becomes null by itself when the active window is deleted.
  QPointer<TMDIChild> active;
  QList<QPointer<TMDIChild>> windows;
  QPrinter printer{QPrinter::ScreenResolution};
  bool printAnswer = true;
  int printDialogs = 0;

private:
  TEditorHost* m_previous;
};

// Property dialogs that are confirmed, renaming nothing; records whom they showed.
class RecordingDialogs final : public TPropertyDialogs
{
public:
  // Takes over property dialogs for as long as the object lives, so a test that declares one
  // locally affects no other test.
  RecordingDialogs() { m_previous = SetPropertyDialogs(this); }
  ~RecordingDialogs() override { SetPropertyDialogs(m_previous); }
  bool Execute(TEntity& e, TPropertyDialog) override
  {
    shown << e.Name;
    // Taken at the moment of the call, because the selection moves on to the next entity
    // afterwards and could not be checked at the end.
    selectedWhileShown << e.Selected;
    return confirm;
  }
  void Apply(TEntity&, TPropertyDialog) override {}
  QStringList shown;
  QList<bool> selectedWhileShown;
  // The answer of each dialog; false plays a user who cancels.
  bool confirm = true;

private:
  TPropertyDialogs* m_previous;
};

// Counts page objects in the raw PDF text. The lookahead rejects "/Type /Pages", the node that
// groups pages, which would otherwise add to the count. Latin-1 maps each byte to one character,
// so binary streams in the file do not upset the conversion.
int pdfPages(const QByteArray& pdf)
{
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
  return int(QString::fromLatin1(pdf).count(page));
}

class ListElementDlgTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    master.AddType(QStringLiteral("SYS"), 0, true);
    master.AddDriver(QStringLiteral("SYS_IN"), QStringLiteral("SYS"), 0, 0x100, 512, 0);
    // Bit 3 and this comment text reappear in the pin grid, where the tests look for them.
    master.AddBit(QStringLiteral("X1"), QStringLiteral("SYS_IN"), 3, QStringLiteral("кнопка пуск"));
    previousMaster = MasterDriversInfo();
    // The driver table is in place before the dialog is built and stays there until the dialog and
    // the windows are gone.
    SetMasterDriversInfo(&master);
    dlg = std::make_unique<TListElementDlg>();
  }
  void TearDown() override
  {
    // Teardown runs from user to used: first the dialog, then the windows it lists, then the
    // driver table. Windows a test has already deleted are null here and skipped.
    dlg.reset();
    for (const QPointer<TMDIChild>& w : host.windows)
      if (w) {
        w->Scheme->SetModified(false);
        delete w.data();
      }
    SetMasterDriversInfo(previousMaster);
  }

  // Opens a shown scheme window named after a file in the temporary directory and makes it the
  // active one. The window belongs to the fixture's teardown unless a test deletes it earlier.
  TMDIChild* openWindow(const QString& file)
  {
    auto* w = new TMDIChild();
    w->Scheme->SetFileName(dir.file(file));
    w->resize(700, 500);
    w->show();
    host.windows << w;
    host.active = w;
    return w;
  }
  // Adds an AND gate with a given place in the processing order. The number is taken as it is, so
  // tests can create gaps in the order.
  static TAndElement* gate(TScheme& doc, const QString& name, int x, int y, int number)
  {
    auto* e = doc.Insert<TAndElement>();
    e->Place(x, y, 0, 0);
    e->Name = name;
    e->Number = number;
    return e;
  }
  template <class Pin = TDriver> static Pin* pin(TScheme& doc, const QString& name, int x, int y)
  {
    auto* d = doc.Insert<Pin>();
    d->Place(x, y, 0, 0);
    d->Name = name;
    return d;
  }
  // A straight link between two pins at one height.
  static void wire(TScheme& doc, TInOut* a, TInOut* b)
  {
    ASSERT_EQ(a->Y, b->Y);
    ASSERT_NE(doc.AddLink(a->X, a->Y, b->X, b->Y), nullptr);
  }
  // X1 drives AND1's first input; AND1's output feeds AND3; AND2 stands
  // alone; a second driver pin X1 drives AND2's output net.
  TMDIChild* machine()
  {
    TMDIChild* w = openWindow(QStringLiteral("станок.qvs"));
    TScheme& doc = *w->Scheme;
    // The numbers 2, 1, 3 differ from the order of insertion, so a list in processing order can be
    // told from one in document order.
    TAndElement* and1 = gate(doc, QStringLiteral("AND1"), 100, 100, 2);
    wire(doc, pin(doc, QStringLiteral("X1"), 20, 100)->FirstPin(), and1->Pins[1]);
    TAndElement* and2 = gate(doc, QStringLiteral("AND2"), 100, 300, 1);
    wire(doc, and2->Pins[0], pin(doc, QStringLiteral("X1"), 250, 300)->FirstPin());
    TAndElement* and3 = gate(doc, QStringLiteral("AND3"), 400, 100, 3);
    // Moves AND3 up or down until its first input is level with AND1's output, as wire requires.
    // With the output at 110 and the input at 120, for example, the gate would go from 100 to 90
    // and its input to 110.
    and3->Place(400, 100 + and1->Pins[0]->Y - and3->Pins[1]->Y, 0, 0);
    wire(doc, and1->Pins[0], and3->Pins[1]);
    doc.SetModified(false);
    return w;
  }
  QStringList entries() const
  {
    QStringList texts;
    for (int i = 0; i < dlg->ListElementBox->count(); ++i)
      texts << dlg->ListElementBox->item(i)->text();
    return texts;
  }
  // Replaces the selection with the entries that have these texts; texts not in the list are
  // ignored. The change of selection alone is enough to refill the grid, no click is needed.
  void choose(const QStringList& texts)
  {
    dlg->ListElementBox->clearSelection();
    for (int i = 0; i < dlg->ListElementBox->count(); ++i)
      if (texts.contains(dlg->ListElementBox->item(i)->text()))
        dlg->ListElementBox->item(i)->setSelected(true);
  }
  QStringList gridRow(int row) const
  {
    QStringList texts;
    for (int c = 0; c < dlg->SG->columnCount(); ++c) {
      // A cell without an item reads as an empty text, the same as a cell holding one.
      const QTableWidgetItem* item = dlg->SG->item(row, c);
      texts << (item ? item->text() : QString());
    }
    return texts;
  }
  QStringList gridHeads() const
  {
    QStringList texts;
    for (int c = 0; c < dlg->SG->columnCount(); ++c)
      texts << dlg->SG->horizontalHeaderItem(c)->text();
    return texts;
  }
  // Names in the order of the scheme's selection list. It also checks that the flag on each entity
  // agrees with its place in that list.
  static QStringList selectedNames(TScheme& doc)
  {
    QStringList names;
    for (TEntity* e : std::as_const(doc.Selection)) {
      EXPECT_TRUE(e->Selected);
      names << e->Name;
    }
    return names;
  }

  TestSettings settings;
  testsupport::TempDir dir;
  ScriptedUi ui;
  ListHost host;
  TDriversInfo master;
  TDriversInfo* previousMaster = nullptr;
  std::unique_ptr<TListElementDlg> dlg;
};

}  // namespace

TEST_F(ListElementDlgTest, FormShowsItsControlsWithTheirTexts)
{
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Список элементов и драйверов в схеме."));
  EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(dlg->isModal());
  EXPECT_EQ(dlg->ComboBox1->count(), 2);
  EXPECT_EQ(dlg->ComboBox1->itemText(0), QStringLiteral("Элементы"));
  EXPECT_EQ(dlg->ComboBox1->itemText(1), QStringLiteral("Выводы драйверов"));
  EXPECT_EQ(dlg->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(dlg->ListElementBox->selectionMode(), QAbstractItemView::ExtendedSelection);
  const struct {
    QPushButton* button;
    const char16_t* caption;
  } buttons[] = {{dlg->Button1, u"Выделить"}, {dlg->Button2, u"Свойства"}, {dlg->Sortir, u"Сортировать"},
                 {dlg->Button4, u"Печать"},   {dlg->OKBtn, u"Закрыть"},    {dlg->Button3, u"Удалить"}};
  for (const auto& b : buttons)
    EXPECT_EQ(b.button->text(), QString::fromUtf16(b.caption));
  EXPECT_EQ(dlg->Sortir->toolTip(), QStringLiteral("Сортировка элементов по именам"));
  // The dialog has not been shown yet, so isVisible would be false for all its controls; isHidden
  // tells whether this one was hidden on its own account.
  EXPECT_TRUE(dlg->Button3->isHidden());
}

TEST_F(ListElementDlgTest, ListsElementsInProcessingOrderAndDriverPinsOnce)
{
  machine();
  dlg->ShowList();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(entries(), (QStringList{"AND2 - 1", "AND1 - 2", "AND3 - 3"}));
  EXPECT_FALSE(dlg->Sortir->isHidden());

  dlg->ComboBox1->setCurrentIndex(1);
  // The scheme holds two pins named X1, which share one entry.
  EXPECT_EQ(entries(), (QStringList{"X1"}));
  // Sorting renumbers elements, so its button is offered in the element mode and goes away for
  // driver pins.
  EXPECT_TRUE(dlg->Sortir->isHidden());
  dlg->ComboBox1->setCurrentIndex(0);
  EXPECT_EQ(entries().size(), 3);
}

TEST_F(ListElementDlgTest, AGapInTheOrderListsDocumentOrderUntilSortingNumbersByName)
{
  TMDIChild* w = openWindow(QStringLiteral("gap.qvs"));
  gate(*w->Scheme, QStringLiteral("ZED"), 100, 100, 1);
  gate(*w->Scheme, QStringLiteral("ALPHA"), 100, 300, 3);
  w->Scheme->SetModified(false);
  dlg->ShowList();
  EXPECT_EQ(entries(), (QStringList{"ZED - 1", "ALPHA - 3"}));

  // Sorting by name gives ALPHA number 1 and ZED number 2, which closes the gap left by 1 and 3,
  // and the list is refilled at once.
  QTest::mouseClick(dlg->Sortir, Qt::LeftButton);
  EXPECT_EQ(entries(), (QStringList{"ALPHA - 1", "ZED - 2"}));
  EXPECT_TRUE(w->Scheme->IsModified());  // the new numbers are saved with the scheme
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ListElementDlgTest, SortingRefusedSaysTheSchemeIsNotOrdered)
{
  TMDIChild* w = openWindow(QStringLiteral("twice.qvs"));
  gate(*w->Scheme, QStringLiteral("AND1"), 100, 100, 1);
  // The same name twice makes sorting by name refuse. The numbers 1 and 5 must survive, and the
  // scheme must not count as modified.
  gate(*w->Scheme, QStringLiteral("AND1"), 100, 300, 5);
  w->Scheme->SetModified(false);
  dlg->ShowList();
  QTest::mouseClick(dlg->Sortir, Qt::LeftButton);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.lastText(), QStringLiteral(" Схема twice.qvs не упорядочена"));
  EXPECT_EQ(entries(), (QStringList{"AND1 - 1", "AND1 - 5"}));
  EXPECT_FALSE(w->Scheme->IsModified());
}

TEST_F(ListElementDlgTest, ChoosingAnEntryShowsItsPinsAndWhatTheyReach)
{
  machine();
  dlg->ShowList();
  choose({"AND1 - 2"});
  EXPECT_EQ(gridHeads(), (QStringList{"Имя эл-та", "Тип пина", "Инверсия", "Имя дрв.", "Тип дрв.", "Бит дрв.",
                                      "Комент дрв."}));
  // Output to another element only; input from X1.
  ASSERT_EQ(dlg->SG->rowCount(), 2);
  // Row 0 is the output pin and row 1 the input. A net that reaches elements but no driver gives
  // an empty driver name and the type "var".
  EXPECT_EQ(gridRow(0), (QStringList{"Out", "Выход", "Нет", "", "var", "Нет", ""}));
  EXPECT_EQ(gridRow(1), (QStringList{"In", "Вход", "Нет", "X1", "SYS_IN", "3", "кнопка пуск"}));
  // A free output; an input from another element.
  choose({"AND3 - 3"});
  ASSERT_EQ(dlg->SG->rowCount(), 2);
  // A pin that reaches nothing shows "Нет" in the name, type and bit columns, unlike the "var" of
  // a pin joined to another element.
  EXPECT_EQ(gridRow(0), (QStringList{"Out", "Выход", "Нет", "Нет", "Нет", "Нет", ""}));
  EXPECT_EQ(gridRow(1), (QStringList{"In", "Вход", "Нет", "", "var", "Нет", ""}));
  // Several entries: the last one in the list is shown (AND2's output
  // reaches X1, AND3's reaches nothing).
  choose({"AND2 - 1"});
  // Column 3 holds the driver name.
  EXPECT_EQ(gridRow(0)[3], QStringLiteral("X1"));
  choose({"AND2 - 1", "AND3 - 3"});
  EXPECT_EQ(gridRow(0)[3], QStringLiteral("Нет"));

  dlg->ComboBox1->setCurrentIndex(1);
  EXPECT_EQ(dlg->SG->rowCount(), 0);  // cut back to its head row by the refill
  choose({"X1"});
  // Driver pins have their own set of four columns in place of the seven for element pins.
  EXPECT_EQ(gridHeads(), (QStringList{"Имя", "Тип", "Бит", "Комент."}));
  ASSERT_EQ(dlg->SG->rowCount(), 1);
  EXPECT_EQ(gridRow(0), (QStringList{"X1", "SYS_IN", "3", "кнопка пуск"}));
}

TEST_F(ListElementDlgTest, SelectingMarksEveryEntityOfTheChosenNames)
{
  TMDIChild* w = machine();
  dlg->ShowList();
  choose({"AND1 - 2", "AND3 - 3"});
  QTest::mouseClick(dlg->Button1, Qt::LeftButton);
  EXPECT_EQ(selectedNames(*w->Scheme), (QStringList{"AND1", "AND3"}));

  // Two driver pins of one signal: one entry, both selected; a double
  // click selects as the button does.
  dlg->ComboBox1->setCurrentIndex(1);
  QListWidgetItem* x1 = dlg->ListElementBox->item(0);
  const QPoint at = dlg->ListElementBox->visualItemRect(x1).center();
  // The single click makes the entry the chosen one, and the double click then acts on that
  // choice. The gates selected before must be gone from the selection afterwards.
  QTest::mouseClick(dlg->ListElementBox->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(dlg->ListElementBox->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(selectedNames(*w->Scheme), (QStringList{"X1", "X1"}));
}

TEST_F(ListElementDlgTest, AnElementWithABlankInItsNameIsFoundByItsEntry)
{
  TMDIChild* w = openWindow(QStringLiteral("blank.qvs"));
  gate(*w->Scheme, QStringLiteral("AND 1"), 100, 100, 1);
  gate(*w->Scheme, QStringLiteral("AND"), 100, 300, 2);
  dlg->ShowList();
  // The entry has to be split at the number, not at the first blank: cutting "AND 1 - 1" there
  // would leave "AND" and find the other gate.
  choose({"AND 1 - 1"});
  QTest::mouseClick(dlg->Button1, Qt::LeftButton);
  EXPECT_EQ(selectedNames(*w->Scheme), (QStringList{"AND 1"}));
  EXPECT_EQ(dlg->SG->rowCount(), 2);
}

TEST_F(ListElementDlgTest, PropertiesOpenTheDialogOfEachChosenEntityInTurn)
{
  RecordingDialogs dialogs;
  TMDIChild* w = machine();
  dlg->ShowList();
  choose({"AND2 - 1", "AND3 - 3"});
  QTest::mouseClick(dlg->Button2, Qt::LeftButton);
  EXPECT_EQ(dialogs.shown, (QStringList{"AND2", "AND3"}));
  // Each entity is selected while its own dialog is open, so the user can see on the drawing which
  // one is being edited.
  EXPECT_EQ(dialogs.selectedWhileShown, (QList<bool>{true, true}));
  EXPECT_TRUE(w->Scheme->IsModified());
  // The selection is what it says: the entity edited last.
  EXPECT_EQ(selectedNames(*w->Scheme), (QStringList{"AND3"}));
  EXPECT_EQ(dlg->SG->rowCount(), 2);  // the pins of the last entry

  // Cancelled dialogs leave the document as it was.
  w->Scheme->SetModified(false);
  dialogs.confirm = false;
  dlg->ComboBox1->setCurrentIndex(1);
  choose({"X1"});
  QTest::mouseClick(dlg->Button2, Qt::LeftButton);
  // The first two names come from the run before. The single entry X1 stands for two pins, so the
  // dialog opens twice.
  EXPECT_EQ(dialogs.shown.mid(2), (QStringList{"X1", "X1"}));
  EXPECT_FALSE(w->Scheme->IsModified());
}

TEST_F(ListElementDlgTest, AWindowClosedWhileTheListIsOpenIsNeverTouched)
{
  TMDIChild* first = machine();
  dlg->ShowList();
  choose({"AND1 - 2"});
  ASSERT_EQ(dlg->SG->rowCount(), 2);

  // Another window comes up and the first one closes behind the list.
  TMDIChild* second = openWindow(QStringLiteral("другая.qvs"));
  gate(*second->Scheme, QStringLiteral("AND1"), 300, 300, 1);
  host.active = second;
  first->Scheme->SetModified(false);
  delete first;

  // Until the list is activated again it shows the old entries; every
  // action reads the active window anew and finds by name there.
  EXPECT_EQ(entries().size(), 3);
  // The old list offers both names, but the second scheme has no AND2, so that choice finds
  // nothing and AND1 is selected alone.
  choose({"AND2 - 1", "AND1 - 2"});
  QTest::mouseClick(dlg->Button1, Qt::LeftButton);
  EXPECT_EQ(selectedNames(*second->Scheme), (QStringList{"AND1"}));
  RecordingDialogs dialogs;
  QTest::mouseClick(dlg->Button2, Qt::LeftButton);
  EXPECT_EQ(dialogs.shown, (QStringList{"AND1"}));
  QTest::mouseClick(dlg->Sortir, Qt::LeftButton);
  // Sorting refills the list from the active window, which drops the three stale entries and
  // leaves the one gate of the second scheme.
  EXPECT_EQ(entries(), (QStringList{"AND1 - 1"}));

  // With no scheme window left the buttons do nothing, and the list closes
  // when it is activated.
  host.active = nullptr;
  second->Scheme->SetModified(false);
  delete second;
  // An entry is chosen on purpose, so the buttons have something to act on and must still cope
  // with the absent window.
  choose({"AND1 - 1"});
  for (QPushButton* b : {dlg->Button1, dlg->Button2, dlg->Sortir})
    QTest::mouseClick(b, Qt::LeftButton);
  // Called directly in place of a real window activation.
  dlg->FormActivate();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->ListElementBox->count(), 0);

  // Shown again with no active scheme window it stays closed.
  dlg->ShowList();
  EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ListElementDlgTest, PrintingCoversEveryOpenSchemeAndStartsEachCopyOnANewPage)
{
  const QString pdf = dir.file(QStringLiteral("элементы.pdf"));
  host.printer.setOutputFormat(QPrinter::PdfFormat);
  host.printer.setOutputFileName(pdf);
  // Fifteen gates with the numbers 1 to 15, spaced 200 apart down the sheet, give each scheme a
  // list of some length to print.
  auto fill = [this](const QString& file) {
    TMDIChild* w = openWindow(file);
    for (int i = 0; i < 15; ++i)
      gate(*w->Scheme, QStringLiteral("AND%1").arg(i + 1), 100, 100 + 200 * i, i + 1);
  };
  auto print = [&](int copies) {
    // Without this a job that wrote nothing would be judged by the file of the job before.
    QFile::remove(pdf);
    host.printer.setCopyCount(copies);
    dlg->Button4Click();
    EXPECT_EQ(host.printer.docName(), QStringLiteral("Проект Станок. Элементы схемы."));
    // The copy count set by the user must still be there after printing.
    EXPECT_EQ(host.printer.copyCount(), copies);
    return pdfPages(testsupport::readFile(pdf));
  };

  fill(QStringLiteral("a.qvs"));
  dlg->ShowList();
  const int one = print(1);
  EXPECT_GE(one, 1);
  fill(QStringLiteral("b.qvs"));
  // The list was not shown again after the second window opened, so the extra pages prove that
  // printing asks the host for its windows each time.
  const int both = print(1);
  EXPECT_GT(both, one);
  // Page counts depend on fonts and page size, so they are compared with each other. Twice the
  // pages holds only if the second copy starts on a fresh page instead of filling up the last page
  // of the first.
  EXPECT_EQ(print(2), 2 * both);

  // A cancelled print dialog prints nothing.
  QFile::remove(pdf);
  host.printAnswer = false;
  QTest::mouseClick(dlg->Button4, Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(pdf));
  // Three printed jobs and the cancelled one.
  EXPECT_EQ(host.printDialogs, 4);

  // A job that cannot start says so.
  host.printAnswer = true;
  // The directory in this path does not exist, so the printer cannot open its output file.
  host.printer.setOutputFileName(dir.file(QStringLiteral("нет/элементы.pdf")));
  QTest::mouseClick(dlg->Button4, Qt::LeftButton);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Не удалось начать печать: Проект Станок. Элементы схемы."));
}

TEST_F(ListElementDlgTest, CloseHidesTheWindowAndItOpensAgain)
{
  machine();
  // The second round shows that closing merely hides the dialog. The fixture owns it through a
  // unique_ptr, so a dialog that deleted itself on closing would be destroyed twice.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    dlg->ShowList();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(entries().size(), 3);
    QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
  }
}
