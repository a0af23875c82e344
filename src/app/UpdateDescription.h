#pragma once

#include <QByteArray>
#include <QString>

// The description of the newest release that the update server publishes
// ("UpDateQV.ini", section [Velkator]): its file version, its installer and
// what changed. Read and compared here; fetched by the update check.
struct UpdateRelease {
  qint32 ms = 0;  // major << 16 | minor
  qint32 ls = 0;  // release << 16 | build
  QString fileName;
  QString news;
};

namespace UpdateDescription {

// Missing keys (or a missing section) give the defaults: version 0,
// "Default fName", "defNews". The halves are read as the signed 32-bit
// integers they are written as; a value that is none reads as 0.
UpdateRelease read(const QByteArray& bytes);
UpdateRelease readFile(const QString& path);

// A version below 1 is no release: the description is broken.
bool isUsable(const UpdateRelease& release);
// The release is newer than the program's own version; the halves compare
// as signed 32-bit numbers, the program's own taken as such too.
bool isNewer(const UpdateRelease& release, quint32 ownMs, quint32 ownLs);

// The installer's name reduced to a bare name: the server decides what is
// fetched, never where it lands. Empty when nothing usable is left.
QString installerName(const QString& fileName);

}  // namespace UpdateDescription
