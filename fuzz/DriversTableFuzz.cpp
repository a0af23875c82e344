// Feeds arbitrary bytes to the drivers-table reader as a table file: it must
// refuse or load without crashing, and a loaded table must save and load
// back to the same records.
#include "drivers/DriversInfo.h"
#include "platform/ScriptedUi.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  ScriptedUi ui;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  TDriversInfo table;
  if (!table.LoadFromBytes(bytes, QStringLiteral("fuzz.btb")))
    return 0;
  TDriversInfo merged;
  QStringList unwritable;
  const QByteArray saved = table.ToBytes(bytes, &unwritable);
  if (!merged.LoadFromBytes(saved, QStringLiteral("again.btb")))
    std::abort();
  if (unwritable.isEmpty() && merged.ToBytes(saved) != saved)
    std::abort();
  return 0;
}
