#pragma once

#include <QString>
#include <QStringList>

class TProject;

// What the packing commands put into an archive, and where the archive goes.
namespace ProjectArchive {

// The files of a project's sources archive, as absolute local paths: the
// scheme files, the symbol and state-machine files the schemes reach, then
// the project file and its drivers table. ownFiles counts the entries before
// the project file (the packing's gauge is sized by it).
struct Sources {
  QStringList files;
  int schemeAndLinked = 0;
};
Sources CollectSources(const TProject& project);

// Drops repeated paths (one file listed twice, or reached by two schemes),
// keeping the first. An archive stores each file under its name alone, so
// two files of one name from two folders cannot both go in: the text for the
// user naming both, or an empty string when the names are distinct.
QString DropRepeatsAndCheckNames(QStringList& files);

// The first file of the list that does not exist, or an empty string.
QString FirstMissing(const QStringList& files);

// The sources archive for base (the project's name as callers pass it) and
// the folder archive, in the project folder; the name is made safe as one
// file name first.
QString SourcesArchivePath(const TProject& project, const QString& base);
QString FolderArchivePath(const TProject& project);
QString FolderArchiveName(const TProject& project);

// The plain files under folder, as paths relative to workingDir (the folder's
// parent, so that the archive holds the folder by its name), without zip
// files and without links, which could lead out of the folder.
struct FolderEntries {
  QString workingDir;
  QStringList entries;
};
FolderEntries CollectFolder(const QString& folder);

}  // namespace ProjectArchive
