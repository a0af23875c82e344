// Every editor of a name that a file keeps refuses, where the name is typed,
// what the file could not give back: a character outside Windows-1251, the
// code page of every file of the program, or more characters than the
// shortest place the name goes into. A name that fills that place, in
// Cyrillic letters, is taken and reads back from the files as typed. One
// table holds every such editor with its place's length; every dialog class
// of the sources is either an editor of the table or named as editing no
// name a file keeps, so that a new dialog cannot slip by.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "DialogCensus.h"

#include "app/Main.h"
#include "dialogs/ElementDialogBase.h"
#include "dialogs/Form6.h"
#include "dialogs/Form7.h"
#include "dialogs/Form8.h"
#include "dialogs/Form9.h"
#include "drivers/DriveParam_5.h"
#include "drivers/DriverDialogs.h"
#include "drivers/DriversGridModel.h"
#include "drivers/DriversInfo.h"
#include "drivers/Generators.h"
#include "drivers/PinDriver.h"
#include "fsm/FSMChild.h"
#include "fsm/FSMEntity.h"
#include "fsm/fmPins.h"
#include "fsm/fmStProp.h"
#include "fsm/fsmScheme.h"
#include "model/Driver.h"
#include "model/LogicElements.h"
#include "platform/ClampSpinBox.h"
#include "scheme/AutoNames.h"
#include "scheme/ChildWin.h"
#include "scheme/InsertElementForm.h"
#include "scheme/InsertPinForm.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <map>
#include <utility>

using Entitys::TEntity;
using Entitys::TElement;

namespace {

// A name of n Cyrillic letters, from the letter `from` of the alphabet on.
QString cyrillic(int n, int from = 0)
{
  static const QString letters = QStringLiteral("ЖёлтыйЩитЮгЭхоЯрусФъ");
  QString name;
  for (int i = 0; i < n; ++i)
    name += letters.at((from + i) % letters.size());
  return name;
}

const QString kOmega = QStringLiteral("АΩ");
const QString kOmegaRefused =
    QStringLiteral("Имя не может содержать знак \"Ω\": файлы хранят имена в кодировке Windows-1251, в которой его нет.");
const QString kBlankRefused =
    QStringLiteral("Имя не может содержать пробелов: списки транслятора читают его как одно слово.");
QString tooLongRefused(int capacity)
{
  return QStringLiteral("Имя не может быть длиннее %1 символов: в файле для него больше нет места.").arg(capacity);
}

class StoredNames;

// Types a name into the editor's field, as a user replaces its text.
using TypeName = std::function<void(const QString&)>;

struct Row {
  const char* editor;  // the dialog class
  const char* what;    // the name it edits
  int capacity;        // characters the shortest place keeps; 0: no bound but the table file's
  // Reaches the editor as a user does and, once it is up, hands offer the
  // editor and the way to type into its name field; offer closes it with
  // the name that fills the place.
  void (StoredNames::*edit)(const Row& row, const std::function<void(QDialog&, const TypeName&)>& offer);
  // The names the file holds now, read afresh from it after the program
  // wrote it.
  QStringList (StoredNames::*stored)();
  // The name goes into a list of the translator, which reads it as one word.
  bool oneWord = false;
};

class StoredNames : public testsupport::ProgramFixture
{
public:
  // The name that fills the row's place, and those the editor must refuse
  // with what it says.
  // Each editor's own, so that no name is one another row left.
  static QString good(const Row& row)
  {
    return cyrillic(row.capacity > 0 ? row.capacity : 100, int(qHash(QByteArray(row.what)) % 20));
  }
  static std::vector<std::pair<QString, QString>> refused(const Row& row)
  {
    std::vector<std::pair<QString, QString>> names{{kOmega, kOmegaRefused}};
    if (row.capacity > 0)
      names.emplace_back(cyrillic(row.capacity + 1), tooLongRefused(row.capacity));
    if (row.oneWord)
      names.emplace_back(QStringLiteral("Ж Щ"), kBlankRefused);
    return names;
  }

  // In the editor on the screen: each refused name typed and Enter pressed,
  // the editor staying open and saying why; then the name that fills the
  // place, and Enter.
  void offerNames(const Row& row, QDialog& d, const TypeName& type)
  {
    for (const auto& [name, text] : refused(row)) {
      SCOPED_TRACE(name.toStdString());
      type(name);
      testsupport::keyClick(Qt::Key_Return);
      settle();
      ASSERT_TRUE(d.isVisible()) << "the editor stays open for a correction";
      EXPECT_EQ(ui.lastText().toStdString(), text.toStdString());
    }
    type(good(row));
    testsupport::keyClick(Qt::Key_Return);
    settle();
  }

  // Replaces the text of a line edit, or of a combo box's, by keys.
  static TypeName into(QWidget* field)
  {
    return [field](const QString& name) {
      testsupport::typeInto(field, name);
      settle();
    };
  }

  // ---- the drivers table -------------------------------------------------------

  TDriversInfo& master() { return *PinDriverDlg->MasterInfo; }
  QStringList tableFile(void (TDriversInfo::*names)(QStringList&) const)
  {
    TDriversInfo onDisk;
    EXPECT_TRUE(onDisk.LoadFromFile(projectFile(QStringLiteral("sample.btb"))));
    QStringList list;
    (onDisk.*names)(list);
    return list;
  }
  QStringList tableTypes() { return tableFile(&TDriversInfo::GetTypeNames); }
  QStringList tableDrivers() { return tableFile(&TDriversInfo::GetDriverNames); }
  QStringList tableBits() { return tableFile(&TDriversInfo::GetBitNames); }

  // "Типы драйверов" from the frame; on its page, the button that opens the
  // editor; the editor's script; "Да", which writes the table file.
  void inTable(const char* page, const char* button, DialogScript editor)
  {
    answerNext([this, page, button, editor](QDialog& d) {
      auto* pages = d.findChild<QTabWidget*>(QStringLiteral("PageControl3"));
      ASSERT_NE(pages, nullptr);
      QTabBar* bar = pages->findChild<QTabBar*>();
      for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i) == QString::fromUtf8(page))
          testsupport::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
      }
      settle();
      answerNext(editor);
      clickButton(d, button);
      clickButton(d, "ButtonOk");
    });
    choose(frame().TypeAction);
  }

  void typeEditor(const Row&, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    inTable("Типы драйверов", "AddTypeDrvButton", [&](QDialog& d) {
      auto& form = static_cast<TAddTypeDrvForm&>(d);
      // Number 6: the type of the PLC parameters' driver, for the generator below.
      into(form.NumberTypeDrv)(QStringLiteral("6"));
      offer(d, into(form.NameTypeDrv));
    });
  }
  void driverEditor(const Row&, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    inTable("Драйвера", "AddDriverButton", [&](QDialog& d) {
      auto& form = static_cast<TAddDriverForm&>(d);
      // An input driver of the new type, with a byte of free bits.
      testsupport::pickItem(form.DrvTypeComboBox, form.DrvTypeComboBox->count() - 1);
      into(form.bitEdit)(QStringLiteral("16"));
      offer(d, into(form.NameEdit));
    });
  }
  void bitEditor(const Row&, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    inTable("Выводы", "AddPinButton", [&](QDialog& d) {
      auto& form = static_cast<TAddPinForm&>(d);
      testsupport::pickItem(form.DrvComboBox, int(form.DrvComboBox->findText(QStringLiteral("OUT0"))));
      into(form.BitEdit)(QStringLiteral("12"));
      offer(d, into(form.NameEdit));
    });
  }
  void parameterGenerator(const Row&, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    inTable("Выводы", "ButtonAddParam", [&](QDialog& d) { offer(d, into(static_cast<TFormAddParam&>(d).ParamName)); });
  }
  // The generator's signals carry the typed name between "p_" and "-0" … "-7".
  QStringList parameterNames()
  {
    QStringList names;
    for (const QString& bit : tableBits()) {
      if (bit.startsWith(QStringLiteral("p_")) && bit.size() > 4)
        names << bit.mid(2, bit.size() - 4);
    }
    names.removeDuplicates();
    return names;
  }

  // ---- schemes ------------------------------------------------------------------

  TMDIChild* scheme(const QString& file)
  {
    // A window already open is brought forward by a click on its sheet's
    // corner, which selects nothing.
    for (TMDIChild* child : frame().Children()) {
      if (child->Scheme->GetShortName() == file) {
        click(paintBox(child), QPoint(2, 2));
        return child;
      }
    }
    return openSchemeFromManager(file);
  }
  template <class Kind> static Kind* first(TMDIChild* child, bool (*is)(const TEntity*) = nullptr)
  {
    for (TEntity* e : child->Scheme->EntityList()) {
      auto* kind = dynamic_cast<Kind*>(e);
      if (kind && !e->Deleted && (!is || is(e)))
        return kind;
    }
    return nullptr;
  }
  static QPoint centre(TMDIChild* child, const TElement& e)
  {
    return QPoint(e.GetX() + e.GetWidth() / 2, e.GetY() + e.GetHeight() / 2) * child->GetZoom() / 100;
  }
  // Ctrl+S in the scheme's window, then the names of the file's entities
  // of that kind, read into a document of their own.
  QStringList savedNames(const QString& file, bool (*is)(const TEntity*), bool chains = false)
  {
    TMDIChild* child = scheme(file);
    EXPECT_NE(child, nullptr);
    if (!child)
      return {};
    press(QKeySequence(QStringLiteral("Ctrl+S")));
    settle();
    TScheme doc(nullptr);
    doc.SetFileName(projectFile(file));
    EXPECT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Loaded);
    QStringList names;
    for (TEntity* e : doc.EntityList()) {
      if (!is(e))
        continue;
      names << e->Name;
      if (chains)
        names << static_cast<Entitys::TLink*>(e)->ChainName;
      if (is == &TScheme::IsElement) {
        for (Entitys::TInOut* pin : std::as_const(static_cast<TElement*>(e)->Pins))
          names << pin->Name;
      }
    }
    return names;
  }
  QStringList inputSchemeElements() { return savedNames(QStringLiteral("Ввод.qvs"), &TScheme::IsElement); }
  QStringList logicSchemeElements() { return savedNames(QStringLiteral("Логика.qvs"), &TScheme::IsElement); }
  QStringList inputSchemePins() { return savedNames(QStringLiteral("Ввод.qvs"), &TScheme::IsDriverPin); }
  QStringList logicSchemePins() { return savedNames(QStringLiteral("Логика.qvs"), &TScheme::IsDriverPin); }
  QStringList logicSchemeConnectors() { return savedNames(QStringLiteral("Логика.qvs"), &TScheme::IsConnector); }
  QStringList inputSchemeLinks() { return savedNames(QStringLiteral("Ввод.qvs"), &TScheme::IsLink, true); }

  void onElement(TMDIChild* child, TElement* e, const std::function<void(QDialog&)>& act)
  {
    ASSERT_NE(child, nullptr);
    ASSERT_NE(e, nullptr);
    doubleClickIntoDialog(paintBox(child), centre(child, *e), act);
  }
  void elementName(const Row& row, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    TMDIChild* child = scheme(QStringLiteral("Ввод.qvs"));
    // The AND, OR and XOR elements read back as plain elements with their keyword.
    onElement(child, first<TElement>(child, [](const TEntity* e) { return e->Type == QStringLiteral("and"); }),
              [&](QDialog& d) {
      ASSERT_STREQ(d.metaObject()->className(), row.editor);
      offer(d, into(static_cast<ElementDialogBase&>(d).Edit2));
    });
  }
  void elementPinName(const Row& row, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    TMDIChild* child = scheme(QStringLiteral("Ввод.qvs"));
    onElement(child, first<TElement>(child, [](const TEntity* e) { return e->Type == QStringLiteral("or"); }),
              [&](QDialog& d) {
      ASSERT_STREQ(d.metaObject()->className(), row.editor);
      auto& form = static_cast<ElementDialogBase&>(d);
      QTabBar* bar = form.PageControl1->findChild<QTabBar*>();
      testsupport::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
      settle();
      offer(d, into(form.Edit1));
    });
  }
  void timerName(const Row& row, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    TMDIChild* child = scheme(QStringLiteral("Ввод.qvs"));
    onElement(child, first<Entitys::TTimerElement>(child), [&](QDialog& d) {
      ASSERT_STREQ(d.metaObject()->className(), row.editor);
      offer(d, into(static_cast<TForm7&>(d).Edit1));
    });
  }
  void triggerName(const Row& row, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    TMDIChild* child = scheme(QStringLiteral("Ввод.qvs"));
    onElement(child, first<Entitys::TTriggerElement>(child), [&](QDialog& d) {
      ASSERT_STREQ(d.metaObject()->className(), row.editor);
      offer(d, into(static_cast<TForm8&>(d).Edit1));
    });
  }
  // A link's dialog edits two names, its own and its chain's: each is
  // offered in turn.
  void linkNames(const Row& row, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    TMDIChild* child = scheme(QStringLiteral("Ввод.qvs"));
    for (const bool chain : {false, true}) {
      // The longest link of a chain whose middle is in view and on nothing
      // else.
      Entitys::TLink* link = nullptr;
      QPoint middle;
      int longest = 0;
      for (TEntity* e : child->Scheme->EntityList()) {
        auto* l = TScheme::IsLink(e) ? static_cast<Entitys::TLink*>(e) : nullptr;
        if (!l || l->Deleted || !l->Chain)
          continue;
        const QPoint a(l->GetStartPin()->X, l->GetStartPin()->Y), b(l->GetEndPin()->X, l->GetEndPin()->Y);
        const QPoint m = (a + b) / 2;
        bool free = true;
        for (TEntity* other : child->Scheme->EntityList())
          free = free && (other == l || TScheme::IsLink(other) || other->Deleted || !other->HitTest(m.x(), m.y(), false));
        free = free && paintBox(child)->visibleRegion().contains(m * child->GetZoom() / 100);
        if (free && (a - b).manhattanLength() > longest) {
          link = l;
          middle = m;
          longest = (a - b).manhattanLength();
        }
      }
      ASSERT_NE(link, nullptr);
      doubleClickIntoDialog(paintBox(child), middle * child->GetZoom() / 100, [&](QDialog& d) {
        ASSERT_STREQ(d.metaObject()->className(), row.editor);
        auto& form = static_cast<TForm6&>(d);
        offer(d, into(chain ? form.Chain : form.Name));
      });
    }
  }
  void driverPinRename(const Row&, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    TMDIChild* child = scheme(QStringLiteral("Ввод.qvs"));
    auto* pin = first<Entitys::TDriver>(child, [](const TEntity* e) { return e->Name == QStringLiteral("X1"); });
    // Asked whether the signal takes the new name: yes.
    ui.answers.push_back(Ui::mrYes);
    onElement(child, pin, [&](QDialog& d) { offer(d, into(static_cast<TForm5&>(d).NameEdit)); });
  }
  void connectorName(const Row&, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    TMDIChild* child = scheme(QStringLiteral("Логика.qvs"));
    auto* connector =
        first<Entitys::TDriver>(child, [](const TEntity* e) { return e->Name == QStringLiteral("C_DONE"); });
    onElement(child, connector, [&](QDialog& d) { offer(d, into(static_cast<TForm9&>(d).NameBox)); });
  }
  // Insert mode by its key, a click on free space opens the dialog, and
  // the next click places what it made there.
  void insertDialog(int key, QPoint at, const std::function<void(QDialog&)>& act)
  {
    TMDIChild* child = scheme(QStringLiteral("Логика.qvs"));
    ASSERT_NE(child, nullptr);
    QWidget* sheet = paintBox(child);
    click(sheet, QPoint(2, 2));
    press(key);
    answerNext([&](QDialog& d) { act(d); });
    click(sheet, at);
    click(sheet, at);
    press(Qt::Key_Escape);
  }
  void insertedPin(const Row&, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    insertDialog(Qt::Key_I, QPoint(560, 320),
                 [&](QDialog& d) { offer(d, into(static_cast<TInsertPinForm&>(d).NamePin)); });
  }
  void insertedElement(const Row&, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    insertDialog(Qt::Key_E, QPoint(260, 280),
                 [&](QDialog& d) { offer(d, into(static_cast<TInsertElementForm&>(d).EditName)); });
  }
  // "Порядок элементов" from the sheet's menu, a click on every element in
  // turn; after the last the prefix is asked for.
  void autoNames(const Row&, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    TMDIChild* child = scheme(QStringLiteral("Ввод.qvs"));
    ASSERT_NE(child, nullptr);
    QList<TElement*> elements;
    for (TEntity* e : child->Scheme->EntityList()) {
      if (TScheme::IsElement(e) && !e->Deleted)
        elements << static_cast<TElement*>(e);
    }
    // "Масштаб -" until every element is in view.
    const auto inView = [&] {
      for (TElement* e : elements) {
        if (!paintBox(child)->visibleRegion().contains(centre(child, *e)))
          return false;
      }
      return true;
    };
    for (int i = 0; i < 6 && !inView(); ++i)
      choose(frame().ZoomOutAction);
    ASSERT_TRUE(inView());
    QMenu* menu = rightClick(paintBox(child), QPoint(5, 5));
    ASSERT_NE(menu, nullptr);
    clickMenuItem(menu, child->OrderAction);
    answerNext([&](QDialog& d) { offer(d, into(static_cast<TfmAutoNames&>(d).Edit1)); });
    for (TElement* e : elements)
      click(paintBox(child), centre(child, *e));
    EXPECT_TRUE(ui.dialogs.empty()) << "the prefix was not asked for";
  }
  // The place of a prefix is what the last element's number leaves.
  static int autoNameCapacity(int elements)
  {
    return 80 - int(QString::number(1 + (elements - 1) * InitModule->NameIncrement).size());
  }
  QStringList autoNamePrefixes()
  {
    QStringList names;
    for (const QString& name : inputSchemeElements()) {
      qsizetype end = name.size();
      while (end > 0 && name.at(end - 1).isDigit())
        --end;
      names << name.left(end);
    }
    return names;
  }

  // ---- the state machine --------------------------------------------------------

  TFSMChild* machine()
  {
    if (TFSMChild* w = frame().ActiveFsmChild())
      return w;
    ui.fileNames.push_back(projectFile(QStringLiteral("Автомат.fsm")));
    choose(frame().FileOpen1);
    settle();
    return frame().ActiveFsmChild();
  }
  void stateName(const Row&, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    TFSMChild* w = machine();
    ASSERT_NE(w, nullptr);
    FSMEntitys::TfsmElement* state = w->Scheme->States().value(0);
    ASSERT_NE(state, nullptr);
    doubleClickIntoDialog(w->PaintBox1, QPoint(w->Scheme->Scale(state->X), w->Scheme->Scale(state->Y)),
                          [&](QDialog& d) { offer(d, into(static_cast<TfmStProp&>(d).Edit1)); });
  }
  void signalName(const Row&, const std::function<void(QDialog&, const TypeName&)>& offer)
  {
    TFSMChild* w = machine();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(editMachineInputs(w, [&](TfmPins& pins) {
      // F2 opens the first row's cell, Enter ends the edit.
      offer(pins, [&pins](const QString& name) {
        QTableWidget* grid = pins.sgPin;
        testsupport::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                                grid->visualItemRect(grid->item(0, 0)).center());
        testsupport::keyClick(Qt::Key_F2);
        testsupport::keyClick(Qt::Key_A, Qt::ControlModifier);
        testsupport::typeText(name);
        testsupport::keyClick(Qt::Key_Return);
        settle();
      });
    }));
  }
  // Ctrl+S in the machine's window, then the file read afresh.
  TFSMScheme* savedMachine(TFSMScheme& doc)
  {
    TFSMChild* w = machine();
    EXPECT_NE(w, nullptr);
    press(QKeySequence(QStringLiteral("Ctrl+S")));
    settle();
    QFile file(projectFile(QStringLiteral("Автомат.fsm")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList messages;
    EXPECT_EQ(doc.LoadFromBytes(file.readAll(), &messages), TFSMScheme::LoadResult::Loaded);
    return &doc;
  }
  QStringList machineStates()
  {
    TFSMScheme doc;
    QStringList names;
    for (FSMEntitys::TfsmElement* s : savedMachine(doc)->States())
      names << s->Text;
    return names;
  }
  QStringList machineInputs()
  {
    TFSMScheme doc;
    return savedMachine(doc)->InputNames;
  }
};

// clang-format off
const Row kRows[] = {
    // The drivers table: the table file keeps every name whole; a signal's
    // name goes into the driver pins of the schemes (short name and tail);
    // a driver's goes there cut, but nothing reads it back. Drivers and
    // signals are read from the lists as one word.
    {"TAddTypeDrvForm", "a driver type", 0, &StoredNames::typeEditor, &StoredNames::tableTypes},
    {"TAddDriverForm", "a driver", 0, &StoredNames::driverEditor, &StoredNames::tableDrivers, true},
    {"TAddPinForm", "a signal", Entitys::TDriver::kStoredSignalName, &StoredNames::bitEditor, &StoredNames::tableBits, true},
    {"TFormAddParam", "a PLC parameter", TFormAddParam::ParameterNameMax, &StoredNames::parameterGenerator, &StoredNames::parameterNames, true},
    {"TForm5", "a driver pin's signal, renamed", Entitys::TDriver::kStoredSignalName, &StoredNames::driverPinRename, &StoredNames::inputSchemePins, true},
    {"TForm9", "a connector", Entitys::TDriver::kStoredSignalName, &StoredNames::connectorName, &StoredNames::logicSchemeConnectors, true},
    {"TInsertPinForm", "a new driver pin", Entitys::TDriver::kStoredSignalName, &StoredNames::insertedPin, &StoredNames::logicSchemePins, true},
    // Schemes: the element, pin, link and chain records keep 80 characters.
    {"TInsertElementForm", "a new element", 80, &StoredNames::insertedElement, &StoredNames::logicSchemeElements, true},
    {"TForm4", "an element", 80, &StoredNames::elementName, &StoredNames::inputSchemeElements, true},
    {"TForm4", "an element's pin", 80, &StoredNames::elementPinName, &StoredNames::inputSchemeElements},
    {"TForm7", "a timer", 80, &StoredNames::timerName, &StoredNames::inputSchemeElements, true},
    {"TForm8", "a trigger", 80, &StoredNames::triggerName, &StoredNames::inputSchemeElements, true},
    {"TForm6", "a link and its chain", 80, &StoredNames::linkNames, &StoredNames::inputSchemeLinks},
    {"TfmAutoNames", "the elements' prefix", -1, &StoredNames::autoNames, &StoredNames::autoNamePrefixes, true},
    // State machines: the state and pin-name records keep 80 characters.
    {"TfmStProp", "a state", 80, &StoredNames::stateName, &StoredNames::machineStates},
    {"TfmPins", "a machine's signal", 80, &StoredNames::signalName, &StoredNames::machineInputs},
};

// The other dialogs of the sources, and why no name a file keeps is typed
// into them.
const std::map<QString, const char*> kNoStoredName = {
    {QStringLiteral("ElementDialogBase"), "the base of the element dialogs: their rows test it"},
    {QStringLiteral("CaseDialogBase"), "the base of the CASE dialogs, built on the element dialogs' base"},
    {QStringLiteral("TForm1"), "the element dialogs' base checks its name and pins (TForm4's rows)"},
    {QStringLiteral("TForm2"), "TForm4 with other pin buttons (TForm4's rows)"},
    {QStringLiteral("TForm10"), "the element dialogs' base checks its name and pins (TForm4's rows)"},
    {QStringLiteral("TForm12"), "the element dialogs' base checks its name; its target where chosen (NameRoadsTest)"},
    {QStringLiteral("TForm13"), "the element dialogs' base checks its name and pins (TForm4's rows)"},
    {QStringLiteral("TForm3"), "a choice of what to do with a symbol"},
    {QStringLiteral("TOneLineForm"), "the base of the one-line forms, each with its own row"},
    {QStringLiteral("TfmConnect"), "a question"},
    {QStringLiteral("TfmOpenSymbolFile"), "a file is chosen; the symbol's name is checked (NameRoadsTest)"},
    {QStringLiteral("TFindSignalDlg"), "a search: nothing is stored"},
    {QStringLiteral("TCheckConnectivityDialog"), "a report"},
    {QStringLiteral("TListElementDlg"), "a list to look at"},
    {QStringLiteral("TReport1"), "the print preview"},
    {QStringLiteral("TPinDriverDlg"), "its editors have rows"},
    {QStringLiteral("TfmMcommands"), "the names are made from a number"},
    {QStringLiteral("TFormAddBit"), "the names are made from a number"},
    {QStringLiteral("TfmFSMCond"), "a pattern of 0, 1 and X, checked by the dialog itself"},
    {QStringLiteral("TOptionDlg"), "settings"},
    {QStringLiteral("TProjectDlg"), "file names and paths; the project's name is checked (NameRoadsTest)"},
    {QStringLiteral("TNewNameFile"), "a file name"},
    {QStringLiteral("TShowExportDlg"), "a report"},
    {QStringLiteral("TfmStat"), "figures"},
    {QStringLiteral("TfmChooseDirUnZip"), "a folder"},
    {QStringLiteral("TFormSetFTP"), "a server's address and account"},
    {QStringLiteral("TMaxSpeedForm"), "figures"},
    {QStringLiteral("TAboutBox"), "nothing to type"},
    {QStringLiteral("GaugeForm"), "a progress form"},
    {QStringLiteral("TProgressForm"), "a progress form"},
    {QStringLiteral("TProgressCheck"), "a progress form"},
    {QStringLiteral("TProjectProgressForm"), "a progress form"},
    {QStringLiteral("TfmDebug"), "the debugger watches signals the data file names"},
    {QStringLiteral("TfmRun"), "the debugger's run"},
    {QStringLiteral("QDialog in fmRun.cpp"), "a progress form"},
    {QStringLiteral("TfmFormuls"), "input waveforms"},
    {QStringLiteral("TfmIO"), "a direction"},
    {QStringLiteral("TfmMTValue"), "a value"},
};
// clang-format on

}  // namespace

TEST_F(StoredNames, EveryDialogOfTheSourcesEditsANameWithARowOrNoneAFileKeeps)
{
  QSet<QString> rows;
  for (const Row& row : kRows)
    rows.insert(QString::fromLatin1(row.editor));
  const QSet<QString> sources = dialogsInSources();
  ASSERT_TRUE(sources.contains(QStringLiteral("TOptionDlg"))) << "the sources were not read";
  for (const QString& name : sources)
    EXPECT_TRUE(rows.contains(name) != kNoStoredName.contains(name))
        << name.toStdString() << ": needs a row of the table or a reason, not both";
  for (const QString& name : rows)
    EXPECT_TRUE(sources.contains(name)) << "a row of no dialog: " << name.toStdString();
  for (const auto& [name, why] : kNoStoredName)
    EXPECT_TRUE(sources.contains(name)) << "a reason for no dialog: " << name.toStdString();
}

TEST_F(StoredNames, EachEditorRefusesWhatItsFilesCannotKeepAndTakesANameThatFillsItsPlace)
{
  for (const Row& row : kRows) {
    Row fitted = row;
    if (row.capacity < 0) {
      // The prefix's place depends on how many elements take a number.
      TMDIChild* child = scheme(QStringLiteral("Ввод.qvs"));
      ASSERT_NE(child, nullptr);
      fitted.capacity = autoNameCapacity(child->Scheme->ElementCount());
    }
    SCOPED_TRACE(std::string(row.editor) + ": " + row.what);
    const qsizetype shown = qsizetype(ui.messages.size());
    bool offered = false;
    (this->*fitted.edit)(fitted, [&](QDialog& d, const TypeName& type) {
      offered = true;
      EXPECT_STREQ(d.metaObject()->className(), fitted.editor);
      offerNames(fitted, d, type);
      EXPECT_FALSE(d.isVisible()) << "the name that fills its place was not taken";
    });
    EXPECT_TRUE(offered) << "the editor did not come up";
    QStringList told;
    for (const auto& [name, text] : refused(fitted))
      told << text;
    if (fitted.edit == &StoredNames::linkNames)
      told += told;
    if (fitted.edit == &StoredNames::driverPinRename)
      told << QStringLiteral("Вы изменили название бита! Сохранить новое название?");
    EXPECT_EQ(ui.texts().mid(shown).join(u'\n').toStdString(), told.join(u'\n').toStdString());
    const QStringList stored = (this->*fitted.stored)();
    EXPECT_TRUE(stored.contains(good(fitted))) << "not read back: " << stored.join(u' ').toStdString();
    for (const auto& [name, text] : refused(fitted))
      EXPECT_FALSE(stored.contains(name)) << name.toStdString();
  }
}
