/*
 * Holds the open project in memory and moves it between two files, the project file and the
 * drivers table. Load checks the whole project file before it assigns anything, then reads the
 * table; Save writes the project file first and the table after it. m_boundFile and m_tableBound
 * record which files the memory came from, and both save steps refuse to overwrite an existing
 * file that holds data and is not the recorded one. The table's records are not in the project but
 * in one master table shared through masterTable(), so projects must follow one another, not
 * overlap. List entries may be bare names, which InProjectDir completes with the folder of
 * FileName.
 */
#include "app/Project.h"

#include "app/DeviceLists.h"
#include "app/DriversInfoTable.h"
#include "app/ProjectDlg.h"
#include "app/ProjectFile.h"
#include "platform/IniFile.h"
#include "platform/StoredName.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "settings/InitApp.h"
#include "settings/SharedConsts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <optional>

namespace {

// Borrowed: whoever installs a table must remove it with nullptr before destroying it.
ProjectDriversTable* g_table = nullptr;

// Looked up anew in each method, so an installed table takes effect from the next call.
ProjectDriversTable& masterTable()
{
  return g_table ? *g_table : DriversInfoTable::master();
}

// The configured name once the settings module exists, otherwise the built-in constant.
QString logFileName()
{
  return InitModule ? InitModule->ErrorLogFile : QString::fromUtf16(SharedConsts::ErrorLogFile);
}

// The absolute local form of a stored path, for comparing files.
QString absoluteLocal(const QString& path)
{
  // Empty must stay empty: readProjectFile tests for it, and an empty m_tableBound means that no
  // file is bound.
  if (path.isEmpty())
    return {};
  return QFileInfo(WinPath::toLocal(path)).absoluteFilePath();
}

// Tells a bare name, which belongs in the project folder, from one that brings its own folder.
bool hasFolder(const QString& path)
{
  return !WinPath::folderOf(path).isEmpty();
}

QString userName()
{
  QString name = qEnvironmentVariable("USER");
  // LOGNAME steps in when USER is unset or empty; with neither, the stored user is an empty
  // string.
  if (name.isEmpty())
    name = qEnvironmentVariable("LOGNAME");
  return name.trimmed();
}

void showError(const QString& text)
{
  Ui::messageDlg(text, Ui::MsgType::Error, Ui::Yes);
}

}  // namespace

// Moves no records. An open project's m_tableBound would still describe the former table, so
// install the table before creating a project.
void SetProjectDriversTable(ProjectDriversTable* table)
{
  g_table = table;
}

QString DefaultBitTableName()
{
  return InitModule ? InitModule->BitTableFile : QString::fromUtf16(SharedConsts::BitTableFile);
}

// FileName starts as a bare name, so GetProjectDir yields the current folder for the three paths
// below. It is set in the initializer list because those calls already read it.
TProject::TProject(ProjectOwner* owner)
    : Name(QStringLiteral("Project1")), Owner(owner), FileName(QStringLiteral("Project1.qvp"))
{
  // One clock reading for both, so a new project shows equal times.
  ModifyTime = CreateTime = QDateTime::currentDateTime();
  PathQvca = GetProjectDir();
  BitTable = GetProjectDir() + DefaultBitTableName();
  ErrorFile = GetProjectDir() + logFileName();
  // A new project starts with an empty table named after its own file, never
  // with the records of the project before it.
  ProjectDriversTable& table = masterTable();
  table.Clear();
  // Only the name is set and m_tableBound stays empty: if a table file of this name already
  // exists, SaveDriversTable refuses to replace it with the empty records.
  table.SetFileName(BitTable);
  table.RefreshGrids();
}

// Empties the shared table whichever project filled it. Destroy the old project before creating
// the next one, or this wipes the table the new project has just set up.
TProject::~TProject()
{
  ProjectDriversTable& table = masterTable();
  table.Clear();
  table.RefreshGrids();
}

namespace {

// The project file at path read and checked whole, or nothing after the
// message that says why (shown under the name the caller was given).
std::optional<ProjectFile::Data> readProjectFile(const QString& given, QString& path)
{
  // The path goes out even when the read fails, so callers pass a local variable and take it over
  // only on success.
  path = absoluteLocal(WinPath::resolveExisting(given));
  // isFile also turns away a folder of that name.
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    Ui::showMessage(QStringLiteral("Не найден файл проекта\n") + given);
    return std::nullopt;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    showError(QStringLiteral("Не удалось прочитать файл проекта %1\n%2").arg(path, file.errorString()));
    return std::nullopt;
  }
  const QString dir = WinPath::folderOf(path);
  // Reading one byte past the limit makes an oversized file recognisable by its length without
  // taking all of it into memory.
  ProjectFile::ReadResult read =
      ProjectFile::read(file.read(ProjectFile::kMaxFileSize + 1), dir + DefaultBitTableName(), QDateTime::currentDateTime());
  if (!read.data)
    showError(QStringLiteral("Файл %1 повреждён или не является файлом проекта.\nПроект не загружен.").arg(path));
  return std::move(read.data);
}

}  // namespace

// Runs the same reading and the same messages as Load and drops the result, so the two cannot
// disagree about a file.
bool TProject::CheckProjectFile(const QString& path)
{
  QString resolved;
  return readProjectFile(path, resolved).has_value();
}

// Works in two halves: up to the check of the result nothing in the project changes, and after it
// no step turns back. A refused drivers table therefore does not fail the load; the project opens
// with an empty table.
bool TProject::Load()
{
  QString path;
  const std::optional<ProjectFile::Data> read = readProjectFile(FileName, path);
  if (!read)
    return false;  // nothing to show: the lists were not read

  // Everything is checked: take the file over as a whole.
  const ProjectFile::Data& data = *read;
  // Must come before the paths below: GetProjectDir and InProjectDir derive the folder from
  // FileName.
  FileName = path;
  InputCount = OutputCount = TransitCount = TemporaryCount = ElementCount = TimerCount = 0;
  ModifyTime = data.ModifyTime;
  CreateTime = data.CreateTime;
  Name = data.Name;
  NumIterations = data.NumIterations;
  // Taken from where the file lies now, not from the folder Save wrote into it, so a project moved
  // to another folder finds its place.
  PathQvca = GetProjectDir();
  Convert = data.Convert;
  CreateArchieve = data.CreateArchieve;
  BitTable = data.BitTable;
  ConvertToText = data.ConvertToText;
  DeviceType = data.DeviceType;
  DeviceVersion = data.DeviceVersion;
  ErrorFile = GetProjectDir() + logFileName();
  // Bare names that scheme records and archives carry are opened here.
  QDir::setCurrent(GetProjectDir());
  Files = data.Files;
  DopFiles = data.DopFiles;
  LinkedFiles.clear();
  // Both walks start over, since their positions belonged to the replaced lists.
  m_fileCursor = m_docCursor = 0;
  // From here on MayWriteOver lets Save replace this file, because its lists are now in memory.
  m_boundFile = path;

  // Needs the new FileName and BitTable: a bare table name is completed with the new project
  // folder.
  LoadDriversTable(InProjectDir(BitTable));
  // The dialog brings its boxes in line with the device and sets the timer base itself. Without a
  // dialog only the timer base is left to set.
  if (ProjectDlg)
    ProjectDlg->LoadDeviceChoice(*this);
  else if (InitModule)
    InitModule->SetTimerBase(DeviceLists::programLists().timerBase(DeviceType, DeviceVersion));
  Modified = true;
  Refresh();
  return true;
}

// Ends in one of three states: file read and bound, file refused with the table empty and
// nameless, or file missing with the table empty but named.
void TProject::LoadDriversTable(const QString& path)
{
  ProjectDriversTable& table = masterTable();
  table.Clear();
  // Unbound before the attempt, so that each way out except a successful read leaves no file
  // bound.
  m_tableBound.clear();
  const QString resolved = WinPath::resolveExisting(path);
  if (QFileInfo(resolved).isFile()) {
    // A table that refuses its file stays empty and without a name: the
    // refused file is never written over.
    if (table.LoadFromFile(resolved))
      m_tableBound = absoluteLocal(resolved);
    else
      table.Clear();
  } else {
    // The table reports the missing file; the next save creates it.
    (void)table.LoadFromFile(resolved);
    // The name has to be set here because Clear removed it and a failed load leaves the name as it
    // was.
    table.SetFileName(path);
  }
  table.RefreshGrids();
}

// Overwriting is allowed when there is no file, when the file is the bound one, when it is blank,
// or when it is a valid project file with both lists empty. A file that cannot be read or parsed
// is refused, as its content cannot be judged.
bool TProject::MayWriteOver(const QString& path) const
{
  // The comparison is textual, so path must come through absoluteLocal, as m_boundFile does.
  if (!QFileInfo::exists(path) || path == m_boundFile)
    return true;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    showError(QStringLiteral("Не удалось прочитать файл проекта %1\n%2").arg(path, file.errorString()));
    return false;
  }
  const QByteArray bytes = file.read(ProjectFile::kMaxFileSize + 1);
  if (bytes.trimmed().isEmpty())
    return true;
  // Read only to look at the two lists, so no default table name is supplied.
  const ProjectFile::ReadResult read = ProjectFile::read(bytes, QString(), QDateTime::currentDateTime());
  if (!read.data) {
    showError(QStringLiteral("Файл %1 не является файлом проекта и не будет перезаписан.").arg(path));
    return false;
  }
  if (read.data->Files.isEmpty() && read.data->DopFiles.isEmpty())
    return true;
  showError(QStringLiteral("Файл проекта %1 содержит списки схем и документов, которые этот проект не загружал.\n"
                           "Файл не перезаписан.")
                .arg(path));
  return false;
}

// The reverse of InProjectDir. With the project in /work/p/, the entry /work/p/one becomes one,
// while /work/q/one keeps its path. Bare names let the project folder be moved as a whole.
QString TProject::ListKey(const QString& entry) const
{
  return WinPath::folderOf(entry) == GetProjectDir() ? WinPath::fileName(entry) : entry;
}

// The refusals come first, before the ini file is touched. m_boundFile and Modified change only
// after a successful write, so a failed save leaves the project marked as it was.
bool TProject::Save()
{
  if (FileName.isEmpty()) {
    Ui::showMessage(QStringLiteral("Не задано имя файла проекта"));
    return false;
  }
  const QString path = absoluteLocal(FileName);
  // The read-only attribute is the owner's write permission: even a user who
  // may write anyway (root) keeps off a file marked so.
  const QFileInfo info(path);
  if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))) {
    Ui::showMessage(QStringLiteral(" Невозможно записать файл проекта ") + FileName);
    return false;
  }
  if (!MayWriteOver(path))
    return false;

  using namespace ProjectFile;
  IniFile ini(path);
  // StoredName::Field::ProjectName; the lists below, StoredName::Field::ProjectScheme.
  ini.writeString(kSectionProject, kName, Name);
  ini.writeString(kSectionProject, kPathQvca, GetProjectDir());
  ini.writeString(kSectionProject, kErrorFile, ErrorFile);
  ini.writeInteger(kSectionProject, kNumIterations, NumIterations);
  ini.writeInteger(kSectionProject, kConvert, Convert);
  // The time of writing goes to the file only; the ModifyTime member keeps the value of the last
  // load.
  ini.writeString(kSectionProject, kModifyTime, dateTimeText(QDateTime::currentDateTime()));
  ini.writeString(kSectionProject, kCreateTime, dateTimeText(CreateTime));
  ini.writeInteger(kSectionProject, kCreateArchieve, CreateArchieve);
  ini.writeString(kSectionProject, kLastSavePC, QSysInfo::machineHostName().trimmed());
  ini.writeString(kSectionProject, kLastSaveUser, userName());
  ini.writeBool(kSectionProject, kConvertToText, ConvertToText);
  ini.writeInteger(kSectionProject, kDeviceType, DeviceType);
  ini.writeInteger(kSectionProject, kDeviceVersion, DeviceVersion);
  // Each entry is a key with its position as the value: the list one, two is written as one=0 and
  // two=1. The section is erased first, or entries removed from the list would stay in the file.
  ini.eraseSection(kSectionFiles);
  for (int i = 0; i < Files.size(); ++i)
    ini.writeInteger(kSectionFiles, ListKey(Files[i]), i);
  ini.eraseSection(kSectionDopFiles);
  for (int i = 0; i < DopFiles.size(); ++i)
    ini.writeInteger(kSectionDopFiles, ListKey(DopFiles[i]), i);
  ini.writeString(kSectionProject, kBitTable, ListKey(BitTable));
  QString error;
  if (!ini.save(&error)) {
    showError(QStringLiteral("Ошибка записи файла проекта %1\n%2").arg(path, error));
    return false;
  }
  m_boundFile = path;
  Modified = false;
  Refresh();
  // The project file is already written at this point, so false from here concerns the drivers
  // table alone.
  return SaveDriversTable();
}

// Writes the master table under its own name, or under the project's BitTable when the table has
// none.
bool TProject::SaveDriversTable()
{
  ProjectDriversTable& table = masterTable();
  const QString path = GetBitTableFile();
  if (path.isEmpty())
    return true;
  const QString local = absoluteLocal(WinPath::resolveExisting(path));
  // An existing file is replaced only if its records were read into the table. A file refused at
  // load left m_tableBound empty, so it is stopped here.
  if (QFileInfo::exists(local) && local != m_tableBound) {
    showError(QStringLiteral("Таблица битов %1 не была загружена и не перезаписана.").arg(path));
    return false;
  }
  // Without a name the call below would get an empty path; this is the state after a refused load.
  if (table.GetFileName().isEmpty())
    table.SetFileName(path);
  if (!table.SaveToFile(table.GetFileName()))
    return false;
  // The file exists now, so without this binding the next save would refuse it.
  m_tableBound = local;
  return true;
}

// Leaves m_boundFile alone on purpose of the overwrite check: a save under the new name has to
// pass MayWriteOver like any other file.
void TProject::SetFileName(const QString& path)
{
  FileName = path;
  // The compile log lies beside the project's file, as after a load.
  ErrorFile = GetProjectDir() + logFileName();
  Modified = true;
}

QString TProject::GetProjectDir() const
{
  const QString folder = WinPath::folderOf(FileName);
  // With FileName p.qvp and the current folder /work, the result is /work/, so callers can append
  // a name directly.
  if (folder.isEmpty())
    return QDir::currentPath() + u'/';
  return folder;
}

QString ProjectOrCurrentDir(const TProject* project)
{
  return project ? project->GetProjectDir() : QDir::currentPath();
}

QString TProject::GetOutputDir() const
{
  return PathQvca.trimmed().isEmpty() ? GetProjectDir() : PathQvca;
}

// An empty name stays empty; prefixed, it would turn into the project folder and pass for a file
// name.
QString TProject::InProjectDir(const QString& name) const
{
  return hasFolder(name) || name.isEmpty() ? name : GetProjectDir() + name;
}

QString TProject::GetErrorFilePath() const
{
  return InProjectDir(ErrorFile);
}

// The table's own name wins over BitTable, which counts only while the table is nameless.
QString TProject::GetBitTableFile() const
{
  const QString name = masterTable().GetFileName();
  return name.isEmpty() ? InProjectDir(BitTable) : name;
}

// Three cases: the bound file is kept unread, another existing file is loaded and bound, and a
// missing file only renames the table. In the last case m_tableBound keeps the old file, and
// SaveDriversTable lets the write through because the new one does not exist yet.
void TProject::SetBitTable(const QString& name)
{
  ProjectDriversTable& table = masterTable();
  const QString path = InProjectDir(name);
  const QString resolved = WinPath::resolveExisting(path);
  if (QFileInfo(resolved).isFile()) {
    // The file the table was read from is not read again: what the table
    // holds (edits applied since the last save) is newer, and a reload
    // would drop it. A file the table refuses (with its message) changes
    // nothing: the project keeps its table and the file it belongs to.
    const QString local = absoluteLocal(resolved);
    if (local != m_tableBound) {
      if (!table.LoadFromFile(resolved))
        return;
      m_tableBound = local;
    }
  } else {
    // A new file: the next save writes the current records into it.
    table.SetFileName(path);
  }
  BitTable = name;
  Modified = true;
  table.RefreshGrids();
}

// Checks neither for duplicates nor for names the project file cannot keep; ask ContainsFile and
// AcceptFileEntry first.
void TProject::AddFile(const QString& name, bool scheme)
{
  (scheme ? Files : DopFiles) << InProjectDir(name);
  Modified = true;
  Refresh();
}

bool TProject::AcceptFileEntry(const QString& name) const
{
  // Tests the entry in the form Save will write: a bare name inside the project folder, the whole
  // path outside it.
  const QString entry = ListKey(InProjectDir(name));
  const QString refusal = StoredName::Refusal(StoredName::Field::ProjectScheme, entry);
  if (refusal.isEmpty())
    return true;
  Ui::showMessage(QStringLiteral("Файл ") + entry + QStringLiteral(" нельзя добавить в проект. ") + refusal);
  return false;
}

// An index outside the list is ignored and does not mark the project modified.
void TProject::RemoveFile(int index, bool scheme)
{
  QStringList& list = scheme ? Files : DopFiles;
  if (index < 0 || index >= list.size())
    return;
  list.removeAt(index);
  Modified = true;
  Refresh();
}

void TProject::MoveFileUp(int i)
{
  if (i > 0 && i < Files.size())
    Files.swapItemsAt(i, i - 1);
}

void TProject::MoveFileDown(int i)
{
  if (i >= 0 && i + 1 < Files.size())
    Files.swapItemsAt(i, i + 1);
}

// Entries are matched by file name alone, whatever their folder, and each match is replaced by
// newName exactly as given.
void TProject::RenameFile(const QString& newName, const QString& oldName)
{
  const QString oldFile = WinPath::fileName(oldName);
  bool replaced = false;
  for (QString& entry : Files) {
    if (WinPath::fileName(entry) == oldFile) {
      entry = newName;
      replaced = true;
    }
  }
  if (replaced)
    Modified = true;
  Refresh();
}

// A file of the same name in another folder counts as contained. Only the scheme list is searched.
bool TProject::ContainsFile(const QString& name) const
{
  const QString file = WinPath::fileName(name);
  for (const QString& entry : Files) {
    if (entry == name || WinPath::fileName(entry) == file)
      return true;
  }
  return false;
}

// Accepts a bare name or a full path; an empty string means that the list has no such entry.
QString TProject::GetFullPath(const QString& name, bool scheme) const
{
  const QString file = WinPath::fileName(name);
  for (const QString& entry : scheme ? Files : DopFiles) {
    if (WinPath::fileName(entry) == file || entry == name)
      return InProjectDir(entry);
  }
  return {};
}

// Starts a walk that NextFile continues until it returns an empty string. The position is a
// member, so two walks over the schemes cannot be nested, and removing entries during a walk
// shifts it.
QString TProject::FirstFile()
{
  m_fileCursor = 0;
  return NextFile();
}

QString TProject::NextFile()
{
  return m_fileCursor < Files.size() ? Files[m_fileCursor++] : QString();
}

QString TProject::FirstDopFile()
{
  m_docCursor = 0;
  return NextDopFile();
}

QString TProject::NextDopFile()
{
  return m_docCursor < DopFiles.size() ? DopFiles[m_docCursor++] : QString();
}

// Appends to list without clearing it, unlike GetAllFiles. The first argument is not used.
bool TProject::ListFileNames(const QString&, QStringList& list, bool scheme) const
{
  for (const QString& entry : scheme ? Files : DopFiles)
    list << WinPath::fileName(entry);
  return true;
}

void TProject::GetAllFiles(QStringList& list, bool withDocuments) const
{
  list.clear();
  for (const QString& entry : Files)
    list << GetFullPath(entry, true);
  list << LinkedFiles;
  if (!withDocuments)
    return;
  for (const QString& entry : DopFiles) {
    // The compile log is output, not a document. The test looks for err.log anywhere in the entry,
    // case included.
    if (!entry.contains(QLatin1String("err.log")))
      list << GetFullPath(entry, false);
  }
}

void TProject::AddLinkedFile(const QString& name)
{
  LinkedFiles << InProjectDir(name);
}

void TProject::AddLinkedFiles(const QStringList& list)
{
  for (const QString& name : list)
    AddLinkedFile(name);
}

void TProject::ClearLinkedFiles()
{
  LinkedFiles.clear();
}

// Needs the project file on disk: a new project appears in the owner's list only once it has been
// saved.
void TProject::Refresh()
{
  if (Owner && QFileInfo::exists(absoluteLocal(FileName)))
    Owner->FillProjectFileList(this);
}
