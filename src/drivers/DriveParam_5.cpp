/*
 * Edits one driver pin against the master drivers table. A load puts the pin's name into the
 * fields, typing a known signal name refills driver, bit and comment from its row, and applying
 * writes the comment or a new name back to the table before the dialog closes. The load has to
 * come first: it fills the driver list and keeps the name by which a rename is recognised later.
 * The dialog's result code also passes the outcome of the apply step to the debugger command,
 * which runs that step itself. Without a master table a lookup simply finds nothing.
 */
#include "drivers/DriveParam_5.h"

#include "drivers/DriverDialogs.h"
#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "drivers/PinDriver.h"
#include "model/Driver.h"
#include "platform/ClampSpinBox.h"
#include "platform/EnterKey.h"
#include "platform/Ui.h"
#include "platform/StoredName.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>

// The first TForm5 constructed registers itself here and its destructor clears the pointer; a
// further instance leaves it alone while it is set.
TForm5* Form5 = nullptr;

namespace {

// The parent owns the new widget and deletes it, so the form's destructor has no children to free.
template <class Widget>
Widget* Named(QWidget* parent, const char* name)
{
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

TDriversInfo* Master()
{
  return MasterDriversInfo();
}

QStringList MasterBitNames()
{
  QStringList names;
  if (Master() != nullptr)
    Master()->GetBitNames(names);
  return names;
}

QStringList MasterDriverNames()
{
  QStringList names;
  if (Master() != nullptr)
    Master()->GetDriverNames(names);
  return names;
}

// Driver, bit and comment of a signal in the master; false when it is not
// there (then empty, 0 and empty).
bool LookUp(const QString& name, QString& driver, int& bit, QString& comment)
{
  driver.clear();
  bit = 0;
  comment.clear();
  // The null test comes first, so a true result also tells the caller that the master exists;
  // Button1Click and btAddToDebugClick rely on that when they use the table without a test of
  // their own.
  return Master() != nullptr && Master()->FindBit(name, driver, bit, comment) == 1;
}

// The name box's list drops down as soon as the user types, and the typed
// text stays as typed: nothing is completed or chosen until the user picks
// an entry with the mouse or the arrow keys. Enter closes the list and
// applies the dialog with the name as it shows.
QCompleter* DropDownWhileTyping(QComboBox* box)
{
  auto* completer = new EnterKey::DropDownCompleter(*box);
  // Unfiltered: the popup keeps listing all names whatever is typed, and the text just moves the
  // position in the list.
  completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  QAbstractItemView* list = completer->popup();
  // The completer makes the first entry that starts with the text the
  // current one; unpicked, it would replace the text on Enter.
  QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, completer,
                   [list](const QModelIndex& current) {
                     // A pick selects the entry before it becomes current, so a current entry
                     // without a selection is the completer's own doing. Clearing it emits this
                     // signal again, with an invalid index that ends the recursion.
                     if (current.isValid() && !list->selectionModel()->hasSelection())
                       list->selectionModel()->clearCurrentIndex();
                   });
  return completer;
}

}  // namespace

TForm5::TForm5(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QStringLiteral("Вывод драйвера"));
  setMinimumHeight(200);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = Named<QTabWidget>(this, "PageControl1");
  auto* sheet1 = Named<QWidget>(PageControl1, "TabSheet1");
  auto* row = new QHBoxLayout(sheet1);
  auto* label = Named<QLabel>(sheet1, "Label1");
  label->setText(QStringLiteral("Имя"));
  NameEdit = Named<QComboBox>(sheet1, "NameEdit");
  NameEdit->setEditable(true);
  // Without NoInsert, Enter would add the typed text to the list, which is meant to hold the names
  // of the master table.
  NameEdit->setInsertPolicy(QComboBox::NoInsert);
  NameEdit->setCompleter(DropDownWhileTyping(NameEdit));
  NameEdit->setMinimumWidth(200);
  Button3 = Named<QPushButton>(sheet1, "Button3");
  Button3->setText(QStringLiteral("Настроить"));
  Button3->setAutoDefault(false);
  btFind = Named<QPushButton>(sheet1, "btFind");
  btFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  btFind->setAutoDefault(false);
  row->addWidget(label);
  row->addWidget(NameEdit, 1);
  row->addWidget(Button3);
  row->addWidget(btFind);
  PageControl1->addTab(sheet1, QStringLiteral("Параметры"));

  auto* sheet2 = Named<QWidget>(PageControl1, "TabSheet2");
  auto* grid = new QVBoxLayout(sheet2);
  auto* driverBox = new QGroupBox(QStringLiteral("Драйвер"), sheet2);
  (new QVBoxLayout(driverBox))->addWidget(DrvComboBox = Named<QComboBox>(driverBox, "DrvComboBox"));
  DrvComboBox->setEnabled(false);
  auto* bitBox = new QGroupBox(QStringLiteral("Бит"), sheet2);
  (new QVBoxLayout(bitBox))->addWidget(BitEdit = Named<ClampSpinBox>(bitBox, "BitEdit"));
  // The full int range lets setValue show a bit number from the table unclamped; a narrower one
  // would silently change what ResultData hands to the pin.
  BitEdit->setRange(INT_MIN, INT_MAX);
  BitEdit->setEnabled(false);
  auto* commentBox = new QGroupBox(QStringLiteral("Комментарии"), sheet2);
  (new QVBoxLayout(commentBox))->addWidget(ComentEdit = Named<QLineEdit>(commentBox, "ComentEdit"));
  CheckBox1 = Named<QCheckBox>(sheet2, "CheckBox1");
  CheckBox1->setText(QStringLiteral("Зеркально"));
  CheckBox1->setVisible(false);
  grid->addWidget(driverBox);
  grid->addWidget(bitBox);
  grid->addWidget(commentBox);
  grid->addWidget(CheckBox1);
  PageControl1->addTab(sheet2, QStringLiteral("Вывод"));
  layout->addWidget(PageControl1);

  auto* buttons = new QHBoxLayout;
  Button1 = Named<QPushButton>(this, "Button1");
  Button1->setText(QStringLiteral("Применить"));
  // The other buttons have autoDefault off, because in a dialog a focused auto-default button
  // takes Enter over from the default one.
  Button1->setDefault(true);
  Button2 = Named<QPushButton>(this, "Button2");
  Button2->setText(QStringLiteral("Отменить"));
  Button2->setAutoDefault(false);
  btAddToDebug = Named<QPushButton>(this, "btAddToDebug");
  btAddToDebug->setText(QStringLiteral("В отладчик"));
  btAddToDebug->setToolTip(QStringLiteral("Добавить вывод в отладчик"));
  btAddToDebug->setAutoDefault(false);
  buttons->addWidget(btAddToDebug);
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);

  // Picks from the list arrive here as well as keystrokes. Code that refills the box blocks its
  // signals, so that the other fields are not reloaded halfway.
  connect(NameEdit, &QComboBox::editTextChanged, this, &TForm5::NameEditChange);
  connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, &TForm5::Button3Click);
  connect(btFind, &QPushButton::clicked, this, &TForm5::btFindClick);
  connect(btAddToDebug, &QPushButton::clicked, this, &TForm5::btAddToDebugClick);
  if (Form5 == nullptr)
    Form5 = this;
}

TForm5::~TForm5()
{
  if (Form5 == this)
    Form5 = nullptr;
}

// Unlike NameEditChange, an unknown name empties the fields here, so nothing of the previously
// shown pin remains.
void TForm5::ShowSignal(const QString& name)
{
  QString driver;
  int bit = 0;
  QString comment;
  LookUp(name, driver, bit, comment);
  DrvComboBox->setCurrentIndex(DrvComboBox->findText(driver, Qt::MatchExactly | Qt::MatchCaseSensitive));
  BitEdit->setValue(bit);
  ComentEdit->setText(comment);
}

void TForm5::LoadFromData(const QString& name, bool mirrored)
{
  // The driver list is refilled before ShowSignal, which can select a driver only if the list
  // holds it.
  DrvComboBox->clear();
  DrvComboBox->addItems(MasterDriverNames());
  const QSignalBlocker blocker(NameEdit);
  NameEdit->setEditText(name);
  ShowSignal(name);
  CheckBox1->setChecked(mirrored);
  // When the name on apply is unknown but this one is still in the table, Button1Click treats the
  // change as a rename.
  m_oldName = name;
  // The dialog is reused, and an OK left from the previous use must not pass for the answer to
  // this one.
  setResult(QDialog::Rejected);
}

// The values are matched to the members of TDriverPinData by position, so their order here must
// follow the struct.
TDriverPinData TForm5::ResultData() const
{
  return {NameEdit->currentText(), CheckBox1->isChecked(), BitEdit->takenValue(), DrvComboBox->currentText(),
          ComentEdit->text()};
}

void TForm5::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  FormActivate();
}

void TForm5::FormActivate()
{
  // Clearing the box also wipes its text, so the name is saved and put back. With the signals
  // blocked, driver, bit and comment stay as loaded.
  const QString name = NameEdit->currentText();
  {
    const QSignalBlocker blocker(NameEdit);
    NameEdit->clear();
    NameEdit->addItems(MasterBitNames());
    NameEdit->setEditText(name);
  }
  PageControl1->setCurrentIndex(0);
  if (NameEdit->lineEdit() != nullptr)
    NameEdit->lineEdit()->selectAll();
  NameEdit->setFocus();
}

// An unknown name leaves the fields alone, because a rename needs them: with Start on bit 3
// loaded, typing Start2 keeps bit 3, and Button1Click stores Start2 with that driver and bit.
void TForm5::NameEditChange()
{
  QString driver;
  int bit = 0;
  QString comment;
  if (!LookUp(NameEdit->currentText(), driver, bit, comment))
    return;
  DrvComboBox->setCurrentIndex(DrvComboBox->findText(driver, Qt::MatchExactly | Qt::MatchCaseSensitive));
  BitEdit->setValue(bit);
  ComentEdit->setText(comment);
}

// Driver and bit come from the table and cannot be changed here, so a
// refusal of the table (which it shows) has nothing to correct: the dialog
// closes with OK all the same, the pin named, the table as it was. A new name
// that the table file could not keep is refused before anything is asked, and
// the dialog stays open for a correction.
void TForm5::Button1Click()
{
  TDriversInfo* master = Master();
  const QString name = NameEdit->currentText();
  const QString comment = ComentEdit->text();
  QString driver;
  int bit = 0;
  QString oldComment;
  // A known name keeps its row's own driver and bit, so the comment is the one thing that can
  // change. The file is saved only after EditBit has taken the change.
  if (LookUp(name, driver, bit, oldComment)) {
    if (master->EditBit(name, name, driver, bit, comment) && PinDriverDlg != nullptr)
      PinDriverDlg->SaveMasterTable();
    done(QDialog::Accepted);
    return;
  }
  if (LookUp(m_oldName, driver, bit, oldComment)) {
    if (!AcceptTableName(name, false, StoredName::Field::TableSignal))
      return;
    switch (Ui::messageDlg(QStringLiteral("Вы изменили название бита! Сохранить новое название?"),
                           Ui::MsgType::Warning, Ui::Yes | Ui::No | Ui::Cancel)) {
    case Ui::mrYes:
      if (master->EditBit(m_oldName, name, DrvComboBox->currentText(), BitEdit->takenValue(), comment) &&
          PinDriverDlg != nullptr)
        PinDriverDlg->SaveMasterTable();
      done(QDialog::Accepted);
      return;
    // Putting the old name back fires NameEditChange, which reloads that signal's driver, bit and
    // comment. Cancel instead leaves the dialog open with the typed name.
    case Ui::mrNo:
      NameEdit->setEditText(m_oldName);
      done(QDialog::Rejected);
      return;
    default:
      return;
    }
  }
  Ui::messageDlg(QStringLiteral("Бит не найден в таблице драйверов. Выберите из списка существующих."),
                 Ui::MsgType::Warning, Ui::Yes);
  done(QDialog::Rejected);
}

void TForm5::Button3Click()
{
  const TDriverPinData temporary = ResultData();
  if (PinDriverDlg == nullptr)
    return;
  PinDriverDlg->SelectSignal(temporary.Name);
  if (Ui::execDialog(*PinDriverDlg) != QDialog::Accepted)
    return;
  // The table may have been edited meanwhile, so both lists are rebuilt and the same name is
  // looked up again; if it is gone, the fields become empty. m_oldName stays the name found by the
  // load.
  DrvComboBox->clear();
  DrvComboBox->addItems(MasterDriverNames());
  const QSignalBlocker blocker(NameEdit);
  NameEdit->clear();
  NameEdit->addItems(MasterBitNames());
  NameEdit->setEditText(temporary.Name);
  ShowSignal(temporary.Name);
}

void TForm5::btFindClick()
{
  if (TDriversMainServices* services = DriversMainServices())
    services->FindSignal(NameEdit->currentText());
}

void TForm5::btAddToDebugClick()
{
  // Taken before Button1Click, which may put the old name back into the fields.
  const QString name = NameEdit->currentText();
  const QString shownDriver = DrvComboBox->currentText();
  const int shownBit = BitEdit->takenValue();
  // Button1Click can return without closing the dialog, for instance when its question is
  // cancelled; an older OK would then look like success.
  setResult(QDialog::Rejected);
  Button1Click();
  QString driver;
  int bit = 0;
  QString comment;
  // An accepted rename that the table refused also stops here, as the new name is not in it.
  if (result() != QDialog::Accepted || !LookUp(name, driver, bit, comment))
    return;
  const int direction = Master()->DirectionOfDriver(driver);
  // One match is enough: with D1 and bit 3 shown, a row of D1 with bit 5 passes, while D2 with bit
  // 5 gets the message. Direction 2 gets it too.
  if ((driver == shownDriver || bit == shownBit) && direction != 2) {
    if (TDriversDebugServices* debug = DriversDebugServices())
      debug->AddDebugSignal(name, direction);
    return;
  }
  Ui::showMessage(QStringLiteral(" Этого сигнала нет в файле данных.\n Транслируйте проект (Ctrl+F9)"));
}
