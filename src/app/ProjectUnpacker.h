#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Archiver;

// Takes the sources archive out of a packed data file and extracts it into a
// folder without trusting it: the archive is copied into a private
// temporary folder beside the target, its listing vetted (plain files and
// folders with harmless relative names, a bounded count, fitting the free
// space), extracted there, checked again as it arrived, and only then moved
// in. Files already in the folder are replaced only after one question; a
// refusal or failure leaves the folder as it was.
class ProjectUnpacker
{
public:
  enum class Result {
    Unpacked,
    NotPacked,    // the file's trailer describes no archive inside it
    NoTemporary,  // the temporary copy of the archive could not be made
    Declined,     // the user kept the files that would have been replaced
    Failed,       // see message()
  };
  // Asked once with the files that would be replaced; false keeps them.
  using ConfirmReplace = std::function<bool(const QStringList& replaced)>;

  explicit ProjectUnpacker(const Archiver& archiver);

  Result Unpack(const QString& packedFile, const QString& folder, const ConfirmReplace& confirm);
  // Why the last run failed, for the user.
  const QString& message() const { return m_message; }

private:
  Result fail(Result result, const QString& message);
  // Unpacked when the archive was copied out of the packed file.
  Result copyArchive(const QString& packedFile, const QString& into);
  [[nodiscard]] bool checkArrived(const QString& root, const QStringList& files, const QStringList& folders);
  [[nodiscard]] bool planMoves(const QString& folder, QStringList& replaced);
  [[nodiscard]] bool moveIn(const QString& root, const QString& folder);

  const Archiver& m_archiver;
  QString m_message;
  QStringList m_files;    // what arrived, relative, in walk order
  QStringList m_folders;  // likewise, parents before their children
};
