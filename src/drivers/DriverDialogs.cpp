/*
 * Runs the three editors for a type, a driver and a bit of the drivers table. The fields are
 * filled by Load or FillFields and read back once the form is accepted; nothing here changes the
 * table itself. Applying passes an editable name through AcceptTableName, and a refused one keeps
 * the form open for correction. Whether the user changed the name is told by the line edit's
 * modified flag, which setText resets, so a name that was loaded and left alone is not held to the
 * rules for new ones.
 */
#include "drivers/DriverDialogs.h"

#include "drivers/DriversInfo.h"
#include "model/Driver.h"
#include "platform/ClampSpinBox.h"
#include "platform/EnterKey.h"
#include "platform/StoredName.h"
#include "platform/Ui.h"
#include "settings/InitApp.h"
#include "settings/KXStrList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

// The first instance of each form registers itself in its pointer and clears it when destroyed; a
// second instance leaves the pointer alone while it is set.
TAddTypeDrvForm* AddTypeDrvForm = nullptr;
TAddDriverForm* AddDriverForm = nullptr;
TAddPinForm* AddPinForm = nullptr;

// The tests stop at the first refusal, so the user sees at most one message. An empty name is
// refused even when it was not changed.
bool AcceptTableName(const QString& name, bool asField, StoredName::Field field, bool changed)
{
  // "Ошибка при вводе параметров!!!" for an empty name.
  if (name.trimmed().isEmpty()) {
    Ui::messageDlg(TDriversInfo::DefaultMessages().value(19), Ui::MsgType::Error, Ui::Ok);
    return false;
  }
  // An unchanged name passes even if it breaks the rules below; otherwise the other fields of such
  // a record could not be edited without renaming it.
  if (!changed)
    return true;
  // The code page and the length first, then the table file's own rules,
  // then the rest of the field's (a blank inside).
  const StoredName::Rule& rule = StoredName::rule(field);
  // Fields whose rule has readBack off skip the capacity test here and start with the table's own
  // rules.
  QString refusal = rule.readBack ? StoredName::Refusal(name, rule.capacity) : QString();
  if (refusal.isEmpty())
    refusal = TDriversInfo::NameRefusal(name, asField);
  if (refusal.isEmpty())
    refusal = StoredName::Refusal(field, name);
  if (refusal.isEmpty())
    return true;
  Ui::messageDlg(refusal, Ui::MsgType::Error, Ui::Ok);
  return false;
}

namespace {

// The two buttons shared by the three editors: "Применить" (default, OK)
// and "Отмена" (Esc, Cancel).
void AddButtons(QDialog* dialog, QVBoxLayout* layout, QPushButton*& apply, QPushButton*& cancel)
{
  // The apply button is left unconnected: each form ties it to its own Button1Click, which may
  // refuse to close. The references are the form's button members, so a form can connect them only
  // after this call.
  auto* box = new QDialogButtonBox(dialog);
  apply = box->addButton(QStringLiteral("Применить"), QDialogButtonBox::AcceptRole);
  apply->setObjectName(QStringLiteral("Button1"));
  apply->setToolTip(QStringLiteral("Добавить"));
  apply->setDefault(true);
  cancel = box->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("Button2"));
  cancel->setToolTip(QStringLiteral("Отменить"));
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  layout->addWidget(box);
}

// The full int range keeps setValue from clamping a number that comes from the table, which would
// alter the record on the next apply.
ClampSpinBox* UnboundedSpin(QWidget* parent, const QString& name)
{
  auto* spin = new ClampSpinBox(parent, INT_MIN, INT_MAX);
  spin->setObjectName(name);
  return spin;
}

}  // namespace

// ---- TAddTypeDrvForm --------------------------------------------------------------

TAddTypeDrvForm::TAddTypeDrvForm(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("AddTypeDrvForm"));
  setWindowTitle(QStringLiteral("Редактировать тип драйвера"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  NameTypeDrv = new QLineEdit(this);
  NameTypeDrv->setObjectName(QStringLiteral("NameTypeDrv"));
  NameTypeDrv->setToolTip(QStringLiteral("Имя типа драйвера"));
  NumberTypeDrv = new ClampSpinBox(this);
  NumberTypeDrv->setObjectName(QStringLiteral("NumberTypeDrv"));
  NumberTypeDrv->setRange(MinNumber, MaxNumber);
  NumberTypeDrv->setValue(1);
  form->addRow(QStringLiteral("Название типа драйвера"), NameTypeDrv);
  form->addRow(QStringLiteral("Номер драйвера"), NumberTypeDrv);
  layout->addLayout(form);
  AddButtons(this, layout, Button1, Button2);
  connect(Button1, &QPushButton::clicked, this, &TAddTypeDrvForm::Button1Click);
  if (AddTypeDrvForm == nullptr)
    AddTypeDrvForm = this;
}

TAddTypeDrvForm::~TAddTypeDrvForm()
{
  if (AddTypeDrvForm == this)
    AddTypeDrvForm = nullptr;
}

void TAddTypeDrvForm::Load(const QString& name, int number, bool enabled)
{
  // This also resets the modified flag, so Button1Click later sees just the user's own edits.
  NameTypeDrv->setText(name);
  // Clamped to the usual range, an edit would rewrite a type numbered 150
  // to 100 although the user never touched the number.
  NumberTypeDrv->setRange(std::min(number, MinNumber), std::max(number, MaxNumber));
  // The value follows the range because setValue clamps to the one in force. Loading 150 gives 0
  // to 150, loading -5 gives -5 to 100, and a later 7 brings back 0 to 100.
  NumberTypeDrv->setValue(number);
  NameTypeDrv->setEnabled(enabled);
  NumberTypeDrv->setEnabled(enabled);
}

QString TAddTypeDrvForm::Name() const
{
  return NameTypeDrv->text();
}

int TAddTypeDrvForm::Number() const
{
  return NumberTypeDrv->takenValue();
}

void TAddTypeDrvForm::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // A disabled field cannot take the focus, so the apply button gets it and the keyboard still
  // works.
  if (NameTypeDrv->isEnabled())
    NameTypeDrv->setFocus();
  else
    Button1->setFocus();
}

// Loaded as disabled, the form simply closes: its name could not be edited and is not tested, not
// even for being empty.
void TAddTypeDrvForm::Button1Click()
{
  // A type's name goes into the table file and the translator's lists
  // only, none of which bounds its length.
  if (NameTypeDrv->isEnabled() && !AcceptTableName(NameTypeDrv->text(), true, StoredName::Field::TableType, NameTypeDrv->isModified()))
    return;
  accept();
}

// ---- TAddDriverForm ---------------------------------------------------------------

TAddDriverForm::TAddDriverForm(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("AddDriverForm"));
  setWindowTitle(QStringLiteral("Редактировать драйвер"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName(QStringLiteral("NameEdit"));
  DrvTypeComboBox = new QComboBox(this);
  DrvTypeComboBox->setObjectName(QStringLiteral("DrvTypeComboBox"));
  TypeInOutComboBox = new QComboBox(this);
  TypeInOutComboBox->setObjectName(QStringLiteral("TypeInOutComboBox"));
  // The order of the entries matters, since Load selects them by position from the direction code.
  TypeInOutComboBox->addItems({QStringLiteral("Вход"), QStringLiteral("Выход")});
  AdresEdit = UnboundedSpin(this, QStringLiteral("AdresEdit"));
  // The base affects typing and display alone: entering 10 gives the value 16, and callers read a
  // plain int.
  AdresEdit->setDisplayIntegerBase(16);
  bitEdit = UnboundedSpin(this, QStringLiteral("bitEdit"));
  InterruptEdit = new QComboBox(this);
  InterruptEdit->setObjectName(QStringLiteral("InterruptEdit"));
  InterruptEdit->setEditable(true);
  EnterKey::passOn(*InterruptEdit);
  form->addRow(QStringLiteral("Имя"), NameEdit);
  form->addRow(QStringLiteral("Тип драйвера"), DrvTypeComboBox);
  form->addRow(QStringLiteral("Тип"), TypeInOutComboBox);
  form->addRow(QStringLiteral("Адрес"), AdresEdit);
  form->addRow(QStringLiteral("Битов"), bitEdit);
  form->addRow(QStringLiteral("Прерывание"), InterruptEdit);
  layout->addLayout(form);
  AddButtons(this, layout, Button1, Button2);
  connect(Button1, &QPushButton::clicked, this, &TAddDriverForm::Button1Click);
  // Needs InterruptEdit to exist, and has to run before the first Load, which searches the list
  // filled here.
  FormCreate();
  if (AddDriverForm == nullptr)
    AddDriverForm = this;
}

TAddDriverForm::~TAddDriverForm()
{
  if (AddDriverForm == this)
    AddDriverForm = nullptr;
}

// Reads the interrupt list from the settings and selects the first entry. The constructor calls it
// once, so settings changed later show up only after another call.
void TAddDriverForm::FormCreate()
{
  QStringList irqs;
  if (InitModule != nullptr && InitModule->IrqList != nullptr)
    irqs = InitModule->IrqList->Items();
  // Without settings, or with an empty list there, the numbers 0 to 15 are offered, so the box is
  // not left without entries.
  if (irqs.isEmpty()) {
    for (int i = 0; i < 16; ++i)
      irqs << QString::number(i);
  }
  InterruptEdit->clear();
  InterruptEdit->addItems(irqs);
  InterruptEdit->setCurrentIndex(0);
}

// Reads the text and not the index, because the box is editable. Blanks around the number are
// dropped, but 0x5 fails as it is not decimal. Button1Click does not test this text, so the caller
// has to check the returned flag.
bool TAddDriverForm::Interrupt(int& value) const
{
  bool ok = false;
  value = InterruptEdit->currentText().trimmed().toInt(&ok, 10);
  return ok;
}

void TAddDriverForm::Load(const QStringList& typeNames, const QString& name, const QString& typeName,
                          int direction, int address, int bitCount, int interrupt)
{
  DrvTypeComboBox->clear();
  DrvTypeComboBox->addItems(typeNames);
  NameEdit->setText(name);
  // A type missing from typeNames gives -1, which leaves the box without a selection.
  DrvTypeComboBox->setCurrentIndex(typeNames.indexOf(typeName));
  // Direction 0 selects the first entry and every other code the second, so a loaded 2 shows as 1
  // would.
  TypeInOutComboBox->setCurrentIndex(direction == 0 ? 0 : 1);
  AdresEdit->setValue(address);
  bitEdit->setValue(bitCount);
  // The comparison is by text: interrupt 5 finds an entry 5, but not one written 05.
  const int at = InterruptEdit->findText(QString::number(interrupt), Qt::MatchExactly);
  InterruptEdit->setCurrentIndex(at);
  // Text typed during an earlier use must not remain as the interrupt of this driver.
  if (at < 0)
    InterruptEdit->setEditText(QString());
}

void TAddDriverForm::Button1Click()
{
  // The driver pins of the schemes keep their driver's name too, cut to
  // their field, but nothing reads it back from there: the table's rule is
  // the one. A name the table already holds is taken as it is.
  if (!AcceptTableName(NameEdit->text(), true, StoredName::Field::TableDriver, NameEdit->isModified()))
    return;
  accept();
}

// ---- TAddPinForm ------------------------------------------------------------------

TAddPinForm::TAddPinForm(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("AddPinForm"));
  setWindowTitle(QStringLiteral("Редактирование вывода"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName(QStringLiteral("NameEdit"));
  NameEdit->setToolTip(QStringLiteral("Имя сигнала драйвера"));
  DrvComboBox = new QComboBox(this);
  DrvComboBox->setObjectName(QStringLiteral("DrvComboBox"));
  DrvComboBox->setToolTip(QStringLiteral("Имя драйвера"));
  BitEdit = UnboundedSpin(this, QStringLiteral("BitEdit"));
  BitEdit->setToolTip(QStringLiteral("Бит драйвера"));
  ComentEdit = new QLineEdit(this);
  ComentEdit->setObjectName(QStringLiteral("ComentEdit"));
  ComentEdit->setToolTip(QStringLiteral("Комментарии"));
  form->addRow(QStringLiteral("Имя"), NameEdit);
  form->addRow(QStringLiteral("Драйвер"), DrvComboBox);
  form->addRow(QStringLiteral("Бит"), BitEdit);
  form->addRow(QStringLiteral("Комментарии"), ComentEdit);
  layout->addLayout(form);
  AddButtons(this, layout, Button1, Button2);
  connect(Button1, &QPushButton::clicked, this, &TAddPinForm::Button1Click);
  if (AddPinForm == nullptr)
    AddPinForm = this;
}

TAddPinForm::~TAddPinForm()
{
  if (AddPinForm == this)
    AddPinForm = nullptr;
}

// The choice is carried over by name, as its position may shift: D2 stays chosen when D1 before it
// disappears. A chosen driver that is gone leaves no selection.
void TAddPinForm::SetDriverNames(const QStringList& names)
{
  const QString chosen = DrvComboBox->currentText();
  DrvComboBox->clear();
  DrvComboBox->addItems(names);
  DrvComboBox->setCurrentIndex(names.indexOf(chosen));
}

void TAddPinForm::FillFields(const QString& driverName, int bitNumber, const QString& comment,
                             const QString& signalName)
{
  NameEdit->setText(signalName);
  ComentEdit->setText(comment);
  // Picks from the list that SetDriverNames filled, so that call comes first; a driver not in it
  // leaves the box without a selection.
  DrvComboBox->setCurrentIndex(DrvComboBox->findText(driverName, Qt::MatchExactly | Qt::MatchCaseSensitive));
  BitEdit->setValue(bitNumber);
}

void TAddPinForm::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // With the whole name selected, the first key typed replaces it.
  NameEdit->selectAll();
  NameEdit->setFocus();
}

void TAddPinForm::Button1Click()
{
  // A signal name is a key of the table file, never a field: a comma is
  // fine in it. A driver pin of a scheme keeps it as its name.
  if (!AcceptTableName(NameEdit->text(), false, StoredName::Field::TableSignal, NameEdit->isModified()))
    return;
  // Runs after the name test, so it deals with a name already accepted. It gets no arguments and
  // must read the values from the form; an unset function is skipped.
  if (Check && !Check())
    return;
  accept();
}
