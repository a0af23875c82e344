// The project translation: every scheme of the project read without a
// window, checked, described into the list files and handed to the
// conversion library; the run ends with its report to the user.
#include "translator/LogFile.h"

#include "platform/BusyGuard.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"
#include "translator/ListCollector.h"
#include "translator/TranslationSteps.h"
#include "translator/TranslatorHost.h"

#include <QDateTime>
#include <QLocale>

#include <exception>
#include <memory>

using namespace TranslationSteps;

// One run of TLogFile::TranslateProject.
class TProjectRun
{
public:
  // The object serves a single run and borrows the log and the project, so both must outlive it.
  TProjectRun(TLogFile& log, TTranslatorProject& project, quint8 code);
  void Execute(bool askUpload);

private:
  void Start();
  void WriteHeader();
  bool CheckIterations();
  void ReadSchemes();
  // False when the run stops after this scheme.
  bool ReadScheme(const QString& path);
  bool LoadScheme(TScheme& scheme, const QString& path);
  void CheckOrder(TScheme& scheme, const QString& path);
  void CheckSignals();
  // False when a list file could not be written or the bits collide.
  bool WriteListFiles();
  void WriteEquations();
  // True when no driver bits collide, the reverse of what TLogFile::CheckDriverBits returns.
  bool CheckBits();
  void Finish(bool askUpload);

  TLogFile& m_log;
  TTranslatorProject& m_project;
  const quint8 m_code;
  TTranslatorProgress& m_progress;
  // Filled by the collector through a pointer, so it has to live as long as m_lists.
  TTranslatorProject::Statistics m_stats;
  // Holds on to the log's three lists; it is created in Start, after they are emptied.
  std::unique_ptr<TListCollector> m_lists;
  ListPaths m_paths;
  QString m_dataFile;
  QString m_debugFile;
  QString m_logPath;
  quint16 m_iterations = 0;
};

TProjectRun::TProjectRun(TLogFile& log, TTranslatorProject& project, quint8 code)
    : m_log(log), m_project(project), m_code(code), m_progress(translationProgress())
{
}

// Runs the stages in a fixed order, each depending on the log's ErrorCount staying 0. Whether they
// finish, stop early or throw, control reaches SetStatistics and Finish, so the log is saved and
// the user gets a report in one place.
void TProjectRun::Execute(bool askUpload)
{
  try {
    // Its scope is the try block, so it is gone before Finish opens its dialogs.
    const BusyGuard busy;
    Start();
    WriteHeader();
    if (CheckIterations()) {
      m_log.AddLine(QStringLiteral("Чтение и обработка файлов проекта:"));
      ReadSchemes();
      if (m_log.ErrorCount == 0) {
        CheckSignals();
        if (WriteListFiles()) {
          callProjectLibrary(m_log, m_paths,
                             {m_dataFile, m_debugFile, m_logPath, m_iterations, m_code, m_project.Convert()});
          // The last of the steps promised in Start: three for each scheme, then one each in
          // CheckSignals, WriteListFiles and here. Four schemes make 3 * 4 + 3 = 15.
          m_progress.Step();
          m_progress.Repaint();
        }
      }
    }
  } catch (const std::exception& e) {
    // The end of the run still happens: the log is saved and the data file
    // of a failed run removed.
    m_log.AddLine(QStringLiteral("Ошибка в программе! ") + QString::fromLocal8Bit(e.what()));
    ++m_log.ErrorCount;
  } catch (...) {
    m_log.AddLine(QStringLiteral("Ошибка в программе!"));
    ++m_log.ErrorCount;
  }
  // After an early stop these are the figures of the schemes handled so far.
  m_project.SetStatistics(m_stats);
  Finish(askUpload);
}

// Clears what the previous run left in the log and the project. It must come first: the later
// stages append to these lists, and the paths used by Finish are set here.
void TProjectRun::Start()
{
  m_log.Warnings = false;
  m_log.ElementList.clear();
  m_log.SignalList.clear();
  m_log.CommentList.clear();
  m_log.Log.clear();
  m_lists = std::make_unique<TListCollector>(m_log.ElementList, m_log.SignalList, m_log.CommentList, &m_stats);
  m_project.ClearLinkedFiles();
  // m_stats still has its initial values here, so the project drops the figures of the previous
  // run before reading starts.
  m_project.SetStatistics(m_stats);

  m_progress.SetMax(3 * m_project.GetFileCount() + 3);
  m_progress.SetPosition(0);
  m_progress.Show();

  m_log.ErrorCount = 0;
  const QString folder = m_project.GetProjectDir();
  m_log.SetWorkDir(folder);
  // The empty name asks for the project's own set of list files; the single-scheme run passes the
  // scheme's name instead.
  m_paths = listPaths(m_log.WorkDir, QString());
  m_dataFile = WinPath::join(folder, dataFileName());
  m_debugFile = WinPath::join(folder, QStringLiteral("Debu") + dataFileName());
  m_logPath = m_project.GetErrorFilePath();
}

void TProjectRun::WriteHeader()
{
  TTranslatorHost* host = TranslatorHost();
  m_log.AddLine(QStringLiteral("Velkator version: ") + (host ? host->VersionText() : QString()));
  m_log.AddLine(QStringLiteral("Device: ") + QString::number(m_project.DeviceType()) + u'.' +
                QString::number(m_project.DeviceVersion()));
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  m_log.AddLine(QStringLiteral("Time: ") + locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                locale.toString(now.time(), QLocale::LongFormat));
  m_log.AddLine(QStringLiteral("------------------------------------------------\r\n"));
}

// Accepts 1 to 32 iterations, judged on the low 16 bits that are later handed to the library. 0 or
// 33 is logged and counted, and no scheme is read.
bool TProjectRun::CheckIterations()
{
  m_iterations = quint16(m_project.NumIterations() & 0xFFFF);
  if (m_iterations != 0 && m_iterations <= 32)
    return true;
  m_log.AddLine(QStringLiteral("Недопустимое количество итераций: ") + QString::number(m_iterations));
  ++m_log.ErrorCount;
  m_progress.Hide();
  return false;
}

// Walks the project's files with FirstFile and NextFile until a path comes back empty. The first
// scheme with an error ends the walk, so one log reports the errors of one scheme at most.
void TProjectRun::ReadSchemes()
{
  for (QString path = m_project.GetFullPath(m_project.FirstFile(), true); !path.isEmpty() && m_log.ErrorCount == 0;
       path = m_project.GetFullPath(m_project.NextFile(), true)) {
    if (!ReadScheme(path))
      break;
  }
}

bool TProjectRun::ReadScheme(const QString& path)
{
  m_progress.Step();
  m_progress.SetLabel(QStringLiteral("Чтение файла ") + path);
  m_log.AddLine(QStringLiteral("\r\nЧтение файла ") + path + QStringLiteral("..."));
  // The document lives for this call only; what the translation needs from it must be in the lists
  // before the return.
  TScheme scheme(nullptr);
  if (LoadScheme(scheme, path))
    CheckOrder(scheme, path);
  // One test covers both a failed load and a refused order, since each of them raises ErrorCount.
  if (m_log.ErrorCount != 0) {
    m_log.AddLine(QStringLiteral(" ERROR"));
    return false;
  }
  m_log.AddLine(QStringLiteral(" ОК"));
  m_progress.Step();
  m_progress.SetLabel(QStringLiteral("Обработка файла ") + path);
  m_log.AddLine(QStringLiteral("Обработка файла ") + path + QStringLiteral("..."));

  m_lists->CollectDrivers(scheme);
  m_progress.Step();
  m_progress.Repaint();
  m_lists->CollectNets(scheme);
  m_lists->CollectElements(scheme, &m_project);
  if (!scheme.UsedSymbolFiles.isEmpty())
    m_project.AddLinkedFiles(scheme.UsedSymbolFiles);

  // Collecting can add errors too, because the element writers report through the log. The count
  // was 0 at the test above, so a non-zero value here comes from this scheme's collecting.
  if (m_log.ErrorCount != 0) {
    m_log.AddLine(QStringLiteral(" ERROR"));
    return false;
  }
  m_log.AddLine(QStringLiteral(" ОК"));
  return true;
}

bool TProjectRun::LoadScheme(TScheme& scheme, const QString& path)
{
  scheme.SetFileName(path);
  const TScheme::LoadResult result = scheme.LoadFromFile();
  scheme.ClearUsedSymbols();
  // A scheme that could not be read would otherwise translate as an empty
  // one, and the run would report success for a program without it.
  if (result == TScheme::LoadResult::Loaded)
    return true;
  m_log.AddLine(result == TScheme::LoadResult::Missing ? QStringLiteral("   Файл схемы не найден: ") + path
                                                       : QStringLiteral("   Файл схемы не прочитан: ") + path);
  ++m_log.ErrorCount;
  return false;
}

// Turns the result of the order check into a decision. 0 passes silently. For other values the
// user may have the order set by names, which settles any of them. If the user declines, 1 goes on
// with a warning, while 2 (equal order numbers) and the remaining values (order number 0) stop the
// run through ErrorCount.
void TProjectRun::CheckOrder(TScheme& scheme, const QString& path)
{
  const int order = scheme.CheckOrder(0);
  if (order == 0)
    return;
  // Set before the question, so the run ends with a warning even when the order is repaired.
  m_log.Warnings = true;
  const int answer = Ui::messageDlg(QStringLiteral("Схема ") + path +
                                        QStringLiteral(" не упорядочена! Установить порядок обработки  по именам?"),
                                    Ui::MsgType::Warning, Ui::Yes | Ui::No);
  if (answer == Ui::mrYes) {
    if (scheme.SetOrderByNames()) {
      keepOrderByNames(scheme);
      m_log.AddLine(QStringLiteral("   Схема ") + path +
                    QStringLiteral(" не упорядочена! Порядок обработки установлен по именам."));
    } else {
      ++m_log.ErrorCount;
    }
    return;
  }
  if (order == 1) {
    m_log.AddLine(QStringLiteral("   Схема ") + path + QStringLiteral(" не упорядочена! Продолжаем... "));
    return;
  }
  ++m_log.ErrorCount;
  m_log.AddLine(order == 2 ? QStringLiteral("   В схеме ") + path +
                                 QStringLiteral(" несколько элементов с одинаковым порядком. Трансляция прервана.")
                           : QStringLiteral("   В схеме ") + path +
                                 QStringLiteral(" обнаружены элементы с порядком 0. Трансляция прервана."));
  m_progress.Hide();
}

// Runs the same check twice over the elements of all schemes, first against the collected signals,
// then against the connector lines. Findings only set Warnings, so the translation goes on and
// Finish offers the log.
void TProjectRun::CheckSignals()
{
  m_progress.Step();
  m_progress.SetLabel(QStringLiteral("Проверки сигналов."));
  m_progress.Repaint();
  m_log.AddLine(QStringLiteral("\r\n\r\nПроверки сигналов:"));
  m_progress.SetLabel(QStringLiteral("Проверка выходных сигналов по всем схемам "));
  m_log.AddLine(QStringLiteral("Проверка-1:"));
  if (m_log.CheckSignals(m_log.ElementList, m_log.SignalList))
    m_log.Warnings = true;
  m_log.AddLine(QStringLiteral("\r\nПроверка-2:"));
  if (m_log.CheckSignals(m_log.ElementList, m_lists->ConnectorLines()))
    m_log.Warnings = true;
}

// Writes the list files that the library reads. SignalList serves as a buffer in turn for signals,
// driver lines and driver type lines, so each write has to come before the next assignment. A
// failed write raises ErrorCount but does not stop the writes directly after it; the tests further
// down decide.
bool TProjectRun::WriteListFiles()
{
  m_progress.SetLabel(QStringLiteral("Запись временных файлов"));
  m_progress.Repaint();
  m_log.AddLine(QStringLiteral("\r\n\r\nЗапись временных файлов:"));
  const auto write = [&](const QString& announce, const QStringList& lines, const QString& path) {
    m_log.AddLine(announce + path + QStringLiteral(" ..."));
    if (saveListFile(m_log, lines, path, m_log.ErrorCount))
      m_log.AddLine(QStringLiteral(" ОK"));
  };

  if ((InitModule && InitModule->GenerateTextLogic) || m_project.ConvertToText())
    WriteEquations();
  write(QStringLiteral("Запись файла ElementFile -> "), m_log.ElementList, m_paths.elementFile);
  write(QStringLiteral("Запись файла SignalFile -> "), m_log.SignalList, m_paths.signalFile);
  m_log.SignalList = driverLines();
  write(QStringLiteral("Запись файла DriverFile -> "), m_log.SignalList, m_paths.driverFile);
  // Must run while SignalList holds the driver lines. The result is only kept for now, so that the
  // driver type file is still written before a collision ends the run.
  const bool bitsOk = CheckBits();
  m_log.SignalList = driverTypeLines();
  write(QStringLiteral("Запись файла DriverType -> "), m_log.SignalList, m_paths.driverTypeFile);
  // Added after CheckBits, so the connector lines take no part in the bit check or in the sorting,
  // and stand at the end of the comment file.
  m_log.CommentList += m_lists->ConnectorLines();

  if (!bitsOk)
    ++m_log.ErrorCount;
  if (m_log.ErrorCount != 0)
    return false;
  write(QStringLiteral("Запись файла CommentFile -> "), m_log.CommentList, m_paths.commentFile);
  if (m_log.ErrorCount != 0)
    return false;
  m_progress.Step();
  m_progress.SetLabel(QStringLiteral("Трансляция..."));
  m_progress.Repaint();
  m_log.AddLine(QStringLiteral("\r\n\r\nТрансляция временных файлов в файл ПЛК ..."));
  return true;
}

void TProjectRun::WriteEquations()
{
  m_progress.SetLabel(QStringLiteral("Генерация текстового файла булевых уравнений.(qvca.txt)..."));
  m_log.AddLine(QStringLiteral("Генерация текстового файла булевых уравнений.(qvca.txt)..."));
  // GenerateEquations puts its text into this list, which exists only for the duration of this
  // method.
  m_log.BoolList = std::make_unique<QStringList>();
  m_log.GenerateEquations(m_log.ElementList);
  m_log.AddLine(QStringLiteral("Запись файла BoolFile -> ") + m_paths.equationFile + QStringLiteral(" ..."));
  // The text is for people to read; the data file does not depend on it, so
  // a text that cannot be written is a warning, not a failed translation.
  int notCounted = 0;
  if (saveListFile(m_log, *m_log.BoolList, m_paths.equationFile, notCounted))
    m_log.AddLine(QStringLiteral(" ОK"));
  else
    m_log.Warnings = true;
  m_log.BoolList.reset();
}

// Checks the comment lines against the driver lines in SignalList, in the order in which they were
// collected. With SortByDrivers set the list itself is checked. Otherwise a copy keeps the
// collected order for the check, while CommentList is rearranged by the driver table and goes into
// the comment file that way.
bool TProjectRun::CheckBits()
{
  if (InitModule && InitModule->SortByDrivers)
    return !m_log.CheckDriverBits(m_log.CommentList, m_log.SignalList);
  QStringList copy = m_log.CommentList;
  m_log.OrderCommentsByDriverTable(m_log.CommentList);
  return !m_log.CheckDriverBits(copy, m_log.SignalList);
}

// Ends the run for success and failure alike. The log is saved before any question, since showLog
// opens the saved file. ErrorCount outweighs Warnings: the warning question is asked only in a run
// without errors.
void TProjectRun::Finish(bool askUpload)
{
  m_progress.Hide();
  if (!m_log.SaveLog(m_logPath))
    qWarning("Could not write the compile log");
  if (m_log.ErrorCount < 1) {
    if (m_log.Warnings &&
        Ui::messageDlg(QStringLiteral("Обнаружены предупреждения\nПросмотреть результаты?"), Ui::MsgType::Warning,
                       Ui::Yes | Ui::No) == Ui::mrYes) {
      showLog(m_logPath);
      // Choosing to read the warnings also skips the upload question and the success message.
      return;
    }
    // Without askUpload, success is silent; warnings and errors are still reported.
    if (!askUpload)
      return;
    TTranslatorHost* host = TranslatorHost();
    if (host && host->FtpSelected()) {
      if (Ui::messageDlg(QStringLiteral("Трансляция прошла успешно.\n\nЗагрузить в ЧПУ?"), Ui::MsgType::Information,
                         Ui::Yes | Ui::No) == Ui::mrYes)
        host->UploadDataFile();
    } else {
      Ui::messageDlg(QStringLiteral("Трансляция прошла успешно."), Ui::MsgType::Information, Ui::Yes);
    }
    return;
  }
  // A data file left by this or an earlier run goes away, so that after a failure none can be
  // mistaken for the current result.
  removeFile(m_dataFile);
  if (Ui::messageDlg(QStringLiteral("Обнаружены ошибки\nПросмотреть результаты?"), Ui::MsgType::Error,
                     Ui::Yes | Ui::No) == Ui::mrYes)
    showLog(m_logPath);
}

// Without a project the call returns at once and leaves the log as it was.
void TLogFile::TranslateProject(TTranslatorProject* project, quint8 code, bool askUpload)
{
  if (!project)
    return;
  TProjectRun run(*this, *project, code);
  run.Execute(askUpload);
}
