#pragma once

#include "platform/ZipListing.h"

#include <QString>
#include <QStringList>

#include <functional>

// The external zip archiver (7za), run as a hidden process with an argument
// list and its exit code examined. A run may take as long as it needs while
// the archiver reports its progress; one that says nothing for the silence
// limit is taken for hung and stopped. Names never reach it as switches or
// patterns: archives are absolute paths and file names go through a list
// file read without wildcards.
class Archiver
{
public:
  // What a run gave: ok, or the reason for the user.
  struct Outcome {
    bool ok = false;
    QString message;
  };

  static constexpr int kDefaultSilenceLimitMs = 300000;

  // The archiver of a setting: exactly "7za.exe" means the file of that
  // name, or "7za", in the program's folder, else the 7za program found on
  // the search path; anything else is the program's path. Empty when it
  // names no executable file.
  static QString locate(const QString& setting);
  // The folder locate() takes for the program's: the running program's
  // own unless set (tests set it; empty sets it back).
  static void setProgramFolder(const QString& folder);

  explicit Archiver(QString program, int silenceLimitMs = kDefaultSilenceLimitMs);

  // Packs the entries (absolute paths, stored under their file names, or
  // paths relative to workingDir, stored as given) into a new zip archive
  // that takes the place of archive only when the run succeeded; an older
  // archive of that name never lends it entries. onEntry is called once per
  // entry the archiver reports as added.
  Outcome pack(const QString& archive, const QStringList& entries, const QString& workingDir,
               const std::function<void()>& onEntry = {}) const;
  // The entries of a zip archive.
  Outcome list(const QString& archive, QList<ZipListing::Entry>& entries) const;
  // Extracts a zip archive into an existing, empty folder. Says nothing of
  // what the archive holds: vet its listing first and check what arrived.
  Outcome extract(const QString& archive, const QString& folder) const;

  const QString& program() const { return m_program; }

private:
  // The process start of every run: hidden, waited for while it reports
  // within the silence limit, standard input closed; a password that is
  // never right stands in for the one an encrypted archive would ask for.
  Outcome runHiddenAndWait(const QStringList& arguments, const QString& workingDir,
                           const std::function<void(const QByteArray&)>& onLine, QByteArray* output) const;

  QString m_program;
  int m_silenceLimitMs;
};
