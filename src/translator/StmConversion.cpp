/*
 * Converts the project's data file into "qvca.bin" in the same folder and tells the user how it
 * went. ConvertDataForStm checks the project and the source file, deletes the previous output and
 * hands over to callModule, which loads the module and runs it. The module's numeric result then
 * decides the status text, the log lines and the closing dialog. The log file on disk is shared
 * with the module: our lines must be saved before the call and read back after it, and only then
 * can the outcome be added.
 */
#include "translator/StmConversion.h"

#include "platform/Shell.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "translator/ConversionLibrary.h"
#include "translator/LogFile.h"
#include "translator/TranslationSteps.h"
#include "translator/TranslatorHost.h"

#include <QFileInfo>

using namespace TranslationSteps;

namespace {

// Codes -20 and -21 put the path concerned on a second line; the other texts ignore both paths. A
// code that is not listed, such as -12, gets the last text, and the caller prints the number
// beside it, so it can still be told apart.
QString resultMessage(qint32 result, const QString& source, const QString& destination)
{
  switch (result) {
  case 0: return QString();
  case -1: return QStringLiteral("invalid argument");
  case -2: return QStringLiteral("no memory");
  case -3: return QStringLiteral("invalid file format");
  case -4: return QStringLiteral("too big number of input devices (max.255)");
  case -5: return QStringLiteral("too big number of output devices (max.255)");
  case -6: return QStringLiteral("too big number of iterations (max.255)");
  case -7: return QStringLiteral("invalid element id");
  case -8: return QStringLiteral("too big number of element inputs (max.255)");
  case -9: return QStringLiteral("too big number of element outputs (max.255)");
  case -10: return QStringLiteral("too big number of timers (max.255)");
  case -11: return QStringLiteral("too big number of state machines (max.255)");
  case -20: return QStringLiteral("Ошибка открытия исходного файла qvca.dat!\n") + source;
  case -21: return QStringLiteral("Ошибка открытия конечного файла plcst.bin!\n") + destination;
  default: return QStringLiteral("Неизвестная ошибка!!!");
  }
}

// Without a host there is no status bar to write to, and the text is dropped.
void setStatus(const QString& text)
{
  if (TTranslatorHost* host = TranslatorHost())
    host->SetStatusText(1, text);
}

// The module's call. False when the module or its function could not be
// loaded (its lines and dialog are given then); otherwise result and detail
// hold what the module returned.
bool callModule(TLogFile& list, TTranslatorProgress& progress, const QString& source, const QString& destination,
                int deviceVersion, const QString& logPath, qint32& result, qint32& detail)
{
  ConversionLibrary lib;
  if (!lib.Load(QString::fromLatin1(ConversionLibrary::kStmTranslate))) {
    progress.Step();
    list.AddLine(QStringLiteral("\tНе могу загрузить библиотеку конвертации StmTranslate.dll !"));
    Ui::messageDlg(QStringLiteral("Не могу загрузить \nбиблиотеку конвертации StmTranslate.dll !"), Ui::MsgType::Error,
                   Ui::Yes);
    return false;
  }
  // The result is tested only after the progress step, so the step is counted whether or not the
  // function was found.
  const auto convert = lib.Resolve<ConversionLibrary::StmFn>("_ConvertQvcaToStm");
  progress.Step();
  if (!convert) {
    list.AddLine(QStringLiteral("\tНе могу загрузить процедуру конвертации для STM !"));
    Ui::messageDlg(QStringLiteral("Не могу загрузить\nпроцедуру конвертации для STM !"), Ui::MsgType::Error, Ui::Yes);
    lib.Release();
    progress.Step();
    return false;
  }
  // The module takes the version as one byte. The test is made on the unsigned value, so it
  // catches negative numbers as well: -1 becomes 4294967295. Without it the cast would cut 300
  // down to 44; instead 0 is passed, a log line says so, and the conversion goes on.
  quint8 version = quint8(deviceVersion);
  if (quint32(deviceVersion) > 255) {
    list.AddLine(QStringLiteral("\tНеверно заданна версия устройства! (Установленна версия - 0)"));
    version = 0;
  }
  list.AddLine(QStringLiteral("\tКонвертируем в файл: ") + destination);
  // Saved before the call because the module is given the same path. If saving fails, the file is
  // not read back afterwards, and the list goes on with the lines it holds in memory.
  const bool saved = list.SaveLog(logPath);
  // Zeroed first, so that the error text has a defined number even if the module returns without
  // writing one.
  detail = 0;
  result = convert(ConversionLibrary::PathArgument(source), ConversionLibrary::PathArgument(destination), &detail,
                   version, ConversionLibrary::PathArgument(logPath));
  progress.Step();
  // The module's lines follow ours in the file.
  if (!saved || !list.LoadLog(logPath))
    list.AddLine(QStringLiteral("Не могу прочитать файл протокола ") + logPath);
  progress.Step();
  // True says only that the module ran; whether it converted the file is in result.
  return true;
}

}  // namespace

bool ConvertDataForStm(TTranslatorProject* project)
{
  // Tested first because the log path itself comes from the project; this refusal therefore leaves
  // no log line.
  if (!project) {
    Ui::messageDlg(QStringLiteral("Конвертация только открытого проекта!"), Ui::MsgType::Warning, Ui::Yes);
    return false;
  }
  const QString logPath = project->GetErrorFilePath();
  // The log is a list of its own that starts with the last translation's
  // lines; before any translation it starts empty.
  TLogFile list;
  if (!list.LoadLog(logPath))
    list.Log.clear();
  list.AddLine(QStringLiteral("Конвертация автоматики для STM..."));

  TTranslatorProgress& progress = checkProgress();
  // Ten is an upper bound, not the number of steps: a complete run makes five Step calls after
  // position 1, two here and three in callModule.
  progress.SetMax(10);
  progress.SetCaption(QStringLiteral("Конвертация проекта для STM"));
  progress.SetSecondLabel(QStringLiteral("Идет конвертация проекта. Это может занять некоторое время."));
  progress.Show();
  progress.SetPosition(1);

  const QString folder = project->GetProjectDir();
  const QString source = WinPath::join(folder, dataFileName());
  if (!QFileInfo::exists(WinPath::toLocal(source))) {
    list.AddLine(QStringLiteral("\tНе найден исходный файл автоматики! ") + source);
    Ui::messageDlg(QStringLiteral("Не найден исходный файл автоматики\n") + source, Ui::MsgType::Error, Ui::Yes);
    if (!list.SaveLog(logPath))
      qWarning("Could not write the compile log");
    progress.SetSecondLabel(QString());
    progress.Hide();
    return false;
  }
  progress.Step();
  const QString destination = WinPath::join(folder, QStringLiteral("qvca.bin"));
  list.AddLine(QStringLiteral("\tУдаление старого файла STM: ") + destination);
  // An old output left in place could be taken for the result of this run if the conversion fails.
  removeFile(destination);
  progress.Step();

  qint32 result = 0;
  qint32 detail = 0;
  const bool called = callModule(list, progress, source, destination, project->DeviceVersion(), logPath, result, detail);
  // Hidden before the outcome is looked at, so that the early return and both result dialogs below
  // find the window closed.
  progress.SetSecondLabel(QString());
  progress.Hide();
  if (!called) {
    // The lines saying why stay in the compile log.
    if (!list.SaveLog(logPath))
      qWarning("Could not write the compile log");
    return false;
  }

  if (result == 0) {
    list.AddLine(QStringLiteral("Конвертация для STM прошла успешно."));
    if (!list.SaveLog(logPath))
      qWarning("Could not write the compile log");
    setStatus(QStringLiteral("Успешная конвертация для STM"));
    if (Ui::messageDlg(QStringLiteral("Конвертация для STM прошла успешно.\n\nОткрыть папку с файлом?"),
                       Ui::MsgType::Information, Ui::Yes | Ui::No) == Ui::mrYes)
      Shell::showInFolderOrSay(WinPath::toLocal(destination));
    return true;
  }
  const QString message = resultMessage(result, source, destination);
  // The unsigned cast keeps a minus sign out of the hexadecimal text: 26 gives "1A" and -1 gives
  // "FFFFFFFF". Only the digits are put in upper case, not the "byte=0x" before them.
  const QString detailText = QStringLiteral("\nbyte=0x") + QString::number(quint32(detail), 16).toUpper();
  setStatus(QStringLiteral("Ошибка конвертации для STM"));
  list.AddLine(QStringLiteral("\tОшибка конвертации для STM! [Error ") + QString::number(result) + QStringLiteral("] ") +
               message + detailText);
  // Written before the question is asked, because showLog opens the file from disk and not this
  // list.
  if (!list.SaveLog(logPath))
    qWarning("Could not write the compile log");
  if (Ui::messageDlg(QStringLiteral("Ошибка конвертации для STM!\n[Error ") + QString::number(result) +
                         QStringLiteral("]\n") + message + detailText + QStringLiteral("\n\nПросмотреть результаты?"),
                     Ui::MsgType::Error, Ui::Yes | Ui::No) == Ui::mrYes)
    showLog(logPath);
  return false;
}
