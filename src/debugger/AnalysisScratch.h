#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

// A working table of the signal analysis: one entry per bit of the memory
// (32,768) or per row of a truth table (65,536), every byte of it set to one
// value. Its storage is kept for the next table of its type on the same
// thread, so that preparing an analysis again neither maps nor faults in
// fresh pages, and the table is set with one memset instead of an element
// loop. A few tables per type are kept; one more is freed as usual.
template <typename T>
class AnalysisScratch
{
  static_assert(std::is_trivially_copyable_v<T>);

public:
  AnalysisScratch(std::size_t size, unsigned char byte)
  {
    std::vector<std::vector<T>>& spare = Spare();
    if (!spare.empty()) {
      m_entries = std::move(spare.back());
      spare.pop_back();
    }
    m_entries.resize(size);
    if (size > 0)
      std::memset(static_cast<void*>(m_entries.data()), byte, size * sizeof(T));
  }
  ~AnalysisScratch()
  {
    std::vector<std::vector<T>>& spare = Spare();
    if (spare.size() < kKept)
      spare.push_back(std::move(m_entries));
  }
  Q_DISABLE_COPY(AnalysisScratch)

  T& operator[](std::size_t i) { return m_entries[i]; }
  const T& operator[](std::size_t i) const { return m_entries[i]; }
  std::vector<T>& Entries() { return m_entries; }

private:
  static constexpr std::size_t kKept = 4;
  static std::vector<std::vector<T>>& Spare()
  {
    thread_local std::vector<std::vector<T>> spare;
    return spare;
  }

  std::vector<T> m_entries;
};
