#pragma once

#include <QByteArray>
#include <QString>

// The description of the newest release that the update server publishes
// ("UpDateQV.ini", section [Velkator]): its file version, its installer and
// what changed. Read and compared here; fetched by the update check.
struct UpdateRelease {
  quint32 ms = 0;  // major << 16 | minor
  quint32 ls = 0;  // release << 16 | build
  QString fileName;
  QString news;
};

namespace UpdateDescription {

// Missing keys (or a missing section) give the defaults: version 0,
// "Default fName", "defNews".
UpdateRelease read(const QByteArray& bytes);
UpdateRelease readFile(const QString& path);

// A version of 0 is no release: the description is broken.
bool isUsable(const UpdateRelease& release);
// The release is newer than the program's own version; the halves compare
// as the unsigned numbers they are.
bool isNewer(const UpdateRelease& release, quint32 ownMs, quint32 ownLs);

// The installer's name reduced to a bare name: the server decides what is
// fetched, never where it lands. Empty when nothing usable is left.
QString installerName(const QString& fileName);

}  // namespace UpdateDescription
