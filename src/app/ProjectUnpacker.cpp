#include "app/ProjectUnpacker.h"

#include "platform/Archiver.h"
#include "platform/ZipListing.h"
#include "translator/PackedDataFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 kCopyBlock = 1 << 20;

const QFileDevice::Permissions kFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Every folder a listed entry lies in ("a/b/c" gives "a" and "a/b").
QSet<QString> parentFolders(const QStringList& paths)
{
  QSet<QString> folders;
  for (const QString& path : paths) {
    for (qsizetype slash = path.indexOf(u'/'); slash > 0; slash = path.indexOf(u'/', slash + 1))
      folders.insert(path.left(slash));
  }
  return folders;
}

}  // namespace

ProjectUnpacker::ProjectUnpacker(const Archiver& archiver) : m_archiver(archiver) {}

ProjectUnpacker::Result ProjectUnpacker::fail(Result result, const QString& message)
{
  m_message = message;
  return result;
}

ProjectUnpacker::Result ProjectUnpacker::Unpack(const QString& packedFile, const QString& folder,
                                                const ConfirmReplace& confirm)
{
  m_message.clear();
  m_files.clear();
  m_folders.clear();
  // A private folder beside the target: nothing of the user's is touched
  // until every check has passed, and the moves stay on one file system.
  QTemporaryDir work(QDir(folder).filePath(QStringLiteral(".velkator-unpack-XXXXXX")));
  if (!work.isValid())
    return fail(Result::NoTemporary, work.errorString());
  const QString archive = work.filePath(QStringLiteral("sources.zip"));
  if (const Result copied = copyArchive(packedFile, archive); copied != Result::Unpacked)
    return copied;

  QList<ZipListing::Entry> entries;
  Archiver::Outcome outcome = m_archiver.list(archive, entries);
  if (!outcome.ok)
    return fail(Result::Failed, outcome.message);
  const QString refusal = ZipListing::vet(entries, QStorageInfo(folder).bytesAvailable());
  if (!refusal.isEmpty())
    return fail(Result::Failed, refusal);
  QStringList files, folders;
  for (const ZipListing::Entry& entry : entries)
    (entry.folder ? folders : files) << entry.path;

  const QString root = work.filePath(QStringLiteral("files"));
  if (!QDir().mkdir(root))
    return fail(Result::NoTemporary, QStringLiteral("Не удалось создать папку %1").arg(root));
  outcome = m_archiver.extract(archive, root);
  if (!outcome.ok)
    return fail(Result::Failed, outcome.message);
  if (!checkArrived(root, files, folders))
    return Result::Failed;

  QStringList replaced;
  if (!planMoves(folder, replaced))
    return Result::Failed;
  if (!replaced.isEmpty() && !(confirm && confirm(replaced)))
    return Result::Declined;
  return moveIn(root, folder) ? Result::Unpacked : Result::Failed;
}

ProjectUnpacker::Result ProjectUnpacker::copyArchive(const QString& packedFile, const QString& into)
{
  QFile in(packedFile);
  if (!in.open(QIODevice::ReadOnly))
    return fail(Result::Failed, packedFile + QStringLiteral(": ") + in.errorString());
  const auto span = PackedDataFile::locateArchive(in);
  if (!span)
    return Result::NotPacked;
  QFile out(into);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    return fail(Result::NoTemporary, into + QStringLiteral(": ") + out.errorString());
  if (!in.seek(span->offset))
    return fail(Result::Failed, packedFile + QStringLiteral(": ") + in.errorString());
  QByteArray block(kCopyBlock, Qt::Uninitialized);
  for (qint64 left = span->length; left > 0;) {
    const qint64 got = in.read(block.data(), qMin(left, kCopyBlock));
    if (got <= 0)
      return fail(Result::Failed, packedFile + QStringLiteral(": ") + in.errorString());
    if (out.write(block.constData(), got) != got)
      return fail(Result::NoTemporary, into + QStringLiteral(": ") + out.errorString());
    left -= got;
  }
  if (!out.flush())
    return fail(Result::NoTemporary, into + QStringLiteral(": ") + out.errorString());
  return Result::Unpacked;
}

bool ProjectUnpacker::checkArrived(const QString& root, const QStringList& files, const QStringList& folders)
{
  // The listing and the extraction may disagree (a name with a control
  // character is listed with "_" in its place but written as it is): only
  // what the listing promised, and was vetted, may arrive.
  const QSet<QString> listedFiles(files.cbegin(), files.cend());
  QSet<QString> listedFolders(folders.cbegin(), folders.cend());
  listedFolders.unite(parentFolders(files));
  listedFolders.unite(parentFolders(folders));
  const QDir base(root);
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    const QString relative = base.relativeFilePath(info.filePath());
    const bool known = info.isDir() ? listedFolders.contains(relative) : listedFiles.contains(relative);
    if (info.isSymLink() || !(info.isFile() || info.isDir()) || !ZipListing::isSafeRelativePath(relative) ||
        !known) {
      m_message = QStringLiteral("Недопустимый файл в архиве: %1").arg(relative);
      return false;
    }
    (info.isDir() ? m_folders : m_files) << relative;
  }
  // Nor may anything promised be missing (a folder the archiver could not
  // enter, say): a project without one of its files is no project.
  const QSet<QString> arrived(m_files.cbegin(), m_files.cend());
  for (const QString& file : files) {
    if (!arrived.contains(file)) {
      m_message = QStringLiteral("Файл %1 не был распакован.").arg(file);
      return false;
    }
  }
  // Parents come before their children when sorted.
  m_folders.sort();
  return true;
}

bool ProjectUnpacker::planMoves(const QString& folder, QStringList& replaced)
{
  const QDir target(folder);
  for (const QString& relative : m_folders) {
    const QFileInfo there(target.filePath(relative));
    // A link in the target's place would lead the files somewhere else.
    if (there.isSymLink() || (there.exists() && !there.isDir())) {
      m_message = QStringLiteral("В папке уже есть %1, и это не папка.").arg(there.filePath());
      return false;
    }
  }
  for (const QString& relative : m_files) {
    const QFileInfo there(target.filePath(relative));
    if (there.isDir() && !there.isSymLink()) {
      m_message = QStringLiteral("В папке уже есть папка %1.").arg(there.filePath());
      return false;
    }
    if (there.exists() || there.isSymLink())
      replaced << relative;
  }
  return true;
}

bool ProjectUnpacker::moveIn(const QString& root, const QString& folder)
{
  const QDir target(folder);
  const QDir source(root);
  for (const QString& relative : m_folders) {
    if (!QFileInfo(target.filePath(relative)).isDir() && !target.mkdir(relative)) {
      m_message = QStringLiteral("Не удалось создать папку %1").arg(target.filePath(relative));
      return false;
    }
  }
  for (const QString& relative : m_files) {
    const QString from = source.filePath(relative);
    const QString to = target.filePath(relative);
    // Whatever modes the archive carried, the files come out as plain
    // documents of their owner.
    QFile::setPermissions(from, kFilePermissions);
    // rename() replaces an existing file in one step.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
      m_message = QStringLiteral("Не удалось записать файл %1").arg(to);
      return false;
    }
  }
  return true;
}
