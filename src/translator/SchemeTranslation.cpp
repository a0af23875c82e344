// The single-scheme translation: the document of one open editor window into
// a debug data file of its own, for trying the scheme in the debugger.
#include "translator/LogFile.h"

#include "platform/BusyGuard.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"
#include "translator/ListCollector.h"
#include "translator/TranslationSteps.h"
#include "translator/TranslatorHost.h"

#include <exception>

using namespace TranslationSteps;

// One run of TLogFile::TranslateScheme or TLogFile::TranslateSchemeExport.
class TSchemeRun
{
public:
  TSchemeRun(TLogFile& log, const QString& folder, const QString& logPath, TScheme& scheme, bool isExport);
  // True when the run ended without errors; warnings do not change that.
  bool Execute();

private:
  void Start();
  // False when the order check ends the run.
  bool CheckOrder();
  void Collect();
  void CheckSignals();
  bool WriteAndTranslate();
  bool CheckBits();
  bool Finish();

  TLogFile& m_log;
  // The editor's own document, not a copy: a new order set during the run and the symbol expansion
  // act on what the user has open.
  TScheme& m_scheme;
  const QString m_logPath;
  const bool m_isExport;
  TTranslatorProgress& m_progress;
  QString m_name;  // the scheme's file name without folder and extension
  ListPaths m_paths;
  QString m_output;
  std::unique_ptr<TListCollector> m_lists;
  // This run's own count. The log's ErrorCount is not reset here, so it may still hold errors from
  // before.
  int m_errors = 0;
};

namespace {

// Cuts at the last dot only: "a.b.sch" gives "a.b", and a name without a dot is returned whole.
QString schemeBaseName(const TScheme& scheme)
{
  const QString shortName = scheme.GetShortName();
  const qsizetype dot = shortName.lastIndexOf(u'.');
  return dot < 0 ? shortName : shortName.left(dot);
}

}  // namespace

// The scheme's name goes into the list paths and the output name, which keeps the files of
// different schemes in one folder apart. The initializers need the scheme only for its name.
TSchemeRun::TSchemeRun(TLogFile& log, const QString& folder, const QString& logPath, TScheme& scheme, bool isExport)
    : m_log(log), m_scheme(scheme), m_logPath(logPath), m_isExport(isExport), m_progress(translationProgress()),
      m_name(schemeBaseName(scheme))
{
  m_paths = listPaths(folder, m_name);
  m_output = WinPath::join(folder, QStringLiteral("Debu") + m_name + dataFileName());
}

// Goes from order check through collecting and checking to the library call. Errors gather in
// m_errors rather than in return values, so the result of WriteAndTranslate can be dropped: Finish
// reads the count.
bool TSchemeRun::Execute()
{
  try {
    const BusyGuard busy;
    Start();
    if (CheckOrder()) {
      // The writers report elements that cannot describe themselves through
      // the log's own count: those errors are errors of this run too.
      const qint32 writerErrors = m_log.ErrorCount;
      Collect();
      // Only the increase counts: with 3 errors in the log before Collect and 5 after it, this run
      // gets 2.
      m_errors += m_log.ErrorCount - writerErrors;
      // Runs even after errors in Collect, so the log shows the signal findings as well;
      // WriteAndTranslate then stops before the library is called.
      CheckSignals();
      WriteAndTranslate();
    }
  } catch (const std::exception& e) {
    m_log.AddLine(QStringLiteral("Ошибка в программе! ") + QString::fromLocal8Bit(e.what()));
    ++m_errors;
  } catch (...) {
    m_log.AddLine(QStringLiteral("Ошибка в программе!"));
    ++m_errors;
  }
  // A run that stopped inside the walk still gives the document its symbols
  // back.
  if (m_scheme.ExpandSymbols)
    m_scheme.ReloadSymbols();
  return Finish();
}

// Creates the scheme lists before the collector, which is built on them, and empties the log text.
// ErrorCount is left alone.
void TSchemeRun::Start()
{
  m_log.CreateSchemeLists();
  m_lists = std::make_unique<TListCollector>(*m_log.SchemeElementList, *m_log.SchemeSignalList,
                                             *m_log.SchemeCommentList, nullptr);
  m_log.Log.clear();
  m_log.Warnings = false;
  // One step here, two in Collect, two in WriteAndTranslate and one in Finish.
  m_progress.SetMax(6);
  m_progress.SetPosition(0);
  m_progress.Show();
  m_progress.Step();
  m_progress.SetLabel(QStringLiteral(" Проверка схемы ") + m_name);
  m_log.AddLine(QStringLiteral(" Проверка схемы ") + m_name + QStringLiteral("..."));
  m_progress.SetLabel(QStringLiteral(" Проверка порядка обработки схемы ") + m_name);
  m_log.AddLine(QStringLiteral(" Проверка порядка обработки схемы ") + m_name + QStringLiteral("..."));
  // Set before the order check and the collecting, which both work on the expanded document; each
  // way out of the run has to undo it.
  m_scheme.ExpandSymbols = true;
}

// Follows the same rules as the project run: a repaired order or result 1 goes on with a warning,
// and other refusals count as errors. Here the errors go to m_errors, which is still 0 on entry.
bool TSchemeRun::CheckOrder()
{
  const int order = m_scheme.CheckOrder(0);
  if (order != 0) {
    m_log.Warnings = true;
    if (Ui::messageDlg(QStringLiteral("Схема не упорядочена! Установить порядок обработки  по именам?"),
                       Ui::MsgType::Warning, Ui::Yes | Ui::No) == Ui::mrYes) {
      if (!m_scheme.SetOrderByNames()) {
        ++m_errors;
      } else {
        keepOrderByNames(m_scheme);
        m_log.AddLine(order == 3 ? QStringLiteral(" Схема не упорядочена! Порядок обработки установлен по именам.")
                                 : QStringLiteral(" Схема  не упорядочена! Порядок обработки установлен по именам."));
      }
    } else if (order == 1) {
      m_log.AddLine(QStringLiteral(" Схема  не упорядочена! "));
    } else {
      ++m_errors;
      m_log.AddLine(order == 2
                        ? QStringLiteral("В схеме несколько элементов с одинаковым порядком. Трансляция прервана.")
                        : QStringLiteral("В схеме обнаружены элементы с порядком 0. Трансляция прервана."));
      m_progress.Hide();
    }
  }
  if (m_errors == 0)
    return true;
  // With the flag cleared, Execute does not reload the symbols after a refused order.
  m_scheme.ExpandSymbols = false;
  return false;
}

// Fills the scheme lists from the document: drivers, nets, then elements, as the project run does.
// No project is passed, since the scheme is translated by itself.
void TSchemeRun::Collect()
{
  m_log.AddLine(QStringLiteral("Ок"));
  m_lists->CollectDrivers(m_scheme);
  m_progress.Step();
  m_progress.Repaint();
  m_progress.SetLabel(QStringLiteral(" Получение временных связей ") + m_name);
  m_progress.Step();
  m_lists->CollectNets(m_scheme);
  m_lists->CollectElements(m_scheme, nullptr);
  m_log.AddLine(QStringLiteral("Ок"));
  // The walk is over and the lists hold what is needed, so the document gets its symbols back
  // before the slower steps.
  m_scheme.ReloadSymbols();
}

// Signal findings become warnings, not errors. The equation text is then written if the settings
// or the open project ask for it, but not for an export.
void TSchemeRun::CheckSignals()
{
  m_progress.SetLabel(QStringLiteral("Проверка выходных сигналов"));
  m_log.AddLine(QStringLiteral("Проверка выходных сигналов"));
  if (m_log.CheckSignals(*m_log.SchemeElementList, *m_log.SchemeSignalList))
    m_log.Warnings = true;

  TTranslatorHost* host = TranslatorHost();
  const bool equations = !m_isExport && ((InitModule && InitModule->GenerateTextLogic) ||
                                         (host && host->ProjectConvertToText()));
  if (!equations)
    return;
  m_progress.SetLabel(QStringLiteral("Генерация текстового файла булевых уравнений.(qvca.txt)"));
  m_log.AddLine(QStringLiteral("Генерация текстового файла булевых уравнений.(qvca.txt)"));
  m_log.BoolList = std::make_unique<QStringList>();
  m_log.GenerateEquations(*m_log.SchemeElementList);
  // A text that cannot be written is logged and kept as a warning: the
  // debug data file does not depend on it.
  int notCounted = 0;
  if (!saveListFile(m_log, *m_log.BoolList, m_paths.equationFile, notCounted))
    m_log.Warnings = true;
  m_log.BoolList.reset();
}

// Writes the list files in two groups with a test of m_errors after each, so the library is called
// only when all of them are written and no driver bits collide. The signal list is reused as a
// buffer, as in the project run.
bool TSchemeRun::WriteAndTranslate()
{
  m_progress.Repaint();
  m_progress.Step();
  m_progress.SetLabel(QStringLiteral(" Запись временных файлов..."));
  m_log.AddLine(QStringLiteral("Запись временных файлов..."));
  QStringList& signalList = *m_log.SchemeSignalList;
  saveListFile(m_log, *m_log.SchemeElementList, m_paths.elementFile, m_errors);
  saveListFile(m_log, signalList, m_paths.signalFile, m_errors);
  signalList = driverLines();
  saveListFile(m_log, signalList, m_paths.driverFile, m_errors);
  // Needs the driver lines that signalList holds at this point, so it stands before the clear.
  const bool bitsOk = CheckBits();
  signalList.clear();
  *m_log.SchemeCommentList += m_lists->ConnectorLines();
  // The connector lines were the last thing needed from the collector.
  m_lists.reset();
  if (!bitsOk)
    ++m_errors;
  if (m_errors != 0)
    return false;

  saveListFile(m_log, *m_log.SchemeCommentList, m_paths.commentFile, m_errors);
  signalList = driverTypeLines();
  saveListFile(m_log, signalList, m_paths.driverTypeFile, m_errors);
  if (m_errors != 0)
    return false;
  m_log.AddLine(QStringLiteral("Ок"));
  m_progress.Step();
  m_progress.Repaint();
  m_progress.SetLabel(QStringLiteral(" Трансляция ") + m_name);
  m_log.AddLine(QStringLiteral("Трансляция ") + m_name);
  // The library call's result is added to the count, so 0 stands for success.
  m_errors += callSchemeLibrary(m_log, m_paths, m_output, m_logPath, m_isExport);
  m_progress.Repaint();
  return m_errors == 0;
}

// Works like the check of the project run, except that an export ignores SortByDrivers: its
// comments are put into driver table order whatever the setting.
bool TSchemeRun::CheckBits()
{
  QStringList& comments = *m_log.SchemeCommentList;
  QStringList& drivers = *m_log.SchemeSignalList;
  if (!m_isExport && InitModule && InitModule->SortByDrivers)
    return !m_log.CheckDriverBits(comments, drivers);
  QStringList copy = comments;
  m_log.OrderCommentsByDriverTable(comments);
  return !m_log.CheckDriverBits(copy, drivers);
}

// Cleans up and reports after every outcome, including a caught exception.
bool TSchemeRun::Finish()
{
  // The collector works on the scheme lists, so it goes before they are freed. After an early stop
  // it still exists here; otherwise the reset has no effect.
  m_lists.reset();
  m_log.FreeSchemeLists();
  m_progress.Step();
  m_progress.SetLabel(QStringLiteral("Удаление временных файлов..."));
  m_log.AddLine(QStringLiteral("Удаление временных файлов..."));
  removeFile(m_paths.driverFile);
  removeFile(m_paths.driverTypeFile);
  m_progress.Hide();
  // Saved before the outcome is looked at: the error branch may show this file, and the success
  // branch removes it again if there were no warnings.
  if (!m_log.SaveLog(m_logPath))
    qWarning("Could not write the compile log of the scheme");

  if (m_errors != 0) {
    // A partial or older debug file must not pass for the result of a failed run.
    removeFile(m_output);
    if (Ui::messageDlg(QStringLiteral("Обнаружены ошибки\nПросмотреть результаты?"), Ui::MsgType::Error,
                       Ui::Yes | Ui::No) == Ui::mrYes)
      showLog(m_logPath);
    return false;
  }
  // The log of a run with warnings stays, so that they can still be read.
  if (!m_log.Warnings)
    removeFile(m_logPath);
  Ui::messageDlg(QStringLiteral("Трансляция схемы ") + m_name + QStringLiteral(" прошла успешно."),
                 Ui::MsgType::Information, Ui::Yes);
  return true;
}

// Common entry of both public calls. Without a scheme it returns false before the log or the
// progress window is touched.
bool TLogFile::RunSchemeTranslation(const QString& folder, const QString& logPath, TScheme* scheme, bool isExport)
{
  if (!scheme)
    return false;
  TSchemeRun run(*this, folder, logPath, *scheme, isExport);
  return run.Execute();
}

bool TLogFile::TranslateScheme(const QString& folder, const QString& logPath, TScheme* scheme)
{
  return RunSchemeTranslation(folder, logPath, scheme, false);
}

// The export flag leaves out the equation text, fixes the comment order and is passed on to the
// library call.
bool TLogFile::TranslateSchemeExport(const QString& folder, const QString& logPath, TScheme* scheme)
{
  return RunSchemeTranslation(folder, logPath, scheme, true);
}
