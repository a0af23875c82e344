#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TProject;

// The window that shows a project's lists (the main window). The project
// tells it to rebuild them after every change of the lists.
class ProjectOwner
{
public:
  virtual ~ProjectOwner() = default;
  virtual void FillProjectFileList(TProject* project) = 0;
};

// What the project needs of the master drivers table that the pin/driver
// dialog owns: its file name, load, save, and emptying when a project ends.
// Without one installed, the project uses the pin/driver dialog's master
// table (DriversInfoTable::master); tests install their own.
class ProjectDriversTable
{
public:
  virtual ~ProjectDriversTable() = default;
  virtual QString GetFileName() const = 0;
  virtual void SetFileName(const QString& path) = 0;
  // Replaces the records with those of the file; reports its own refusals
  // and returns false then (the records and file name stay as they were).
  [[nodiscard]] virtual bool LoadFromFile(const QString& path) = 0;
  // Writes the records to the table's own file name; reports a failure.
  [[nodiscard]] virtual bool SaveToFile(const QString& path) = 0;
  // No records and no file name.
  virtual void Clear() = 0;
  // Shows the table's records in the pin/driver dialog again.
  virtual void RefreshGrids() = 0;
};

// Installs the master table (not owned); nullptr removes it.
void SetProjectDriversTable(ProjectDriversTable* table);

// The open project: its scheme files, additional documents, the state-machine
// and symbol files its schemes reach, its device, translation options, the
// statistics of the last translation and its drivers-table file. The main
// window owns exactly one while a project is open. The file is opened only
// for the moment of a load or a save.
//
// A project is tied to the file it was loaded from or saved to: it never
// writes over a project file whose lists it has not read, so a failed load
// can never wipe a project's file lists. Creating a project and ending one
// empty the master drivers table, so that no project inherits the table of
// the one before.
class TProject
{
public:
  explicit TProject(ProjectOwner* owner = nullptr);
  ~TProject();
  TProject(const TProject&) = delete;
  TProject& operator=(const TProject&) = delete;

  // Statistics of the last project translation; never stored.
  qint32 InputCount = 0;
  qint32 OutputCount = 0;
  qint32 TransitCount = 0;
  qint32 TemporaryCount = 0;
  qint32 ElementCount = 0;
  qint32 TimerCount = 0;

  qint32 DeviceType = 0;     // 0 the CNC family, 1 the PLC family, more from the device list
  qint32 DeviceVersion = 0;  // index into the version or timing list of the family
  qint32 Convert = 0;        // flag: convert the data file for the flash drive
  bool ConvertToText = false;
  qint32 CreateArchieve = 1;  // flag: pack the sources after a translation without errors
  qint32 NumIterations = 16;  // the translation accepts 1 to 32
  QString Name;
  QDateTime ModifyTime;  // of the last save, as the last load read it
  QDateTime CreateTime;
  bool Modified = false;
  QStringList Files;        // scheme files in project order, full paths as a rule
  QStringList DopFiles;     // additional documents
  QStringList LinkedFiles;  // state-machine and symbol files; filled by the translator
  ProjectOwner* Owner;      // borrowed; nullptr: no list is refreshed
  QString PathQvca;         // folder of the data files
  QString FileName;         // the project file
  QString BitTable;         // the drivers-table file as given; a bare name lies in the project folder
  QString ErrorFile;        // the compile log; a bare name lies in the project folder

  // Reads FileName. Refuses (with a message, returning false and changing
  // nothing but what a missing file leaves) a file that is missing,
  // unreadable, damaged or no project file; otherwise takes over every value,
  // makes the project folder the current folder and loads the drivers table.
  [[nodiscard]] bool Load();
  // Whether Load would take the file at path; shows Load's message when not.
  // Reads the file only: no project, table or folder changes.
  [[nodiscard]] static bool CheckProjectFile(const QString& path);
  // Writes FileName and the drivers table. False, with a message and the
  // old file intact, when it could not or must not write.
  [[nodiscard]] bool Save();

  void SetFileName(const QString& path);
  // The folder of FileName, ending with a separator; the current folder when
  // FileName has none.
  QString GetProjectDir() const;
  QString GetOutputDir() const;
  QString GetErrorFilePath() const;
  QString GetBitTableFile() const;
  void SetBitTable(const QString& name);

  void AddFile(const QString& name, bool scheme);
  // Whether the project file can keep the file's entry as it is (its name,
  // or its path outside the project's folder: StoredName); when not, says
  // why, and the file must not be added.
  [[nodiscard]] bool AcceptFileEntry(const QString& name) const;
  void RemoveFile(int index, bool scheme);
  void MoveFileUp(int i);
  void MoveFileDown(int i);
  void RenameFile(const QString& newName, const QString& oldName);
  bool ContainsFile(const QString& name) const;
  QString GetFullPath(const QString& name, bool scheme) const;
  int GetFileCount() const { return int(Files.size()); }
  QString FirstFile();
  QString NextFile();
  QString FirstDopFile();
  QString NextDopFile();
  bool ListFileNames(const QString& name, QStringList& list, bool scheme) const;
  void GetAllFiles(QStringList& list, bool withDocuments) const;
  void AddLinkedFile(const QString& name);
  void AddLinkedFiles(const QStringList& list);
  void ClearLinkedFiles();
  void Refresh();

  // A bare name (no folder part) prefixed with the project folder.
  QString InProjectDir(const QString& name) const;

private:
  [[nodiscard]] bool MayWriteOver(const QString& path) const;
  void LoadDriversTable(const QString& path);
  [[nodiscard]] bool SaveDriversTable();
  QString ListKey(const QString& entry) const;

  int m_fileCursor = 0;
  int m_docCursor = 0;
  QString m_boundFile;   // the project file whose content this project holds
  QString m_tableBound;  // the table file whose records the master table holds
};

// The file name of the drivers table that a project falls back to when it
// has none.
QString DefaultBitTableName();
// Where the frame's file dialogs start: the project's folder, or the
// current folder while no project is open.
QString ProjectOrCurrentDir(const TProject* project);
