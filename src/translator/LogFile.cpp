/*
 * Keeps the compile log and the lists of a translation, and converts string lists to and from
 * Windows-1251 files. SaveLog and SaveList share ListToBytes and an atomic write, while LoadLog
 * reads through BytesToList. An entry that holds line ends of its own therefore comes back from a
 * saved log as several entries.
 */
#include "translator/LogFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp1251.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFile>

TLogFile::TLogFile()
{
  SetWorkDir(QDir::currentPath());
}

TLogFile::~TLogFile() = default;

void TLogFile::SetWorkDir(const QString& path)
{
  WorkDir = path;
  // The empty test must stay first, because back() needs at least one character.
  if (WorkDir.isEmpty() || WinPath::isSeparator(WorkDir.back()))
    return;
  // A Windows path gets its ""; a local path that only uses "/" gets "/", so
  // that the folder stays usable on this system.
  const bool localOnly = WorkDir.contains(QLatin1Char('/')) && !WorkDir.contains(QLatin1Char('\\'));
  // "/tmp/run" gets "/", while "C:\run", a mixed path or a bare name gets "\".
  WorkDir += localOnly ? QLatin1Char('/') : QLatin1Char('\\');
}

void TLogFile::AddLine(const QString& text)
{
  Log.append(text);
}

void TLogFile::AddError(const QString& text)
{
  Log.append(text);
  ++ErrorCount;
}

void TLogFile::CreateSchemeLists()
{
  // A second call replaces the lists, so pointers or references to the earlier ones become
  // invalid.
  SchemeElementList = std::make_unique<QStringList>();
  SchemeSignalList = std::make_unique<QStringList>();
  SchemeCommentList = std::make_unique<QStringList>();
}

void TLogFile::FreeSchemeLists()
{
  SchemeElementList.reset();
  SchemeSignalList.reset();
  SchemeCommentList.reset();
}

bool TLogFile::SaveLog(const QString& path, QString* error) const
{
  return AtomicFile::write(WinPath::toLocal(path), ListToBytes(Log), error);
}

bool TLogFile::LoadLog(const QString& path)
{
  QFile file(WinPath::toLocal(path));
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = file.readAll();
  // Checked before Log is assigned, so that a read that breaks off midway leaves the old log
  // whole.
  if (file.error() != QFileDevice::NoError)
    return false;
  Log = BytesToList(bytes);
  return true;
}

QByteArray TLogFile::ListToBytes(const QStringList& lines)
{
  // One character is one byte: the whole text is sized first and encoded in
  // place.
  qsizetype size = 0;
  for (const QString& line : lines)
    size += line.size() + 2;
  // The bytes start out undefined, so the loop must fill exactly the computed size: "ab" and ""
  // make 4 + 2 = 6 bytes.
  QByteArray out(size, Qt::Uninitialized);
  char* d = out.data();
  for (const QString& line : lines) {
    for (const QChar c : line)
      *d++ = c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : Cp1251::encodeChar(c);
    *d++ = '\r';
    *d++ = '\n';
  }
  return out;
}

QStringList TLogFile::BytesToList(const QByteArray& bytes)
{
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n')
      continue;
    lines.append(Cp1251::decode(QByteArrayView(bytes.constData() + start, i - start)));
    // Skips the LF of a pair, which would otherwise add an empty line. "a\r\n\nb" gives "a", ""
    // and "b".
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  // Takes a last line that has no line end.
  if (start < n)
    lines.append(Cp1251::decode(QByteArrayView(bytes.constData() + start, n - start)));
  return lines;
}

bool TLogFile::SaveList(const QStringList& lines, const QString& path, QString* error)
{
  return AtomicFile::write(WinPath::toLocal(path), ListToBytes(lines), error);
}

qsizetype TLogFile::IndexOfText(const QStringList& list, const QString& text, qsizetype from)
{
  // A negative from searches from the start; one past the end finds nothing.
  for (qsizetype i = qMax<qsizetype>(0, from); i < list.size(); ++i) {
    if (list[i].compare(text, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}
