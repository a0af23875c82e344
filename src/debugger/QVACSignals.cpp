/*
 * Decodes the signal table of a data file and ties each named signal to the region that holds its
 * byte and to that region's driver. ReadSignalTable runs twice over the same bytes, first to count
 * and then to store; BuildDriverTable must run in between. FindRegion works on the regions
 * LoadBytes has stored, and FindDriverEntry turns a region's key and direction into an index into
 * the driver table.
 */
#include "debugger/QVAC.h"

#include "debugger/RunTimeHost.h"
#include "debugger/SignalTables.h"
#include "platform/Cp1251.h"

using namespace DebugData;

namespace {

QString driverNameIn(const QVector<MasterDriver>& drivers, int key, int direction)
{
  for (const MasterDriver& driver : drivers) {
    if (driver.typeNumber == key && driver.direction == direction)
      return driver.name;
  }
  return QString();
}

// The bytes from pos up to its zero byte; false when the table ends first.
bool readZeroEnded(QByteArrayView table, qsizetype& pos, QByteArrayView& text)
{
  const qsizetype zero = table.indexOf('\0', pos);
  if (zero < 0)
    return false;
  // The text is a view into the table's bytes, not a copy. An empty string is a success too: pos
  // still moves past its zero byte.
  text = table.sliced(pos, zero - pos);
  pos = zero + 1;
  return true;
}

}  // namespace

int QVAC::ReadSignalTable(QByteArrayView table, int count)
{
  SignalTables& tables = Tables();
  if (count > 0) {
    tables.Signals = QVector<SignalsStr>(count);
    tables.ClearNames(count);
  }
  qsizetype pos = 0;
  int n = 0;
  for (;;) {
    // A table that ends at an entry boundary finds no operand here and
    // counts as empty: the producer ends the file inside the last entry's
    // two trailing bytes.
    if (pos + 2 > table.size())
      return 0;
    const quint16 op = quint16(quint8(table[pos]) | (quint8(table[pos + 1]) << 8));
    pos += 2;
    QByteArrayView name;
    QByteArrayView comment;
    // An entry cut inside its name or comment is damaged: it is dropped and
    // the table ends before it.
    if (!readZeroEnded(table, pos, name) || !readZeroEnded(table, pos, comment))
      return n;
    // The last entry is the one with less than a full trailer behind it. With a trailer of two
    // bytes, 0 or 1 byte left ends the table here; exactly 2 left would go round again, find no
    // operand and return 0.
    const bool atEnd = pos + kSignalEntryTrailer > table.size();
    if (count > 0 && n < count && !name.isEmpty()) {
      SignalsStr& signal = tables.Signals[n];
      signal.Name = Cp1251::decode(name);
      signal.Comment = Cp1251::decode(comment);
      signal.Byte = operandByte(op);
      signal.Bit = operandBit(op);
      const RegionHit region = FindRegion(signal.Byte);
      signal.Offset = signal.Byte - region.firstByte;
      if (region.found) {
        signal.Region = region.key;
        signal.Direction = region.direction;
        signal.Driver = FindDriverEntry(region.key, region.direction);
      } else {
        signal.Region = -1;
        signal.Direction = 0;
        signal.Driver = 0;
      }
      tables.AddName(signal.Name, n);
    }
    // Unnamed entries are counted as well and keep their slot, so a signal's index is its position
    // in the file.
    ++n;
    if (atEnd)
      return n;
    pos += kSignalEntryTrailer;
  }
}

QVAC::RegionHit QVAC::FindRegion(int byte) const
{
  RegionHit hit;
  for (size_t i = 0; i < m_regions.size(); ++i) {
    const Region& region = m_regions[i];
    // The end is exclusive: first 10 with count 4 covers bytes 10 to 13, and a count of 0 covers
    // none. Inputs come first in m_regions, so where regions overlap the earlier one wins.
    if (region.first <= byte && byte < int(region.first) + int(region.count)) {
      hit.found = true;
      hit.direction = int(i) < m_inputRegions ? 0 : 1;
      hit.key = region.key;
      hit.firstByte = region.first;
      return hit;
    }
  }
  return hit;
}

QString QVAC::DriverNameOf(int key, int direction) const
{
  return m_host ? driverNameIn(m_host->masterDrivers(), key, direction) : QString();
}

int QVAC::FindDriverEntry(int key, int direction) const
{
  const QVector<DriversStr>& drivers = Tables().Drivers;
  // An empty driver table makes last -1, so the loop is skipped and -1 comes back.
  const int last = qMin(int(drivers.size()) - 1, m_inputRegions + m_outputRegions);
  for (int i = 0; i <= last; ++i) {
    if (drivers[i].Key == key && drivers[i].Direction == direction)
      return i;
  }
  return -1;
}

void QVAC::BuildDriverTable()
{
  const QVector<MasterDriver> master = m_host ? m_host->masterDrivers() : QVector<MasterDriver>();
  // Entry 0 stands for signals outside every region, and region i takes entry i + 1.
  // ReadSignalTable relies on this when it stores driver 0.
  QVector<DriversStr> drivers(m_inputRegions + m_outputRegions + 1);
  drivers[0].Name = QStringLiteral("нет драйвера");
  drivers[0].FirstByte = kInternalFirstByte;
  drivers[0].Key = -1;
  drivers[0].Direction = -1;
  for (int i = 0; i < m_inputRegions + m_outputRegions; ++i) {
    DriversStr& record = drivers[i + 1];
    const Region& region = m_regions[size_t(i)];
    record.FirstByte = region.first;
    record.Key = region.key;
    record.Direction = i < m_inputRegions ? 0 : 1;
    record.Name = driverNameIn(master, record.Key, record.Direction);
  }
  Tables().Drivers = std::move(drivers);
}
