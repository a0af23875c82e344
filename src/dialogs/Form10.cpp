/*
 * Edits case elements and fills their correspondence table in bulk. LoadFromElement finds the
 * table kind, LayoutForKind shows the pages and fields that kind uses, and the table is then
 * loaded; ApplyToElement writes it back. The two generator pages replace the rows held by the
 * dialog, not those of the element, though outputs the matrix needs are added to the element at
 * once. The matrix parameters correct each other through their change handlers, which follow
 * m_mode, while m_kind decides about masks and the default output.
 */
#include "dialogs/Form10.h"

#include "dialogs/CaseTableModel.h"
#include "dialogs/DialogResources.h"
#include "dialogs/DialogServices.h"
#include "model/CaseElements.h"
#include "model/Entity.h"
#include "dialogs/DialogKinds.h"
#include "platform/ClampSpinBox.h"
#include "platform/Ui.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

TForm10* Form10 = nullptr;

namespace {

// The index is also the button id and is cast to MatrixMode, so the order must follow that enum.
const char16_t* const kModeCaptions[kMatrixModeCount] = {
    u"Реверсивный счетчик",       u"Круговой счетчик в плюс", u"Круговой счетчик в минус",
    u"Смещение числа",            u"Круг / 2",                u"Круг / 2 с компаратором",
    u"Поиск по кратчайшему пути", u"Поиск по кратч. с торможением",
};

ClampSpinBox* paramSpin(QWidget* parent, const char* name, int min, int max, int value)
{
  auto* spin = new ClampSpinBox(parent, min, max);
  spin->setObjectName(QLatin1String(name));
  spin->setValue(value);
  return spin;
}

QLabel* label(const QString& text, const char* name, QWidget* parent)
{
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

}  // namespace

TForm10::TForm10(QWidget* owner) : CaseDialogBase(owner)
{
  setObjectName(QStringLiteral("Form10"));
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->addTab(BuildParamsPage(), QStringLiteral("Параметры"));
  PageControl1->addTab(BuildPinsPage(), QStringLiteral("Выводы"));
  PageControl1->addTab(BuildTablePage(2), QStringLiteral("Таблица соответствия"));
  PageControl1->addTab(BuildMatrixPage(), QStringLiteral("Генератор матриц"));
  PageControl1->addTab(BuildRangePage(), QStringLiteral("Заполнить диапазоны"));
  layout->addWidget(PageControl1);
  BuildButtons(layout);

  Button8 = new QPushButton(QStringLiteral("Добавить"), TabSheet2);
  Button8->setObjectName(QStringLiteral("Button8"));
  Button8->setVisible(false);
  connect(Button8, &QPushButton::clicked, this, [this] { AddOutput(); });
  Button5 = new QPushButton(QStringLiteral("Нарисовать логику"), TabSheet3);
  Button5->setObjectName(QStringLiteral("Button5"));
  Button5->setAutoDefault(false);
  // The button goes into the grid that is the second item of the table page's layout. That item
  // must exist; if it is no grid, the button stays outside the layout.
  if (auto* grid = qobject_cast<QGridLayout*>(TabSheet3->layout()->itemAt(1)->layout()))
    grid->addWidget(Button5, 4, 2);
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (PageControl1->widget(index) == TabSheet3)
      TabSheet3Show();
  });
  resize(640, 520);
}

TForm10::~TForm10()
{
  if (Form10 == this)
    Form10 = nullptr;
}

QWidget* TForm10::BuildMatrixPage()
{
  TabMatrixGen = new QWidget(this);
  TabMatrixGen->setObjectName(QStringLiteral("TabMatrixGen"));
  auto* layout = new QVBoxLayout(TabMatrixGen);
  auto* top = new QHBoxLayout;

  MatrixGenMode = new QGroupBox(QStringLiteral("Генератор матриц"), TabMatrixGen);
  MatrixGenMode->setObjectName(QStringLiteral("MatrixGenMode"));
  MatrixGenButtons = new QButtonGroup(this);
  auto* modes = new QGridLayout(MatrixGenMode);
  for (int i = 0; i < kMatrixModeCount; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf16(kModeCaptions[i]), MatrixGenMode);
    radio->setObjectName(QStringLiteral("MatrixGenMode%1").arg(i));
    MatrixGenButtons->addButton(radio, i);
    modes->addWidget(radio, i % 4, i / 4);
  }
  MatrixGenButtons->button(0)->setChecked(true);
  top->addWidget(MatrixGenMode, 1);

  auto* params = new QGridLayout;
  LbParam1 = label(QStringLiteral("От:"), "LbParam1", TabMatrixGen);
  LbParam2 = label(QStringLiteral("До:"), "LbParam2", TabMatrixGen);
  LbParam3 = label(QStringLiteral("Сброс:"), "LbParam3", TabMatrixGen);
  // The lower limit of -1 lets the user step below 0, which rxParam1Change turns into "to" minus 1
  // in modes 0 to 2.
  rxParam1 = paramSpin(TabMatrixGen, "rxParam1", -1, 1000, 1);
  rxParam2 = paramSpin(TabMatrixGen, "rxParam2", 1, 1000, 32);
  rxParam3 = paramSpin(TabMatrixGen, "rxParam3", -1, 1000, 1);
  // Their rules keep "from" below "to" and the reset between them: run on
  // each key, they would rewrite a number the user is still typing.
  for (ClampSpinBox* spin : {rxParam1, rxParam2, rxParam3})
    spin->setKeyboardTracking(false);
  params->addWidget(LbParam1, 0, 0);
  params->addWidget(rxParam1, 0, 1);
  params->addWidget(LbParam2, 1, 0);
  params->addWidget(rxParam2, 1, 1);
  params->addWidget(LbParam3, 2, 0);
  params->addWidget(rxParam3, 2, 1);
  StartMatrixGen = new QPushButton(QStringLiteral("Генерировать"), TabMatrixGen);
  StartMatrixGen->setObjectName(QStringLiteral("StartMatrixGen"));
  StartMatrixGen->setAutoDefault(false);
  params->addWidget(StartMatrixGen, 3, 0, 1, 2);
  LbInfo = label(QStringLiteral("Info"), "LbInfo", TabMatrixGen);
  LbInfo->setVisible(false);
  params->addWidget(LbInfo, 4, 0, 1, 2);
  top->addLayout(params);
  layout->addLayout(top);

  // The pictures share the lower part of the page; one at a time is shown.
  auto* pictures = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    // The array counts from 0, the names and DialogPicture from 1: JvIm[3] holds picture 4.
    JvIm[i] = label(QString(), QStringLiteral("JvIm%1").arg(i + 1).toLatin1().constData(), TabMatrixGen);
    JvIm[i]->setPixmap(QPixmap::fromImage(DialogPicture(i + 1)));
    JvIm[i]->setScaledContents(true);
    JvIm[i]->setMinimumSize(200, 90);
    JvIm[i]->setVisible(false);
    pictures->addWidget(JvIm[i], 0, 0);
  }
  layout->addLayout(pictures, 1);

  // Connected only after the starting values are set: the rules read more than one box and would
  // otherwise run while the page is half built.
  connect(MatrixGenButtons, &QButtonGroup::idClicked, this, [this] { MatrixGenModeClick(); });
  connect(rxParam1, &ClampSpinBox::valueChanged, this, [this] { rxParam1Change(); });
  connect(rxParam2, &ClampSpinBox::valueChanged, this, [this] { rxParam2Change(); });
  connect(rxParam3, &ClampSpinBox::valueChanged, this, [this] { rxParam3Change(); });
  connect(StartMatrixGen, &QPushButton::clicked, this, [this] { StartMatrixGenClick(); });
  return TabMatrixGen;
}

QWidget* TForm10::BuildRangePage()
{
  TabMatrixDiap = new QWidget(this);
  TabMatrixDiap->setObjectName(QStringLiteral("TabMatrixDiap"));
  auto* layout = new QHBoxLayout(TabMatrixDiap);
  GroupMatrixDiap = new QGroupBox(QStringLiteral("Генератор диапазонов"), TabMatrixDiap);
  GroupMatrixDiap->setObjectName(QStringLiteral("GroupMatrixDiap"));
  DiapButtons = new QButtonGroup(this);
  auto* items = new QVBoxLayout(GroupMatrixDiap);
  const QString captions[] = {QStringLiteral("На количество"), QStringLiteral("На части")};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(captions[i], GroupMatrixDiap);
    radio->setObjectName(QStringLiteral("GroupMatrixDiap%1").arg(i));
    DiapButtons->addButton(radio, i);
    items->addWidget(radio);
  }
  DiapButtons->button(0)->setChecked(true);
  items->addStretch(1);
  layout->addWidget(GroupMatrixDiap);

  auto* params = new QGridLayout;
  LbDparam1 = label(QStringLiteral("Начало:"), "LbDparam1", TabMatrixDiap);
  LbDparam2 = label(QStringLiteral("Конец:"), "LbDparam2", TabMatrixDiap);
  LbDparam3 = label(QStringLiteral("Частей:"), "LbDparam3", TabMatrixDiap);
  StartDiap = paramSpin(TabMatrixDiap, "StartDiap", 0, 65535, 0);
  FinishDiap = paramSpin(TabMatrixDiap, "FinishDiap", 0, 65535, 4000);
  SegmentDiap = paramSpin(TabMatrixDiap, "SegmentDiap", 1, 65535, 5);
  params->addWidget(LbDparam1, 0, 0);
  params->addWidget(StartDiap, 0, 1);
  params->addWidget(LbDparam2, 1, 0);
  params->addWidget(FinishDiap, 1, 1);
  params->addWidget(LbDparam3, 2, 0);
  params->addWidget(SegmentDiap, 2, 1);
  StartMatrixDiap = new QPushButton(QStringLiteral("Генерировать"), TabMatrixDiap);
  StartMatrixDiap->setObjectName(QStringLiteral("StartMatrixDiap"));
  StartMatrixDiap->setAutoDefault(false);
  params->addWidget(StartMatrixDiap, 3, 0, 1, 2);
  params->setRowStretch(4, 1);
  layout->addLayout(params, 1);

  connect(DiapButtons, &QButtonGroup::idClicked, this, [this] { GroupMatrixDiapClick(); });
  connect(StartMatrixDiap, &QPushButton::clicked, this, [this] { StartMatrixDiapClick(); });
  return TabMatrixDiap;
}

void TForm10::SetLabels(const QString& def, const QString& in, const QString& out)
{
  rxlb1->setText(def);
  rxlb2->setText(in);
  rxlb3->setText(out);
}

void TForm10::ShowPicture(int index)
{
  for (int i = 0; i < 6; ++i)
    JvIm[i]->setVisible(i + 1 == index);
}

void TForm10::LayoutForKind(int kind, bool fullReset)
{
  const bool plain16 = kind == Plain16;
  // The matrix generator may reload the dialog in mid-run by adding outputs. Without this return
  // the mode would jump back to 0 and the user's choice would be lost.
  if (plain16 && !fullReset && m_kind == Plain16)
    return;  // a reload after an output change keeps the page as it is
  m_kind = kind;
  Button5->setVisible(kind == Plain16 || kind == Masked);
  SetInputBits(kind == OtherTable ? 8 : 16, kind == Masked);
  EndStepFill();
  const int matrixIndex = PageControl1->indexOf(TabMatrixGen);
  const int rangeIndex = PageControl1->indexOf(TabMatrixDiap);
  switch (kind) {
  case Plain16:
  case Masked:
    RxOutDef->setVisible(true);
    RxCheckListBox3->setVisible(true);
    btInv3->setVisible(true);
    sbCou->setVisible(plain16);
    SetLabels(QStringLiteral("По умолчанию:"), QStringLiteral("Вход:"), QStringLiteral("Выход:"));
    PageControl1->setTabVisible(matrixIndex, plain16);
    PageControl1->setTabVisible(rangeIndex, false);
    if (plain16) {
      // A mode that is already 0 does not run MatrixGenModeClick, so the captions and the picture
      // are set again below in either case.
      if (MatrixGenModeIndex() != 0) {
        SetMatrixGenMode(0);
      }
      LbParam1->setText(QStringLiteral("От:"));
      LbParam2->setText(QStringLiteral("До:"));
      LbParam3->setText(QStringLiteral("Сброс:"));
      ShowPicture(4);
    }
    break;
  case Ranges:
    RxOutDef->setVisible(false);
    RxCheckListBox3->setVisible(false);
    btInv3->setVisible(false);
    sbCou->setVisible(false);
    SetLabels(QString(), QStringLiteral("Диапазон от:"), QStringLiteral("до:"));
    PageControl1->setTabVisible(matrixIndex, false);
    PageControl1->setTabVisible(rangeIndex, true);
    SetRangeLabels(QStringLiteral("Частей:"));
    break;
  default:
    Ui::messageDlg(QStringLiteral("??? case8 ???"), Ui::MsgType::Warning, Ui::Yes);
    RxOutDef->setVisible(true);
    RxCheckListBox3->setVisible(true);
    SetLabels(QStringLiteral("По умолчанию:"), QStringLiteral("Вход:"), QStringLiteral("Выход:"));
    break;
  }
}

void TForm10::EnterStepMode()
{
  SetLabels(QStringLiteral("Шаг:"), QStringLiteral("От:"), QStringLiteral("До:"));
  // The step has its own field where the default output stands meanwhile.
  RxOutDef->setVisible(false);
  rxStep->setVisible(true);
}

void TForm10::LeaveStepMode()
{
  rxStep->setVisible(false);
  // A range table has no default output field, so RxOutDef must stay hidden there.
  if (m_kind != Ranges) {
    RxOutDef->setVisible(true);
    SetLabels(QStringLiteral("По умолчанию:"), QStringLiteral("Вход:"), QStringLiteral("Выход:"));
  }
}

// Only warns; the table stays usable. 2000 rows pass silently, 2001 bring the message.
void TForm10::TabSheet3Show()
{
  const int rows = Table().rowCount();
  if (rows > 2000)
    Ui::messageDlg(QStringLiteral("В матрице много комбинаций!!!\nВозможны сбои в работе!\n") + QString::number(rows) +
                       QStringLiteral(">") + QStringLiteral("2000") + QStringLiteral(" комбинаций."),
                   Ui::MsgType::Warning, Ui::Yes);
}

void TForm10::Button5Click()
{
  if (m_kind != Plain16 && m_kind != Masked)
    return;
  auto* element = dynamic_cast<Entitys::TCaseElement*>(m_element);
  if (!ValidateFields())
    return;  // the dialog's own message; nothing opened
  TCaseWindowOpener* opener = CaseWindowOpener();
  // The window is opened while the dialog is still up. If that fails, the dialog stays open with
  // its edits, and accept() is reached only after success.
  if (!element || !opener || !opener->OpenCaseWindow(element->Name, element)) {
    Ui::showMessage(QStringLiteral("Неправильно нарисована логика"));
    return;
  }
  // The drawing window cannot be worked in under a modal dialog.
  accept();
}

int TForm10::MatrixGenModeIndex() const
{
  return MatrixGenButtons->checkedId();
}

void TForm10::SetMatrixGenMode(int mode)
{
  if (QAbstractButton* b = MatrixGenButtons->button(mode)) {
    // idClicked answers only to a user's click, so a change made by code has to run
    // MatrixGenModeClick itself. The old state is read first, since after setChecked the button is
    // checked in either case.
    const bool changed = !b->isChecked();
    b->setChecked(true);
    if (changed)
      MatrixGenModeClick();
  }
}

void TForm10::MatrixGenModeClick()
{
  const int mode = qMax(0, MatrixGenModeIndex());
  const MatrixModeLayout& layout = LayoutOfMode(MatrixMode(mode));
  // The mode is stored before the ranges are set: a box whose number falls outside its new range
  // corrects it and so raises its change rule, which must already be the new mode's.
  m_mode = mode;
  LbParam1->setText(QString::fromUtf8(layout.caption1));
  LbParam2->setText(QString::fromUtf8(layout.caption2));
  LbParam3->setText(QString::fromUtf8(layout.caption3));
  ShowPicture(layout.picture);
  rxParam1->setRange(layout.min1, layout.max1);
  rxParam2->setRange(layout.min2, layout.max2);
  rxParam3->setRange(layout.min3, layout.max3);
  // Set after the range, as the old limits could cut the preset. A mode without a preset keeps the
  // user's number as far as the new range allows.
  if (layout.value3)
    rxParam3->setValue(*layout.value3);
  LbParam3->setVisible(layout.showParam3);
  rxParam3->setVisible(layout.showParam3);
}

// Setting a number the box already holds raises no change, which lets the chain of rules come to
// rest.
void TForm10::SetParam(ClampSpinBox* spin, int value)
{
  spin->setValue(value);  // raises that parameter's own rule in turn
}

// The counters keep their reset value between "from" and "to".
void TForm10::KeepResetInRange()
{
  // Lifts the reset to "from" first, then lowers it to "to", so "to" wins if the two are crossed
  // for a moment. With 1 to 32 and a reset of 32, lowering "to" to 20 makes the reset 20.
  if (rxParam3->takenValue() < rxParam1->takenValue())
    SetParam(rxParam3, rxParam1->takenValue());
  if (rxParam3->takenValue() > rxParam2->takenValue())
    SetParam(rxParam3, rxParam2->takenValue());
}

// The number shift keeps its shift within plus or minus the span.
void TForm10::KeepShiftInSpan()
{
  // From 1 to 32 the span is 31, so a shift of 40 becomes 31 and one of -40 becomes -31.
  const auto span = [this] { return rxParam2->takenValue() - rxParam1->takenValue(); };
  if (rxParam3->takenValue() > span())
    SetParam(rxParam3, span());
  if (rxParam3->takenValue() < -span())
    SetParam(rxParam3, -span());
}

void TForm10::rxParam1Change()
{
  // In modes 0 to 2 "from" wraps: with "to" at 32, a 32 becomes 0 and a -1 becomes 31. Mode 3
  // stops instead, so 40 becomes 31 before the shift is fitted to the new span. KeepResetInRange
  // runs on the number as entered, and again through the nested change once "from" is corrected.
  if (m_mode <= 2) {
    KeepResetInRange();
    if (rxParam1->takenValue() > rxParam2->takenValue() - 1)
      SetParam(rxParam1, 0);
    if (rxParam1->takenValue() < 0)
      SetParam(rxParam1, rxParam2->takenValue() - 1);
  } else if (m_mode == 3) {
    if (rxParam1->takenValue() >= rxParam2->takenValue())
      SetParam(rxParam1, rxParam2->takenValue() - 1);
    KeepShiftInSpan();
  }
}

// Which number gives way depends on the mode. In modes 0 to 2 "from" does: a 10 with "to" lowered
// to 8 becomes 7. In mode 3 "to" is put back up to "from", so the 8 becomes 10 and the span of 0
// brings the shift to 0.
void TForm10::rxParam2Change()
{
  if (m_mode <= 2) {
    KeepResetInRange();
    if (rxParam1->takenValue() >= rxParam2->takenValue())
      SetParam(rxParam1, rxParam2->takenValue() - 1);
  } else if (m_mode == 3) {
    if (rxParam2->takenValue() < rxParam1->takenValue())
      SetParam(rxParam2, rxParam1->takenValue());
    KeepShiftInSpan();
  }
}

// With 1 to 32, a reset of 33 becomes 1 and a reset of 0 becomes 32. Modes 4 and 5 limit the third
// number only from above, by the second; modes 6 and 7 have no rule here.
void TForm10::rxParam3Change()
{
  if (m_mode <= 2) {
    // A reset value that leaves the range wraps round to the other end.
    if (rxParam3->takenValue() < rxParam1->takenValue())
      SetParam(rxParam3, rxParam2->takenValue());
    else if (rxParam3->takenValue() > rxParam2->takenValue())
      SetParam(rxParam3, rxParam1->takenValue());
  } else if (m_mode == 3) {
    KeepShiftInSpan();
  } else if (m_mode <= 5) {
    if (rxParam3->takenValue() > rxParam2->takenValue())
      SetParam(rxParam3, rxParam2->takenValue());
  }
}

void TForm10::StartMatrixGenClick()
{
  const MatrixMode mode = MatrixMode(qMax(0, MatrixGenModeIndex()));
  // A number still being typed is taken first: its rule may move the other
  // parameters, which are read after it.
  for (ClampSpinBox* spin : {rxParam1, rxParam2, rxParam3})
    (void)spin->takenValue();
  // The rows are made from the parameters up front and kept aside, as the reloads below would
  // replace them in the dialog's table.
  MatrixTable table = GenerateMatrix(mode, rxParam1->takenValue(), rxParam2->takenValue(), rxParam3->takenValue());
  const qint32 def = table.defaultOutput;
  // Adding an output reloads the dialog from the element; the generated table
  // is put back afterwards.
  for (int outputs = ElementOutputs(); outputs >= 0 && outputs < table.outputsNeeded; ++outputs) {
    // An element with 4 outputs that needs 6 comes here twice. The count is read again after each
    // call, so a refusal is met once, not for each missing output.
    AddOutput();
    if (ElementOutputs() <= outputs)
      break;  // the element refused
  }
  SetTableRows(std::move(table.rows));
  SetDefaultOutput(def);
  // Renaming comes after the outputs are added, so that their rows are in the pin grid too.
  RenamePins(mode);
  Ui::messageDlg(QStringLiteral(" Заполнение матрици завершено. "), Ui::MsgType::Information, Ui::Yes);
}

void TForm10::RenamePins(MatrixMode mode)
{
  const MatrixPinNames names = PinNamesForMode(mode);
  for (int r = 0; r < PinGridRows(); ++r) {
    const bool input = PinGridKind(r) == QStringLiteral("Вход");
    const QHash<QString, QString>& renames = input ? names.inputs : names.outputs;
    const QString name = PinGridName(r);
    const QString renamed = renames.value(name, name);
    if (renamed != name)
      SetPinGridName(r, renamed);
    // The inversion list is searched by the new name, and inversion is only switched on: an input
    // outside the list keeps its state.
    if (input && names.invertedInputs.contains(renamed))
      SetPinGridInverse(r, true);
  }
  InSGClick();
}

void TForm10::SetRangeLabels(const QString& parts)
{
  LbDparam1->setText(QStringLiteral("Начало:"));
  LbDparam2->setText(QStringLiteral("Конец:"));
  LbDparam3->setText(parts);
}

void TForm10::GroupMatrixDiapClick()
{
  // The third number changes meaning with the choice: 5 is the number of parts under the first
  // button and the size of a part under the second.
  SetRangeLabels(DiapButtons->checkedId() == 1 ? QStringLiteral("На части по:") : QStringLiteral("Частей:"));
}

void TForm10::StartMatrixDiapClick()
{
  RangeResult result;
  const int item = DiapButtons->checkedId();
  if (item == 0) {
    result = RangesByCount(StartDiap->takenValue(), FinishDiap->takenValue(), SegmentDiap->takenValue());
  } else if (item == 1) {
    SetRangeLabels(QStringLiteral("На части:"));
    result = RangesBySize(StartDiap->takenValue(), FinishDiap->takenValue(), SegmentDiap->takenValue());
  } else {
    return;
  }
  // On an error the rows already in the table stay; only a result without one replaces them.
  if (!result.error.isEmpty()) {
    Ui::messageDlg(result.error, Ui::MsgType::Error, Ui::Yes);
    return;
  }
  SetTableRows(std::move(result.rows));
}

void TForm10::LoadFromElement(Entitys::TElement* element, bool fullReset)
{
  if (!element)
    return;
  m_element = element;
  // The layout comes first because it stores m_kind, which decides below whether masks are loaded,
  // and sets the input width before the rows arrive.
  LayoutForKind(DialogKinds::caseTableKind(*element), fullReset);
  LoadCommon(*element, true);
  if (Entitys::TOptionsList* options = DialogKinds::caseOptions(*element)) {
    LoadTable(*options, m_kind == Masked ? DialogKinds::caseMasks(*element) : nullptr);
  } else {
    // An element without a table gets an empty page, so that rows of the element shown before do
    // not linger in this long-lived form.
    SetTableRows({});
    SetDefaultOutput(0);
  }
}

void TForm10::Reload()
{
  if (Entitys::TElement* element = m_element)
    LoadFromElement(element, false);
  // Turns to TabSheet2 even when nothing was loaded; a generator run that adds an output therefore
  // ends away from the generator page.
  PageControl1->setCurrentWidget(TabSheet2);
}

bool TForm10::ApplyToElement(Entitys::TElement* element)
{
  // The common fields must be accepted before the table is written, so a refusal leaves the table
  // alone. m_kind still describes the element last loaded, so the call has to be for that same
  // element.
  if (!ApplyCommon(element))
    return false;
  if (Entitys::TOptionsList* options = DialogKinds::caseOptions(*element))
    ApplyTable(*options, m_kind == Masked ? DialogKinds::caseMasks(*element) : nullptr);
  return true;
}
