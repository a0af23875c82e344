#pragma once

#include <QString>
#include <QStringList>

// The three device description lists: device families, CNC software versions
// and PLC timings in milliseconds. Each is a plain text file, one entry a
// line, Windows-1251, CRLF. The meaning is positional: device 0 is the CNC
// family, device 1 the PLC family; further devices have no version list.
//
// The files lie beside the program; when one is missing there it is looked
// for in the per-user configuration folder, and when it is missing in both,
// the built-in entries are written where the program may write.
class DeviceLists
{
public:
  enum Kind { Devices = 0, CncVersions = 1, PlcTimings = 2 };
  static constexpr int kKinds = 3;

  static constexpr int kDefaultTimerBase = 50;  // ms
  // Timings above this would overflow the timer maximum (base × 1000000).
  static constexpr int kMaxTiming = 2000;
  static constexpr int kMaxFileSize = 64 * 1024;
  static constexpr int kMaxEntries = 1000;

  DeviceLists();  // the built-in entries

  static QString fileName(Kind kind);
  static QStringList builtIn(Kind kind);

  // Loads the three lists. folder empty: beside the program (or the per-user
  // configuration folder), else that folder alone. A file that is damaged
  // (binary, too large, no entry, a timing that is no number) keeps the
  // built-in list and is reported; a file that cannot be written is reported.
  void load(const QString& folder = QString());

  const QStringList& list(Kind kind) const { return m_lists[kind]; }
  // The messages of the last load, also shown to the user.
  const QStringList& problems() const { return m_problems; }
  // Where the last load found or wrote each list.
  QString pathOf(Kind kind) const { return m_paths[kind]; }

  // Reads one list file image; false with the reason when it is damaged.
  [[nodiscard]] static bool parse(Kind kind, const QByteArray& bytes, QStringList& entries, QString& why);

  // The timer base in ms of a project's device: the timing entry for the PLC
  // family with a version below 8 that the list holds, else 50.
  int timerBase(int deviceType, int deviceVersion) const;

  // The lists as the program found them beside itself; loaded on first use.
  static const DeviceLists& programLists();

private:
  void loadOne(Kind kind, const QString& folder);
  void writeBuiltIn(Kind kind, const QStringList& folders);
  void report(const QString& text);

  QStringList m_lists[kKinds];
  QString m_paths[kKinds];
  QStringList m_problems;
};
