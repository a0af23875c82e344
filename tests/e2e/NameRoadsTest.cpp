// The roads by which a name reaches a file, where the user meets each: a
// name typed or chosen that its field cannot keep is refused with a message
// and nothing changes; a name the program makes (a copy's, a numbered
// insert's, the automatic names from the scheme file's name) is made to
// fit, in the code page and the length, and stays unique; a field nothing
// reads back sets no rule.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"
#include "support/SymbolFile.h"

#include "app/Main.h"
#include "app/Project.h"
#include "dialogs/Form12.h"
#include "drivers/DriverDialogs.h"
#include "drivers/DriversInfo.h"
#include "drivers/PinDriver.h"
#include "support/TestSupport.h"
#include "model/LogicElements.h"
#include "platform/ClampSpinBox.h"
#include "scheme/AutoNames.h"
#include "scheme/ChildWin.h"
#include "scheme/OpenSymbolFile.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>

using Entitys::TElement;

namespace {

const QString kTooLong40 =
    QStringLiteral("Имя не может быть длиннее 40 символов: в файле для него больше нет места.");
const QString kBlank =
    QStringLiteral("Имя не может содержать пробелов: списки транслятора читают его как одно слово.");
QString outside(const QString& c)
{
  return QStringLiteral("Имя не может содержать знак \"%1\": файлы хранят имена в кодировке Windows-1251, в которой "
                        "его нет.")
      .arg(c);
}

class NameRoads : public testsupport::ProgramFixture
{
protected:
  static QPoint centre(TMDIChild* child, const TElement& e)
  {
    return QPoint(e.GetX() + e.GetWidth() / 2, e.GetY() + e.GetHeight() / 2) * child->GetZoom() / 100;
  }
  static TElement* named(TMDIChild* child, const QString& name)
  {
    for (Entitys::TEntity* entity : child->Scheme->EntityList()) {
      auto* e = dynamic_cast<TElement*>(entity);
      if (e && !e->Deleted && e->Name == name)
        return e;
    }
    return nullptr;
  }
  // Ctrl+S in the window, then the element names the file holds.
  QStringList savedElementNames(TMDIChild* child, const QString& file)
  {
    click(paintBox(child), QPoint(2, 2));
    press(QKeySequence(QStringLiteral("Ctrl+S")));
    settle();
    TScheme doc(nullptr);
    doc.SetFileName(projectFile(file));
    EXPECT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Loaded);
    QStringList names;
    doc.ListElementNames(names);
    return names;
  }
  // "Масштаб -" until the element is in view.
  void bringIntoView(TMDIChild* child, const TElement& e)
  {
    for (int i = 0; i < 6 && !paintBox(child)->visibleRegion().contains(centre(child, e)); ++i)
      choose(frame().ZoomOutAction);
    ASSERT_TRUE(paintBox(child)->visibleRegion().contains(centre(child, e)));
  }
  // Renames an element through its dialog, as a user does.
  void rename(TMDIChild* child, TElement* e, const QString& name)
  {
    ASSERT_NE(e, nullptr);
    ASSERT_NO_FATAL_FAILURE(bringIntoView(child, *e));
    doubleClickIntoDialog(paintBox(child), centre(child, *e), [&](QDialog& d) {
      auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Edit2"));
      ASSERT_NE(edit, nullptr);
      testsupport::typeInto(edit, name);
      clickButton(d, "Button1");
    });
    ASSERT_EQ(e->Name, name) << ui.texts().join(u'\n').toStdString();
  }
};

}  // namespace

// The jump's block keeps its target's name in 40 characters, an element's
// name may have 80: a jump to an element of a longer name would read back
// as a jump to nowhere, so it is refused where the target is chosen, and the
// jump keeps its target.
TEST_F(NameRoads, AJumpToAnElementWhoseNameItsBlockCannotKeepIsRefusedWhereChosen)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Выход.qvs"));
  ASSERT_NE(child, nullptr);
  const QString longName = QString(41, u'F');
  ASSERT_NO_FATAL_FAILURE(rename(child, named(child, QStringLiteral("FLT1")), longName));
  const QString edge = QString(40, u'C');
  ASSERT_NO_FATAL_FAILURE(rename(child, named(child, QStringLiteral("COM1")), edge));
  savedElementNames(child, QStringLiteral("Выход.qvs"));
  auto* jump = dynamic_cast<Entitys::TGotoElement*>(named(child, QStringLiteral("GO1")));
  ASSERT_NE(jump, nullptr);

  ASSERT_NO_FATAL_FAILURE(bringIntoView(child, *jump));
  for (const QString& target : {longName, edge}) {
    SCOPED_TRACE(target.toStdString());
    bool stayed = false;
    doubleClickIntoDialog(paintBox(child), centre(child, *jump), [&](QDialog& d) {
      QTabBar* bar = d.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->findChild<QTabBar*>();
      testsupport::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
      settle();
      auto* toElement = d.findChild<QCheckBox*>(QStringLiteral("ckbElem"));
      auto* elements = d.findChild<QComboBox*>(QStringLiteral("cbElem"));
      ASSERT_TRUE(toElement && elements);
      if (!toElement->isChecked())
        testsupport::mouseClick(toElement);
      pickItem(elements, int(elements->findText(target)));
      ASSERT_EQ(elements->currentText(), target);
      clickButton(d, "Button1");
      settle();
      stayed = d.isVisible();
      if (stayed)
        clickButton(d, "Button2");
    });
    if (target == longName) {
      EXPECT_TRUE(stayed) << "the dialog stays open for another choice";
      EXPECT_EQ(ui.lastText().toStdString(),
                (QStringLiteral("Переход не может вести на элемент \"") + longName + QStringLiteral("\": ") + kTooLong40)
                    .toStdString());
      EXPECT_EQ(jump->TargetElement.toStdString(), "FLT1") << "the jump keeps its target";
    } else {
      EXPECT_FALSE(stayed);
      EXPECT_EQ(jump->TargetElement, edge);
    }
  }
  // What is stored reads back.
  savedElementNames(child, QStringLiteral("Выход.qvs"));
  TScheme doc(nullptr);
  doc.SetFileName(projectFile(QStringLiteral("Выход.qvs")));
  ASSERT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Loaded);
  for (TElement* e : doc.ElementList()) {
    if (auto* j = dynamic_cast<Entitys::TGotoElement*>(e)) {
      EXPECT_EQ(j->TargetElement, edge);
    }
  }
}

// A copy (element mode, a click on an element) and a numbered insert take
// their source's name with a number: from a name that fills its field the
// number takes the name's last characters, and two copies never share one.
TEST_F(NameRoads, ACopysNameIsShortenedForItsNumberAndStaysUnique)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  const QString full = QString(80, u'Щ');
  ASSERT_NO_FATAL_FAILURE(rename(child, named(child, QStringLiteral("CMP1")), full));
  QWidget* sheet = paintBox(child);
  press(Qt::Key_E);
  for (const QPoint to : {QPoint(560, 300), QPoint(560, 420)}) {
    click(sheet, centre(child, *named(child, full)));
    click(sheet, to);
  }
  press(Qt::Key_Escape);
  const QStringList names = savedElementNames(child, QStringLiteral("Логика.qvs"));
  const QStringList copies = names.filter(QString(70, u'Щ'));
  ASSERT_EQ(copies.size(), 3) << names.join(u' ').toStdString();
  EXPECT_EQ(QSet<QString>(copies.cbegin(), copies.cend()).size(), 3) << copies.join(u' ').toStdString();
  for (const QString& name : copies)
    EXPECT_LE(name.size(), 80);
  EXPECT_TRUE(copies.contains(full));
}

// Automatic names from an empty prefix take the scheme file's name: a
// letter the code page cannot hold is written as its plain letter, not
// "?", and a long file name leaves room for every number.
TEST_F(NameRoads, AutomaticNamesFromTheFileNameFitTheirField)
{
  const QString file = QStringLiteral("Überwachung") + QString(70, u'x') + QStringLiteral(".qvs");
  ASSERT_TRUE(QFile::copy(projectFile(QStringLiteral("Ввод.qvs")), projectFile(file)));
  ui.fileNames.push_back(projectFile(file));
  choose(frame().FileOpen1);
  settle();
  TMDIChild* child = activeChild();
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->Scheme->GetShortName(), file);
  QList<TElement*> elements;
  for (Entitys::TEntity* e : child->Scheme->EntityList()) {
    if (TScheme::IsElement(e) && !e->Deleted)
      elements << static_cast<TElement*>(e);
  }
  for (int i = 0; i < 6; ++i)
    choose(frame().ZoomOutAction);
  QMenu* menu = rightClick(paintBox(child), QPoint(5, 5));
  ASSERT_NE(menu, nullptr);
  clickMenuItem(menu, child->OrderAction);
  // The prefix left empty.
  answerNext([](QDialog& d) { clickButton(d, "BitBtn1"); });
  for (TElement* e : elements)
    click(paintBox(child), centre(child, *e));
  EXPECT_TRUE(ui.dialogs.empty()) << "the prefix was not asked for";
  const QStringList names = savedElementNames(child, file);
  ASSERT_FALSE(names.isEmpty());
  const int increment = InitModule->NameIncrement;
  const QString last = QString::number(1 + (elements.size() - 1) * increment);
  const QString prefix = (QStringLiteral("Uberwachung") + QString(70, u'x')).left(80 - last.size());
  QStringList expected;
  for (int i = 0; i < elements.size(); ++i)
    expected << prefix + QString::number(1 + i * increment);
  QStringList sorted = names;
  sorted.sort();
  expected.sort();
  EXPECT_EQ(sorted.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// The symbol insert dialog's name goes into the placed symbol's record.
TEST_F(NameRoads, TheSymbolInsertDialogRefusesANameItsRecordCannotKeep)
{
  ASSERT_NO_FATAL_FAILURE(testsupport::writeSymbolFile(projectFile(QStringLiteral("Узел.qvy")), {QStringLiteral("A")}));
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  const int before = child->Scheme->ElementCount();
  const QString name = QStringLiteral("ü") + QString(85, u'S');
  choose(frame().SymbolAction);
  std::vector<QString> told;
  ui.dialogs.push_back([&](QDialog& d) {
    auto& chooser = static_cast<TfmOpenSymbolFile&>(d);
    chooser.FilenameEdit->setText(QStringLiteral("Узел.qvy"));
    for (const QString& typed : {name, QString(81, u'S'), QStringLiteral("Узел 1")}) {
      testsupport::typeInto(chooser.Edit1, typed);
      testsupport::mouseClick(chooser.Button1);
      settle();
      EXPECT_TRUE(d.isVisible());
      told.push_back(ui.lastText());
    }
    testsupport::mouseClick(chooser.Button2);
  });
  click(paintBox(child), QPoint(560, 300));
  click(paintBox(child), QPoint(560, 300));
  choose(frame().SelectAction);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0], outside(QStringLiteral("ü")));
  EXPECT_EQ(told[1], QStringLiteral("Имя не может быть длиннее 80 символов: в файле для него больше нет места."));
  EXPECT_EQ(told[2], kBlank);
  EXPECT_EQ(child->Scheme->ElementCount(), before) << "nothing placed";
}

// "Свойства" of the project: the project file keeps its name in
// Windows-1251.
TEST_F(NameRoads, TheProjectsNameIsRefusedWhereTypedWhenItsFileCannotKeepIt)
{
  const QString was = frame().Project->Name;
  const QByteArray file = testsupport::readFile(projectFile(QStringLiteral("sample.qvp")));
  bool stayed = false;
  answerNext([&](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>(QStringLiteral("ProjectNameEdit"));
    ASSERT_NE(edit, nullptr);
    testsupport::typeInto(edit, QStringLiteral("Prüfstand"));
    clickButton(d, "OKBtn");
    settle();
    stayed = d.isVisible();
    if (stayed)
      d.reject();
  });
  choose(frame().OptionProjectAction);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(ui.lastText(), outside(QStringLiteral("ü")));
  EXPECT_EQ(frame().Project->Name, was);
  EXPECT_EQ(testsupport::readFile(projectFile(QStringLiteral("sample.qvp"))), file);
}

// A scheme file whose name the project file cannot keep is not added: it
// would be missing from the project after a restart.
TEST_F(NameRoads, ASchemeWhoseFileNameTheProjectFileCannotKeepIsNotAdded)
{
  const QString file = QStringLiteral("Überwachung.qvs");
  const QString elsewhere = projectDir() + QStringLiteral("/другая папка/");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  ASSERT_TRUE(QFile::copy(projectFile(QStringLiteral("Ввод.qvs")), elsewhere + file));
  const QStringList files = frame().Project->Files;
  const QByteArray project = testsupport::readFile(projectFile(QStringLiteral("sample.qvp")));
  ui.fileNames.push_back(elsewhere + file);
  choose(frame().AddFileShem);
  settle();
  EXPECT_EQ(ui.lastText(), QStringLiteral("Файл ") + file + QStringLiteral(" нельзя добавить в проект. ") +
                               outside(QStringLiteral("Ü")));
  EXPECT_EQ(frame().Project->Files, files);
  EXPECT_FALSE(QFileInfo::exists(projectFile(file))) << "not copied into the project's folder";
  EXPECT_EQ(testsupport::readFile(projectFile(QStringLiteral("sample.qvp"))), project);
}

// The scheme's driver record keeps 20 characters of its driver's name, but
// nothing reads them back: the table keeps the name whole. A longer name is
// taken, and a driver that has one keeps its other values editable.
TEST_F(NameRoads, ADriversNameLongerThanItsSchemeFieldIsTakenAndStaysEditable)
{
  const QString name = QStringLiteral("Привод_подачи_шпинделя_станка");
  // "Типы драйверов", the page "Драйвера", a button that opens the editor,
  // the editor's change, "Применить"; then "Да", which writes the table.
  const auto inEditor = [&](const char* button, const std::function<void(TAddDriverForm&)>& change) {
    bool stayed = false;
    answerNext([&](QDialog& d) {
      auto* pages = d.findChild<QTabWidget*>(QStringLiteral("PageControl3"));
      ASSERT_NE(pages, nullptr);
      QTabBar* bar = pages->findChild<QTabBar*>();
      for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i) == QStringLiteral("Драйвера"))
          testsupport::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
      }
      settle();
      if (QByteArray(button) == "EditDriverButton") {
        // The driver's row of the grid.
        auto& dlg = static_cast<TPinDriverDlg&>(d);
        QTableView* grid = dlg.DriverGrid();
        int row = -1;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
          if (grid->model()->index(r, 0).data().toString() == name)
            row = r;
        }
        ASSERT_GE(row, 0);
        testsupport::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                                grid->visualRect(grid->model()->index(row, 0)).center());
        settle();
      }
      answerNext([&](QDialog& e) {
        change(static_cast<TAddDriverForm&>(e));
        clickButton(e, "Button1");
        settle();
        stayed = e.isVisible();
        if (stayed)
          e.reject();
      });
      clickButton(d, button);
      clickButton(d, "ButtonOk");
    });
    choose(frame().TypeAction);
    return !stayed;
  };
  EXPECT_TRUE(inEditor("AddDriverButton", [&](TAddDriverForm& form) {
    testsupport::pickItem(form.DrvTypeComboBox, 0);
    testsupport::typeInto(form.bitEdit, QStringLiteral("8"));
    testsupport::typeInto(form.NameEdit, name);
  })) << ui.texts().join(u'\n').toStdString();
  EXPECT_TRUE(inEditor("EditDriverButton", [&](TAddDriverForm& form) {
    EXPECT_EQ(form.NameEdit->text(), name);
    testsupport::typeInto(form.bitEdit, QStringLiteral("16"));
  })) << ui.texts().join(u'\n').toStdString();
  TDriversInfo onDisk;
  ASSERT_TRUE(onDisk.LoadFromFile(projectFile(QStringLiteral("sample.btb"))));
  QStringList drivers;
  onDisk.GetDriverNames(drivers);
  EXPECT_TRUE(drivers.contains(name)) << drivers.join(u' ').toStdString();
}

// A name with a blank inside cannot be read back from the translator's
// lists: refused where typed, for a connector and for an element.
TEST_F(NameRoads, ANameWithABlankIsRefusedWhereTheListsWouldReadItAsTwoWords)
{
  TMDIChild* child = openSchemeFromManager(QStringLiteral("Логика.qvs"));
  ASSERT_NE(child, nullptr);
  TElement* connector = named(child, QStringLiteral("C_DONE"));
  ASSERT_NE(connector, nullptr);
  ASSERT_NO_FATAL_FAILURE(bringIntoView(child, *connector));
  doubleClickIntoDialog(paintBox(child), centre(child, *connector), [&](QDialog& d) {
    auto* box = d.findChild<QComboBox*>(QStringLiteral("NameBox"));
    ASSERT_NE(box, nullptr);
    testsupport::typeInto(box, QStringLiteral("C START"));
    testsupport::keyClick(Qt::Key_Return);
    settle();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(ui.lastText(), kBlank);
    testsupport::keyClick(Qt::Key_Escape);
  });
  EXPECT_EQ(connector->Name, QStringLiteral("C_DONE"));
  TElement* element = named(child, QStringLiteral("CNT1"));
  ASSERT_NE(element, nullptr);
  ASSERT_NO_FATAL_FAILURE(bringIntoView(child, *element));
  doubleClickIntoDialog(paintBox(child), centre(child, *element), [&](QDialog& d) {
    testsupport::typeInto(d.findChild<QLineEdit*>(QStringLiteral("Edit2")), QStringLiteral("Pump timer"));
    clickButton(d, "Button1");
    settle();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(ui.lastText(), kBlank);
    clickButton(d, "Button2");
  });
  EXPECT_EQ(element->Name, QStringLiteral("CNT1"));
}
