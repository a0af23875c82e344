/*
 * Splits, joins and looks up file paths that may use backslashes, slashes or both. The splitting
 * helpers work on the text alone and cut after the last separator, so folder and name put together
 * give the path back. Only resolveExisting, and nameOfFileRead through it, look at the disk; names
 * are matched there without regard to letter case.
 */
#include "platform/WinPath.h"

#include <QDir>
#include <QFileInfo>

namespace WinPath {

bool isSeparator(QChar c)
{
  return c == u'\\' || c == u'/';
}

static qsizetype lastSeparator(const QString& path)
{
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    if (isSeparator(path[i]))
      return i;
  }
  // With -1 the callers' + 1 gives 0, so a bare name has an empty folder.
  return -1;
}

QString fileName(const QString& path)
{
  return path.mid(lastSeparator(path) + 1);
}

QString folderOf(const QString& path)
{
  return path.left(lastSeparator(path) + 1);
}

QString join(const QString& folder, const QString& name)
{
  if (folder.isEmpty())
    return name;
  QString rest = name;
  while (!rest.isEmpty() && isSeparator(rest.front()))
    rest.remove(0, 1);
  if (isSeparator(folder.back()))
    return folder + rest;
  // A folder "C:\a" gets a backslash; "C:/a", a mixed one or a plain "a" gets a slash.
  const QChar sep = folder.contains(u'\\') && !folder.contains(u'/') ? u'\\' : u'/';
  return folder + sep + rest;
}

QString insertPrefix(const QString& path, const QString& prefix)
{
  return folderOf(path) + prefix + fileName(path);
}

QString toLocal(const QString& path)
{
  QString out = path;
  out.replace(u'\\', u'/');
  return out;
}

QString resolveExisting(const QString& path)
{
  const QString local = toLocal(path);
  if (local.isEmpty() || QFileInfo::exists(local))
    return local;
  const QFileInfo info(local);
  QDir dir = info.dir();
  if (!dir.exists()) {
    // The folder itself may differ in letter case: resolve it first.
    const QString folder = resolveExisting(info.path());
    if (!QFileInfo(folder).isDir())
      return local;
    dir = QDir(folder);
  }
  const QString wanted = info.fileName();
  const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& entry : entries) {
    // Where several entries differ only in case, the first one listed wins.
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
      return dir.filePath(entry);
  }
  return local;
}

QString nameOfFileRead(const QString& path)
{
  const QString found = resolveExisting(path);
  // Compared in slash form, so a path found as spelled keeps its own backslashes.
  return found == toLocal(path) ? path : found;
}

QString absoluteIn(const QString& folder, const QString& path)
{
  const QString local = toLocal(path);
  if (local.isEmpty() || QDir::isAbsolutePath(local))
    return local;
  return toLocal(join(folder, local));
}

QString replaceTail(const QString& path, int n, const QString& text)
{
  // An n beyond the length replaces the whole path; "x.txt" with 4 and ".bak" gives "x.bak".
  return path.left(qMax<qsizetype>(0, path.size() - n)) + text;
}

QString safeFileName(const QString& name)
{
  QString out = name;
  for (QChar& c : out) {
    if (isSeparator(c) || c.category() == QChar::Other_Control)
      c = u'_';
  }
  if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
    return QStringLiteral("_");
  return out;
}

}  // namespace WinPath
