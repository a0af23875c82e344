#include "platform/Archiver.h"

#include "platform/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// The archiver reads and writes file names in the process's locale; UTF-8
// keeps Cyrillic names as they are on disk whatever the user's locale.
const QList<std::pair<QString, QString>> kEnvironment = {{QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")}};

// Never the password of a real archive: an encrypted entry fails at once
// instead of the archiver asking on a console nobody sees.
const QString kNoPassword = QStringLiteral("-p~velkator~no~password~");

QString lastLines(const QByteArray& output)
{
  QStringList lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
  for (QString& line : lines)
    line = line.trimmed();
  lines.removeAll(QString());
  return lines.mid(qMax(0, int(lines.size()) - 4)).join(u'\n');
}

// A name beside target that nothing uses yet, ending in ".zip" (so that a
// folder packing that skips zip files skips it too).
QString freshNameBeside(const QString& target)
{
  const QFileInfo info(target);
  QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() +
                       QStringLiteral(".XXXXXX.zip"));
  if (!probe.open())
    return QString();
  const QString name = probe.fileName();
  probe.close();
  probe.remove();
  return name;
}

QString& programFolderOverride()
{
  static QString folder;
  return folder;
}

QString programFolder()
{
  const QString& folder = programFolderOverride();
  return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

}  // namespace

void Archiver::setProgramFolder(const QString& folder)
{
  programFolderOverride() = folder;
}

QString Archiver::locate(const QString& setting)
{
  if (setting == QLatin1String("7za.exe")) {
    // An archiver shipped with the program wins over one installed on the
    // system; here it is mostly named without the ".exe".
    const QDir folder(programFolder());
    for (const QString& name : {setting, QStringLiteral("7za")}) {
      const QFileInfo beside(folder.filePath(name));
      if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("7za"));
  }
  QString path = setting;
  path.replace(u'\\', u'/');
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

Archiver::Archiver(QString program, int silenceLimitMs)
  : m_program(std::move(program)), m_silenceLimitMs(silenceLimitMs)
{
}

Archiver::Outcome Archiver::runHiddenAndWait(const QStringList& arguments, const QString& workingDir,
                                             const std::function<void(const QByteArray&)>& onLine,
                                             QByteArray* output) const
{
  ProcessRunner::Options options;
  options.workingDir = workingDir;
  options.timeoutMs = -1;
  options.silenceMs = m_silenceLimitMs;
  options.environment = kEnvironment;
  options.onLine = onLine;
  const ProcessRunner::Result result = ProcessRunner::run(m_program, arguments, options);
  if (output)
    *output = result.output;
  if (!result.started)
    return {false, QStringLiteral("Архиватор %1 не запустился: %2").arg(m_program, result.errorText)};
  if (result.timedOut)
    return {false, QStringLiteral("Архиватор ничего не сообщал %1 с и был остановлен.").arg(m_silenceLimitMs / 1000)};
  if (result.crashed)
    return {false, QStringLiteral("Архиватор завершился аварийно.")};
  if (result.exitCode != 0)
    return {false, QStringLiteral("Архиватор завершился с кодом %1:\n%2").arg(result.exitCode).arg(lastLines(result.output))};
  return {true, QString()};
}

Archiver::Outcome Archiver::pack(const QString& archive, const QStringList& entries, const QString& workingDir,
                                 const std::function<void()>& onEntry) const
{
  // The list file holds one name per line: a name with a line break in it
  // could not be told apart from two.
  QByteArray list;
  for (const QString& entry : entries) {
    if (entry.contains(u'\n') || entry.contains(u'\r'))
      return {false, QStringLiteral("Недопустимое имя файла: %1").arg(entry)};
    list += entry.toUtf8() + '\n';
  }
  QTemporaryDir work;
  const QString listFile = work.filePath(QStringLiteral("files.txt"));
  QFile file(listFile);
  if (!work.isValid() || !file.open(QIODevice::WriteOnly) || file.write(list) != list.size() || !file.flush())
    return {false, QStringLiteral("Не удалось записать список файлов для архиватора.")};
  file.close();

  const QString fresh = freshNameBeside(archive);
  if (fresh.isEmpty())
    return {false, QStringLiteral("Не удалось создать файл в папке %1").arg(QFileInfo(archive).absolutePath())};
  // -spd: names are names, not patterns; -scsUTF-8: the list's encoding;
  // -bb1: one "+ name" line per file added.
  const QStringList arguments = {QStringLiteral("a"),        QStringLiteral("-tzip"),  QStringLiteral("-y"),
                                 QStringLiteral("-bb1"),     QStringLiteral("-spd"),   QStringLiteral("-scsUTF-8"),
                                 QStringLiteral("-bsp0"),    fresh,                    QStringLiteral("@") + listFile};
  auto onLine = [&onEntry](const QByteArray& line) {
    if (onEntry && line.startsWith("+ "))
      onEntry();
  };
  Outcome outcome = runHiddenAndWait(arguments, workingDir, onLine, nullptr);
  if (outcome.ok && !QFileInfo::exists(fresh))
    outcome = {false, QStringLiteral("Архиватор не создал архив.")};
  // The new archive replaces the old one in one step, or not at all.
  if (outcome.ok && std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(archive).constData()) != 0)
    outcome = {false, QStringLiteral("Не удалось записать файл %1").arg(archive)};
  if (!outcome.ok)
    QFile::remove(fresh);
  return outcome;
}

Archiver::Outcome Archiver::list(const QString& archive, QList<ZipListing::Entry>& entries) const
{
  QByteArray output;
  const QStringList arguments = {QStringLiteral("l"), QStringLiteral("-tzip"), QStringLiteral("-slt"),
                                 QStringLiteral("-ba"), kNoPassword, archive};
  Outcome outcome = runHiddenAndWait(arguments, QString(), {}, &output);
  if (!outcome.ok)
    return outcome;
  const auto parsed = ZipListing::parse(output);
  if (!parsed)
    return {false, QStringLiteral("Не удалось прочитать оглавление архива.")};
  entries = *parsed;
  return outcome;
}

Archiver::Outcome Archiver::extract(const QString& archive, const QString& folder) const
{
  // -bb1: one "- name" line per file extracted, the run's sign of life.
  const QStringList arguments = {QStringLiteral("x"),    QStringLiteral("-tzip"), QStringLiteral("-y"),
                                 QStringLiteral("-bb1"), QStringLiteral("-bsp0"), kNoPassword,
                                 QStringLiteral("-o") + folder, archive};
  return runHiddenAndWait(arguments, QString(), {}, nullptr);
}
