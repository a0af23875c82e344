/*
 * Edits a table of rows that map an input value to an output, together with a default output. The
 * table model holds the rows; the spin boxes and tick lists show the current one, and a changed
 * tick goes through its spin box into the model. m_updating marks changes the code makes itself:
 * the handlers then write nothing, though the spin boxes' handlers still redraw the ticks.
 * BuildTablePage must run before the methods that use its widgets. LoadTable fills the dialog from
 * the option lists and ApplyTable writes them back.
 */
#include "dialogs/CaseDialogBase.h"

#include "dialogs/CaseTableModel.h"
#include "model/Entity.h"
#include "model/OptionsList.h"
#include "platform/ClampSpinBox.h"
#include "platform/Ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kCounter = QStringLiteral("счетчик с шагом");
const QString kFill = QStringLiteral("заполнить");

QListWidget* bitList(QWidget* parent, const char* name, int items, int columns)
{
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(columns > 1);
  list->setResizeMode(QListView::Adjust);
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  for (int i = 0; i < items; ++i) {
    auto* item = new QListWidgetItem(QString::number(i), list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Eight items to a column: "0".."7" and "8".."15" side by side.
  const int rows = qMin(items, 8);
  // The fixed height is what makes sixteen items wrap into two columns. With a row hint of 20 and
  // a frame of 1 it is 8 * 20 + 2 + 4 = 166.
  list->setFixedHeight(rows * qMax(list->sizeHintForRow(0), 16) + 2 * list->frameWidth() + 4);
  list->setMinimumWidth(columns * 48 + 8);
  return list;
}

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

CaseDialogBase::CaseDialogBase(QWidget* owner)
    : ElementDialogBase(owner, QStringLiteral("Свойства элемента")), m_table(new CaseTableModel(this))
{
}

CaseDialogBase::~CaseDialogBase() = default;

QWidget* CaseDialogBase::BuildTablePage(int inputColumns)
{
  TabSheet3 = new QWidget(this);
  TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
  auto* layout = new QHBoxLayout(TabSheet3);

  auto* left = new QVBoxLayout;
  Tabl = new QTableView(TabSheet3);
  Tabl->setObjectName(QStringLiteral("Tabl"));
  Tabl->setTabKeyNavigation(false);  // Tab moves on to the next control; the arrows move in the grid
  Tabl->setModel(m_table);
  Tabl->horizontalHeader()->setVisible(false);
  Tabl->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Tabl->verticalHeader()->setVisible(false);
  Tabl->verticalHeader()->setDefaultSectionSize(17);
  Tabl->setSelectionBehavior(QAbstractItemView::SelectRows);
  Tabl->setSelectionMode(QAbstractItemView::SingleSelection);
  Tabl->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tabl->setMinimumWidth(160);
  left->addWidget(Tabl, 1);
  auto* rowButtons = new QHBoxLayout;
  Button6 = button(QStringLiteral("Добавить"), "Button6", TabSheet3);
  Button7 = button(QStringLiteral("Удалить"), "Button7", TabSheet3);
  rowButtons->addWidget(Button6);
  rowButtons->addWidget(Button7);
  left->addLayout(rowButtons);
  layout->addLayout(left, 1);

  auto* grid = new QGridLayout;
  rxlb2 = new QLabel(QStringLiteral("Вход:"), TabSheet3);
  rxlb2->setObjectName(QStringLiteral("rxlb2"));
  rxlb3 = new QLabel(QStringLiteral("Выход:"), TabSheet3);
  rxlb3->setObjectName(QStringLiteral("rxlb3"));
  rxlb1 = new QLabel(QStringLiteral("По умолчанию:"), TabSheet3);
  rxlb1->setObjectName(QStringLiteral("rxlb1"));
  rxlbStep = new QLabel(TabSheet3);
  rxlbStep->setObjectName(QStringLiteral("rxlbStep"));
  rxlbStep->setVisible(false);
  rxlb4 = new QLabel(TabSheet3);
  rxlb4->setObjectName(QStringLiteral("rxlb4"));
  rxlb4->setVisible(false);
  rxlb5 = new QLabel(TabSheet3);
  rxlb5->setObjectName(QStringLiteral("rxlb5"));
  rxlb5->setVisible(false);
  RxIn = new ClampSpinBox(TabSheet3, 0, 65535);
  RxIn->setObjectName(QStringLiteral("RxIn"));
  RxOut = new ClampSpinBox(TabSheet3, 0, 65535);
  RxOut->setObjectName(QStringLiteral("RxOut"));
  RxOutDef = new ClampSpinBox(TabSheet3, 0, 65535);
  RxOutDef->setObjectName(QStringLiteral("RxOutDef"));
  rxStep = new ClampSpinBox(TabSheet3, -10000, 65535);
  rxStep->setObjectName(QStringLiteral("rxStep"));
  rxStep->setValue(1);
  rxStep->setVisible(false);
  // One column means 8 input bits, any other number 16; SetInputBits then hides those beyond the
  // bits in use.
  RxCheckListBox1 = bitList(TabSheet3, "RxCheckListBox1", inputColumns == 1 ? 8 : 16, inputColumns);
  RxCheckListBox2 = bitList(TabSheet3, "RxCheckListBox2", 16, 2);
  RxCheckListBox3 = bitList(TabSheet3, "RxCheckListBox3", 16, 2);
  btInv1 = button(QStringLiteral("инвертировать"), "btInv1", TabSheet3);
  btInv2 = button(QStringLiteral("инвертировать"), "btInv2", TabSheet3);
  btInv3 = button(QStringLiteral("инвертировать"), "btInv3", TabSheet3);
  grid->addWidget(rxlb2, 0, 0);
  grid->addWidget(rxlb4, 0, 0);
  grid->addWidget(rxlb3, 0, 1);
  grid->addWidget(rxlb5, 0, 1);
  // The step of the step fill stands with its label in the default output's
  // place, over the same bits, which show and set the step meanwhile.
  grid->addWidget(rxlb1, 0, 2);
  grid->addWidget(rxlbStep, 0, 2);
  grid->addWidget(RxIn, 1, 0);
  grid->addWidget(RxOut, 1, 1);
  grid->addWidget(RxOutDef, 1, 2);
  grid->addWidget(rxStep, 1, 2);
  grid->addWidget(RxCheckListBox1, 2, 0);
  grid->addWidget(RxCheckListBox2, 2, 1);
  grid->addWidget(RxCheckListBox3, 2, 2);
  grid->addWidget(btInv1, 3, 0);
  grid->addWidget(btInv2, 3, 1);
  grid->addWidget(btInv3, 3, 2);
  sbCou = button(kCounter, "sbCou", TabSheet3);
  grid->addWidget(sbCou, 4, 0, 1, 2);
  grid->setRowStretch(5, 1);
  layout->addLayout(grid);

  // TablClick itself redraws only the output bits. Two rows can share a value yet differ in their
  // grey inputs, and then RxIn does not change, so the input bits are redrawn here as well.
  connect(Tabl->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    TablClick();
    UpdateBitLists(1);
  });
  connect(RxIn, &ClampSpinBox::valueChanged, this, [this] { RxInChange(); });
  connect(RxOut, &ClampSpinBox::valueChanged, this, [this] { RxOutChange(); });
  connect(RxOutDef, &ClampSpinBox::valueChanged, this, [this] { RxOutDefChange(); });
  connect(rxStep, &ClampSpinBox::valueChanged, this, [this] {
    if (m_stepMode)
      UpdateBitLists(3);
  });
  // itemChanged also comes for ticks set by the code, so these handlers need m_updating to tell
  // them from the user's clicks.
  connect(RxCheckListBox1, &QListWidget::itemChanged, this, [this] { RxCheckListBox1ClickCheck(); });
  connect(RxCheckListBox2, &QListWidget::itemChanged, this, [this] { RxCheckListBox2ClickCheck(); });
  connect(RxCheckListBox3, &QListWidget::itemChanged, this, [this] { RxCheckListBox3ClickCheck(); });
  connect(btInv1, &QPushButton::clicked, this, [this] { btInv1Click(); });
  connect(btInv2, &QPushButton::clicked, this, [this] { btInv2Click(); });
  connect(btInv3, &QPushButton::clicked, this, [this] { btInv3Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
  connect(sbCou, &QPushButton::clicked, this, [this] { sbCouClick(); });
  // These two buttons are not made here and may be absent; to be connected, both must exist before
  // this call.
  if (Button3 && Button4) {
    connect(Button3, &QPushButton::clicked, this, [this] { AddOutput(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  }
  return TabSheet3;
}

int CaseDialogBase::CurrentTableRow() const
{
  const int row = Tabl->currentIndex().row();
  // With no current row the first one stands in, so the table must hold at least one row;
  // LoadTable and Button7Click see to that.
  return row < 0 ? 0 : row;
}

void CaseDialogBase::SetCurrentTableRow(int row)
{
  // The row is clamped: after the last of three rows is removed, 2 becomes 1.
  Tabl->setCurrentIndex(m_table->index(qBound(0, row, m_table->rowCount() - 1), 0));
}

void CaseDialogBase::SetTableRows(CaseRows rows)
{
  m_table->setRows(std::move(rows));
  SetCurrentTableRow(0);
  // Called outright, because the selection signal comes only when the current row changes, and the
  // new rows may start at the same one.
  TablClick();
  UpdateBitLists(1);
}

void CaseDialogBase::SetDefaultOutput(qint32 value)
{
  // Stored here, since the guard in SetSpin keeps RxOutDefChange from storing it.
  m_defaultOutput = value;
  SetSpin(RxOutDef, value);
  UpdateBitLists(3);
}

// With 3 bits, items 0 to 2 are shown. Hidden items keep their ticks, but the loops over the
// inputs stop at m_inputBits, so those ticks do not count.
void CaseDialogBase::SetInputBits(int bits, bool greyAllowed)
{
  m_inputBits = bits;
  m_greyAllowed = greyAllowed;
  // Changing an item's flags emits itemChanged, which must not be taken for a click.
  m_updating = true;
  for (int i = 0; i < RxCheckListBox1->count(); ++i) {
    QListWidgetItem* item = RxCheckListBox1->item(i);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    if (greyAllowed)
      flags |= Qt::ItemIsUserTristate;
    item->setFlags(flags);
    item->setHidden(i >= bits);
  }
  m_updating = false;
}

// Sets a spin box without writing to the model. The former flag is restored and not simply
// cleared, because calls nest: the box's change handler runs ShowBits inside this call, and the
// guard must still hold after it.
void CaseDialogBase::SetSpin(ClampSpinBox* spin, qint32 value)
{
  const bool was = m_updating;
  m_updating = true;
  spin->setValue(value);
  m_updating = was;
}

void CaseDialogBase::TablClick()
{
  const CaseRow& row = m_table->row(CurrentTableRow());
  SetSpin(RxIn, row.value);
  SetSpin(RxOut, row.output);
  UpdateBitLists(2);
}

void CaseDialogBase::RxInChange()
{
  if (!m_updating)
    m_table->setValue(CurrentTableRow(), RxIn->takenValue());
  // Runs under the guard too, so the ticks follow a value set by the code.
  UpdateBitLists(1);
}

void CaseDialogBase::RxOutChange()
{
  if (!m_updating)
    m_table->setOutput(CurrentTableRow(), RxOut->takenValue());
  UpdateBitLists(2);
}

void CaseDialogBase::RxOutDefChange()
{
  if (!m_updating)
    m_defaultOutput = RxOutDef->takenValue();
  UpdateBitLists(3);
}

// A clear bit in greyMask shows as grey whatever the value holds. Value 5 with mask 0xFFFD ticks
// items 0 and 2, greys item 1 and leaves the rest unticked.
void CaseDialogBase::ShowBits(QListWidget* list, int count, qint64 value, quint16 greyMask)
{
  const bool was = m_updating;
  // Each changed tick emits itemChanged; without the guard the first one would read the half-drawn
  // list back as a new value.
  m_updating = true;
  for (int i = 0; i < count && i < list->count(); ++i) {
    Qt::CheckState state = (value >> i) & 1 ? Qt::Checked : Qt::Unchecked;
    if (!((greyMask >> i) & 1))
      state = Qt::PartiallyChecked;
    list->item(i)->setCheckState(state);
  }
  m_updating = was;
}

void CaseDialogBase::UpdateBitLists(int which)
{
  switch (which) {
  case 1: {
    // Where grey inputs are not allowed, the row's stored mask is ignored.
    const quint16 mask = m_greyAllowed ? m_table->row(CurrentTableRow()).mask : quint16(0xFFFF);
    ShowBits(RxCheckListBox1, m_inputBits, RxIn->takenValue(), mask);
    break;
  }
  case 2:
    ShowBits(RxCheckListBox2, 16, RxOut->takenValue(), 0xFFFF);
    break;
  case 3:
    // A step of -3 shows as 3, bits 0 and 1, because the ticks have no place for the sign.
    ShowBits(RxCheckListBox3, 16, m_stepMode ? qAbs(rxStep->takenValue()) : RxOutDef->takenValue(), 0xFFFF);
    break;
  default:
    break;
  }
}

// Turns the ticks into a value and a mask: with items 0 and 2 ticked and item 1 grey, the value is
// 5 and the mask 0xFFFD. A grey input counts as 0 in the value.
void CaseDialogBase::RxCheckListBox1ClickCheck()
{
  if (m_updating)
    return;
  qint32 value = 0;
  quint16 mask = 0xFFFF;
  for (int i = 0; i < m_inputBits && i < RxCheckListBox1->count(); ++i) {
    const Qt::CheckState state = RxCheckListBox1->item(i)->checkState();
    if (state == Qt::Checked)
      value |= qint32(1) << i;
    else if (state == Qt::PartiallyChecked && m_greyAllowed)
      mask &= quint16(~(1u << i));
  }
  // The mask goes first, because setting RxIn below redraws the ticks from the row's mask, and a
  // stale one would undo the click.
  if (m_greyAllowed)
    m_table->setMask(CurrentTableRow(), mask);
  // Turning an unticked input grey leaves the value as it was, so RxIn would signal no change; the
  // row is then written and redrawn directly. Otherwise RxInChange does both.
  if (RxIn->takenValue() == value) {
    m_table->setValue(CurrentTableRow(), value);
    UpdateBitLists(1);
  } else {
    RxIn->setValue(value);
  }
}

qint32 CaseDialogBase::TickedValue(const QListWidget* list)
{
  qint32 value = 0;
  for (int i = 0; i < 16 && i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked)
      value |= qint32(1) << i;
  return value;
}

void CaseDialogBase::RxCheckListBox2ClickCheck()
{
  // The changed spin box calls RxOutChange, which stores the value in the row.
  if (!m_updating)
    RxOut->setValue(TickedValue(RxCheckListBox2));
}

void CaseDialogBase::RxCheckListBox3ClickCheck()
{
  if (m_updating)
    return;
  const qint32 value = TickedValue(RxCheckListBox3);
  if (!m_stepMode) {
    RxOutDef->setValue(value);
    return;
  }
  // The bits show the size of the step; a step counting down keeps its sign.
  rxStep->setValue(rxStep->takenValue() < 0 ? -value : value);
}

// Flips under the guard, so the caller reads the finished list once and not after every item. With
// 8 input bits, 5 becomes 250.
void CaseDialogBase::FlipBitList(QListWidget* list, int count)
{
  const bool was = m_updating;
  m_updating = true;
  for (int i = 0; i < count && i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    if (item->checkState() == Qt::Checked)
      item->setCheckState(Qt::Unchecked);
    else if (item->checkState() == Qt::Unchecked)
      item->setCheckState(Qt::Checked);  // an open (grey) input stays open
  }
  m_updating = was;
}

void CaseDialogBase::btInv1Click()
{
  FlipBitList(RxCheckListBox1, m_inputBits);
  RxCheckListBox1ClickCheck();
}

void CaseDialogBase::btInv2Click()
{
  FlipBitList(RxCheckListBox2, 16);
  RxCheckListBox2ClickCheck();
}

void CaseDialogBase::btInv3Click()
{
  FlipBitList(RxCheckListBox3, 16);
  RxCheckListBox3ClickCheck();
}

void CaseDialogBase::Button6Click()
{
  // The new row takes both values from the spin boxes but no grey inputs, even when the current
  // row has some.
  m_table->appendRow(CaseRow{RxIn->takenValue(), RxOut->takenValue(), 0xFFFF});
}

void CaseDialogBase::Button7Click()
{
  // The last row is never removed, as the fields need a row to show.
  if (m_table->rowCount() < 2)
    return;
  const int row = CurrentTableRow();
  m_table->removeRowAt(row);
  SetCurrentTableRow(row);
  TablClick();
  UpdateBitLists(1);
}

// The first press enters step mode, the next one fills the table from the start value, the output
// and the step. When StepFill returns nothing, the mode stays on and the table is untouched, so
// the numbers can be corrected and tried again.
void CaseDialogBase::sbCouClick()
{
  if (!m_stepMode) {
    m_stepMode = true;
    sbCou->setText(kFill);
    EnterStepMode();
    UpdateBitLists(3);
    return;
  }
  const std::optional<CaseRows> rows = StepFill(RxIn->takenValue(), RxOut->takenValue(), rxStep->takenValue());
  if (!rows) {
    Ui::messageDlg(QStringLiteral(" Неправильно введены параметры! "), Ui::MsgType::Error, Ui::Yes);
    return;
  }
  EndStepFill();
  SetTableRows(*rows);
}

void CaseDialogBase::EndStepFill()
{
  // Cleared before UpdateBitLists, which would otherwise go on showing the step in place of the
  // default output.
  m_stepMode = false;
  LeaveStepMode();
  sbCou->setText(kCounter);
  UpdateBitLists(3);
}

void CaseDialogBase::FormActivate()
{
  ElementDialogBase::FormActivate();
  SetCurrentTableRow(0);
  TablClick();
  UpdateBitLists(1);
  UpdateBitLists(2);
  UpdateBitLists(3);
}

// Plain pairs come first, with the full mask 0xFFFF, then the masked triples. A null masks means a
// table without triples.
void CaseDialogBase::LoadTable(Entitys::TOptionsList& list, Entitys::TOptionsMaskList* masks)
{
  CaseRows rows;
  const qint32 pairs = list.GetCount();
  const qint32 triples = masks ? masks->GetCount() : 0;
  // A negative count is taken as 0; converted to size_t it would ask for an enormous reserve.
  rows.reserve(std::size_t(qMax(0, pairs) + qMax(0, triples)));
  list.First();
  for (qint32 i = 0; i < pairs; ++i, list.Next())
    rows.push_back(CaseRow{list.GetValue(), list.GetOutput(), 0xFFFF});
  if (masks) {
    masks->First();
    for (qint32 i = 0; i < triples; ++i, masks->Next())
      rows.push_back(CaseRow{masks->GetValue(), masks->GetOutput(), quint16(masks->GetMask())});
  }
  // Empty lists still give one row to edit, holding whatever list returns after First.
  if (rows.empty()) {
    list.First();
    rows.push_back(CaseRow{list.GetValue(), list.GetOutput(), 0xFFFF});
  }
  SetTableRows(std::move(rows));
  SetDefaultOutput(list.DefaultOutput);
}

// Splits the rows by mask: of five rows, two with grey inputs, masks gets two entries and list
// three. Without masks every row goes into list and its mask is dropped. Since LoadTable reads
// list first, rows with grey inputs stand after the plain ones next time.
void CaseDialogBase::ApplyTable(Entitys::TOptionsList& list, Entitys::TOptionsMaskList* masks) const
{
  const CaseRows& rows = m_table->rows();
  qint32 masked = 0;
  if (masks) {
    // Counted beforehand, because both lists are sized first and then filled one entry at a time.
    for (const CaseRow& r : rows)
      masked += r.mask != 0xFFFF ? 1 : 0;
    masks->SetCount(masked);
    masks->First();
    for (const CaseRow& r : rows) {
      if (r.mask == 0xFFFF)
        continue;
      masks->SetValue(r.value);
      masks->SetOutput(r.output);
      masks->SetMask(r.mask);
      masks->Next();
    }
  }
  list.SetCount(qint32(rows.size()) - masked);
  list.First();
  for (const CaseRow& r : rows) {
    if (masks && r.mask != 0xFFFF)
      continue;
    list.SetValue(r.value);
    list.SetOutput(r.output);
    list.Next();
  }
  list.DefaultOutput = m_defaultOutput;
}

int CaseDialogBase::ElementOutputs() const
{
  // -1 tells a missing element from one without outputs.
  return m_element ? m_element->GetOutCount() : -1;
}

void CaseDialogBase::AddOutput()
{
  Entitys::TElement* element = m_element;
  if (!element)
    return;
  // 16 is also the number of output bits the tick lists show.
  if (element->GetOutCount() >= 16) {
    Refuse(QStringLiteral("Больше нельзя добавить"));
    return;
  }
  ChangePins(*element, [element] {
    // The count before adding is the new pin's index: with three outputs the new one is named "3"
    // and stands at 40, the spacing Button4Click keeps. The height follows the longer side, so 4
    // outputs beside 2 inputs give 50.
    const int before = element->GetOutCount();
    Entitys::TInOut* pin = element->AddPin();
    pin->Name = QString::number(before);
    pin->Direction = 1;
    pin->SetDX(element->GetWidth() + 10);
    pin->SetDY((before + 1) * 10);
    element->SetHeight(qMax(element->GetInCount(), element->GetOutCount()) * 10 + 10);
  });
}

void CaseDialogBase::Button4Click()
{
  Entitys::TElement* element = m_element;
  if (!element)
    return;
  // At least one output always remains.
  if (element->GetOutCount() < 2) {
    Refuse(QStringLiteral("Больше нельзя удалять"));
    return;
  }
  ChangePins(*element, [element] {
    element->SetOutCount(element->GetOutCount() - 1);
    element->SetHeight(qMax(element->GetInCount(), element->GetOutCount()) * 10 + 10);
    // The remaining outputs are renamed from "0" and placed at 10, 20 and so on, whatever names
    // and places they had.
    for (int i = 0; i < element->GetOutCount(); ++i) {
      Entitys::TInOut* pin = element->GetOutput(i);
      pin->Name = QString::number(i);
      pin->SetDY(i * 10 + 10);
    }
  });
}
