/*
 * Keeps a list of strings and emits OnChanging before, and OnChange after, it replaces or sorts
 * the items.
 */
#include "settings/KXStrList.h"

TKXStrList::TKXStrList(QObject* owner, const QStringList& items) : QObject(owner), m_items(items) {}

void TKXStrList::SetList(const QStringList& items)
{
  Q_EMIT OnChanging();
  m_items = items;
  if (m_sorted)
    m_items.sort();
  Q_EMIT OnChange();
}

void TKXStrList::SetSorted(bool sorted)
{
  if (sorted == m_sorted)
    return;
  m_sorted = sorted;
  // Turning sorting off only clears the flag: the items keep their sorted order and no signal is
  // sent.
  if (m_sorted) {
    Q_EMIT OnChanging();
    m_items.sort();
    Q_EMIT OnChange();
  }
}

void TKXStrList::SetDuplicates(TDuplicates duplicates)
{
  m_duplicates = duplicates;
}
