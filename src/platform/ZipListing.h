#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The archiver's technical listing of an archive ("7za l -slt -ba") read into
// entries, and the check an archive must pass before anything of it is
// extracted: only plain files and folders with harmless relative names, a
// bounded number of them, fitting the free space.
namespace ZipListing {

struct Entry {
  QString path;       // as the archiver lists it ("/" between folders)
  qint64 size = 0;    // unpacked bytes; 0 for a folder
  bool folder = false;
  bool link = false;     // a symbolic link
  bool special = false;  // a device, pipe or socket
  bool encrypted = false;
};

inline constexpr int kMaxEntries = 10000;

// The entries of a listing, in its order; nothing when a block names no path
// or a file's size is not a number.
std::optional<QList<Entry>> parse(const QByteArray& listing);

// A relative path that stays inside the folder it is extracted to: not
// empty, not absolute, no "\", no control character, no empty, "." or ".."
// part.
bool isSafeRelativePath(const QString& path);

// Why the entries must not be extracted (a text for the user), or an empty
// string when they may: too many entries, more bytes than freeBytes, an
// encrypted entry, a link or special file, or an unsafe name.
QString vet(const QList<Entry>& entries, qint64 freeBytes, int maxEntries = kMaxEntries);

}  // namespace ZipListing
