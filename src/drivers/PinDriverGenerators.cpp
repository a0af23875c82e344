// The generators of the pin and driver dialog: M-command handshake bits,
// message bits and PLC parameters, added to the edit copy.
#include "drivers/PinDriver.h"

#include "drivers/DriversGridModel.h"
#include "drivers/Generators.h"
#include "platform/ClampSpinBox.h"
#include "platform/Ui.h"
#include "settings/KXMsgDlg.h"
#include "settings/KXStrList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

namespace {

// Type numbers by which the generators find their drivers. The messages about missing drivers
// spell out the same numbers, so both have to change together.
constexpr int kSysType = 0;
constexpr int kParamType = 6;

// The constructor must set this same global, which is read right after it. The forms keep their
// state between runs, so the generators below clear the fields and tick marks before showing them.
template <class Form>
Form& LongLived(Form*& global, QWidget* owner)
{
  if (global == nullptr)
    new Form(owner);  // registers itself as the form variable
  return *global;
}

// One message group: the window title, the bit number at which its range starts, and the prefix of
// the signal names.
struct MessageKind {
  QString caption;
  int base;
  QString prefix;
};

// The index is brought into 0..3, so -1 gives the error group and 7 the message group without a
// log. The returned reference stays valid because the table is static.
const MessageKind& Kind(int kind)
{
  // The order of the rows is the meaning of the kind argument of ButtonAddErrClick, so rows must
  // not be swapped.
  static const MessageKind kinds[] = {
      {QStringLiteral("Добавление ошибки"), 320, QStringLiteral("OBJ_ERR_")},
      {QStringLiteral("Добавление прежупреждениея"), 384, QStringLiteral("OBJ_WRN_")},
      {QStringLiteral("Добавление сообщения с журналом"), 448, QStringLiteral("OBJ_MSG_")},
      {QStringLiteral("Добавление сообщения без журнала"), 528, QStringLiteral("OBJ_PBL_")},
  };
  return kinds[std::clamp(kind, 0, 3)];
}

}  // namespace

// A generator adds all of its bits or, when the table has no room for all
// of them, none: a half-added M-command or parameter would be worse than a
// refusal.
bool TPinDriverDlg::HasRoom(int bits)
{
  if (EditInfo->GetBitCount() + bits <= TDriversInfo::MaxBits)
    return true;
  ShowText(14);
  return false;
}

// The first refusal of the table stops the run; the bits added before it
// stay, and the refusal is shown, headed by the bit's name where asked.
void TPinDriverDlg::AddGeneratedBits(const std::vector<GeneratedBit>& bits, bool nameTheRefused)
{
  // Room for the whole set is checked before the first bit is added, so a full table cannot cut a
  // set short halfway.
  if (!HasRoom(int(bits.size())))
    return;
  for (const GeneratedBit& bit : bits) {
    const int result = EditInfo->AddBit(bit.name, bit.driver, bit.number, bit.comment);
    if (result < 0) {
      if (nameTheRefused)
        Ui::showMessage(QStringLiteral("Ошибка добавления: ") + bit.name + QStringLiteral(" !"));
      ShowBitError(result);
      // Bits added before the refusal stay in the table, so the grid has to show them.
      RefreshGrids();
      return;
    }
  }
  FinishGenerator();
}

void TPinDriverDlg::FinishGenerator()
{
  EditInfo->SetModified(true);
  RefreshGrids();
  m_signalView->viewport()->update();
  // Added bits go to the end of the table, so the last row is selected to bring the newest one
  // into view.
  const int last = m_signalModel->rowCount() - 1;
  m_signalView->setCurrentIndex(m_signalModel->index(last, 0));
  m_signalView->selectRow(last);
}

// Adds the start, work and done bits of one M-command for the first SYS driver pair, the second,
// or both. The name lists are taken from the edit copy, so drivers added in this session count
// too.
void TPinDriverDlg::ButtonAddMClick()
{
  TfmMcommands& form = LongLived(fmMcommands, this);
  // Cleared on every run because the box may stay hidden below; a tick left from an earlier run
  // would otherwise still add both groups.
  form.CheckBoxAddAll->setChecked(false);
  QStringList inputs, outputs;
  EditInfo->GetDriverNamesByType(inputs, kSysType, 0);
  EditInfo->GetDriverNamesByType(outputs, kSysType, 1);
  form.DrvComboBoxIn->clear();
  form.DrvComboBoxIn->addItems(inputs);
  form.DrvComboBoxKw->clear();
  form.DrvComboBoxKw->addItems(outputs);
  form.DrvComboBoxIn->setCurrentIndex(inputs.isEmpty() ? -1 : 0);
  form.DrvComboBoxKw->setCurrentIndex(outputs.isEmpty() ? -1 : 0);
  if (outputs.isEmpty()) {
    Ui::showMessage(QStringLiteral("Не найден драйвер SYS! (тип 0)"));
    return;
  }
  if (inputs.isEmpty()) {
    Ui::showMessage(QStringLiteral("Не найден входной драйвер SYS! (тип 0)"));
    return;
  }
  // Adding to both groups is offered only when there is a second input driver.
  form.CheckBoxAddAll->setVisible(inputs.size() >= 2);
  if (Ui::execDialog(form) != QDialog::Accepted)
    return;

  const int n = form.spinNumM->takenValue();
  const QString m = QStringLiteral("M") + QString::number(n);
  const QString c = form.teComentM->text();
  const bool all = form.CheckBoxAddAll->isChecked();
  const int chosen = form.DrvComboBoxIn->currentIndex();
  std::vector<GeneratedBit> bits;
  // Group 0 uses the first input and output drivers, group 1 the second ones. Group 1 gets "1"
  // after the names and "_1" after the comments, which keeps its signals apart: M3_in and M3_in1.
  for (int group = 0; group < 2; ++group) {
    if (!all && chosen != group)
      continue;
    const QString suffix = group == 0 ? QString() : QStringLiteral("1");
    const QString tail = group == 0 ? QString() : QStringLiteral("_1");
    // value() yields an empty name when a list has no entry for the group, where indexing would go
    // out of range.
    const QString input = inputs.value(group);
    const QString output = outputs.value(group);
    // For M3 the start bit is 3 + 125 = 128 on the input driver, and the output driver gets 128
    // and 129 (2 * 3 + 122 and + 123). M4 follows with 129, then 130 and 131: one input bit and a
    // pair of output bits per command, so neighbouring commands do not overlap.
    bits.push_back({m + QStringLiteral("_in") + suffix, input, n + 125,
                    (c.isEmpty() ? QStringLiteral("Старт ") + m : QStringLiteral("Старт ") + c) + tail});
    bits.push_back({m + QStringLiteral("_wr") + suffix, output, 2 * n + 122,
                    (c.isEmpty() ? QStringLiteral("Работа ") + m : QStringLiteral("Работа ") + c) + tail});
    bits.push_back({m + QStringLiteral("_kw") + suffix, output, 2 * n + 123,
                    (c.isEmpty() ? QStringLiteral("Выполненно ") + m : QStringLiteral("Конец ") + c) + tail});
  }
  if (bits.empty()) {
    // A third or later input driver without "Добавить в оба." has no group.
    Ui::showMessage(QStringLiteral("Сигналы не добавлены: выберите первый или второй входной драйвер SYS."));
    return;
  }
  AddGeneratedBits(bits, true);
}

// Finds the next free number in the range of the chosen message kind, builds the signal name from
// it and adds the bit to the first SYS output driver, the second, or both.
void TPinDriverDlg::ButtonAddErrClick(int kind)
{
  const MessageKind& k = Kind(kind);
  TFormAddBit& form = LongLived(FormAddBit, this);
  form.EditTxt->clear();
  form.CheckBoxAddAll->setChecked(false);
  form.setWindowTitle(k.caption);
  QStringList outputs;
  EditInfo->GetDriverNamesByType(outputs, kSysType, 1);
  form.ComboBoxDrivers->clear();
  form.ComboBoxDrivers->addItems(outputs);
  form.ComboBoxDrivers->setCurrentIndex(outputs.isEmpty() ? -1 : 0);
  if (outputs.isEmpty()) {
    Ui::showMessage(QStringLiteral("Не найден выходной драйвер SYS_OUT! (тип 0)"));
    return;
  }
  form.CheckBoxAddAll->setVisible(outputs.size() >= 2);
  // The search starts at the group's base and looks only at the first output driver. The number
  // found is used for the second driver as well, so the pair shares one number.
  const int d = FindFreeBit(EditInfo->IndexOfDriver(outputs.first()), k.base);
  if (d < 0) {
    Ui::showMessage(QStringLiteral("Нет бита в драйвере!!!\nError=") + QString::number(d));
    form.EditBit->setText(QStringLiteral("NA"));
    return;
  }
  if (d > k.base + 64) {
    Ui::showMessage(QStringLiteral("Нет свободного бита!!!"));
    form.EditBit->setText(QStringLiteral("NA"));
    return;
  }
  form.EditBit->setText(QString::number(d));
  // The name carries the position within the group, padded to two digits: for errors, bit 325
  // gives OBJ_ERR_05 and bit 332 gives OBJ_ERR_12.
  const int offset = d - k.base;
  const QString name = k.prefix + (offset < 10 ? QStringLiteral("0") : QString()) + QString::number(offset);
  form.EditFulName->setText(name);
  if (Ui::execDialog(form) != QDialog::Accepted)
    return;

  // An empty text is replaced by the signal name, so the bit never goes in without a comment.
  const QString text = form.EditTxt->text().isEmpty() ? name : form.EditTxt->text();
  const bool all = form.CheckBoxAddAll->isChecked();
  const int chosen = form.ComboBoxDrivers->currentIndex();
  std::vector<GeneratedBit> bits;
  if (all || chosen == 0)
    bits.push_back({name, outputs.first(), d, text});
  // The suffix is needed because both bits lie in one table, where AddBit refuses a name that
  // exists already.
  if (all || chosen == 1)
    bits.push_back({name + QStringLiteral("_1"), outputs.value(1), d, text});
  // Happens when a third or later driver is chosen without the box for adding to all.
  if (bits.empty()) {
    Ui::showMessage(QStringLiteral("Сигналы не добавлены: выберите первый или второй выходной драйвер SYS."));
    return;
  }
  AddGeneratedBits(bits, false);
}

// Adds the eight signals of one parameter to a whole free byte of the PARAM input driver. There
// must be exactly one such driver: with none or with several the command stops after a message.
void TPinDriverDlg::ButtonAddParamClick()
{
  TFormAddParam& form = LongLived(FormAddParam, this);
  form.ParamName->clear();
  form.ParamComment->clear();
  form.FirstBit->clear();
  QStringList drivers;
  EditInfo->GetDriverNamesByType(drivers, kParamType, 0);
  form.ComboBoxDrvName->clear();
  form.ComboBoxDrvName->addItems(drivers);
  form.ComboBoxDrvName->setCurrentIndex(drivers.isEmpty() ? -1 : 0);
  if (drivers.isEmpty()) {
    Ui::showMessage(QStringLiteral("Не найден входной драйвер PARAM! (тип 6)"));
    return;
  }
  if (drivers.size() > 1) {
    Ui::showMessage(QStringLiteral("Найдено больше одного драйвер PARAM! (тип 6)"));
    return;
  }
  const int driver = EditInfo->IndexOfDriver(drivers.first());
  // Bit i is free exactly when a search starting at i returns i. A used bit gives a later number
  // and the end of the driver a negative one, so a byte that the driver does not fully cover is
  // rejected too.
  auto byteFree = [&](int g) {
    if (g % 8 != 0)
      return false;
    for (int i = g; i < g + 8; ++i) {
      if (FindFreeBit(driver, i) != i)
        return false;
    }
    return true;
  };
  // Walks over the free bits until one starts a free byte. With bits 0 to 9 and bit 18 used, it
  // begins at 10 and passes on to 16, which fails at 18, then goes on to 24. In a driver of 20
  // bits the search would end with a negative result instead.
  int g = FindFreeBit(driver, 0);
  while (g >= 0 && !byteFree(g))
    g = FindFreeBit(driver, g + 1);
  if (g < 0) {
    Ui::showMessage(QStringLiteral("Нет свободного байта в PARAM драйвере!\nError=") + QString::number(g));
    return;
  }
  // The field only shows the number; the bits below are numbered from g itself.
  form.FirstBit->setText(QString::number(g));
  if (Ui::execDialog(form) != QDialog::Accepted)
    return;

  const QString name = form.ParameterName();
  std::vector<GeneratedBit> bits;
  // The eight signals take g to g + 7 in order, and only the first one carries the parameter's
  // comment.
  for (int i = 0; i < 8; ++i)
    bits.push_back({form.SignalName(i), drivers.first(), g + i,
                    i == 0 ? form.ParamComment->text() : QString()});
  AddGeneratedBits(bits, false);
}
