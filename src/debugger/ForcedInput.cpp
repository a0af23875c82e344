/*
 * Stores forced inputs in a growing list; new entries start active and unchecked, and marks are
 * later set by item number.
 */
#include "debugger/ForcedInput.h"

int ForcedInputTable::Append(int byte, int bit, int item)
{
  ForcedInput entry;
  entry.Byte = byte;
  entry.Bit = bit;
  entry.Item = item;
  entry.Active = 1;
  m_entries.push_back(entry);
  return Count() - 1;
}

void ForcedInputTable::SetItemChecked(int item, bool checked)
{
  for (ForcedInput& entry : m_entries) {
    if (entry.Item == item)
      entry.Checked = checked;
  }
}
