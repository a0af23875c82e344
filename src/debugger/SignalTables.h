#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// One named signal of the debug data file's signal table.
struct SignalsStr {
  QString Name;
  qint32 Region = 0;     // key of the region that holds Byte; -1 when none does
  qint32 Driver = 0;     // index of that region's DriversStr record; 0 when none
  QString Comment;       // nonempty: a message signal
  qint32 Bit = 0;        // 0-7
  qint32 Byte = 0;       // byte address 0-4095
  qint32 Offset = 0;     // Byte minus the region's first byte (minus 3072 when no region)
  qint32 Changed = 0;    // signal analysis only
  qint32 InitValue = 0;  // signal analysis only
  qint32 Direction = 0;  // 0 input region (or none), 1 output region
};

// One driver region of the data file; record 0 stands for "no driver".
struct DriversStr {
  QString Name;
  qint32 FirstByte = 0;
  qint32 Key = -1;
  qint32 Direction = -1;  // 0 input, 1 output, -1 in record 0
};

// The debugger's signal and driver records with the name index, rebuilt by
// every load of a data file that carries a signal table and kept through a
// load without one. One instance lives as long as the program (Program());
// the signature window, the debugger window and the run-time share it.
class SignalTables
{
public:
  static SignalTables& Program();

  QVector<SignalsStr> Signals;
  QVector<DriversStr> Drivers;
  // Lines "name=index", index counting the table's entries from 0 (an entry
  // with an empty name leaves a gap).
  QStringList NameIndex;

  // The index that the first line named name holds (names compare without
  // regard to letter case), or -1. Lines must be added through AddName.
  int IndexOfName(const QString& name) const;
  // The index that line of NameIndex holds, or -1 past the end.
  int IndexOfLine(qsizetype line) const { return m_lineIndex.value(line, -1); }
  void AddName(const QString& name, int index);
  void ClearNames(int expected = 0);  // expected: lines about to be added
  void Clear();

private:
  QVector<int> m_lineIndex;               // the index of each line of NameIndex
  mutable QHash<QString, int> m_byName;   // lower-case name -> index of its first line; a cache
  mutable bool m_byNameValid = false;
};
