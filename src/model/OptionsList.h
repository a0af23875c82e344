#pragma once

#include <QStringList>
#include <QtGlobal>

#include <vector>

class RecordReader;
class RecordWriter;

namespace Entitys {

// The decoding table of a CASE element: (value, output) pairs with a default
// output, walked through an internal cursor. Owned by its element. The chain
// of entries is never empty: with count 0 the first entry still exists (it
// answers reads at the cursor) but is not part of the table.
class TOptionsList
{
public:
  TOptionsList();
  TOptionsList(const TOptionsList&) = delete;
  TOptionsList& operator=(const TOptionsList&) = delete;

  qint32 DefaultOutput = 0;  // used when no entry matches; read and written directly

  qint32 GetCount() const { return m_count; }
  void First() { m_cursor = 0; }
  // To the following entry when there is one; otherwise the cursor stays.
  void Next();
  qint32 GetValue() const { return m_entries[m_cursor].value; }
  qint32 GetOutput() const { return m_entries[m_cursor].output; }
  void SetValue(qint32 v) { m_entries[m_cursor].value = v; }
  void SetOutput(qint32 v) { m_entries[m_cursor].output = v; }
  // Grows or shrinks the table to n entries (n < 0 counts as 0); entries kept
  // keep their values, new ones are zero; the cursor goes to the first entry.
  void SetCount(qint32 n);

  // count, default, default again, then count (value, output) pairs.
  void SaveToStream(RecordWriter& out) const;
  // Reads that record; the second default field wins. A count that is
  // negative or larger than the bytes left can hold throws FormatError
  // before anything changes. The cursor ends on the last entry read.
  void LoadFromStream(RecordReader& in);
  // "%%" lines of up to 20 "value,output;" groups; with withDefault one more
  // line "%%" + default + ";".
  void WriteTranslatorText(QStringList& list, bool withDefault) const;

private:
  struct Entry {
    qint32 value = 0;
    qint32 output = 0;
  };
  std::vector<Entry> m_entries;  // size max(1, count)
  qint32 m_count = 0;
  std::size_t m_cursor = 0;
};

// The mask table of the masked CASE element: (value, mask, output) triples,
// the same cursor discipline as TOptionsList. The first entry of a new list
// has the mask 0xFFFF.
class TOptionsMaskList
{
public:
  TOptionsMaskList();
  TOptionsMaskList(const TOptionsMaskList&) = delete;
  TOptionsMaskList& operator=(const TOptionsMaskList&) = delete;

  qint32 GetCount() const { return m_count; }
  void First() { m_cursor = 0; }
  void Next();
  qint32 GetValue() const { return m_entries[m_cursor].value; }
  qint32 GetMask() const { return m_entries[m_cursor].mask; }
  qint32 GetOutput() const { return m_entries[m_cursor].output; }
  void SetValue(qint32 v) { m_entries[m_cursor].value = v; }
  void SetMask(qint32 v) { m_entries[m_cursor].mask = v; }
  void SetOutput(qint32 v) { m_entries[m_cursor].output = v; }
  void SetCount(qint32 n);

  // count, then count (value, mask, output) triples.
  void SaveToStream(RecordWriter& out) const;
  void LoadFromStream(RecordReader& in);
  // First line "%%" + valueCount + "," + count + ";" (always written), then
  // lines of up to 19 "value-mask,output;" groups.
  void WriteTranslatorText(QStringList& list, qint32 valueCount) const;

private:
  struct Entry {
    qint32 value = 0;
    qint32 mask = 0;
    qint32 output = 0;
  };
  std::vector<Entry> m_entries;  // size max(1, count)
  qint32 m_count = 0;
  std::size_t m_cursor = 0;
};

}  // namespace Entitys
