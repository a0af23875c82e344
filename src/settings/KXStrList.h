#pragma once

#include <QObject>
#include <QStringList>

// A named string list whose items are filled once, where its owner is built,
// and read by index. Duplicates are accepted unless the policy says otherwise;
// turning Sorted on sorts the items.
class TKXStrList : public QObject
{
  Q_OBJECT

public:
  enum class TDuplicates { dupIgnore, dupAccept, dupError };

  explicit TKXStrList(QObject* owner = nullptr, const QStringList& items = {});

  QStringList& GetList() noexcept { return m_items; }
  const QStringList& GetList() const noexcept { return m_items; }
  const QStringList& Items() const noexcept { return m_items; }
  // Replaces the whole content with a copy of items.
  void SetList(const QStringList& items);

  bool GetSorted() const noexcept { return m_sorted; }
  void SetSorted(bool sorted);
  TDuplicates GetDuplicates() const noexcept { return m_duplicates; }
  void SetDuplicates(TDuplicates duplicates);

  QString operator[](int index) const { return m_items.value(index); }
  int Count() const { return int(m_items.size()); }

Q_SIGNALS:
  void OnChanging();
  void OnChange();

private:
  QStringList m_items;
  bool m_sorted = false;
  TDuplicates m_duplicates = TDuplicates::dupAccept;
};
