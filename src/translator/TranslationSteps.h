#pragma once

#include <QString>
#include <QStringList>

class TLogFile;
class TScheme;
class TTranslatorProgress;

// Steps that the project and the single-scheme translations share: the list
// file names, the driver lines of the master table, the calls of the
// conversion library and the small progress and file helpers.
namespace TranslationSteps {

// The temporary list files of a run: the settings' file names in a folder,
// each name prefixed (the single-scheme run puts the scheme's name first).
struct ListPaths {
  QString driverTypeFile;
  QString driverFile;
  QString signalFile;
  QString commentFile;
  QString elementFile;
  QString equationFile;
};
ListPaths listPaths(const QString& folder, const QString& prefix);
// The settings' data-file name ("qvca.dat" by default).
QString dataFileName();

// The lines of the master drivers table as the conversion library reads
// them: "name in|out type ADDRESS bits interrupt" and "type number".
QStringList driverLines();
QStringList driverTypeLines();

// Saves a list file; a file that cannot be written is an error of the run
// (logged and counted in errors), since the library would otherwise compile
// an old file left in its place. True when written.
bool saveListFile(TLogFile& log, const QStringList& lines, const QString& path, int& errors);

// The project run's call of the conversion library: announcement, data
// file, debug copy and, when asked, the flash-drive conversion. Errors are
// counted in log.ErrorCount.
struct ProjectOutput {
  QString dataFile;
  QString debugFile;
  QString logPath;
  quint16 iterations = 0;
  quint8 code = 0;
  bool convert = false;
};
void callProjectLibrary(TLogFile& log, const ListPaths& lists, const ProjectOutput& output);

// The single-scheme run's call: the debug output only. Returns the number of
// errors to count (0 on success).
int callSchemeLibrary(TLogFile& log, const ListPaths& lists, const QString& output, const QString& logPath,
                      bool isExport);

// The order that a run has just set by names, at the user's word, is kept
// beyond the run: the window showing the scheme takes it and saves, or the
// run's own document of the file is saved. Otherwise the window would write
// its old numbers back and the next translation would ask again.
void keepOrderByNames(TScheme& scheme);

// Deletes a file when it exists; false when it is still there afterwards.
bool removeFile(const QString& path);
// Starts the text viewer on the compile log.
void showLog(const QString& path);

// The progress window of the translations, or a stand-in that does nothing.
TTranslatorProgress& translationProgress();
TTranslatorProgress& checkProgress();

}  // namespace TranslationSteps
