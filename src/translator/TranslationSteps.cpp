/*
 * Prepares the input of the conversion library, calls it and records the outcome in the run's log.
 * File names come from the loaded settings or their defaults, and driver lines from the master
 * drivers table. The library receives paths, not contents, so the list files have to be written
 * before either library call. Both calls save the log, let the library work on that file and read
 * it back before adding their verdict. Errors are counted in three ways: through a reference, in
 * log.ErrorCount, or as a return value that the caller adds.
 */
#include "translator/TranslationSteps.h"

#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "platform/Shell.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"
#include "settings/SharedConsts.h"
#include "translator/ConversionLibrary.h"
#include "translator/LogFile.h"
#include "translator/TranslatorHost.h"

#include <QFile>
#include <QFileInfo>

namespace TranslationSteps {

namespace {

// A settings file name, or its default while no settings are loaded.
QString setting(QString TInitModule::*member, const char16_t* fallback)
{
  // The member pointer lets one function serve all the file-name settings; the fallback must end
  // with a zero unit, since no length is passed.
  return InitModule ? InitModule->*member : QString::fromUtf16(fallback);
}

// Keeps the log of the run when the compile-log file cannot be read back
// (the library's lines are then missing, but nothing of ours is lost).
void readLogBack(TLogFile& log, const QString& logPath, bool saved)
{
  // After a failed save the file is not loaded at all, because it would not hold the lines of this
  // run.
  if (!saved || !log.LoadLog(logPath))
    log.AddLine(QStringLiteral("Не могу прочитать файл протокола ") + logPath);
}

// A library or function that cannot be loaded: its dialog and a log line.
// The callers count it as an error of the translation, so that the run never
// ends as a success without a data file.
void reportMissing(TLogFile& log, const QString& dialogText, const QString& logText)
{
  Ui::messageDlg(dialogText, Ui::MsgType::Error, Ui::Yes);
  log.AddLine(logText);
}

// Stands in when there is no progress window, so that callers need no null checks. The position is
// stored and not just dropped, so code that reads it back gets the value last set.
class NoProgress final : public TTranslatorProgress
{
public:
  void SetMax(int) override {}
  void SetPosition(int position) override { m_position = position; }
  int Position() const override { return m_position; }
  void SetCaption(const QString&) override {}
  void SetLabel(const QString&) override {}
  void SetSecondLabel(const QString&) override {}
  void Show() override {}
  void Hide() override {}
  void Repaint() override {}

private:
  int m_position = 0;
};

}  // namespace

// The prefix goes directly before the file name, after the folder: with prefix "pump_" a setting
// "a.lst" becomes "pump_a.lst" in that folder. An empty prefix leaves the names as set. The
// library calls below pass the first five paths; equationFile is not among their arguments.
ListPaths listPaths(const QString& folder, const QString& prefix)
{
  const auto path = [&](QString TInitModule::*member, const char16_t* fallback) {
    return WinPath::join(folder, prefix + setting(member, fallback));
  };
  ListPaths p;
  p.driverTypeFile = path(&TInitModule::DriverTypeFile, SharedConsts::DriverTypeFile);
  p.driverFile = path(&TInitModule::DriverFile, SharedConsts::DriverFile);
  p.signalFile = path(&TInitModule::SignalFile, SharedConsts::SignalFile);
  p.commentFile = path(&TInitModule::CommentFile, SharedConsts::CommentFile);
  p.elementFile = path(&TInitModule::ElementFile, SharedConsts::ElementFile);
  p.equationFile = path(&TInitModule::LogicFile, SharedConsts::LogicFile);
  return p;
}

QString dataFileName()
{
  return setting(&TInitModule::DataFile, SharedConsts::DataFile);
}

// One line per driver in table order, or no lines when there is no master table. The order of the
// fields and the single blanks matter: TLogFile::CheckDriverBits reads lines of this form, taking
// the name up to the first blank and looking for "in " right after it. A blank inside a name would
// shift the fields.
QStringList driverLines()
{
  QStringList lines;
  const TDriversInfo* master = MasterDriversInfo();
  if (!master)
    return lines;
  for (int i = 0; i < master->GetDriverCount(); ++i) {
    const _drv d = master->GetDriver(i);
    // The address is padded to eight upper-case hexadecimal digits, so 0x1A2B is written as
    // "00001A2B". Any direction other than 0 counts as an output.
    lines << d.Name + u' ' + (d.Direction == 0 ? QStringLiteral("in") : QStringLiteral("out")) + u' ' +
                 master->GetTypeName(d.TypeIndex) + u' ' +
                 QStringLiteral("%1").arg(quint32(d.Address), 8, 16, QLatin1Char('0')).toUpper() + u' ' +
                 QString::number(d.BitCount) + u' ' + QString::number(d.Interrupt);
  }
  return lines;
}

QStringList driverTypeLines()
{
  QStringList lines;
  const TDriversInfo* master = MasterDriversInfo();
  if (!master)
    return lines;
  // The number written is the type's own Number, not its index in the table; the driver lines
  // refer to a type by its name.
  for (int i = 0; i < master->GetTypeCount(); ++i) {
    const _drvtype t = master->GetType(i);
    lines << t.Name + u' ' + QString::number(t.Number);
  }
  return lines;
}

// The counter belongs to the caller and grows by one for each file that fails, so a run can try
// all its lists and still know how many are missing.
bool saveListFile(TLogFile& log, const QStringList& lines, const QString& path, int& errors)
{
  QString reason;
  if (TLogFile::SaveList(lines, path, &reason))
    return true;
  log.AddLine(QStringLiteral("Ошибка записи файла ") + path + QStringLiteral(": ") + reason);
  ++errors;
  return false;
}

// A missing library, a missing generating function or a failed data file ends the call early with
// one error. A failed debug copy is counted too, but the flash-drive conversion still follows,
// since it works on the data file.
void callProjectLibrary(TLogFile& log, const ListPaths& lists, const ProjectOutput& output)
{
  log.AddLine(QStringLiteral("   DriverTypeFile -> ") + lists.driverTypeFile);
  log.AddLine(QStringLiteral("   DriverFile -> ") + lists.driverFile);
  log.AddLine(QStringLiteral("   SignalFile -> ") + lists.signalFile);
  log.AddLine(QStringLiteral("   CommentFile -> ") + lists.commentFile);
  log.AddLine(QStringLiteral("   ElementFile -> ") + lists.elementFile);
  log.AddLine(QStringLiteral("   OutputFile -> ") + output.dataFile);
  log.AddLine(QStringLiteral("   ErrorFile -> ") + output.logPath);
  log.AddLine(QStringLiteral("   Iteration = ") + QString::number(output.iterations));
  log.AddLine(QStringLiteral("   Code = ") + QString::number(output.code) + u'\n');

  ConversionLibrary lib;
  if (!lib.Load(QString::fromLatin1(ConversionLibrary::kTranslate))) {
    reportMissing(log, QStringLiteral("Не могу загрузить\n библиотеку трансляции"),
                  QStringLiteral("Не могу загрузить библиотеку трансляции Translate.dll из ") +
                      ConversionLibrary::ModuleFolder());
    ++log.ErrorCount;
    return;
  }
  // Both functions are looked up here, but only the first is required at this point. A missing
  // convert matters only when output.convert is set, and is reported further down.
  const auto generate = lib.Resolve<ConversionLibrary::GenerateFn>("_GenerateDatFile");
  const auto convert = lib.Resolve<ConversionLibrary::ConvertFn>("_ConvertDatFile");
  if (!generate) {
    reportMissing(log, QStringLiteral("Не могу загрузить\n процедуру трансляции"),
                  QStringLiteral("Не могу загрузить процедуру трансляции _GenerateDatFile"));
    ++log.ErrorCount;
    return;
  }

  // Kept in named variables because the lists and the log path serve two calls, and the data path
  // is used again by the conversion.
  const QByteArray a1 = ConversionLibrary::PathArgument(lists.driverTypeFile);
  const QByteArray a2 = ConversionLibrary::PathArgument(lists.driverFile);
  const QByteArray a3 = ConversionLibrary::PathArgument(lists.signalFile);
  const QByteArray a4 = ConversionLibrary::PathArgument(lists.commentFile);
  const QByteArray a5 = ConversionLibrary::PathArgument(lists.elementFile);
  const QByteArray data = ConversionLibrary::PathArgument(output.dataFile);
  const QByteArray debug = ConversionLibrary::PathArgument(output.debugFile);
  const QByteArray logArg = ConversionLibrary::PathArgument(output.logPath);

  const bool saved = log.SaveLog(output.logPath);
  const qint32 result = generate(a1, a2, a3, a4, a5, data, logArg, output.iterations, output.code);
  // The debug copy of an earlier run must not pass for this one's.
  bool debugOk = true;
  if (result == 0) {
    // The debug copy is made from the same lists with code 0, and only after the data file
    // succeeded. If the old copy cannot be deleted, the second call is skipped and debugOk becomes
    // false. A copy that does not exist counts as deleted.
    debugOk = removeFile(output.debugFile) &&
              generate(a1, a2, a3, a4, a5, debug, logArg, output.iterations, 0) == 0;
  }
  // Read back once, after both calls and before any verdict is added: a line added since the save
  // would not be in the file.
  readLogBack(log, output.logPath, saved);

  if (result != 0) {
    log.AddLine(QStringLiteral("Ошибка трансляции!!!"));
    ++log.ErrorCount;
    return;
  }
  log.AddLine(QStringLiteral("Tрансляция Ок"));
  if (!debugOk) {
    log.AddLine(QStringLiteral("Ошибка создания отладочного файла ") + output.debugFile);
    ++log.ErrorCount;
  }
  if (!output.convert)
    return;
  if (!convert) {
    log.AddLine(QStringLiteral("Не могу загрузить процедуру конвертации для флеш-драйв _ConvertDatFile"));
    ++log.ErrorCount;
  } else if (convert(data) == 0) {
    log.AddLine(QStringLiteral("Конвертация для флеш-драйв Ок"));
  } else {
    log.AddLine(QStringLiteral("Ошибка конвертации для флеш-драйв!!!"));
    ++log.ErrorCount;
  }
}

// Unlike callProjectLibrary, this leaves log.ErrorCount alone and returns 1 for each kind of
// failure. isExport changes only the leading blank of the failure line.
int callSchemeLibrary(TLogFile& log, const ListPaths& lists, const QString& output, const QString& logPath,
                      bool isExport)
{
  ConversionLibrary lib;
  if (!lib.Load(QStringLiteral("translate.dll"))) {
    reportMissing(log, QStringLiteral("Не могу загрузить\n библиотеку трансляции"),
                  QStringLiteral("Не могу загрузить библиотеку трансляции translate.dll из ") +
                      ConversionLibrary::ModuleFolder());
    return 1;
  }
  const auto generate = lib.Resolve<ConversionLibrary::GenerateFn>("_GenerateDatFile");
  if (!generate) {
    reportMissing(log, QStringLiteral("Не могу загрузить\n процедуру трансляции"),
                  QStringLiteral("Не могу загрузить процедуру трансляции _GenerateDatFile"));
    return 1;
  }
  const bool saved = log.SaveLog(logPath);
  // The temporary path arguments live until the end of this statement, which covers the whole
  // call.
  const qint32 result = generate(
      ConversionLibrary::PathArgument(lists.driverTypeFile), ConversionLibrary::PathArgument(lists.driverFile),
      ConversionLibrary::PathArgument(lists.signalFile), ConversionLibrary::PathArgument(lists.commentFile),
      ConversionLibrary::PathArgument(lists.elementFile), ConversionLibrary::PathArgument(output),
      ConversionLibrary::PathArgument(logPath), 0, 0);
  readLogBack(log, logPath, saved);
  if (result != 0) {
    log.AddLine(isExport ? QStringLiteral("Ошибка трансляции!!!") : QStringLiteral(" Ошибка трансляции!!!"));
    return 1;
  }
  log.AddLine(QStringLiteral("Tрансляция Ок"));
  return 0;
}

void keepOrderByNames(TScheme& scheme)
{
  // When the host takes the order, this scheme object is not saved here; without a host, or when
  // it declines, the object is saved directly.
  TTranslatorHost* host = TranslatorHost();
  if (host && host->TakeOrderByNames(scheme.GetFileName()))
    return;
  (void)scheme.SaveToFile();  // a failure is reported by the save
}

// A file that is not there counts as success, so a first run with no earlier output is not treated
// as a failure.
bool removeFile(const QString& path)
{
  const QString local = WinPath::toLocal(path);
  if (!QFileInfo::exists(local))
    return true;
  return QFile::remove(local);
}

void showLog(const QString& path)
{
  const QString local = WinPath::toLocal(path);
  if (TTranslatorHost* host = TranslatorHost())
    host->ShowLog(local);
  else
    Shell::openFileOrSay(local);
}

TTranslatorProgress& translationProgress()
{
  static NoProgress none;
  TTranslatorHost* host = TranslatorHost();
  TTranslatorProgress* progress = host ? host->TranslationProgress() : nullptr;
  return progress ? *progress : none;
}

TTranslatorProgress& checkProgress()
{
  static NoProgress none;
  TTranslatorHost* host = TranslatorHost();
  TTranslatorProgress* progress = host ? host->CheckProgress() : nullptr;
  return progress ? *progress : none;
}

}  // namespace TranslationSteps
