#pragma once

#include <QtGlobal>

#include <vector>

// One forced input of the debugger: an input signal that no driver region
// holds, pinned to the check mark of its item in the debugger's input list.
// Checked mirrors that check mark so that the cycle never asks a widget: the
// debugger window sets it whenever the mark changes (SetItemChecked).
struct ForcedInput {
  qint32 Byte = 0;    // byte address in the bit memory
  qint32 Bit = 0;     // bit number 0-7
  qint32 Item = 0;    // index of the item in the debugger's input list
  qint32 Active = 0;  // 1 while the entry forces its bit
  bool Checked = false;
};

// The program's forced-input table. It grows as needed (no fixed capacity to
// overflow) and a load of the run-time empties it before the debugger
// refills it, so nothing is ever appended twice.
class ForcedInputTable
{
public:
  int Count() const { return int(m_entries.size()); }
  void Clear() { m_entries.clear(); }
  // Appends an active, unchecked entry and returns its index.
  int Append(int byte, int bit, int item);
  ForcedInput& operator[](int i) { return m_entries[size_t(i)]; }
  const ForcedInput& operator[](int i) const { return m_entries[size_t(i)]; }
  // Sets the mirrored check mark of every entry of that input-list item.
  void SetItemChecked(int item, bool checked);

private:
  std::vector<ForcedInput> m_entries;
};
