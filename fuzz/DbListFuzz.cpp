// Feeds arbitrary bytes to the reader of the debugger's ".dblist" files and
// checks what it accepts: a whole list of distinct names, each with 0 or 1,
// that survives a write and a second read unchanged.
#include "debugger/DebugWatchList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QVector<DebugWatchList::Entry> entries;
  QString error;
  const bool ok = DebugWatchList::ParseFileBytes(bytes, entries, error);
  if (ok != error.isEmpty() || (!ok && !entries.isEmpty()))
    std::abort();
  if (!ok)
    return 0;
  DebugWatchList list;
  list.Assign(entries);
  if (list.Count() != entries.size())
    std::abort();
  QVector<DebugWatchList::Entry> again;
  if (!DebugWatchList::ParseFileBytes(list.ToFileBytes(), again, error) || again.size() != entries.size())
    std::abort();
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (again[i].name != entries[i].name || again[i].direction != entries[i].direction ||
        (entries[i].direction != 0 && entries[i].direction != 1))
      std::abort();
  }
  return 0;
}
