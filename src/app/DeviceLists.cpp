/*
 * Keeps three short text lists usable whatever state their files are in. The constructor fills
 * them with built-in entries; load() then handles each kind separately through loadOne(), which
 * picks a file, has parse() check its whole image and replaces the entries only on success.
 * Failures go through report(), which records the message and also shows it, so a load can stop
 * for the user. programLists() holds one shared copy for the process.
 */
#include "app/DeviceLists.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1251.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString programFolder()
{
  return QCoreApplication::applicationDirPath();
}

QString userFolder()
{
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

bool hasControlCharacter(const QString& line)
{
  for (QChar c : line) {
    if (c.unicode() < 0x20 && c != u'\t')
      return true;
  }
  return false;
}

}  // namespace

DeviceLists::DeviceLists()
{
  for (int k = 0; k < kKinds; ++k)
    m_lists[k] = builtIn(Kind(k));
}

QString DeviceLists::fileName(Kind kind)
{
  switch (kind) {
  case Devices: return QStringLiteral("QVdevise.txt");
  case CncVersions: return QStringLiteral("QV4version.txt");
  case PlcTimings: return QStringLiteral("STMversion.txt");
  }
  return {};
}

QStringList DeviceLists::builtIn(Kind kind)
{
  switch (kind) {
  case Devices: return {QStringLiteral("QV4x"), QStringLiteral("ORK PLC")};
  case CncVersions: return {QStringLiteral("v3.xx"), QStringLiteral("v4.xx")};
  case PlcTimings:
    return {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10"),
            QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("50")};
  }
  return {};
}

void DeviceLists::load(const QString& folder)
{
  m_problems.clear();
  for (int k = 0; k < kKinds; ++k)
    loadOne(Kind(k), folder);
}

void DeviceLists::loadOne(Kind kind, const QString& folder)
{
  // The built-in entries go in first, so each early return below leaves a usable list with nothing
  // left over from an earlier load.
  m_lists[kind] = builtIn(kind);
  m_paths[kind].clear();
  const QString name = fileName(kind);
  const QStringList folders = folder.isEmpty() ? QStringList{programFolder(), userFolder()} : QStringList{folder};
  QString found;
  for (const QString& f : folders) {
    const QString candidate = QDir(f).filePath(name);
    // The first file found wins, even if it then proves unreadable or damaged; the next folder is
    // not tried after that.
    if (QFileInfo(candidate).isFile()) {
      found = candidate;
      break;
    }
  }
  if (found.isEmpty()) {
    writeBuiltIn(kind, folders);
    return;
  }
  m_paths[kind] = found;
  QFile file(found);
  if (!file.open(QIODevice::ReadOnly)) {
    report(QStringLiteral("Не удалось прочитать файл %1\n%2\nИспользуется встроенный список.")
               .arg(QDir::toNativeSeparators(found), file.errorString()));
    return;
  }
  QStringList entries;
  QString why;
  // One byte past the limit is requested, so parse() can tell a file of exactly 65536 bytes, which
  // passes the size check, from a longer one without reading the rest.
  if (!parse(kind, file.read(kMaxFileSize + 1), entries, why)) {
    report(QStringLiteral("Файл %1 повреждён: %2.\nИспользуется встроенный список.")
               .arg(QDir::toNativeSeparators(found), why));
    return;
  }
  m_lists[kind] = entries;
}

bool DeviceLists::parse(Kind kind, const QByteArray& bytes, QStringList& entries, QString& why)
{
  if (bytes.size() > kMaxFileSize) {
    why = QStringLiteral("файл слишком велик");
    return false;
  }
  if (bytes.contains('\0')) {
    why = QStringLiteral("файл не текстовый");
    return false;
  }
  QStringList lines = Cp1251::decode(bytes).split(u'\n');
  // "2", CRLF, "3", CRLF splits into "2\r", "3\r" and an empty piece, which goes. Blank lines
  // elsewhere stay as device or version entries, because dropping one would shift the positions
  // after it.
  if (!lines.isEmpty() && lines.back().isEmpty())
    lines.removeLast();  // the end of the last line, not an entry
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(u'\r'))
      line.chop(1);
    if (hasControlCharacter(line)) {
      why = QStringLiteral("строка %1 содержит управляющие символы").arg(i + 1);
      return false;
    }
    if (kind == PlcTimings) {
      bool decimal = false;
      const int value = line.trimmed().toInt(&decimal);
      if (!decimal || value < 1 || value > kMaxTiming) {
        // The line and the maximum are put in by one arg() call, so a "%3" inside the file's own
        // text is not taken for a placeholder.
        why = QStringLiteral("строка %1 («%2») не является временем в мС от 1 до %3")
                  .arg(i + 1)
                  .arg(line, QString::number(kMaxTiming));
        return false;
      }
    }
    entries << line;
  }
  if (entries.isEmpty()) {
    why = QStringLiteral("в нём нет ни одной строки");
    return false;
  }
  if (entries.size() > kMaxEntries) {
    why = QStringLiteral("в нём больше %1 строк").arg(kMaxEntries);
    return false;
  }
  return true;
}

void DeviceLists::writeBuiltIn(Kind kind, const QStringList& folders)
{
  QByteArray bytes;
  for (const QString& entry : builtIn(kind))
    bytes += Cp1251::encode(entry) + "\r\n";
  QString error;
  QString path;
  // Stops at the first folder that takes the file. If none does, path and error describe the last
  // one tried.
  for (const QString& f : folders) {
    QDir().mkpath(f);
    path = QDir(f).filePath(fileName(kind));
    if (AtomicFile::write(path, bytes, &error)) {
      m_paths[kind] = path;
      return;
    }
  }
  report(QStringLiteral("Не удалось записать файл %1\n%2").arg(QDir::toNativeSeparators(path), error));
}

void DeviceLists::report(const QString& text)
{
  m_problems << text;
  Ui::messageDlg(text, Ui::MsgType::Error, Ui::Yes);
}

int DeviceLists::timerBase(int deviceType, int deviceVersion) const
{
  const QStringList& timings = m_lists[PlcTimings];
  // With the built-in timings, device 1 with version 3 gives 10, while version 8, a negative
  // version or device 0 gives the default 50.
  if (deviceType == 1 && deviceVersion >= 0 && deviceVersion < 8 && deviceVersion < timings.size()) {
    bool ok = false;
    const int t = timings[deviceVersion].trimmed().toInt(&ok);
    if (ok && t > 0)
      return t;
  }
  return kDefaultTimerBase;
}

const DeviceLists& DeviceLists::programLists()
{
  // Loaded once, so later changes to the files are not seen here. The first call needs the
  // QCoreApplication, which supplies the program folder.
  static DeviceLists lists = [] {
    DeviceLists l;
    l.load();
    return l;
  }();
  return lists;
}
