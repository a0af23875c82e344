/*
 * Runs one dialog for three tasks: creating a project, opening one and editing its properties. The
 * caller sets Mode and, for an existing project, Project, then calls Execute, which fills the
 * controls, runs the dialog and drops the Project pointer. OK checks the input and writes it into
 * Project if there is one; otherwise the caller can hand its project to ApplyToProject. A project
 * path that is typed or browsed sets the folder, name and table file along with it. The device
 * boxes work by row number, which is what the project stores, and each transfer of the device
 * choice also sets the program's timer base.
 */
#include "app/ProjectDlg.h"

#include "app/Project.h"
#include "app/ProjectFile.h"
#include "platform/ClampSpinBox.h"
#include "platform/StoredName.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "settings/InitApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Null while no dialog exists; TProject::Load tests this before handing over the device choice.
TProjectDlg* ProjectDlg = nullptr;

namespace {

// Caption and mask alternate, separated by bars, so the bars must stay in pairs.
const QString kProjectFilter =
    QStringLiteral("Файл проектов(новая версия)|*.qvp|Файл проектов(старая версия)|*.prj|Все файлы (*.*)|*.*");
const QString kTableFilter = QStringLiteral("Файл таблицы выводов|*.btb|Все файлы (*.*)|*.*");
const QString kTimeText = QStringLiteral("время");

// A file-name edit: the line edit and its browse button in one row.
QWidget* withButton(QWidget* parent, QLineEdit* edit, QToolButton* button)
{
  // Adding the edit and the button to the layout makes row their parent, though they were created
  // under the dialog.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit, 1);
  layout->addWidget(button);
  button->setText(QStringLiteral("..."));
  return row;
}

void setHint(QWidget* widget, const QString& hint)
{
  // A hint's short form is the tool tip, its long form the status text.
  const qsizetype bar = hint.indexOf(u'|');
  // For a|b the tool tip is a and the status text b; a hint without a bar serves as both.
  widget->setToolTip(bar < 0 ? hint : hint.left(bar));
  widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// A project file named without an extension gets the project files' own.
QString withProjectExtension(const QString& path)
{
  // Any dot in the file name counts as an extension: plant becomes plant.qvp, while plant.v2 stays
  // as it is.
  return WinPath::fileName(path).contains(u'.') ? path : path + QStringLiteral(".qvp");
}

// The folder of a chosen file, without its closing separator except at a root.
QString folderWithoutSeparator(const QString& path)
{
  QString folder = WinPath::folderOf(path);
  // From /work/p.qvp this leaves /work. A root keeps its separator: / would become empty, and C:
  // without it means the current folder of that drive.
  if (folder.size() > 1 && !folder.endsWith(QLatin1String(":\\")) && !folder.endsWith(QLatin1String(":/")))
    folder.chop(1);
  return folder;
}

// A path that names a folder, not a file in it: one that ends with a
// separator, or an existing folder's.
bool namesFolder(const QString& path)
{
  // The text test comes first, so a path ending in a separator names a folder even if that folder
  // does not exist.
  return WinPath::fileName(path).isEmpty() || QFileInfo(WinPath::toLocal(path)).isDir();
}

}  // namespace

// FormCreate fills the controls, so BuildControls has to run before it.
TProjectDlg::TProjectDlg(QWidget* parent, const QString& listFolder) : QDialog(parent), m_listFolder(listFolder)
{
  setObjectName(QStringLiteral("ProjectDlg"));
  setWindowTitle(QStringLiteral("Проект"));
  BuildControls();
  FormCreate();
}

void TProjectDlg::BuildControls()
{
  // Returns the widget with its own type, so creation, naming and assignment fit in one
  // expression.
  auto named = [](auto* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
  };
  PathProjectNameEdit = named(new QLineEdit(this), "PathProjectNameEdit");
  PathProjectNameButton = named(new QToolButton(this), "PathProjectNameButton");
  ProjectNameEdit = named(new QLineEdit(this), "ProjectNameEdit");
  QvcaDirEdit = named(new QLineEdit(this), "QvcaDirEdit");
  QvcaDirEdit->setReadOnly(true);
  // Shown for information only: the folder follows from the project file's path and is not typed.
  QvcaDirEdit->setEnabled(false);
  BitTableFileName = named(new QLineEdit(this), "BitTableFileName");
  BitTableFileButton = named(new QToolButton(this), "BitTableFileButton");
  BitTableFileButton->setToolTip(QStringLiteral("Открыть файл таблицы битов"));
  NumIter = named(new ClampSpinBox(this, kMinIterations, kMaxIterations), "NumIter");
  // FormCreate stores this 4 with the other preset values, so it is what the first new project is
  // offered, not the 16 of a bare TProject.
  NumIter->setValue(4);
  cbCreateArchieve = named(new QCheckBox(QStringLiteral("Архивировать"), this), "cbCreateArchieve");
  cbCreateArchieve->setChecked(true);
  setHint(cbCreateArchieve, QStringLiteral("При трансляции архивировать файлы схем и проекта и добавлять их в файл данных"));
  cbConvert = named(new QCheckBox(QStringLiteral("Конвертировать "), this), "cbConvert");
  setHint(cbConvert, QStringLiteral("При трансляции конвертировать в UPDATE|При трансляции конвертировать в UPDATE для FlashDrive"));
  cbConvertToText = named(new QCheckBox(QStringLiteral("Создавать текст булевых выражений"), this), "cbConvertToText");
  setHint(cbConvertToText, QStringLiteral("Создавать текстовый qvca.txt"));

  auto* group = named(new QGroupBox(QStringLiteral("Устройство ПЛК"), this), "GroupBoxDevice");
  cboxDeviceQV = named(new QComboBox(group), "cboxDeviceQV");
  setHint(cboxDeviceQV, QStringLiteral("Устройство"));
  LabelVersion = named(new QLabel(QStringLiteral("Версия:"), group), "LabelVersion");
  // QLabel has no double-click signal, so eventFilter catches the event.
  LabelVersion->installEventFilter(this);
  cboxQVversion = named(new QComboBox(group), "cboxQVversion");
  setHint(cboxQVversion, QStringLiteral("Версия ПО ЧПУ QV4"));
  cboxSTMversion = named(new QComboBox(group), "cboxSTMversion");
  setHint(cboxSTMversion, QStringLiteral("Версия миниПЛК"));
  auto* groupLayout = new QGridLayout(group);
  groupLayout->addWidget(cboxDeviceQV, 0, 0, 1, 2);
  groupLayout->addWidget(LabelVersion, 1, 0);
  groupLayout->addWidget(cboxQVversion, 1, 1);
  groupLayout->addWidget(cboxSTMversion, 1, 1);  // the same place: one of the two is shown

  TimeCreateLabel = named(new QLabel(kTimeText, this), "TimeCreateLabel");
  TimeModifyLabel = named(new QLabel(kTimeText, this), "TimeModifyLabel");
  OKBtn = named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");

  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("Путь и имя файла проекта"), this), row++, 0, 1, 2);
  grid->addWidget(withButton(this, PathProjectNameEdit, PathProjectNameButton), row++, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Название проекта (станка)"), this), row++, 0, 1, 2);
  grid->addWidget(ProjectNameEdit, row++, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Путь бинарного файла для ПЛК"), this), row++, 0, 1, 2);
  grid->addWidget(QvcaDirEdit, row++, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Путь и имя файла таблицы битов"), this), row++, 0, 1, 2);
  grid->addWidget(withButton(this, BitTableFileName, BitTableFileButton), row++, 0, 1, 2);
  auto* iterRow = new QHBoxLayout;
  iterRow->addWidget(new QLabel(QStringLiteral("Кол-во итераций:"), this));
  iterRow->addWidget(NumIter);
  iterRow->addStretch(1);
  grid->addLayout(iterRow, row++, 0, 1, 2);
  // The row is not advanced here: the device group starts in the same row and spans three, beside
  // the three check boxes. They take rows 9, 10 and 11, and the times follow in row 12.
  grid->addWidget(cbCreateArchieve, row, 0);
  grid->addWidget(group, row++, 1, 3, 1);
  grid->addWidget(cbConvert, row++, 0);
  grid->addWidget(cbConvertToText, row++, 0);
  auto* times = new QGridLayout;
  times->addWidget(new QLabel(QStringLiteral("Создан:"), this), 0, 0);
  times->addWidget(TimeCreateLabel, 0, 1);
  times->addWidget(new QLabel(QStringLiteral("Изменен:"), this), 1, 0);
  times->addWidget(TimeModifyLabel, 1, 1);
  times->setColumnStretch(1, 1);
  grid->addLayout(times, row++, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addLayout(buttons);
  setMinimumWidth(480);

  // OK is not connected to accept directly, because OKBtnClick may keep the dialog open.
  connect(OKBtn, &QPushButton::clicked, this, &TProjectDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(PathProjectNameButton, &QToolButton::clicked, this, &TProjectDlg::BrowseProjectFile);
  // textEdited comes only from the user's typing, not from setText, so paths the dialog fills in
  // do not count as typed.
  connect(PathProjectNameEdit, &QLineEdit::textEdited, this, [this] { m_pathTyped = true; });
  connect(PathProjectNameEdit, &QLineEdit::editingFinished, this, &TProjectDlg::TakeTypedPath);
  connect(BitTableFileButton, &QToolButton::clicked, this, &TProjectDlg::BrowseBitTable);
  // activated also comes only from the user; code that sets the box has to call
  // UpdateVersionControls itself.
  connect(cboxDeviceQV, &QComboBox::activated, this, &TProjectDlg::cboxDeviceQVSelect);
}

// Prepares the values of the first new project and stores them, so that FormShow can restore them
// after the dialog has shown an existing project.
void TProjectDlg::FormCreate()
{
  LoadDeviceLists();
  Project = nullptr;
  Mode = ModeNew;
  const QString current = QDir::currentPath();
  PathProjectNameEdit->setText(current + QStringLiteral("/MyNewProject.qvp"));
  ProjectNameEdit->setText(QStringLiteral("MyNewProject"));
  QvcaDirEdit->setText(current);
  BitTableFileName->setText(current + QStringLiteral("/MyNewProject.btb"));
  UpdateVersionControls();
  KeepNewProjectValues();
}

// The braces assign by position, so the values must stand in the order of the fields of
// m_newValues.
void TProjectDlg::KeepNewProjectValues()
{
  m_newValues = {PathProjectNameEdit->text(), ProjectNameEdit->text(), QvcaDirEdit->text(),
                 BitTableFileName->text(),    NumIter->takenValue(),          cbCreateArchieve->isChecked(),
                 cbConvert->isChecked(),      cbConvertToText->isChecked()};
}

// The counterpart of KeepNewProjectValues. The device boxes are not part of the stored values;
// FormShow resets them to their first row.
void TProjectDlg::ShowNewProjectValues()
{
  PathProjectNameEdit->setText(m_newValues.path);
  ProjectNameEdit->setText(m_newValues.name);
  QvcaDirEdit->setText(m_newValues.folder);
  BitTableFileName->setText(m_newValues.table);
  NumIter->setValue(m_newValues.iterations);
  cbCreateArchieve->setChecked(m_newValues.archive);
  cbConvert->setChecked(m_newValues.convert);
  cbConvertToText->setChecked(m_newValues.toText);
}

void TProjectDlg::LoadDeviceLists()
{
  m_lists.load(m_listFolder);
  // A row's number in these lists is the DeviceType or DeviceVersion that projects store, so the
  // boxes must show the lists unsorted and complete.
  const std::pair<QComboBox*, DeviceLists::Kind> boxes[] = {
    {cboxDeviceQV, DeviceLists::Devices},
    {cboxQVversion, DeviceLists::CncVersions},
    {cboxSTMversion, DeviceLists::PlcTimings},
  };
  for (const auto& [box, kind] : boxes) {
    box->clear();
    box->addItems(m_lists.list(kind));
    // An empty list leaves nothing selected, which StoreDeviceChoice treats as a missing choice.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
  }
}

int TProjectDlg::Execute()
{
  FormShow();
  const int result = Ui::execDialog(*this);
  // Also done after Cancel: what the user entered for a new project is offered again next time.
  if (Mode == ModeNew)
    KeepNewProjectValues();
  // The pointer is borrowed for one run; dropping it keeps a project closed later from being used
  // here.
  Project = nullptr;
  return result;
}

void TProjectDlg::SetNameEditLook(bool enabled)
{
  ProjectNameEdit->setEnabled(enabled);
  QPalette look = ProjectNameEdit->palette();
  // The colour comes from the dialog's palette, not the edit's own, which this method has already
  // changed on an earlier call.
  look.setColor(QPalette::Base, palette().color(enabled ? QPalette::Base : QPalette::Button));
  ProjectNameEdit->setPalette(look);
}

// Sets up the controls afresh on each run, since one dialog serves all modes. The mode decides
// what is enabled, and the project's values, if any, are filled in afterwards.
void TProjectDlg::FormShow()
{
  // A path typed in an earlier run must not be taken as typed in this one.
  m_pathTyped = false;
  switch (Mode) {
  case ModeOpen:
    setWindowTitle(QStringLiteral("Открыть проект"));
    SetNameEditLook(false);
    PathProjectNameEdit->setEnabled(true);
    BitTableFileName->setEnabled(false);
    break;
  case ModeProperties:
    setWindowTitle(QStringLiteral("Свойства проекта"));
    SetNameEditLook(true);
    PathProjectNameEdit->setEnabled(false);
    BitTableFileName->setEnabled(true);
    break;
  default:
    setWindowTitle(QStringLiteral("Новый проект"));
    SetNameEditLook(true);
    PathProjectNameEdit->setEnabled(true);
    BitTableFileName->setEnabled(false);
    ShowNewProjectValues();
    for (QComboBox* box : {cboxDeviceQV, cboxQVversion, cboxSTMversion})
      box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    // The times of the project shown last belong to no new project.
    TimeCreateLabel->setText(kTimeText);
    TimeModifyLabel->setText(kTimeText);
    UpdateVersionControls();
    break;
  }
  QvcaDirEdit->setEnabled(false);
  // Each browse button follows its edit, so a locked path cannot be changed through the file
  // dialog either.
  PathProjectNameButton->setEnabled(PathProjectNameEdit->isEnabled());
  BitTableFileButton->setEnabled(BitTableFileName->isEnabled());

  // A new project ignores Project here and keeps the preset values shown above.
  if (Project && Mode != ModeNew) {
    NumIter->setValue(Project->NumIterations);
    PathProjectNameEdit->setText(Project->FileName);
    ProjectNameEdit->setText(Project->Name);
    QvcaDirEdit->setText(Project->GetOutputDir());
    BitTableFileName->setText(Project->GetBitTableFile());
    TimeCreateLabel->setText(ProjectFile::dateTimeText(Project->CreateTime));
    TimeModifyLabel->setText(ProjectFile::dateTimeText(Project->ModifyTime));
    cbConvert->setChecked(Project->Convert != 0);
    cbCreateArchieve->setChecked(Project->CreateArchieve != 0);
    cbConvertToText->setChecked(Project->ConvertToText);
    // Comes last as it may correct the project's device and show a message about it.
    LoadDeviceChoice(*Project);
  }
  for (QComboBox* box : {cboxDeviceQV, cboxQVversion, cboxSTMversion})
    box->setEnabled(true);
}

// Stops at the first failure and puts the focus on its field. Folder checks apply to a new project
// only; whether an existing file can be opened is for the load to find out.
bool TProjectDlg::Validate()
{
  const QString path = PathProjectNameEdit->text().trimmed();
  if (path.isEmpty()) {
    Ui::showMessage(QStringLiteral("Не задано имя файла проекта"));
    PathProjectNameEdit->setFocus();
    return false;
  }
  if (Mode == ModeNew && namesFolder(path)) {
    Ui::showMessage(QStringLiteral("%1 - это папка.\nУкажите имя файла проекта.").arg(path));
    PathProjectNameEdit->setFocus();
    return false;
  }
  const QString folder = WinPath::folderOf(WinPath::toLocal(path));
  // A bare file name has no folder part and passes, as it means the current folder.
  if (Mode == ModeNew && !folder.isEmpty() && !QFileInfo(folder).isDir()) {
    Ui::showMessage(QStringLiteral("Папка %1 не существует").arg(folder));
    PathProjectNameEdit->setFocus();
    return false;
  }
  if (BitTableFileName->text().trimmed().isEmpty()) {
    Ui::showMessage(QStringLiteral("Не задано имя файла таблицы битов"));
    BitTableFileName->setFocus();
    return false;
  }
  return true;
}

// The typed path is taken first, because it can still change the name and table file that the
// checks look at. The project name is checked only if the user edited it: setText clears the
// modified mark, so a name loaded from a project or derived from its path passes unasked.
void TProjectDlg::OKBtnClick()
{
  TakeTypedPath();
  if (!Validate())
    return;
  // The project file keeps the name; a name it holds is taken as it is.
  if (ProjectNameEdit->isModified() && !StoredName::Accept(StoredName::Field::ProjectName, ProjectNameEdit->text())) {
    ProjectNameEdit->setFocus();
    return;
  }
  // Without a project the dialog just closes with its values in the controls, ready for
  // ApplyToProject.
  if (Project)
    ApplyToProject(Project);
  accept();
}

// Changes the project in memory and the master table; no project file is written until Save.
void TProjectDlg::ApplyToProject(TProject* project)
{
  if (!project)
    return;
  project->NumIterations = NumIter->takenValue();
  // Before SetBitTable, which completes a bare table name with the folder of FileName.
  project->SetFileName(PathProjectNameEdit->text().trimmed());
  project->Name = ProjectNameEdit->text();
  project->PathQvca = QvcaDirEdit->text();
  // If the table refuses the chosen file, the project keeps its former table while the other
  // values are still taken over.
  project->SetBitTable(BitTableFileName->text().trimmed());
  project->Convert = cbConvert->isChecked() ? 1 : 0;
  project->CreateArchieve = cbCreateArchieve->isChecked() ? 1 : 0;
  project->ConvertToText = cbConvertToText->isChecked();
  StoreDeviceChoice(*project);
  project->Modified = true;
}

// Uses a save dialog so that a file that does not exist yet can be named. Cancel gives an empty
// path, which is passed on as not accepted and changes nothing.
void TProjectDlg::BrowseProjectFile()
{
  const QString chosen = Ui::saveFileName(this, QStringLiteral("Открыть проект"),
                                          WinPath::folderOf(PathProjectNameEdit->text()), kProjectFilter);
  PathProjectNameEditAfterDialog(chosen.isEmpty() ? chosen : withProjectExtension(chosen), !chosen.isEmpty());
}

// Gives a typed path the same treatment as a browsed one. It runs when the edit is finished and
// again from OK; m_pathTyped makes the second call harmless, so a name or table changed in between
// is not overwritten.
void TProjectDlg::TakeTypedPath()
{
  if (!m_pathTyped || !PathProjectNameEdit->isEnabled())
    return;
  m_pathTyped = false;
  QString typed = PathProjectNameEdit->text().trimmed();
  if (typed.isEmpty())
    return;  // OK says that a name is wanted
  // Otherwise the folder, the name and the table file would stay those the
  // dialog showed before, another project's among them, and the new project
  // would write its table into that project's file. A bare name lies in the
  // folder the project would be made in.
  if (namesFolder(typed))
    return;  // OK says that a file is wanted
  // With the current folder /work, typing new gives /work/new and then /work/new.qvp; the name
  // becomes new and the table /work/new.btb.
  if (!QDir::isAbsolutePath(WinPath::toLocal(typed)))
    typed = QDir::cleanPath(QDir::current().absoluteFilePath(WinPath::toLocal(typed)));
  PathProjectNameEditAfterDialog(withProjectExtension(typed), true);
}

// Only fills the edit; the table itself is read when OK applies the values.
void TProjectDlg::BrowseBitTable()
{
  QString chosen = Ui::openFileName(this, QStringLiteral("Открыть файл таблицы битов"),
                                    WinPath::folderOf(BitTableFileName->text()), kTableFilter);
  if (chosen.isEmpty())
    return;
  if (!WinPath::fileName(chosen).contains(u'.'))
    chosen += QStringLiteral(".btb");
  BitTableFileName->setText(chosen);
}

// Derives everything else from the chosen path and overwrites whatever those fields held.
void TProjectDlg::PathProjectNameEditAfterDialog(const QString& chosen, bool accepted)
{
  if (!accepted)
    return;
  m_pathTyped = false;
  PathProjectNameEdit->setText(chosen);
  const QString folder = folderWithoutSeparator(chosen);
  QvcaDirEdit->setText(folder);
  const QString file = WinPath::fileName(chosen);
  // The first dot ends the name: /work/mill.v2.qvp gives the name mill and the table
  // /work/mill.btb. Both callers that accept a path add an extension beforehand, so a dot is
  // present.
  const qsizetype dot = file.indexOf(u'.');
  const QString name = dot < 0 ? QString() : file.left(dot);
  ProjectNameEdit->setText(name);
  BitTableFileName->setText(WinPath::join(folder, name + QStringLiteral(".btb")));
}

void TProjectDlg::cboxDeviceQVSelect()
{
  UpdateVersionControls();
}

// Shows one of the two version boxes, which share a grid cell. Only row 1 of the device list uses
// the timings; all other rows, and no selection, show the version box.
void TProjectDlg::UpdateVersionControls()
{
  const bool plc = cboxDeviceQV->currentIndex() == 1;
  cboxQVversion->setVisible(!plc);
  cboxSTMversion->setVisible(plc);
  LabelVersion->setText(plc ? QStringLiteral("Тайминг(мС):") : QStringLiteral("Версия:"));
}

// Copies the boxes into the project, replacing a missing choice with 0 and telling the user
// afterwards.
void TProjectDlg::StoreDeviceChoice(TProject& project)
{
  bool defaulted = false;
  if (cboxDeviceQV->currentIndex() < 0) {
    project.DeviceType = 0;
    defaulted = true;
  } else {
    project.DeviceType = cboxDeviceQV->currentIndex();
  }
  // Types above 1 have no version list here, so they get version 0 and the message.
  QComboBox* versions = project.DeviceType == 0 ? cboxQVversion : project.DeviceType == 1 ? cboxSTMversion : nullptr;
  if (versions && versions->currentIndex() >= 0) {
    project.DeviceVersion = versions->currentIndex();
  } else {
    project.DeviceVersion = 0;
    defaulted = true;
  }
  // Reads the type and version from the project, so it must follow both assignments.
  ApplyTimerBase(project);
  UpdateVersionControls();
  if (defaulted)
    Ui::showMessage(QStringLiteral("Устройство проекта установлено по умолчанию!\nПроверте настройки проекта!"));
}

// The opposite direction to StoreDeviceChoice. Negative numbers are corrected in the project
// itself; a type beyond the device list changes only what the box shows. Both cases end in the
// message.
void TProjectDlg::LoadDeviceChoice(TProject& project)
{
  bool defaulted = false;
  if (project.DeviceType < 0) {
    project.DeviceType = 0;
    defaulted = true;
  }
  if (project.DeviceType < cboxDeviceQV->count()) {
    cboxDeviceQV->setCurrentIndex(project.DeviceType);
  } else {
    cboxDeviceQV->setCurrentIndex(cboxDeviceQV->count() > 0 ? 0 : -1);
    defaulted = true;
  }
  if (project.DeviceVersion < 0) {
    project.DeviceVersion = 0;
    defaulted = true;
  }
  // Both boxes get the version, whichever is visible. With DeviceVersion 3, a box of five rows
  // selects row 3 and a box of two rows falls back to row 0.
  for (QComboBox* box : {cboxQVversion, cboxSTMversion}) {
    if (project.DeviceVersion < box->count())
      box->setCurrentIndex(project.DeviceVersion);
    else
      box->setCurrentIndex(box->count() > 0 ? 0 : -1);
  }
  ApplyTimerBase(project);
  // Setting the box from code does not emit activated, so the visible version box has to be
  // switched here.
  UpdateVersionControls();
  if (defaulted)
    Ui::showMessage(QStringLiteral("Устройство проекта установлено по умолчанию!\n") + cboxDeviceQV->currentText());
}

// Does nothing while the settings module does not exist.
void TProjectDlg::ApplyTimerBase(const TProject& project)
{
  if (InitModule)
    InitModule->SetTimerBase(m_lists.timerBase(project.DeviceType, project.DeviceVersion));
}

QString TProjectDlg::DeviceQV_GetText(int index) const
{
  // A negative index asks for the device selected now; a row beyond the list gives an empty name,
  // as value() does not fail.
  const QString device = index < 0 ? cboxDeviceQV->currentText() : m_lists.list(DeviceLists::Devices).value(index);
  QString version;
  switch (cboxDeviceQV->currentIndex()) {
  case 0: version = cboxQVversion->currentText(); break;
  case 1: version = cboxSTMversion->currentText() + QStringLiteral(" мС"); break;
  default: version = QStringLiteral("-"); break;
  }
  // Starts with a blank so it can be appended to other text: device A with version 2 gives [A 2]
  // after that blank.
  return QStringLiteral(" [") + device + u' ' + version + u']';
}

// Shows the timing of the project being edited, or of the selected row when there is none.
void TProjectDlg::LabelVersionDblClick()
{
  const int version = Project ? Project->DeviceVersion : cboxSTMversion->currentIndex();
  const QStringList& timings = m_lists.list(DeviceLists::PlcTimings);
  // A row outside the list shows a dash. The text is trimmed and converted, so one that is not a
  // number shows as 0.
  const QString value =
      version >= 0 && version < timings.size() ? QString::number(timings[version].trimmed().toInt()) : QStringLiteral("-");
  Ui::showMessage(QStringLiteral("STMtime=") + value);
}

// Only the double click on the version label is consumed; other events go on to the base class.
bool TProjectDlg::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == LabelVersion && event->type() == QEvent::MouseButtonDblClick) {
    LabelVersionDblClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Clears the global pointer only if it means this dialog, so destroying another instance leaves it
// valid.
TProjectDlg::~TProjectDlg()
{
  if (ProjectDlg == this)
    ProjectDlg = nullptr;
}
