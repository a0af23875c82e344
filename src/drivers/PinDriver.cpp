/*
 * Edits driver types, drivers and signal bits in a dialog that works on two tables. MasterInfo
 * holds the accepted data and EditInfo the working copy: showing the dialog copies master to edit,
 * the grids are filled from EditInfo, and OK or a yes to the closing question copies it back.
 * RefreshGrids has to rebuild drivers before signals, because the signal grid is filtered by the
 * check list that RefreshDrivers refills. CurrentSignal carries the selected signal's name from
 * one opening to the next. FindBit and the two list services read MasterInfo, so they do not see
 * edits that are still unconfirmed.
 */
#include "drivers/PinDriver.h"

#include "drivers/DriversGridModel.h"
#include "drivers/DriversServices.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "settings/Failure.h"
#include "settings/KXMsgDlg.h"
#include "settings/KXStrList.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TPinDriverDlg* PinDriverDlg = nullptr;

namespace {

const QString kCaption = QStringLiteral("Настройка сигналов станка");
const QString kFormKey = QStringLiteral("PinDriverDlg");  // the dialog's place and size in the registry

// Hourglass for the length of a refresh, restored on every path.
class WaitCursor
{
public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. A copy would
  // restore a second time and take away someone else's cursor.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

QTableView* MakeGrid(QWidget* parent, const char* name, DriversGridModel* model)
{
  auto* view = new QTableView(parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setTabKeyNavigation(false);  // Tab moves on to the next control; the arrows move in the grid
  view->setModel(model);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  view->verticalHeader()->hide();
  // The context menu is made of the actions added to the view itself, which BuildActions does.
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
  return view;
}

}  // namespace

TPinDriverDlg::TPinDriverDlg(QWidget* parent)
    : QDialog(parent),
      MasterInfo(std::make_unique<TDriversInfo>()),
      EditInfo(std::make_unique<TDriversInfo>()),
      SectionBtb(new TKXStrList(this, TDriversInfo::DefaultSectionNames())),
      StrList(new TKXStrList(this, TDriversInfo::DefaultMessages())),
      Msg(new TKXMsgDlg(this)),
      DelMsg(new TKXMsgDlg(this))
{
  setObjectName(QStringLiteral("PinDriverDlg"));
  setWindowTitle(kCaption);
  for (TDriversInfo* table : {MasterInfo.get(), EditInfo.get()}) {
    table->SetSectionNames(SectionBtb);
    table->SetMessages(StrList);
  }
  Msg->MsgType = Ui::MsgType::Error;
  Msg->MsgButtons = Ui::Ok;
  DelMsg->MsgText = QStringLiteral("Удалить?");
  DelMsg->MsgType = Ui::MsgType::Warning;
  DelMsg->MsgButtons = Ui::Yes | Ui::No;

  // The order matters: BuildActions puts the views and the check list made by BuildGrids into the
  // pages, and BuildRightPanel lays out the finished tab widget beside the buttons.
  BuildGrids();
  BuildActions();
  BuildRightPanel();
  resize(Registry::readInteger(kFormKey, QStringLiteral("Width"), 900),
         Registry::readInteger(kFormKey, QStringLiteral("Height"), 560));
  // The default -1 stands for no stored place. The dialog is moved only if both coordinates are
  // zero or more; otherwise the usual placement applies.
  const int left = Registry::readInteger(kFormKey, QStringLiteral("Left"), -1);
  const int top = Registry::readInteger(kFormKey, QStringLiteral("Top"), -1);
  if (left >= 0 && top >= 0)
    move(left, top);
  RefreshGrids();

  if (PinDriverDlg == nullptr)
    PinDriverDlg = this;
  // The first dialog lends its accepted table to the whole program, unless another table has
  // already been set.
  if (MasterDriversInfo() == nullptr)
    SetMasterDriversInfo(MasterInfo.get());
}

TPinDriverDlg::~TPinDriverDlg()
{
  // The shared pointer is withdrawn before the table is destroyed, or other code would be left
  // with a dangling one. The comparison leaves a table set by someone else in place.
  if (MasterDriversInfo() == MasterInfo.get())
    SetMasterDriversInfo(nullptr);
  if (PinDriverDlg == this)
    PinDriverDlg = nullptr;
  // Both tables go while the string lists they were given still exist: those are children of the
  // dialog, deleted later by the QObject destructor.
  EditInfo.reset();
  MasterInfo.reset();
}

void TPinDriverDlg::BuildGrids()
{
  m_typeModel = new DriversGridModel(this);
  // The headings must stand in the order of the cells that the Refresh methods push: two for
  // types, six for drivers and four for signals.
  m_typeModel->setHeaders({(*StrList)[0], (*StrList)[9]});
  m_driverModel = new DriversGridModel(this);
  m_driverModel->setHeaders({(*StrList)[0], (*StrList)[4], (*StrList)[5], (*StrList)[6], (*StrList)[7], (*StrList)[8]});
  m_signalModel = new DriversGridModel(this);
  m_signalModel->setHeaders({(*StrList)[0], (*StrList)[1], (*StrList)[2], (*StrList)[3]});

  m_pages = new QTabWidget(this);
  m_pages->setObjectName(QStringLiteral("PageControl3"));
  m_typeView = MakeGrid(this, "TypeDriver", m_typeModel);
  m_driverView = MakeGrid(this, "Driver", m_driverModel);
  m_signalView = MakeGrid(this, "AllSignal", m_signalModel);
  // Signals can be selected as a block of neighbouring rows, unlike types and drivers, where one
  // row at a time is selected.
  m_signalView->setSelectionMode(QAbstractItemView::ContiguousSelection);
  m_cb = new QListWidget(this);
  m_cb->setObjectName(QStringLiteral("cb"));
  m_cb->setMaximumWidth(160);
  // itemChanged also fires while RefreshDrivers sets the check marks. Without the flag each mark
  // would start another full refresh in the middle of the running one.
  connect(m_cb, &QListWidget::itemChanged, this, [this] {
    if (!m_filling)
      RefreshGrids();
  });
  connect(m_typeView, &QTableView::doubleClicked, this, &TPinDriverDlg::EditTypeDrvExecute);
  connect(m_driverView, &QTableView::doubleClicked, this, &TPinDriverDlg::EditDriverExecute);
  connect(m_signalView, &QTableView::doubleClicked, this, &TPinDriverDlg::EditPinExecute);
  // The selection models exist because MakeGrid has already set the models. Setting another model
  // on a view later would replace its selection model and lose this connection.
  for (QTableView* view : {m_typeView, m_driverView, m_signalView})
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, &TPinDriverDlg::UpdateActions);
}

// The name is more than a label: UpdateActions finds the action by it and BuildActions derives the
// button's name from it. A name changed here alone would leave the action out of the enabling
// without any error.
QAction* TPinDriverDlg::MakeAction(const char* name, const QString& text, void (TPinDriverDlg::*handler)())
{
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(name));
  connect(action, &QAction::triggered, this, handler);
  return action;
}

void TPinDriverDlg::BuildActions()
{
  const QString add = QStringLiteral("Добавить");
  const QString del = QStringLiteral("Удалить");
  const QString edit = QStringLiteral("Редактировать");
  const QString print = QStringLiteral("Печать");
  struct PageSpec {
    QTableView* view;
    QString title;
    std::vector<QAction*> actions;
  };
  // The order of the entries is the order of the tabs. FormActivate relies on the signals being
  // page 2.
  std::vector<PageSpec> pages = {
      {m_typeView, QStringLiteral("Типы драйверов"),
       {MakeAction("AddTypeDrv", add, &TPinDriverDlg::AddTypeDrvExecute),
        MakeAction("DelTypeDrv", del, &TPinDriverDlg::DelTypeDrvExecute),
        MakeAction("EditTypeDrv", edit, &TPinDriverDlg::EditTypeDrvExecute),
        MakeAction("PrintTypeDrv", print, &TPinDriverDlg::PrintTypeDrvExecute)}},
      {m_driverView, QStringLiteral("Драйвера"),
       {MakeAction("AddDriver", add, &TPinDriverDlg::AddDriverExecute),
        MakeAction("DelDriver", del, &TPinDriverDlg::DelDriverExecute),
        MakeAction("EditDriver", edit, &TPinDriverDlg::EditDriverExecute),
        MakeAction("PrintDriver", print, &TPinDriverDlg::PrintDriverExecute)}},
      {m_signalView, QStringLiteral("Выводы"),
       {MakeAction("AddPin", add, &TPinDriverDlg::AddPinExecute),
        MakeAction("DelPin", del, &TPinDriverDlg::DelPinExecute),
        MakeAction("EditPin", edit, &TPinDriverDlg::EditPinExecute),
        MakeAction("MoveUpPin", QStringLiteral("Вверх"), &TPinDriverDlg::MoveUpPinExecute),
        MakeAction("MoveDownPin", QStringLiteral("Вниз"), &TPinDriverDlg::MoveDownPinExecute),
        MakeAction("PrintPin", print, &TPinDriverDlg::PrintPinExecute)}},
  };
  for (PageSpec& spec : pages) {
    auto* page = new QWidget(m_pages);
    auto* row = new QHBoxLayout(page);
    auto* buttons = new QVBoxLayout;
    for (QAction* action : spec.actions) {
      auto* button = new QToolButton(page);
      button->setObjectName(action->objectName() + QStringLiteral("Button"));
      // The button follows its default action's text and enabled state, so UpdateActions has to
      // deal with the actions alone.
      button->setDefaultAction(action);
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
      buttons->addWidget(button);
      // The context menu gets add, delete and edit; moving and printing are left to the buttons.
      if (action->objectName() != QLatin1String("MoveUpPin") && action->objectName() != QLatin1String("MoveDownPin") &&
          !action->objectName().startsWith(QLatin1String("Print")))
        spec.view->addAction(action);
    }
    if (spec.view == m_signalView) {
      buttons->addWidget(m_cb, 1);
      const std::pair<const char*, QString> generators[] = {
          {"ButtonAddM", QStringLiteral("+ М-комманда")}, {"ButtonAddErr", QStringLiteral("+ERR")},
          {"ButtonAddWrn", QStringLiteral("+WRN")},       {"ButtonAddMsg", QStringLiteral("+MSG")},
          {"ButtonAddPbl", QStringLiteral("+PBL")},       {"ButtonAddParam", QStringLiteral("+ Параметр ПЛК")}};
      // The position in the list chooses the handler. It counts from -1 for ButtonAddM, so
      // ButtonAddErr to ButtonAddPbl pass 0 to 3 to ButtonAddErrClick, and 4 is left for
      // ButtonAddParam. An entry inserted in between shifts the kinds after it.
      int kind = -1;
      for (const auto& [name, text] : generators) {
        auto* button = new QPushButton(text, page);
        button->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default and would take Enter over when focused.
        // Switching that off keeps Enter for "Да".
        button->setAutoDefault(false);
        buttons->addWidget(button);
        if (kind < 0)
          connect(button, &QPushButton::clicked, this, &TPinDriverDlg::ButtonAddMClick);
        else if (kind < 4)
          connect(button, &QPushButton::clicked, this, [this, kind] { ButtonAddErrClick(kind); });
        else
          connect(button, &QPushButton::clicked, this, &TPinDriverDlg::ButtonAddParamClick);
        ++kind;
      }
    } else {
      buttons->addStretch(1);
    }
    if (spec.view == m_signalView) {
      // The signals stand on a tab of their own, "Все выходы", inside the page.
      auto* signalTabs = new QTabWidget(page);
      signalTabs->setObjectName(QStringLiteral("SignalTabs"));
      signalTabs->addTab(spec.view, QStringLiteral("Все выходы"));
      row->addWidget(signalTabs, 1);
    } else {
      row->addWidget(spec.view, 1);
    }
    row->addLayout(buttons);
    m_pages->addTab(page, spec.title);
  }
}

void TPinDriverDlg::BuildRightPanel()
{
  auto* ok = new QPushButton(QStringLiteral("Да"), this);
  ok->setObjectName(QStringLiteral("ButtonOk"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TPinDriverDlg::ButtonOkClick);
  auto* cancel = new QPushButton(QStringLiteral("Отменить"), this);
  cancel->setObjectName(QStringLiteral("ButtonCancel"));
  cancel->setAutoDefault(false);
  // A plain reject still reaches done, so unconfirmed edits bring up the question before the
  // dialog closes.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* help = new QPushButton(QStringLiteral("Помощь"), this);
  help->setObjectName(QStringLiteral("HelpBtn"));
  help->setAutoDefault(false);
  help->setShortcut(QKeySequence(Qt::Key_F1));
  connect(help, &QPushButton::clicked, this, &TPinDriverDlg::HelpClick);
  m_addCheck = new QCheckBox(QStringLiteral("Добавить"), this);
  m_addCheck->setObjectName(QStringLiteral("CheckBox1"));
  connect(m_addCheck, &QCheckBox::clicked, this, &TPinDriverDlg::CheckBox1Click);
  m_sections = new QListWidget(this);
  m_sections->setObjectName(QStringLiteral("CheckListBox1"));
  for (const QString& text : {QStringLiteral("Типы"), QStringLiteral("Драйвера"), QStringLiteral("Выводы"),
                              QStringLiteral("Соединит.")}) {
    auto* item = new QListWidgetItem(text, m_sections);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  m_sections->setMaximumHeight(90);
  m_sections->hide();
  m_openButton = new QPushButton(QStringLiteral("Открыть"), this);
  m_openButton->setObjectName(QStringLiteral("Button6"));
  m_openButton->setAutoDefault(false);
  connect(m_openButton, &QPushButton::clicked, this, &TPinDriverDlg::Button6Click);
  auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
  save->setObjectName(QStringLiteral("Button7"));
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &TPinDriverDlg::Button7Click);

  auto* right = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{ok, cancel, help, m_addCheck, m_sections, m_openButton, save})
    right->addWidget(w);
  right->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_pages, 1);
  layout->addLayout(right);
}

// ---- services ------------------------------------------------------------------------

void TPinDriverDlg::FillDriverTypeList(QStringList& list) const
{
  list.clear();
  for (int i = 0; i < MasterInfo->GetTypeCount(); ++i) {
    VK_GUARDED(const _drvtype t = MasterInfo->GetType(i); list << t.Name + u' ' + QString::number(t.Number));
  }
}

void TPinDriverDlg::FillDriverList(QStringList& list) const
{
  list.clear();
  for (int i = 0; i < MasterInfo->GetDriverCount(); ++i) {
    // A line reads, for example, "DRV in TYPE 0000C000 16 5": name, direction, type, address, bit
    // count and interrupt. The address is cast to unsigned so that a set top bit does not print as
    // a minus sign, and is padded to eight digits.
    VK_GUARDED(const _drv d = MasterInfo->GetDriver(i);
               list << d.Name + u' ' + (d.Direction == 0 ? QStringLiteral("in") : QStringLiteral("out")) + u' ' +
                           MasterInfo->GetTypeName(d.TypeIndex) + u' ' +
                           QStringLiteral("%1").arg(quint32(d.Address), 8, 16, QLatin1Char('0')).toUpper() + u' ' +
                           QString::number(d.BitCount) + u' ' + QString::number(d.Interrupt));
  }
}

// Searches the accepted table, so a bit added in the open dialog is not found until it is
// confirmed. The comment that the search also returns is dropped.
bool TPinDriverDlg::FindBit(const QString& name, QString& driverName, int& bitNumber) const
{
  QString comment;
  return MasterInfo->FindBit(name, driverName, bitNumber, comment) == 1;
}

// Having nothing to write counts as success: a table without a file name, or whose file does not
// exist, returns true. The method therefore rewrites an existing file but does not create one.
bool TPinDriverDlg::SaveMasterTable()
{
  const QString name = MasterInfo->GetFileName();
  if (name.isEmpty() || !QFileInfo::exists(name))
    return true;
  return MasterInfo->SaveToFile(name);
}

// The comparison ignores case and the first match wins. The name is remembered even if no row
// matches, for example because its driver is unticked, so a later refresh can still select it.
void TPinDriverDlg::SelectSignal(const QString& name)
{
  const QString wanted = name.toUpper();
  for (int row = 0; row < m_signalModel->rowCount(); ++row) {
    if (m_signalModel->text(row, 0).toUpper() == wanted) {
      m_signalView->selectRow(row);
      break;
    }
  }
  CurrentSignal = name;
}

// Tries one number after another from start, or from 0 if start is negative, until ValidateBit
// returns 0. The code -3 ends the search and is passed on, so a caller must check for a negative
// result before using it as a bit number.
int TPinDriverDlg::FindFreeBit(int driverIndex, int start) const
{
  for (int number = std::max(start, 0);; ++number) {
    const int r = EditInfo->ValidateBit(driverIndex, number, -1, QString());
    if (r == 0)
      return number;
    if (r == -3)
      return -3;
  }
}

// A code without a text here, 0 and -3 among them, shows no message. A caller that gets -3 from
// FindFreeBit has to report it in another way.
void TPinDriverDlg::ShowBitError(int code)
{
  QString text;
  switch (code) {
  case -1: text = (*StrList)[21]; break;
  case -2: text = (*StrList)[22]; break;
  case -4: text = QStringLiteral(" Бит с таким номером уже существует в данном драйвере! "); break;
  case -5: text = QStringLiteral(" Бит с таким названием уже существует! "); break;
  case -6: text = QStringLiteral(" Слишком большой номер бита для этого драйвера! "); break;
  default: return;
  }
  Msg->MsgText = text;
  Msg->Execute();
}

// The item is an index into StrList. The message object is shared with ShowBitError, so each use
// sets the text anew, while type and button stay as the constructor set them.
void TPinDriverDlg::ShowText(int item)
{
  Msg->MsgText = (*StrList)[item];
  Msg->Execute();
}

// ---- refresh ---------------------------------------------------------------------------

void TPinDriverDlg::RefreshGrids()
{
  WaitCursor wait;
  setWindowTitle(kCaption + (EditInfo->IsModified() ? QStringLiteral("*") : QString()));
  VK_GUARDED(RefreshTypes());
  VK_GUARDED(RefreshDrivers());
  VK_GUARDED(RefreshSignals());
  // The enabled states depend on row counts as well as current rows, and a grid that became empty
  // sets no new current row. They are therefore worked out once more at the end.
  UpdateActions();
}

void TPinDriverDlg::RefreshTypes()
{
  // Read before the rows are replaced, since the new rows can cost the view its current index.
  const int row = CurrentRow(m_typeView);
  std::vector<QStringList> rows;
  for (int i = 0; i < EditInfo->GetTypeCount(); ++i) {
    const _drvtype t = EditInfo->GetType(i);
    rows.push_back({t.Name, QString::number(t.Number)});
  }
  m_typeModel->setRows(std::move(rows));
  // Keeps the selection near its old place: after the last of five rows is deleted, row 4 becomes
  // row 3, and no current row, -1, becomes row 0. The test for rows is needed because std::clamp
  // must not get an upper bound below the lower one.
  if (m_typeModel->rowCount() > 0)
    m_typeView->setCurrentIndex(m_typeModel->index(std::clamp(row, 0, m_typeModel->rowCount() - 1), 0));
}

void TPinDriverDlg::RefreshDrivers()
{
  const int row = CurrentRow(m_driverView);
  // The marks are carried over by driver name. A new or renamed driver is not found here and
  // starts ticked, so its signals show at once.
  QHash<QString, bool> checked;
  for (int i = 0; i < m_cb->count(); ++i)
    checked.insert(m_cb->item(i)->text(), m_cb->item(i)->checkState() == Qt::Checked);
  // Holds off the itemChanged handler while the list is cleared and refilled.
  m_filling = true;
  m_cb->clear();
  std::vector<QStringList> rows;
  for (int i = 0; i < EditInfo->GetDriverCount(); ++i) {
    const _drv d = EditInfo->GetDriver(i);
    rows.push_back({d.Name, EditInfo->GetTypeName(d.TypeIndex),
                    d.Direction == 0 ? QStringLiteral("Вход") : QStringLiteral("Выход"),
                    QStringLiteral("%1").arg(quint32(d.Address), 8, 16, QLatin1Char('0')).toUpper(),
                    QString::number(d.BitCount), QString::number(d.Interrupt)});
    auto* item = new QListWidgetItem(d.Name, m_cb);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked.value(d.Name, true) ? Qt::Checked : Qt::Unchecked);
  }
  m_filling = false;
  m_driverModel->setRows(std::move(rows));
  if (m_driverModel->rowCount() > 0)
    m_driverView->setCurrentIndex(m_driverModel->index(std::clamp(row, 0, m_driverModel->rowCount() - 1), 0));
}

void TPinDriverDlg::RefreshSignals()
{
  const int previous = CurrentRow(m_signalView);
  QSet<QString> shown;
  for (int i = 0; i < m_cb->count(); ++i) {
    if (m_cb->item(i)->checkState() == Qt::Checked)
      shown.insert(m_cb->item(i)->text());
  }
  // Driver names by index, once per refresh rather than once per bit.
  QHash<int, QString> driverNames;
  // Runs backwards because insert overwrites: if two drivers share an index, the one nearer the
  // start of the table gives the name.
  for (int i = EditInfo->GetDriverCount() - 1; i >= 0; --i)
    driverNames.insert(EditInfo->GetDriver(i).Index, EditInfo->GetDriver(i).Name);
  const QString wanted = CurrentSignal.toUpper();
  int remembered = -1;
  std::vector<QStringList> rows;
  rows.reserve(std::size_t(EditInfo->GetBitCount()));
  for (int i = 0; i < EditInfo->GetBitCount(); ++i) {
    const _bit b = EditInfo->GetBit(i);
    // An index without a driver yields an empty name, and the filter then drops the bit unless a
    // ticked driver has an empty name too.
    const QString driver = driverNames.value(b.DriverIndex);
    if (!shown.contains(driver))
      continue;
    // The size before the push is the row in the filtered grid, not the bit's place in the table.
    // If bits 1 and 2 are hidden, bit 4 becomes row 2. The first match is kept.
    if (remembered < 0 && !wanted.isEmpty() && b.Name.toUpper() == wanted)
      remembered = int(rows.size());
    rows.push_back({b.Name, driver, QString::number(b.BitNumber), b.Comment});
  }
  // One blank row stands in for an empty list, so the clamp and the selection below have a row to
  // work with. Code reading the grid must treat an empty name as no signal, as FormCloseQuery
  // does.
  if (rows.empty())
    rows.push_back({QString(), QString(), QString(), QString()});
  m_signalModel->setRows(std::move(rows));
  AutoSizeColumns();
  // A row found by the remembered name wins over the former row number, so the selection follows a
  // signal whose row has changed.
  const int row = remembered >= 0 ? remembered : std::clamp(previous, 0, m_signalModel->rowCount() - 1);
  m_signalView->setCurrentIndex(m_signalModel->index(row, 0));
  m_signalView->selectRow(row);
  // Tells FormActivate whether the remembered signal is in the grid, which decides if the grid
  // takes the focus.
  m_signalFound = remembered >= 0;
}

void TPinDriverDlg::AutoSizeColumns()
{
  const QFontMetrics metrics(m_signalView->font());
  const int grid = m_signalView->showGrid() ? 1 : 0;
  for (int column = 0; column < m_signalModel->columnCount(); ++column) {
    int widest = 0;
    bool anyText = false;
    for (const QStringList& row : m_signalModel->rows()) {
      // Every row must have a cell for each column, since at() does not allow an index past the
      // end. The blank row has four cells for this reason.
      const QString& text = row.at(column);
      if (text.isEmpty())
        continue;
      anyText = true;
      widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    const QString header = m_signalModel->headerData(column, Qt::Horizontal).toString();
    widest = std::max(widest, metrics.horizontalAdvance(header));
    // With the widest text at 80 pixels and grid lines shown, the column gets 80 + 1 + 20 = 101.
    // The heading counts as text for the width, but a column whose cells are all empty gets 125
    // whatever its heading.
    m_signalView->setColumnWidth(column, anyText ? widest + grid + 20 : 125);
  }
}

// Returns -1 for no current row; the callers use that to disable actions and to fall back to row
// 0.
int TPinDriverDlg::CurrentRow(QTableView* view) const
{
  const QModelIndex index = view->currentIndex();
  return index.isValid() ? index.row() : -1;
}

// The cast holds because MakeGrid gives each view a DriversGridModel. Column 0 holds the name in
// all three grids, and the result is empty without a current row or on the blank row.
QString TPinDriverDlg::SelectedName(QTableView* view) const
{
  const int row = CurrentRow(view);
  return row < 0 ? QString() : static_cast<DriversGridModel*>(view->model())->text(row, 0);
}

void TPinDriverDlg::UpdateActions()
{
  auto enable = [this](const char* name, bool on) {
    if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
      action->setEnabled(on);
  };
  const bool type = CurrentRow(m_typeView) >= 0;
  const bool driver = CurrentRow(m_driverView) >= 0;
  const int signal = CurrentRow(m_signalView);
  for (const char* name : {"DelTypeDrv", "EditTypeDrv", "PrintTypeDrv"})
    enable(name, type);
  for (const char* name : {"DelDriver", "EditDriver", "PrintDriver"})
    enable(name, driver);
  // The blank row counts as a row, so these actions stay enabled on an empty signal grid although
  // no signal name is selected.
  for (const char* name : {"DelPin", "EditPin", "PrintPin"})
    enable(name, signal >= 0);
  // The first row cannot go up nor the last one down. On a single row, the blank one included,
  // both moves are off.
  enable("MoveUpPin", signal > 0);
  enable("MoveDownPin", signal >= 0 && signal < m_signalModel->rowCount() - 1);
}

// ---- life cycle --------------------------------------------------------------------------

void TPinDriverDlg::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance when a minimised window is
  // restored. Starting afresh then would overwrite the edits in progress with the master table.
  if (!event->spontaneous()) {
    ShowExecute();
    FormActivate();
  }
}

// Each opening starts from the accepted data, which also discards edits left over from a closing
// answered with "No". The flag is cleared after the copy, so the title carries no star and closing
// asks nothing until something is changed.
void TPinDriverDlg::ShowExecute()
{
  CopyDriversInfo(*EditInfo, *MasterInfo);
  EditInfo->SetModified(false);
}

void TPinDriverDlg::FormActivate()
{
  RefreshGrids();
  // The dialog opened on a signal (the driver-pin dialog's, say) starts on
  // it. The refreshes after a command leave the focus where the user was:
  // taken to the grid, it would leave "Редактировать" for a widget with no
  // frame, and the next Tab or Space would land elsewhere.
  if (m_signalFound && isVisible() && m_pages->currentIndex() == 2)
    m_signalView->setFocus();
  // A requested row takes precedence over the remembered signal. SelectIndex counts rows of the
  // filtered grid, and a negative or too large value leaves the selection as it is.
  if (SelectIndex >= 0 && SelectIndex < m_signalModel->rowCount()) {
    m_signalView->setCurrentIndex(m_signalModel->index(SelectIndex, 0));
    m_signalView->selectRow(SelectIndex);
  }
}

// Returns false if the dialog has to stay open. "Yes" accepts the edits in memory without writing
// the file, which ButtonOkClick does in addition. "No" leaves EditInfo changed and marked, to be
// overwritten at the next show.
bool TPinDriverDlg::FormCloseQuery()
{
  bool close = true;
  if (EditInfo->IsModified()) {
    switch (Ui::messageDlg(QStringLiteral(" Применить? "), Ui::MsgType::Warning, Ui::Yes | Ui::No | Ui::Cancel)) {
    case Ui::mrYes:
      CopyDriversInfo(*MasterInfo, *EditInfo);
      EditInfo->SetModified(false);
      break;
    case Ui::mrNo:
      break;
    default:
      close = false;
      break;
    }
  }
  // The name is noted even if closing was called off. The blank row leaves the earlier name in
  // place.
  const int row = CurrentRow(m_signalView);
  if (row >= 0 && !m_signalModel->text(row, 0).isEmpty())
    CurrentSignal = m_signalModel->text(row, 0);
  return close;
}

// Accepting, rejecting and closing the window all come through here, so this one place can refuse.
// Returning before QDialog::done keeps the dialog open and the stored geometry unchanged.
void TPinDriverDlg::done(int result)
{
  if (!FormCloseQuery())
    return;
  // x() and y() include the window frame as move() does, while width() and height() leave it out
  // as resize() does, so restoring them in the constructor does not make the window drift.
  Registry::writeInteger(kFormKey, QStringLiteral("Left"), x());
  Registry::writeInteger(kFormKey, QStringLiteral("Top"), y());
  Registry::writeInteger(kFormKey, QStringLiteral("Width"), width());
  Registry::writeInteger(kFormKey, QStringLiteral("Height"), height());
  QDialog::done(result);
}

// The order matters: the copy comes first because SaveMasterTable writes MasterInfo, and the flag
// is cleared before done so that FormCloseQuery does not ask about edits just accepted.
void TPinDriverDlg::ButtonOkClick()
{
  CopyDriversInfo(*MasterInfo, *EditInfo);
  EditInfo->SetModified(false);
  SaveMasterTable();
  // The chosen row is passed on counted from 1, so the third row, index 2, gives 3, and 0 stands
  // for no current row.
  SetChosenSignalRow(CurrentRow(m_signalView) + 1);
  done(QDialog::Accepted);
}

void TPinDriverDlg::HelpClick()
{
  // Without registered services the help button does nothing.
  if (TDriversMainServices* services = DriversMainServices())
    services->OpenHelpFile(QStringLiteral("VlkHelp.chm"));
}
