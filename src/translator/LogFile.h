#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QByteArray;
class TScheme;
struct EquationPin;
class TTranslatorProject;

// The translator: the compile log of the last translation with its error
// count and warnings flag, the folder of the temporary list files, and the
// text lists that the scheme model fills and the translator writes out.
// Exactly one exists, owned by the main window; all calls come from the
// user-interface thread. The translation runs themselves live in the
// translator's other files.
class TLogFile
{
public:
  // WorkDir is the process's current folder; every list empty; no errors.
  TLogFile();
  ~TLogFile();
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;

  // The compile log: one entry per AddLine or AddError call; an entry may hold
  // CR LF pairs of its own.
  QStringList Log;
  // The equations text; present only while a translation generates it.
  std::unique_ptr<QStringList> BoolList;
  // Errors of the current or last project translation; 0 means it succeeded.
  qint32 ErrorCount = 0;
  // A translation met a warning (an unordered scheme, a signal-check finding).
  bool Warnings = false;
  // Folder of the temporary list files; empty or ending in a separator.
  QString WorkDir;

  // The lists of a project translation: element blocks, signal lines (reused
  // for the driver and driver-type lines), comment lines.
  QStringList ElementList;
  QStringList SignalList;
  QStringList CommentList;
  // The same three lists for a single-scheme translation; they exist only
  // while such a run lasts (CreateSchemeLists / FreeSchemeLists).
  std::unique_ptr<QStringList> SchemeElementList;
  std::unique_ptr<QStringList> SchemeSignalList;
  std::unique_ptr<QStringList> SchemeCommentList;

  // Stores the path with a trailing "\" appended when it ends in no separator
  // ("/" when the path uses only "/"); an empty path stays empty.
  void SetWorkDir(const QString& path);
  void AddLine(const QString& text);
  void AddError(const QString& text);

  void CreateSchemeLists();
  void FreeSchemeLists();

  // The compile-log file is the channel to the conversion libraries: the log
  // is saved before each call (one line per entry, CR LF, Windows-1251) and
  // read back after it. Saving is atomic; false with the reason otherwise.
  [[nodiscard]] bool SaveLog(const QString& path, QString* error = nullptr) const;
  // Replaces Log by the lines of the file; false (Log unchanged) when the file
  // cannot be read.
  [[nodiscard]] bool LoadLog(const QString& path);

  // A string list written as one CR LF-terminated Windows-1251 line per
  // entry, as the list files and the compile log are.
  static QByteArray ListToBytes(const QStringList& lines);
  // The reverse: lines split at CR LF, a lone CR or a lone LF; a final line
  // end adds no empty entry.
  static QStringList BytesToList(const QByteArray& bytes);
  // The index of the first entry equal to text with letter case ignored, -1
  // when none: the string lists' own lookup.
  static qsizetype IndexOfText(const QStringList& list, const QString& text, qsizetype from = 0);
  // Writes a list file (atomically); false with the reason otherwise.
  [[nodiscard]] static bool SaveList(const QStringList& lines, const QString& path, QString* error = nullptr);

  // Translations -----------------------------------------------------------------
  // The open project into the controller's data file and its debug copy. code
  // goes to the conversion library unchanged; without askUpload a run
  // without errors ends silently. Results: ErrorCount, Warnings, the compile
  // log, the list and data files and the project's statistics.
  void TranslateProject(TTranslatorProject* project, quint8 code, bool askUpload);
  // The scheme of an open editor window into a debug data file of its own in
  // folder; the compile log goes to logPath. True when the run counted no
  // error. The export variant serves the CASE-forming window.
  bool TranslateScheme(const QString& folder, const QString& logPath, TScheme* scheme);
  bool TranslateSchemeExport(const QString& folder, const QString& logPath, TScheme* scheme);

  // After a project translation without errors: writes the packed data file
  // (the data file with the sources archive behind it) in the project
  // folder. Nothing happens after errors or without the data file; a failure
  // keeps the previous packed file and is reported in the compile log and a
  // message.
  void AppendSourcesArchive(TTranslatorProject* project, const QString& archive);

  // Signal and bit checks ----------------------------------------------------------
  // No signal driven by two outputs; every signal of the reference list both
  // driven and read. True when anything was reported.
  bool CheckSignals(const QStringList& elementList, const QStringList& referenceList);
  // Some line of the list, trimmed of blanks and control characters, is name.
  static bool ContainsText(const QString& name, const QStringList& list);
  // Rebuilds the comment lines in the order of the master table's bits.
  void OrderCommentsByDriverTable(QStringList& comments);
  // Groups the comment lines by driver, sorted by bit, reporting bits that two
  // signals share (true then); driverLines become name=0 / name=1 lines.
  bool CheckDriverBits(QStringList& comments, QStringList& driverLines);
  bool CheckBitsOfDriver(const QString& driverName, const QStringList& comments, QStringList& out);
  // The driver name of a comment line: its third ";"-separated field.
  static QString GetDriverField(const QString& line);

  // Equations text ---------------------------------------------------------------
  // Appends the equations text of every block of the element list to
  // BoolList (made here when the caller has not): one or more entries per
  // element, an entry holding CR LF pairs where it makes several lines. A
  // block that cannot be read whole gets an error entry and the walk goes
  // on; nothing is read past the list's end.
  void GenerateEquations(const QStringList& elementList);
  // The pin entries of the block whose header is at header: the signal's
  // name followed by "=1" for an inverted pin, "=0" otherwise, inputs and
  // outputs each in line order (a case table's "%%" lines after the header
  // are passed over). Returns the number of pin lines read. The writers
  // below take the same pins as EquationPin views into the list.
  static int ReadElementPins(QStringList& inputs, QStringList& outputs, const QStringList& list, qsizetype header);
  // A pin entry inside an equation: the signal's name, "/" before it when
  // inverted; an unconnected pin reads "1" or "0". complement inverts the
  // sense once more.
  static QString FormatSignalRef(const QString& entry, bool complement);
  // The entry is an unconnected pin ("_null_in_" or "_null_out_").
  static bool IsConstantSignal(const QString& entry);
  // The lines of the gates, triggers, counters, decoder, register, byte
  // comparator, commutator and filter (kind: ElementKeywords index); any
  // other kind gets the error entry of an unknown kind with its index. An
  // element that lacks a pin its kind's line names gets only an error entry
  // and a line in the compile log.
  void WriteElementEquations(int kind, const QString& name, const QList<EquationPin>& inputs,
                             const QList<EquationPin>& outputs, QStringList& text);
  // A case table's head, table and end entries, its table read from the
  // parameter lines after header. Returns the number of parameter lines.
  static int WriteCaseBlock(int kind, const QList<EquationPin>& inputs, const QList<EquationPin>& outputs,
                            QStringList& text, qsizetype header, const QStringList& list);
  // A state machine's entries, read from its lines from first on (the line
  // after its pins) up to the block's empty line. Returns the number read.
  static int WriteFsmBlock(const QString& name, const QList<EquationPin>& inputs, const QList<EquationPin>& outputs,
                           QStringList& text, qsizetype first, const QStringList& list);

private:
  friend class TProjectRun;
  friend class TSchemeRun;
  friend class TEquationWalk;

  // False, with the element's error entry and log line, when it lacks a pin
  // that its kind's line names.
  bool HasPinsOfKind(int kind, const QString& name, const QList<EquationPin>& inputs,
                     const QList<EquationPin>& outputs, QStringList& text);

  // The two runs share this; isExport selects the export variant.
  bool RunSchemeTranslation(const QString& folder, const QString& logPath, TScheme* scheme, bool isExport);
  // One bit collision: shown (shortBox: without the blanks of the log line)
  // and logged.
  void ReportSharedBit(const QString& driverName, const QString& a, const QString& b, int bit, bool shortBox);
};
