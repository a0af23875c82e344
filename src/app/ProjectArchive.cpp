/*
 * Decides which files go into a project's archives and under which paths; it only builds lists and
 * writes nothing. For a sources archive, CollectSources gathers the files,
 * DropRepeatsAndCheckNames thins the list and FirstMissing tests it. CollectFolder serves the
 * archive of a whole folder.
 */
#include "app/ProjectArchive.h"

#include "app/Project.h"
#include "platform/WinPath.h"
#include "translator/LinkedFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace ProjectArchive {

namespace {

// Cleaned of dot segments, so that equal paths are equal as text.
QString localAbsolute(const QString& path)
{
  return QDir::cleanPath(QFileInfo(WinPath::resolveExisting(path)).absoluteFilePath());
}

}  // namespace

Sources CollectSources(const TProject& project)
{
  Sources sources;
  QStringList schemes;
  for (const QString& entry : project.Files)
    schemes << localAbsolute(project.GetFullPath(entry, true));
  sources.files = schemes;
  // The translator's list of these is kept only from its last run: packing
  // before any translation would lose them.
  for (const QString& name : CollectLinkedFiles(schemes))
    sources.files << localAbsolute(project.InProjectDir(name));
  // Counted here, before the project file and the table join the list.
  sources.schemeAndLinked = int(sources.files.size());
  sources.files << localAbsolute(project.FileName) << localAbsolute(project.GetBitTableFile());
  return sources;
}

// On a name clash files stays untouched, because the thinned list is assigned only at the end.
QString DropRepeatsAndCheckNames(QStringList& files)
{
  QStringList kept;
  QSet<QString> seen;
  QHash<QString, QString> byName;
  for (const QString& file : files) {
    const QFileInfo info(file);
    // The canonical path sees through links. A missing file has none, and an empty key would make
    // all missing files look like repeats.
    const QString key = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    if (seen.contains(key))
      continue;
    seen.insert(key);
    const QString name = info.fileName();
    if (byName.contains(name))
      return QStringLiteral("Файлы %1 и %2 имеют одно имя: в архив проекта может войти только один из них.")
          .arg(byName.value(name), file);
    byName.insert(name, file);
    kept << file;
  }
  files = kept;
  return QString();
}

// A folder counts as missing too.
QString FirstMissing(const QStringList& files)
{
  for (const QString& file : files) {
    if (!QFileInfo(file).isFile())
      return file;
  }
  return QString();
}

QString SourcesArchivePath(const TProject& project, const QString& base)
{
  return WinPath::toLocal(WinPath::join(project.GetProjectDir(), WinPath::safeFileName(base) + QStringLiteral(".zip")));
}

QString FolderArchiveName(const TProject& project)
{
  return WinPath::safeFileName(project.Name + QStringLiteral("_all")) + QStringLiteral(".zip");
}

QString FolderArchivePath(const TProject& project)
{
  return WinPath::toLocal(WinPath::join(project.GetProjectDir(), FolderArchiveName(project)));
}

// For /work/p the working folder is /work and an entry reads p/sub/a. A root has no parent, so it
// is its own working folder and entries get no prefix.
FolderEntries CollectFolder(const QString& folder)
{
  const QDir dir(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
  FolderEntries result;
  QDir parent = dir;
  const bool hasParent = parent.cdUp();
  result.workingDir = hasParent ? parent.path() : dir.path();
  const QString prefix = hasParent ? dir.dirName() + u'/' : QString();
  // Linked folders are not entered, as FollowSymlinks is not given.
  QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    // Skipping zip files also keeps earlier archives in the project folder out of the new one.
    if (info.isSymLink() || !info.isFile() ||
        info.fileName().endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
      continue;
    result.entries << prefix + dir.relativeFilePath(info.filePath());
  }
  // Directory order varies between file systems; sorting makes the list repeatable.
  result.entries.sort();
  return result;
}

}  // namespace ProjectArchive
