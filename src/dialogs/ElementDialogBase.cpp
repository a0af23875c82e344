/*
 * Moves an element's properties into controls, lets the user edit them there, and writes them back
 * once the dialog is accepted. LoadCommon fills the controls, and the pins grid then serves as the
 * working copy: InSGClick copies the current row into the edits, and the edits' change handlers
 * write back into that row. The element itself stays untouched until ApplyCommon runs.
 * Button1Click closes the dialog only when ValidateFields passes, and done then forgets the
 * element, so the apply step takes it as an argument. A dialog may build just some of the pages,
 * which leaves the other controls null.
 */
#include "dialogs/ElementDialogBase.h"

#include "dialogs/DialogParts.h"
#include "dialogs/DialogServices.h"
#include "model/Entity.h"
#include "model/RecordFormat.h"
#include "platform/ClampSpinBox.h"
#include "platform/EnterKey.h"
#include "platform/StoredName.h"
#include "platform/Ui.h"
#include "settings/InitApp.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// These words are data as well as display: PinGridInverse decides by comparing a cell's text with
// kYes, so the grid must be written with the same constants.
const QString kInput = QStringLiteral("Вход");
const QString kOutput = QStringLiteral("Выход");
const QString kYes = QStringLiteral("Да");
const QString kNo = QStringLiteral("Нет");

// Adding content to the box's layout makes the box its parent, so hiding or disabling the returned
// group does the same to the control inside.
QGroupBox* group(const QString& title, QWidget* content, QWidget* parent)
{
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(content);
  return box;
}

}  // namespace

// Surrounding spaces are accepted, and value is written only on success. The text is read as 64
// bits first so that the range test can work: "2147483648" converts without error but exceeds
// INT32_MAX and gives false, while " 12 " gives 12.
bool ParseDecimal32(const QString& text, qint32& value)
{
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok, 10);
  if (!ok || v < qlonglong(INT32_MIN) || v > qlonglong(INT32_MAX))
    return false;
  value = qint32(v);
  return true;
}

ElementDialogBase::ElementDialogBase(QWidget* owner, const QString& caption) : QDialog(owner)
{
  setWindowTitle(caption);
  setModal(true);
}

ElementDialogBase::~ElementDialogBase() = default;

QString ElementDialogBase::NotANumberText(const QString& text)
{
  return QStringLiteral("'") + text + QStringLiteral("' не является целым числом");
}

QWidget* ElementDialogBase::BuildParamsPage(bool withPitch)
{
  TabSheet1 = new QWidget(this);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* layout = new QVBoxLayout(TabSheet1);

  Edit2 = new QLineEdit(TabSheet1);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  layout->addWidget(group(QStringLiteral("Имя элемента"), Edit2, TabSheet1));

  ComboBox2 = new QComboBox(TabSheet1);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ComboBox2->setEditable(true);
  EnterKey::passOn(*ComboBox2);
  QGroupBox* typeGroup = group(QStringLiteral("Тип элемента"), ComboBox2, TabSheet1);
  // Disabling the group disables the combo in it, so the type can be read but not edited.
  typeGroup->setEnabled(false);
  layout->addWidget(typeGroup);

  Order = new QComboBox(TabSheet1);
  Order->setObjectName(QStringLiteral("Order"));
  Order->setEditable(true);
  Order->setInsertPolicy(QComboBox::NoInsert);
  Order->setEditText(QStringLiteral("0"));
  EnterKey::passOn(*Order);
  layout->addWidget(group(QStringLiteral("Порядок элемента"), Order, TabSheet1));

  if (withPitch) {
    seBigFoot = new ClampSpinBox(TabSheet1, 1, 3);
    seBigFoot->setObjectName(QStringLiteral("seBigFoot"));
    seBigFoot->setValue(1);
    PitchGroup = group(QStringLiteral("Ширина шага входо-выходов"), seBigFoot, TabSheet1);
    // The hidden spin box still takes part: LoadCommon puts the element's pitch into it and
    // ApplyCommon writes it back from there.
    PitchGroup->setVisible(false);
    layout->addWidget(PitchGroup);
  }
  layout->addStretch(1);
  return TabSheet1;
}

QWidget* ElementDialogBase::BuildPinsPage()
{
  TabSheet2 = new QWidget(this);
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  auto* layout = new QVBoxLayout(TabSheet2);

  InSG = new QTableWidget(0, 3, TabSheet2);
  InSG->setObjectName(QStringLiteral("InSG"));
  InSG->setTabKeyNavigation(false);  // Tab moves on to the next control; the arrows move in the grid
  InSG->setHorizontalHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Тип"), QStringLiteral("Инверсия")});
  InSG->setSelectionBehavior(QAbstractItemView::SelectRows);
  InSG->setSelectionMode(QAbstractItemView::SingleSelection);
  InSG->setEditTriggers(QAbstractItemView::NoEditTriggers);
  InSG->verticalHeader()->setVisible(false);
  InSG->verticalHeader()->setDefaultSectionSize(17);
  // Lets eventFilter see the grid's key events before the grid does, which the space key toggle
  // depends on.
  InSG->installEventFilter(this);
  layout->addWidget(InSG, 1);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Имя вывода"), TabSheet2));
  Edit1 = new QLineEdit(TabSheet2);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  row->addWidget(Edit1, 1);
  row->addWidget(new QLabel(QStringLiteral("Инверсия"), TabSheet2));
  ComboBox1 = new QComboBox(TabSheet2);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // The order matters: index 0 must mean not inverted and 1 inverted, as InSGClick,
  // ComboBox1Change and ToggleInverse work with the index and not the text.
  ComboBox1->addItems({kNo, kYes});
  row->addWidget(ComboBox1);
  layout->addLayout(row);

  auto* buttons = new QHBoxLayout;
  Button3 = new QPushButton(QStringLiteral("Добавить"), TabSheet2);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setAutoDefault(false);
  Button4 = new QPushButton(QStringLiteral("Удалить"), TabSheet2);
  Button4->setObjectName(QStringLiteral("Button4"));
  Button4->setAutoDefault(false);
  buttons->addWidget(Button3);
  buttons->addWidget(Button4);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  // Both grid signals are needed: the first follows the arrow keys and code that moves the cell,
  // the second also reloads the edits on a click in the cell that is already current. Connecting
  // after addItems keeps the box's first move to index 0 from running its handler.
  connect(InSG, &QTableWidget::currentCellChanged, this, [this] { InSGClick(); });
  connect(InSG, &QTableWidget::cellClicked, this, [this] { InSGClick(); });
  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
  return TabSheet2;
}

// The cancel button is already wired to reject by AddDialogButtons; only the apply button is
// connected here, so that it passes through ValidateFields instead of accepting directly.
void ElementDialogBase::BuildButtons(QVBoxLayout* layout)
{
  AddDialogButtons(this, layout, Button1, Button2);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

int ElementDialogBase::ShowModal()
{
  return Ui::execDialog(*this);
}

void ElementDialogBase::Button1Click()
{
  if (ValidateFields())
    accept();
}

// Stops at the first refused field, so the user sees one message at a time. Controls the dialog
// never built are null and are skipped. Pin names are tested whether or not they were edited,
// unlike the element name, which CheckNameField passes when unmodified.
bool ElementDialogBase::ValidateFields()
{
  if (Order && !CheckOrderText(Order, PageControl1, TabSheet1))
    return false;
  if (Edit2 && !CheckNameField(StoredName::Field::ElementName, Edit2, PageControl1, TabSheet1))
    return false;
  // Each pin's name goes into its record as the grid holds it; a refused
  // one is shown in its row, where the user mends it.
  for (int r = 0; InSG && r < PinGridRows(); ++r) {
    const QString refusal = StoredName::Refusal(StoredName::Field::PinName, PinGridName(r));
    if (refusal.isEmpty())
      continue;
    Ui::messageDlg(refusal, Ui::MsgType::Error, Ui::Ok);
    if (PageControl1 && TabSheet2)
      PageControl1->setCurrentWidget(TabSheet2);
    InSG->setCurrentCell(r, 0);
    // Called directly because setCurrentCell emits nothing when that cell is already current, and
    // Edit1 must hold the refused name before it is focused and selected.
    InSGClick();
    Edit1->setFocus();
    Edit1->selectAll();
    return false;
  }
  return true;
}

// Also false when the dialog has no order box; n then keeps its old value.
bool ElementDialogBase::OrderNumber(qint32& n) const
{
  return Order && ParseDecimal32(Order->currentText(), n);
}

// Setting the row count drops rows left from a longer list, and setItem deletes the item it
// replaces, so refilling neither leaks nor leaves old pins behind. Direction 0 alone reads as
// input; other values show the output word.
void ElementDialogBase::FillPinGrid(const QList<PinRow>& pins)
{
  InSG->setRowCount(int(pins.size()));
  for (int r = 0; r < pins.size(); ++r) {
    const PinRow& pin = pins[r];
    InSG->setItem(r, 0, new QTableWidgetItem(pin.name));
    InSG->setItem(r, 1, new QTableWidgetItem(pin.direction == 0 ? kInput : kOutput));
    InSG->setItem(r, 2, new QTableWidgetItem(pin.inverse ? kYes : kNo));
  }
}

int ElementDialogBase::PinGridRows() const
{
  return InSG ? InSG->rowCount() : 0;
}

// Needs a built grid, since unlike PinGridRows it does not test InSG. A row or cell that does not
// exist reads as an empty name.
QString ElementDialogBase::PinGridName(int row) const
{
  const QTableWidgetItem* item = InSG->item(row, 0);
  return item ? item->text() : QString();
}

QString ElementDialogBase::PinGridKind(int row) const
{
  const QTableWidgetItem* item = InSG->item(row, 1);
  return item ? item->text() : QString();
}

bool ElementDialogBase::PinGridInverse(int row) const
{
  const QTableWidgetItem* item = InSG->item(row, 2);
  return item && item->text() == kYes;
}

void ElementDialogBase::SetPinGridName(int row, const QString& name)
{
  // The handlers pass currentRow(), which is -1 when no row is current, for instance in an empty
  // grid; typing in Edit1 then changes nothing.
  if (row < 0 || row >= InSG->rowCount())
    return;
  if (QTableWidgetItem* item = InSG->item(row, 0))
    item->setText(name);
  else
    InSG->setItem(row, 0, new QTableWidgetItem(name));
}

void ElementDialogBase::SetPinGridInverse(int row, bool inverse)
{
  if (row < 0 || row >= InSG->rowCount())
    return;
  if (QTableWidgetItem* item = InSG->item(row, 2))
    item->setText(inverse ? kYes : kNo);
  else
    InSG->setItem(row, 2, new QTableWidgetItem(inverse ? kYes : kNo));
}

void ElementDialogBase::InSGClick()
{
  const int row = InSG->currentRow();
  if (row < 0)
    return;
  // The two setters below emit their change signals at once, and the flag stops Edit1Change and
  // ComboBox1Change from writing the row being loaded back into the grid.
  m_loadingRow = true;
  ComboBox1->setCurrentIndex(PinGridInverse(row) ? 1 : 0);
  Edit1->setText(PinGridName(row));
  m_loadingRow = false;
}

void ElementDialogBase::Edit1Change()
{
  if (!m_loadingRow)
    SetPinGridName(InSG->currentRow(), Edit1->text());
}

void ElementDialogBase::ComboBox1Change()
{
  if (!m_loadingRow)
    SetPinGridInverse(InSG->currentRow(), ComboBox1->currentIndex() != 0);
}

// Moving the box already writes the row through ComboBox1Change; the direct call repeats the same
// value. Without a current row both writes are dropped.
void ElementDialogBase::ToggleInverse()
{
  ComboBox1->setCurrentIndex(ComboBox1->currentIndex() == 0 ? 1 : 0);
  SetPinGridInverse(InSG->currentRow(), ComboBox1->currentIndex() != 0);
}

bool ElementDialogBase::eventFilter(QObject* watched, QEvent* event)
{
  // Acts on release, and skips the releases that a held key repeats, so one press toggles once
  // however long it lasts. Returning true keeps the release from the grid.
  if (watched == InSG && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    ToggleInverse();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void ElementDialogBase::FormActivate()
{
  if (PageControl1 && TabSheet1)
    PageControl1->setCurrentWidget(TabSheet1);
  // Row 0 may still be current from the previous use, in which case setCurrentCell emits nothing;
  // the direct InSGClick replaces the edits' old contents with the new element's first pin.
  if (InSG && InSG->rowCount() > 0) {
    InSG->setCurrentCell(0, 0);
    InSGClick();
  }
  if (Edit2) {
    Edit2->setFocus();
    Edit2->selectAll();
  }
}

void ElementDialogBase::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  FormActivate();
}

// Pair with ShowElement, passing the same flag, so that an element that was not on screen before
// the change does not appear after it.
void HideElement(Entitys::TElement& element, bool& wasShown)
{
  wasShown = element.Shown;
  if (wasShown)
    element.Hide();
}

void ShowElement(Entitys::TElement& element, bool wasShown)
{
  // Cleared even for an element that stays hidden.
  element.Moving = false;
  if (wasShown)
    element.Show();
}

void ElementDialogBase::Refuse(const QString& text)
{
  Ui::messageDlg(text, Ui::MsgType::Information, Ui::Yes);
}

// Both accept and reject end here. The pointer is cleared after the base call, so slots on the
// dialog's finishing signals can still use it.
void ElementDialogBase::done(int result)
{
  QDialog::done(result);
  m_element = nullptr;
}

QList<PinRow> ElementDialogBase::PinsOf(const Entitys::TElement& element)
{
  QList<PinRow> rows;
  for (const Entitys::TInOut* pin : element.Pins)
    rows.append(PinRow{pin->Name, pin->Direction, pin->Inverse});
  return rows;
}

// Scans from the end: with directions 0, 0, 1 it returns 1 for direction 0, 2 for direction 1 and
// -1 for direction 2.
int ElementDialogBase::LastPinIndex(const Entitys::TElement& element, quint8 direction)
{
  for (int i = int(element.Pins.size()) - 1; i >= 0; --i)
    if (element.Pins[i]->Direction == direction)
      return i;
  return -1;
}

// Requires the order box, while the other controls may be missing. Setting the name from code also
// clears the edit's modified mark, which is how CheckNameField later knows that the user left the
// name alone.
void ElementDialogBase::LoadCommon(Entitys::TElement& element, bool clearOrderList)
{
  if (Edit2)
    Edit2->setText(element.Name);
  if (ComboBox2)
    ComboBox2->setEditText(element.Type);
  FillOrderBox(Order, element.Number, clearOrderList);
  if (seBigFoot)
    seBigFoot->setValue(element.PinPitch);
  if (InSG)
    FillPinGrid(PinsOf(element));
}

void ElementDialogBase::ApplyOrderChecked(Entitys::TElement& element, qint32 number) const
{
  const TDialogServices* host = DialogServices();
  if (host && host->ActiveIsSchemeWindow() && InitModule && InitModule->CheckElementOrder) {
    const Entitys::TElement* holder = host->ActiveFindElementByNumber(number);
    // An element may keep its own number. If number 5 belongs to another element, the one numbered
    // 3 stays 3 after the warning.
    if (holder && holder != &element) {
      Ui::messageDlg(QStringLiteral("В схеме уже существует элемент с номером ") + Order->currentText(),
                     Ui::MsgType::Warning, Ui::Yes);
      return;
    }
  }
  element.SetNumber(number);
}

void ElementDialogBase::ApplyPinRows(Entitys::TElement& element) const
{
  const int rows = PinGridRows();
  // Rows and pins are matched by index alone, so the grid must still be in the order PinsOf
  // produced. The shorter side sets the limit: with 4 pins and 3 rows the fourth pin is left as it
  // is.
  for (int r = 0; r < int(element.Pins.size()) && r < rows; ++r) {
    Entitys::TInOut* pin = element.Pins[r];
    pin->SetName(PinGridName(r));
    pin->SetInverse(PinGridInverse(r));
  }
}

// Both refusals come before the first write, so false means nothing changed. True does not promise
// a new number: after a duplicate is refused, the remaining fields are still written. The dialog
// must have been built with the pitch box and name edit, which are used here without a test.
bool ElementDialogBase::ApplyCommon(Entitys::TElement* element) const
{
  qint32 number = 0;
  if (!element || !OrderNumber(number))
    return false;
  ApplyOrderChecked(*element, number);
  element->SetPinPitch(seBigFoot->takenValue());
  if (!Edit2->text().isEmpty())
    element->SetName(Edit2->text());
  ApplyPinRows(*element);
  return true;
}
