// The commands of the pin and driver dialog on its edit copy: types,
// drivers, bits, moves, open, save and print.
#include "drivers/PinDriver.h"

#include "drivers/DriverDialogs.h"
#include "drivers/DriversGridModel.h"
#include "drivers/DriversPrint.h"
#include "drivers/DriversServices.h"
#include "platform/ClampSpinBox.h"
#include "platform/Ui.h"
#include "settings/KXMsgDlg.h"
#include "settings/KXStrList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <functional>

namespace {

const QString kTableFilter = QStringLiteral("Файл таблицы битов (*.btb)");

// The global must be the same variable that the form's constructor sets, because the return reads
// it straight after. The form outlives the command, so each caller resets the fields that must not
// carry over from the last run.
template <class Form>
Form& LongLived(Form*& global, QWidget* owner)
{
  if (global == nullptr)
    new Form(owner);  // registers itself as the form variable
  return *global;
}

// The bit form's check for the time one command shows it.
class BitFormCheck
{
public:
  // Holds the form by reference and installs the check at once, so the object has to be made
  // before the dialog is run and live until it returns.
  BitFormCheck(TAddPinForm& form, std::function<bool()> check) : m_form(form) { m_form.Check = std::move(check); }
  // The form stays alive after the command, while the check captures the command's locals by
  // reference. Clearing it here covers every return path, including Cancel, so a later run cannot
  // call into a finished function.
  ~BitFormCheck() { m_form.Check = nullptr; }
  // Copying is barred because the first copy destroyed would remove the check while the other
  // still counts on it.
  BitFormCheck(const BitFormCheck&) = delete;
  BitFormCheck& operator=(const BitFormCheck&) = delete;

private:
  TAddPinForm& m_form;
};

}  // namespace

// ---- driver types ----------------------------------------------------------------------

void TPinDriverDlg::AddTypeDrvExecute()
{
  // True from MaxTypes entries on, so a full table is refused before the user types anything.
  if (EditInfo->GetTypeCount() > TDriversInfo::MaxTypes - 1) {
    ShowText(14);
    return;
  }
  TAddTypeDrvForm& form = LongLived(AddTypeDrvForm, this);
  // The form is loaded with its own last name and number, so the previous entry is offered again.
  // The number is first brought into MinNumber..MaxNumber, because the edit command loads the same
  // form with a table value that it does not clamp.
  form.Load(form.Name(), std::clamp(form.Number(), TAddTypeDrvForm::MinNumber, TAddTypeDrvForm::MaxNumber), true);
  if (Ui::execDialog(form) != QDialog::Accepted)
    return;
  const int result = EditInfo->AddType(form.Name(), form.Number(), false);
  if (result == DriversResult::Exists)
    ShowText(13);
  else if (result == DriversResult::Ok)
    RefreshGrids();
}

void TPinDriverDlg::DelTypeDrvExecute()
{
  // The name is read before the question is shown, so the type deleted is the one that was
  // selected when the command started.
  const QString name = SelectedName(m_typeView);
  if (DelMsg->Execute() == Ui::mrYes && EditInfo->GetTypeCount() > 0) {
    // The two refusals have their own messages. The grids are refreshed on every path, also after
    // a refusal or a "No".
    const int result = EditInfo->DeleteType(name);
    if (result == -2)
      ShowText(25);
    else if (result == -1)
      ShowText(24);
  }
  RefreshGrids();
}

void TPinDriverDlg::EditTypeDrvExecute()
{
  const QString name = SelectedName(m_typeView);
  int number = 0;
  bool readOnly = false;
  // A result of 0 means that the name is not in the table, for example when no type row is
  // selected, and the command ends quietly.
  if (EditInfo->FindType(name, number, readOnly) == 0)
    return;
  TAddTypeDrvForm& form = LongLived(AddTypeDrvForm, this);
  form.Load(name, number, !readOnly);
  // A read-only type is still shown, with editing switched off through the last argument of Load,
  // but closing its form with OK changes nothing.
  if (Ui::execDialog(form) != QDialog::Accepted || readOnly)
    return;
  // The old name picks the entry and the form supplies the new values, so a rename goes through
  // the same call.
  if (EditInfo->EditType(name, form.Name(), form.Number()) == -1)
    ShowText(23);
  else
    RefreshGrids();
}

void TPinDriverDlg::PrintTypeDrvExecute()
{
  QStringList lines;
  EditInfo->GetTypePrintLines(lines);
  // The services pointer may be null; the listing title then ends after its fixed text, without a
  // project name. The driver and bit listings do the same.
  const TDriversMainServices* services = DriversMainServices();
  DriversPrint::PrintListing(this, QStringLiteral("Типы драйверов ") + (services ? services->ProjectName() : QString()),
                             lines, DriversPrint::Layout::Types);
}

// ---- drivers -------------------------------------------------------------------------------

void TPinDriverDlg::AddDriverExecute()
{
  // The limit is tested before the shared form is touched, as in the other add commands.
  if (EditInfo->GetDriverCount() > TDriversInfo::MaxDrivers - 1) {
    ShowText(14);
    return;
  }
  TAddDriverForm& form = LongLived(AddDriverForm, this);
  QStringList types;
  EditInfo->GetTypeNames(types);
  // The type list is rebuilt on each run because types can be added, renamed or deleted between
  // two uses of the form. Only the list and the name are reset here.
  form.DrvTypeComboBox->clear();
  form.DrvTypeComboBox->addItems(types);
  form.NameEdit->clear();
  if (Ui::execDialog(form) != QDialog::Accepted)
    return;
  int interrupt = 0;
  // The interrupt is converted after the form has closed, so text that it cannot convert ends the
  // command with message 19 and adds no driver.
  if (!form.Interrupt(interrupt)) {
    ShowText(19);
    return;
  }
  // The combo box index is stored directly as the direction: the generators ask for 0 as input and
  // 1 as output, so the order of its entries must not change.
  const int result =
      EditInfo->AddDriver(form.NameEdit->text(), form.DrvTypeComboBox->currentText(),
                          form.TypeInOutComboBox->currentIndex(), form.AdresEdit->takenValue(), form.bitEdit->takenValue(), interrupt);
  if (result == DriversResult::NoOwner)
    ShowText(17);
  else if (result == DriversResult::Exists)
    ShowText(16);
  else if (result == DriversResult::Ok)
    RefreshGrids();
}

void TPinDriverDlg::DelDriverExecute()
{
  const QString name = SelectedName(m_driverView);
  if (DelMsg->Execute() != Ui::mrYes || EditInfo->GetDriverCount() == 0)
    return;
  // This second question concerns only the driver's bits. "No" skips their deletion but the driver
  // itself still goes; only the first question can stop the command. The bits are removed before
  // the driver they name.
  if (Ui::messageDlg((*StrList)[18], Ui::MsgType::Information, Ui::Yes | Ui::No) == Ui::mrYes)
    EditInfo->DeleteBitsOfDriver(name);
  EditInfo->DeleteDriver(name);
  RefreshGrids();
}

void TPinDriverDlg::EditDriverExecute()
{
  const QString name = SelectedName(m_driverView);
  QStringList types;
  EditInfo->GetTypeNames(types);
  QString typeName;
  int direction = 0, address = 0, bitCount = 0, interrupt = 0;
  // FindDriver fills all the values that the form is loaded with, so nothing is shown when it
  // finds no entry.
  if (EditInfo->FindDriver(name, typeName, direction, address, bitCount, interrupt) == 0) {
    ShowText(20);
    return;
  }
  TAddDriverForm& form = LongLived(AddDriverForm, this);
  form.Load(types, name, typeName, direction, address, bitCount, interrupt);
  if (Ui::execDialog(form) != QDialog::Accepted)
    return;
  // Until this call the variable holds the interrupt from the table; from here on it holds the one
  // typed in the form, which EditDriver then stores.
  if (!form.Interrupt(interrupt)) {
    ShowText(19);
    return;
  }
  // The driver is addressed by its old name, since the name field may hold a new one.
  EditInfo->EditDriver(name, form.NameEdit->text(), form.DrvTypeComboBox->currentText(),
                       form.TypeInOutComboBox->currentIndex(), form.AdresEdit->takenValue(), form.bitEdit->takenValue(),
                       interrupt);
  EditInfo->SetModified(true);
  RefreshGrids();
}

void TPinDriverDlg::PrintDriverExecute()
{
  QStringList lines;
  EditInfo->GetDriverPrintLines(lines);
  const TDriversMainServices* services = DriversMainServices();
  DriversPrint::PrintListing(this, QStringLiteral("Драйвера ") + (services ? services->ProjectName() : QString()), lines,
                             DriversPrint::Layout::Lines);
}

// ---- bits ------------------------------------------------------------------------------------

void TPinDriverDlg::AddPinExecute()
{
  // Reads the keys held at this moment from the system instead of the state left by the last event
  // the application handled.
  AddPin(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
}

// Adds a bit and places it directly below the row that was selected. The table adds at its end, so
// the new bit is then moved up step by step.
void TPinDriverDlg::AddPin(bool prefill)
{
  const int selectedRow = CurrentRow(m_signalView);
  // The table index is noted before the form opens and the grids are refreshed, because both the
  // selection and the rows can be different afterwards.
  const int noted = EditInfo->IndexOfBit(m_signalModel->text(selectedRow, 0));
  if (EditInfo->GetBitCount() > TDriversInfo::MaxBits - 1) {
    ShowText(14);
    return;
  }
  TAddPinForm& form = LongLived(AddPinForm, this);
  QStringList drivers;
  EditInfo->GetDriverNames(drivers);
  form.SetDriverNames(drivers);
  if (prefill && selectedRow >= 0) {
    // An empty or non-numeric bit cell (the placeholder row) pre-fills 0.
    form.FillFields(m_signalModel->text(selectedRow, 1), m_signalModel->text(selectedRow, 2).toInt(),
                    m_signalModel->text(selectedRow, 3), m_signalModel->text(selectedRow, 0));
  }
  // A refused bit keeps the form open with what was typed, for a correction.
  const BitFormCheck check(form, [this, &form] {
    // The same three values go to AddBit once the form closes, so the two calls must keep reading
    // the same fields. Only Ok lets the form close; ShowBitError is handed each result, Ok
    // included.
    const int refused =
        EditInfo->CheckNewBit(form.NameEdit->text(), form.DrvComboBox->currentText(), form.BitEdit->takenValue());
    ShowBitError(refused);
    return refused == DriversResult::Ok;
  });
  if (Ui::execDialog(form) != QDialog::Accepted)
    return;
  const QString name = form.NameEdit->text();
  const int result = EditInfo->AddBit(name, form.DrvComboBox->currentText(), form.BitEdit->takenValue(),
                                      form.ComentEdit->text());
  // AddBit has the last word even after the form's check. The comparison with NumberTaken takes in
  // that code and all lower ones, so the order of the result codes matters here.
  if (result < 0) {
    if (result == DriversResult::Exists || result == DriversResult::NoOwner || result <= DriversResult::NumberTaken)
      ShowBitError(result);
    return;
  }
  // Set before the refresh, which selects the row of CurrentSignal; the new bit thereby becomes
  // the selected one.
  CurrentSignal = name;
  RefreshGrids();
  // With 10 bits and the selected one at index 3, the new bit lands at index 10 and the count
  // becomes 11. 11 - 3 - 2 gives 6 moves, which end at index 4, just below the selected bit. When
  // the last bit was selected the result is 0 and the new bit stays at the end.
  for (int moves = EditInfo->GetBitCount() - noted - 2; moves > 0; --moves)
    EditInfo->MoveBitUp(name);
  EditInfo->SetModified(true);
  RefreshGrids();
}

void TPinDriverDlg::DelPinExecute()
{
  // Taken before the question for the same reason as in the other delete commands: the answer must
  // apply to the row the user saw selected.
  const QString name = SelectedName(m_signalView);
  if (DelMsg->Execute() != Ui::mrYes || EditInfo->GetBitCount() == 0)
    return;
  EditInfo->DeleteBit(name);
  EditInfo->SetModified(true);
  RefreshGrids();
}

void TPinDriverDlg::EditPinExecute()
{
  const QString name = SelectedName(m_signalView);
  QStringList drivers;
  EditInfo->GetDriverNames(drivers);
  QString driver;
  int number = 0;
  QString comment;
  if (EditInfo->FindBit(name, driver, number, comment) == 0) {
    ShowText(20);
    return;
  }
  TAddPinForm& form = LongLived(AddPinForm, this);
  form.SetDriverNames(drivers);
  form.FillFields(driver, number, comment, name);
  // The check refers to the local name, so it is declared after it and is destroyed first.
  // CheckEditBit gets the old name as well as the new one, which tells it which bit is being
  // edited.
  const BitFormCheck check(form, [&form, &name, this] {
    const int refused =
        EditInfo->CheckEditBit(name, form.NameEdit->text(), form.DrvComboBox->currentText(), form.BitEdit->takenValue());
    TDriversInfo::ShowEditRefusal(refused);
    return refused == 0;
  });
  if (Ui::execDialog(form) != QDialog::Accepted)
    return;
  // The old name finds the bit; the form's text may already be a different one.
  EditInfo->EditBit(name, form.NameEdit->text(), form.DrvComboBox->currentText(), form.BitEdit->takenValue(),
                    form.ComentEdit->text());
  EditInfo->SetModified(true);
  // After a rename the old name no longer exists, so the refresh must look for the new one to keep
  // the row selected.
  CurrentSignal = form.NameEdit->text();
  RefreshGrids();
}

// Selects the rows top to bottom, both included and both valid data rows. The current row is set
// with NoUpdate so that it does not replace the block by a single row, and the actions are updated
// for the new selection.
void TPinDriverDlg::SelectRows(int top, int bottom)
{
  const QItemSelection range(m_signalModel->index(top, 0), m_signalModel->index(bottom, m_signalModel->columnCount() - 1));
  m_signalView->selectionModel()->setCurrentIndex(m_signalModel->index(bottom, 0), QItemSelectionModel::NoUpdate);
  m_signalView->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
  UpdateActions();
}

// Moves the selected block of rows one place in table order. A block whose
// end bit is already first (up) or last (down) in the table stays where it
// is: moving the others alone would shuffle the block.
void TPinDriverDlg::MoveSelectedBits(bool up)
{
  // The block runs from the smallest to the largest selected row, so unselected rows between them
  // move as well. With no full row selected it is just the current row.
  const QModelIndexList rows = m_signalView->selectionModel()->selectedRows();
  int top = CurrentRow(m_signalView);
  int bottom = top;
  for (const QModelIndex& index : rows) {
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
  }
  // A missing current row gives -1, which becomes the minimum and stops the command. The other
  // tests keep the shifted block inside the grid for the SelectRows call at the end.
  if (top < 0 || (up && top < 1) || (!up && bottom >= m_signalModel->rowCount() - 1))
    return;
  QStringList names;
  for (int row = top; row <= bottom; ++row)
    names << m_signalModel->text(row, 0);
  // Grid rows and table indexes are tested separately, since the first row shown need not be the
  // first bit of the table. A negative index means that the row holds no bit of the table.
  const int edge = EditInfo->IndexOfBit(up ? names.first() : names.last());
  if (edge < 0 || (up && edge == 0) || (!up && edge >= EditInfo->GetBitCount() - 1))
    return;
  // The order keeps the block together. With X, A, B, C and the block A to C moving up, A passes
  // X, then B, then C, giving A, B, C, X. Starting with C would swap it with B instead. Moving
  // down runs from the bottom for the same reason.
  if (up) {
    for (const QString& name : std::as_const(names)) {
      CurrentSignal = name;
      EditInfo->MoveBitUp(name);
    }
  } else {
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
      CurrentSignal = *it;
      EditInfo->MoveBitDown(*it);
    }
  }
  EditInfo->SetModified(true);
  RefreshGrids();
  // The refresh selects only the row of CurrentSignal, so the block is selected again one row
  // further: rows 3 to 5 moved up become rows 2 to 4.
  const int shift = up ? -1 : 1;
  SelectRows(top + shift, bottom + shift);
}

void TPinDriverDlg::MoveUpPinExecute()
{
  MoveSelectedBits(true);
}

void TPinDriverDlg::MoveDownPinExecute()
{
  MoveSelectedBits(false);
}

void TPinDriverDlg::PrintPinExecute()
{
  QStringList lines;
  EditInfo->GetBitPrintLines(lines);
  const TDriversMainServices* services = DriversMainServices();
  DriversPrint::PrintListing(this, QStringLiteral("Выводы ") + (services ? services->ProjectName() : QString()), lines,
                             DriversPrint::Layout::Lines);
}

// ---- open and save -----------------------------------------------------------------------------

void TPinDriverDlg::CheckBox1Click()
{
  // Button6Click reads the same check box, so the caption and the section list show beforehand
  // whether a file will be merged or loaded in place of the table.
  const bool merge = m_addCheck->isChecked();
  m_sections->setVisible(merge);
  m_openButton->setText(merge ? QStringLiteral("Добавить") : QStringLiteral("Открыть"));
}

void TPinDriverDlg::Button6Click()
{
  // The dialog starts in the folder of the master's file, whatever file the edit copy was last
  // saved to.
  const QString name = Ui::openFileName(this, QStringLiteral("Открыть файл таблицы битов"),
                                        QFileInfo(MasterInfo->GetFileName()).path(), kTableFilter);
  if (name.isEmpty())
    return;
  if (m_addCheck->isChecked()) {
    // Rows 0 to 3 of the section list are passed as the four section flags, so the list must keep
    // its row order in step with the parameters of ImportFromFile.
    auto checked = [this](int row) { return m_sections->item(row)->checkState() == Qt::Checked; };
    EditInfo->ImportFromFile(name, checked(0), checked(1), checked(2), checked(3));
  } else {
    EditInfo->LoadFromFile(name);
  }
  // The contents now come from another file and have not reached the master, so the edit copy
  // counts as changed.
  EditInfo->SetModified(true);
  RefreshGrids();
}

void TPinDriverDlg::Button7Click()
{
  QString name = Ui::saveFileName(this, QStringLiteral("Сохранить файл таблицы битов"), MasterInfo->GetFileName(),
                                  kTableFilter);
  if (name.isEmpty())
    return;
  // Only a name without a suffix is extended: "table" becomes "table.btb", while "table.v2"
  // already has the suffix "v2" and is kept. The extended name may belong to an existing file,
  // which calls for a question of its own.
  if (QFileInfo(name).suffix().isEmpty()) {
    name += QStringLiteral(".btb");
    // The dialog asked about the name as typed, not about this one.
    if (QFileInfo::exists(name) &&
        Ui::messageDlg(QStringLiteral("Файл ") + name + QStringLiteral(" уже существует.\nЗаменить?"),
                       Ui::MsgType::Warning, Ui::Yes | Ui::No) != Ui::mrYes)
      return;
  }
  EditInfo->SetFileName(name);
  // The edit copy holds connector signals only when Open brought them; the
  // project's own live in the master. Writing none would drop them from the
  // file, so the master's go with a copy that has none.
  if (EditInfo->GetVarBitCount() > 0) {
    // The flag is put back after the save, because writing a file does not bring the edits into
    // the master; the dialog still has to know about them.
    const bool modified = EditInfo->IsModified();
    EditInfo->SaveToFile(name);
    EditInfo->SetModified(modified);
    return;
  }
  // The combined table is built in a temporary, so neither the edit copy nor the master changes.
  // It gets its section names and messages first, then the edit copy's contents, then the master's
  // connector signals.
  TDriversInfo out;
  out.SetSectionNames(SectionBtb);
  out.SetMessages(StrList);
  CopyDriversInfo(out, *EditInfo);
  for (int i = 0; i < MasterInfo->GetVarBitCount(); ++i) {
    const _bit v = MasterInfo->GetVarBit(i);
    // The first refused signal ends the copying; those added before it are still written.
    if (!out.AddVarBit(v.Name, v.Comment))
      break;
  }
  out.SaveToFile(name);
}
