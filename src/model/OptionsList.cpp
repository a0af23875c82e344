/*
 * Keeps the decoding tables of the CASE elements and moves them between memory, records and
 * element-list text. Both classes hold a vector with at least one entry, a separate logical count
 * and a cursor that the getters and setters work through. Loading checks the count against the
 * remaining bytes, resizes the table and then fills it by stepping the cursor. Saving and text
 * output index the entries directly and leave the cursor alone.
 */
#include "model/OptionsList.h"

#include "model/RecordFormat.h"
#include "platform/FormatError.h"
#include "platform/RecordIO.h"

#include <QStringList>

namespace Entitys {

namespace {

// Resizes a chain that always keeps its first entry.
template <typename Entry>
void resizeChain(std::vector<Entry>& entries, qint32& count, qint32 n)
{
  n = qMax(0, n);
  // With n = 0 one entry remains while the count is 0, so a cursor at 0 still points at a real
  // entry.
  entries.resize(std::size_t(qMax(1, n)));
  count = n;
}

// A damaged count must not make the reader allocate or loop beyond what the
// rest of the file can hold.
void checkCount(const RecordReader& in, qint32 count, qint64 fixedBytes, qint64 entryBytes)
{
  // The product is taken in 64 bits, so a huge count cannot wrap round and pass. Three option
  // entries, for example, need 3 * 8 + 8 = 32 bytes after the count.
  if (count < 0 || qint64(count) * entryBytes + fixedBytes > in.bytesLeft())
    throw FormatError(QStringLiteral("table of %1 entries does not fit the data").arg(count), in.pos());
}

}  // namespace

TOptionsList::TOptionsList() : m_entries(1) {}

void TOptionsList::Next()
{
  if (m_cursor + 1 < m_entries.size())
    ++m_cursor;
}

void TOptionsList::SetCount(qint32 n)
{
  resizeChain(m_entries, m_count, n);
  // Shrinking could leave the old cursor past the end, and the accessors do not check it.
  m_cursor = 0;
}

void TOptionsList::SaveToStream(RecordWriter& out) const
{
  out.writeI32(m_count);
  out.writeI32(DefaultOutput);
  out.writeI32(DefaultOutput);
  // Runs to the count, not the vector size, so the placeholder entry of an empty table is not
  // written.
  for (qint32 i = 0; i < m_count; ++i) {
    out.writeI32(m_entries[std::size_t(i)].value);
    out.writeI32(m_entries[std::size_t(i)].output);
  }
}

void TOptionsList::LoadFromStream(RecordReader& in)
{
  const qint32 count = in.readI32();
  // The 4 bytes of the count are already consumed, leaving the two default fields as the fixed
  // part.
  checkCount(in, count, RecordFormat::kOptionsHeaderSize - 4, RecordFormat::kOptionsEntrySize);
  // Also rewinds the cursor, which the setters below rely on.
  SetCount(count);
  in.readI32();  // the first default field; the second one is taken
  DefaultOutput = in.readI32();
  for (qint32 i = 0; i < count; ++i) {
    SetValue(in.readI32());
    SetOutput(in.readI32());
    if (i + 1 < count)
      Next();
  }
}

void TOptionsList::WriteTranslatorText(QStringList& list, bool withDefault) const
{
  QString line;
  for (qint32 i = 0; i < m_count; ++i) {
    // A full line is flushed when the next group begins: with 45 entries that happens at 20 and
    // 40, and the last five are appended after the loop.
    if (i % RecordFormat::kCaseEntriesPerLine == 0) {
      if (i > 0)
        list.append(line);
      line = QStringLiteral("%%");
    }
    const Entry& e = m_entries[std::size_t(i)];
    line += QString::number(e.value) + QLatin1Char(',') + QString::number(e.output) + QLatin1Char(';');
  }
  if (m_count > 0)
    list.append(line);
  if (withDefault)
    list.append(QStringLiteral("%%") + QString::number(DefaultOutput) + QLatin1Char(';'));
}

TOptionsMaskList::TOptionsMaskList() : m_entries(1)
{
  // Applies to the initial entry only; entries added later by SetCount start with mask 0.
  m_entries[0].mask = 0xFFFF;
}

void TOptionsMaskList::Next()
{
  if (m_cursor + 1 < m_entries.size())
    ++m_cursor;
}

void TOptionsMaskList::SetCount(qint32 n)
{
  resizeChain(m_entries, m_count, n);
  m_cursor = 0;
}

void TOptionsMaskList::SaveToStream(RecordWriter& out) const
{
  out.writeI32(m_count);
  for (qint32 i = 0; i < m_count; ++i) {
    const Entry& e = m_entries[std::size_t(i)];
    out.writeI32(e.value);
    out.writeI32(e.mask);
    out.writeI32(e.output);
  }
}

void TOptionsMaskList::LoadFromStream(RecordReader& in)
{
  const qint32 count = in.readI32();
  // The header is nothing but the count, so the fixed part is 0 here.
  checkCount(in, count, RecordFormat::kMaskHeaderSize - 4, RecordFormat::kMaskEntrySize);
  SetCount(count);
  for (qint32 i = 0; i < count; ++i) {
    SetValue(in.readI32());
    SetMask(in.readI32());
    SetOutput(in.readI32());
    if (i + 1 < count)
      Next();
  }
}

void TOptionsMaskList::WriteTranslatorText(QStringList& list, qint32 valueCount) const
{
  // valueCount comes from the caller and is not checked against the table.
  list.append(QStringLiteral("%%") + QString::number(valueCount) + QLatin1Char(',') +
              QString::number(m_count) + QLatin1Char(';'));
  QString line;
  for (qint32 i = 0; i < m_count; ++i) {
    if (i % RecordFormat::kMaskEntriesPerLine == 0) {
      if (i > 0)
        list.append(line);
      line = QStringLiteral("%%");
    }
    const Entry& e = m_entries[std::size_t(i)];
    line += QString::number(e.value) + QLatin1Char('-') + QString::number(e.mask) + QLatin1Char(',') +
            QString::number(e.output) + QLatin1Char(';');
  }
  // An empty table ends after its header line, without a blank line.
  if (m_count > 0)
    list.append(line);
}

}  // namespace Entitys
