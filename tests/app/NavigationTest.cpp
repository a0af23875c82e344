/*
 * Tests how the main form finds its way around a project: signal search, jump targets, chains
 * joined across schemes, and scheme windows that follow the project. Each test first builds
 * schemes in memory with SchemeBuilder and saves them into the project folder. It then opens a
 * project naming those files and calls the form. Searches leave their result in the form's list
 * view, which results() reads back as text rows. Messages and dialogs go through the fixture's ui,
 * where the tests read the texts or queue the answers.
 */
#include "ProjectFrameFixtures.h"

#include "app/AppSeams.h"
#include "app/Main.h"
#include "model/Driver.h"
#include "model/LogicElements.h"
#include "platform/Registry.h"
#include "model/RecordFormat.h"
#include "scheme/FindSignalDlg.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeKinds.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using testsupport::writeFile;
using namespace Entitys;

namespace {

// A scheme built through the model: elements and driver pins or connectors
// joined by straight links, saved under path.
class SchemeBuilder
{
public:
  // The number is the element's place in the scheme's order. It matters only to the jump target
  // test, so the others leave it at 0.
  TAndElement* gate(const QString& name, int x, int y, int number = 0)
  {
    auto* e = doc.Insert<TAndElement>();
    e->Place(x, y, 0, 0);
    e->Name = name;
    e->Number = number;
    return e;
  }
  // The template argument picks the kind of pin: a driver pin by default, or TVarDriver for a
  // connector. The kind must derive from TDriver, since the result is returned as one.
  template <class Pin = TDriver> TDriver* pin(const QString& name, int x, int y)
  {
    auto* d = doc.Insert<Pin>();
    d->Place(x, y, 0, 0);
    d->Name = name;
    return d;
  }
  // A link from the driver pin's pin to the element's pin (same height).
  void wire(TElement* from, TElement* to, int toPin)
  {
    // The end points are taken from the placed pins, so both elements must have their final
    // position before they are wired.
    TInOut* a = from->FirstPin();
    TInOut* b = to->Pins[toPin];
    // A null result means the scheme did not accept the link. The ASSERT leaves only this helper,
    // and the test continues with the failure recorded.
    ASSERT_NE(doc.AddLink(a->X, a->Y, b->X, b->Y), nullptr);
  }
  void save(const QString& path)
  {
    doc.SetFileName(path);
    ASSERT_TRUE(doc.SaveToFile());
  }
  // Public, so that a test can add links that wire() does not cover, such as bent ones.
  TScheme doc{nullptr};
};

}  // namespace

class Navigation : public apptest::ProjectFrameFixture
{
protected:
  // Reads the search list in display order, each row as scheme file, element name and direction.
  QList<QStringList> results() const
  {
    QList<QStringList> rows;
    for (int i = 0; i < form->FindSignalListView->topLevelItemCount(); ++i) {
      QTreeWidgetItem* row = form->FindSignalListView->topLevelItem(i);
      rows << QStringList{row->text(0), row->text(1), row->text(2)};
    }
    return rows;
  }
};

TEST_F(Navigation, TheSearchOverAllSchemesListsEveryUseOfTheSignal)
{
  {
    SchemeBuilder a;
    // One element reads the signal, another writes it.
    a.wire(a.pin(QStringLiteral("X1"), 20, 100), a.gate(QStringLiteral("AND1"), 100, 100), 1);
    // Pin 0 is the output of the gate and pin 1 an input. The same signal is therefore reported as
    // "Out" here and as "In" above.
    a.wire(a.pin(QStringLiteral("X1"), 250, 300), a.gate(QStringLiteral("AND2"), 100, 300), 0);
    a.save(file(QStringLiteral("a.qvs")));
  }
  {
    SchemeBuilder b;
    // This pin is not wired to the gate, so the search reports the scheme with an empty element
    // and direction.
    b.pin(QStringLiteral("X1"), 20, 100);
    b.gate(QStringLiteral("AND3"), 200, 200);
    b.save(file(QStringLiteral("b.qvs")));
  }
  {
    SchemeBuilder c;
    // c.qvs uses another signal and must not appear in the result.
    c.pin(QStringLiteral("X2"), 20, 100);
    c.save(file(QStringLiteral("c.qvs")));
  }
  openProject({QStringLiteral("a.qvs"), QStringLiteral("b.qvs"), QStringLiteral("c.qvs")});
  // True searches the schemes of the project, open or not. False, used further down, looks at open
  // windows only.
  form->SearchSignal(QStringLiteral("X1"), true);
  EXPECT_EQ(form->FindSignalName->text(), QStringLiteral("Сигнал  X1  найден в:"));
  EXPECT_EQ(results(), (QList<QStringList>{{"a.qvs", "AND1", "In"}, {"a.qvs", "AND2", "Out"}, {"b.qvs", "", ""}}));

  // The open schemes only: no window is open.
  form->SearchSignal(QStringLiteral("X1"), false);
  EXPECT_TRUE(results().isEmpty());
  // The caption names the signal even when nothing was found.
  EXPECT_EQ(form->FindSignalName->text(), QStringLiteral("Сигнал  X1  найден в:"));

  form->SearchSignal(QStringLiteral("нет"), true);
  EXPECT_TRUE(results().isEmpty());
}

TEST_F(Navigation, JumpTargetsAndListsComeFromTheSchemeFiles)
{
  {
    SchemeBuilder ordered;
    // The gates are inserted against their numbers, so picking FIRST later proves that the number
    // decides and not the order in the file.
    ordered.gate(QStringLiteral("SECOND"), 100, 300, 2);
    ordered.gate(QStringLiteral("FIRST"), 100, 100, 1);
    ordered.save(file(QStringLiteral("ordered.qvs")));
    SchemeBuilder gap;
    gap.gate(QStringLiteral("G1"), 100, 100, 1);
    // Number 2 is missing between 1 and 3, which makes this scheme count as not ordered.
    gap.gate(QStringLiteral("G3"), 100, 300, 3);
    gap.save(file(QStringLiteral("gap.qvs")));
  }
  openProject({QStringLiteral("ordered.qvs"), QStringLiteral("gap.qvs")});
  // Drops messages left from opening the project, so that later checks see only those of the calls
  // below.
  ui.messages.clear();

  QStringList names;
  EXPECT_TRUE(form->ListProjectSchemes(QString(), names));
  EXPECT_EQ(names, (QStringList{QStringLiteral("ordered.qvs"), QStringLiteral("gap.qvs")}));
  QStringList elements;
  EXPECT_TRUE(form->ListSchemeElements(QStringLiteral("ordered.qvs"), elements));
  EXPECT_EQ(elements.size(), 2);
  EXPECT_TRUE(elements.contains(QStringLiteral("FIRST")));

  int counter = 0;
  QString target;
  // The target is empty, so it is looked up as the first element of the ordered scheme. The result
  // 0 means success.
  EXPECT_EQ(form->ResolveGotoTarget(QStringLiteral("own.qvs"), QStringLiteral("ordered.qvs"), counter,
                                    QStringLiteral("J1"), target),
            0);
  EXPECT_EQ(target, QStringLiteral("FIRST"));
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'|').toStdString();

  // Has to be emptied, because a target that is already filled in is taken as it stands and the
  // lookup would be skipped.
  target.clear();
  EXPECT_EQ(form->ResolveGotoTarget(QStringLiteral("own.qvs"), QStringLiteral("gap.qvs"), counter,
                                    QStringLiteral("J1"), target),
            1);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Схема gap.qvs не упорядочена! \n Невозможно определить элемент для "
                                          "перехода J1 на схеме own.qvs"));
  EXPECT_TRUE(target.isEmpty());

  // A named target is taken as it is.
  target = QStringLiteral("G3");
  // The gap in the numbers does not matter here, since a named target needs no order. The call
  // succeeds on the same scheme that failed above.
  EXPECT_EQ(form->ResolveGotoTarget(QStringLiteral("own.qvs"), QStringLiteral("gap.qvs"), counter,
                                    QStringLiteral("J1"), target),
            0);
  EXPECT_EQ(counter, 0);
}

TEST_F(Navigation, WalksOverChainsJoinedThroughConnectorsEndWhateverTheData)
{
  // a: C1 - A1; b: C1 and C2 on one chain with B1; c: C2 and C1 again with D1.
  auto scheme = [&](const QString& name, const QStringList& connectors, const QString& gateName) {
    SchemeBuilder s;
    // The gate sits at the height of the first connector, so that one needs only a straight link.
    // Each further connector is 100 lower and gets a vertical piece to the common corner.
    TElement* g = s.gate(gateName, 300, 100);
    int y = 100;
    for (const QString& c : connectors) {
      TDriver* pin = s.pin<TVarDriver>(c, 20, y);
      TInOut* p = pin->FirstPin();
      TInOut* in = g->Pins[1];
      s.doc.AddLink(p->X, p->Y, in->X - 40, p->Y);
      if (p->Y != in->Y)
        s.doc.AddLink(in->X - 40, p->Y, in->X - 40, in->Y);
      y += 100;
    }
    s.doc.AddLink(g->Pins[1]->X - 40, g->Pins[1]->Y, g->Pins[1]->X, g->Pins[1]->Y);
    s.save(file(name));
  };
  scheme(QStringLiteral("a.qvs"), {QStringLiteral("C1")}, QStringLiteral("A1"));
  scheme(QStringLiteral("b.qvs"), {QStringLiteral("C1"), QStringLiteral("C2")}, QStringLiteral("B1"));
  // This closes a ring: a.qvs and b.qvs share C1, b.qvs and c.qvs share C2, and c.qvs and a.qvs
  // share C1 again. A walk that did not remember visited chains would go round without end.
  scheme(QStringLiteral("c.qvs"), {QStringLiteral("C2"), QStringLiteral("C1")}, QStringLiteral("D1"));
  openProject({QStringLiteral("a.qvs"), QStringLiteral("b.qvs"), QStringLiteral("c.qvs")});

  // The chain name is read back from the saved file instead of being assumed, because the test
  // never sets one.
  TScheme a(nullptr);
  a.SetFileName(file(QStringLiteral("a.qvs")));
  ASSERT_EQ(a.LoadFromFile(), TScheme::LoadResult::Loaded);
  QStringList chains;
  a.ListChainNames(chains);
  ASSERT_FALSE(chains.isEmpty());

  QStringList reached;
  QStringList members;
  form->LinkedChainMembers(QStringLiteral("a.qvs"), chains.first(),
                           [&](const QStringList& elements, const QStringList&, const QString& scheme) {
                             // Called for each group of members found, with the scheme they belong
                             // to.
                             reached << scheme;
                             members << elements;
                           });
  // A scheme may be reported more than once. What matters is which ones are reached, and that the
  // starting scheme is not among them.
  reached.removeDuplicates();
  EXPECT_EQ(reached, (QStringList{QStringLiteral("b.qvs"), QStringLiteral("c.qvs")}));
  EXPECT_TRUE(members.join(u' ').contains(QStringLiteral("B1")));
  EXPECT_TRUE(members.join(u' ').contains(QStringLiteral("D1")));
}

TEST_F(Navigation, SmallServices)
{
  // Without a project the path is built on the current directory, and with one on the project
  // folder.
  EXPECT_EQ(form->GetProjectFilePath(QStringLiteral("a.fsm")), QDir::currentPath() + QStringLiteral("/a.fsm"));
  openProject({});
  EXPECT_EQ(form->GetProjectFilePath(QStringLiteral("a.fsm")), dir.path() + QStringLiteral("/a.fsm"));

  form->PressModeButton(5);
  EXPECT_TRUE(form->ToolbarButton974->isChecked());
  // Mode 16 must leave the pressed button alone here, and the state machine button must stay up.
  form->PressModeButton(16);
  EXPECT_TRUE(form->ToolbarButton974->isChecked());
  EXPECT_FALSE(form->ToolbarButtonFsm->isChecked());
  form->PressModeButton(1);
  EXPECT_TRUE(form->ToolbarButton971->isChecked());

  // Without an editor window nothing can be pasted, whatever the clipboard holds.
  form->SetClipboardFull(true);
  EXPECT_TRUE(form->ClipboardFull);
  // The call above named no kind, so this also fixes Scheme as the default.
  EXPECT_EQ(form->ClipboardContents(), TMainForm::ClipboardKind::Scheme);
  EXPECT_FALSE(form->PasteAction->isEnabled());
}

TEST_F(Navigation, SchemeWindowsFollowTheProjectAndTheActionsFollowTheActiveWindow)
{
  {
    SchemeBuilder a;
    a.wire(a.pin(QStringLiteral("X1"), 20, 100), a.gate(QStringLiteral("AND1"), 100, 100), 1);
    a.save(file(QStringLiteral("a.qvs")));
    SchemeBuilder b;
    b.gate(QStringLiteral("AND2"), 100, 100);
    b.save(file(QStringLiteral("b.qvs")));
  }
  // Without a project no window opens; with one, a file of another kind is refused.
  EXPECT_EQ(form->CreateMDIChild(file(QStringLiteral("a.qvs"))), nullptr);
  // The refusal is reported to the user, and the caller gets null instead of a window.
  EXPECT_EQ(ui.lastText(), QStringLiteral("Нельзя открывать файл без открытого проекта !!! "));
  openProject({QStringLiteral("a.qvs"), QStringLiteral("b.qvs")});
  // The name contains ".qvs" but does not end with it, which must not be enough.
  EXPECT_EQ(form->CreateMDIChild(file(QStringLiteral("a.qvs.bak"))), nullptr);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Не мой файл схемы!!! "));

  ASSERT_NE(form->CreateMDIChild(file(QStringLiteral("a.qvs"))), nullptr);
  ASSERT_NE(form->CreateMDIChild(file(QStringLiteral("b.qvs"))), nullptr);
  form->UpdateActions();
  EXPECT_TRUE(form->FileSave1->isEnabled());
  // A new window starts at normal zoom, so there is nothing to reset yet.
  EXPECT_FALSE(form->ZoomNormalAction->isEnabled());
  EXPECT_TRUE(form->ZoomInAction->isEnabled());
  form->ZoomMaxAction->trigger();
  // 400 is the upper end of the zoom range, so both commands that enlarge go off while the reset
  // becomes available.
  EXPECT_EQ(form->ActiveSchemeDocument()->Zoom, 400);
  EXPECT_FALSE(form->ZoomInAction->isEnabled());
  EXPECT_FALSE(form->ZoomMaxAction->isEnabled());
  EXPECT_TRUE(form->ZoomNormalAction->isEnabled());

  // Paste is offered to a scheme window only for what a scheme editor copied.
  form->SetClipboardFull(true, TMainForm::ClipboardKind::Fsm);
  // The clipboard is full, but with content from the state machine editor, which a scheme window
  // cannot take.
  EXPECT_FALSE(form->PasteAction->isEnabled());
  form->SetClipboardFull(true, TMainForm::ClipboardKind::Scheme);
  EXPECT_TRUE(form->PasteAction->isEnabled());

  // The open-window search finds the signal in the open scheme only.
  form->SearchSignal(QStringLiteral("X1"), false);
  EXPECT_EQ(results(), (QList<QStringList>{{"a.qvs", "AND1", "In"}}));
  // b.qvs was opened last and is active, so this is a real change of window.
  EXPECT_TRUE(form->ActivateChildByFileName(QStringLiteral("a.qvs")));
  EXPECT_EQ(form->ActiveSchemeDocument()->GetShortName(), QStringLiteral("a.qvs"));
  form->ShowEntityInScheme(QStringLiteral("a.qvs"), QStringLiteral("AND1"), true);
  EXPECT_EQ(form->ActiveSchemeDocument()->Selection.size(), 1);

  // Removing an unchanged scheme from the manager closes its window without a question.
  ui.messages.clear();
  // Row 1 is b.qvs, as the manager lists files in project order.
  form->FileListBox->setCurrentItem(form->FileListBox->topLevelItem(1));
  form->DeleteFileActionExecute();
  // The closed window is deleted later through a posted event, which must run before the children
  // are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form->Children().size(), 1);
  EXPECT_TRUE(ui.messages.empty());

  // Closing the project closes the windows.
  ASSERT_TRUE(form->CloseProject());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form->Children().isEmpty());
  EXPECT_FALSE(form->FileSave1->isEnabled());
  // The clipboard still holds scheme content, but there is no window left to paste into.
  EXPECT_FALSE(form->PasteAction->isEnabled());
}

TEST_F(Navigation, TheFindCommandAsksTheNameAndWhereToSearch)
{
  {
    SchemeBuilder a;
    a.wire(a.pin(QStringLiteral("X1"), 20, 100), a.gate(QStringLiteral("AND1"), 100, 100), 1);
    a.save(file(QStringLiteral("a.qvs")));
  }
  openProject({QStringLiteral("a.qvs")});
  TFindSignalDlg dlg(form.get());
  // The find command uses this global. It points at a local object and is cleared again at the end
  // of the test.
  FindSignalDlg = &dlg;
  // The second round shows that the list is refilled and not added to: there is still one row.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    ui.dialogs.push_back([](QDialog& d) {
      auto& find = static_cast<TFindSignalDlg&>(d);
      find.ComboBox->setEditText(QStringLiteral("X1"));
      // Button 0 stands for the search over the whole project. No window is open here, so the
      // other kind of search would find nothing.
      find.RadioGroup->button(0)->setChecked(true);
      d.accept();
    });
    form->FindAction->trigger();
    EXPECT_EQ(results(), (QList<QStringList>{{"a.qvs", "AND1", "In"}}));
  }
  // Cancelled: the list stays as it was.
  ui.dialogs.push_back([](QDialog& d) { d.reject(); });
  form->FindActionExecute();
  EXPECT_EQ(results().size(), 1);
  // A double click on a row opens the scheme and selects the element.
  form->FindSignalListView->setCurrentItem(form->FindSignalListView->topLevelItem(0));
  // The handler works on the current row, so that is set first. No window is open yet, and the
  // handler has to open a.qvs before it can select AND1.
  form->FindSignalListViewDblClick();
  ASSERT_NE(form->ActiveSchemeDocument(), nullptr);
  EXPECT_EQ(form->ActiveSchemeDocument()->Selection.size(), 1);
  FindSignalDlg = nullptr;
}
