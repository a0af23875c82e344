#pragma once

#include <cstddef>
#include <vector>

// N record places of the drivers table, of which only those up to the last
// one written take memory; a place never written reads as an empty record.
// The table has thousands of places and is made for every load and copy,
// while most tables fill a few dozen: a table costs what it holds.
template <class Record, std::size_t N>
class RecordSlots
{
public:
  static constexpr std::size_t size() noexcept { return N; }

  // The place i (below N), made with those before it when never written.
  // Places below a count passed to Make are made already: references to
  // them stay valid while other such places are used.
  Record& operator[](std::size_t i)
  {
    if (i >= m_made.size())
      m_made.resize(i + 1);
    return m_made[i];
  }
  const Record& operator[](std::size_t i) const
  {
    static const Record empty{};
    return i < m_made.size() ? m_made[i] : empty;
  }
  void Make(std::size_t count)
  {
    if (count > m_made.size())
      m_made.resize(count);
  }

private:
  std::vector<Record> m_made;
};
