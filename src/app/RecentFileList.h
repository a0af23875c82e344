#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

// A recent-file list shown as a submenu: at most a fixed number of paths,
// the latest first, each path once. Kept in the registry under a subkey and
// a value name; the submenu is enabled while the list has entries.
class RecentFileList : public QObject
{
  Q_OBJECT
  Q_DISABLE_COPY(RecentFileList)

public:
  RecentFileList(QMenu* menu, const QString& subkey, const QString& name, int capacity, QObject* parent);

  // Puts the path at the top (moving it there when it is listed already).
  void Add(const QString& path);
  void Remove(const QString& path);
  QStringList Items() const { return m_items; }
  int Capacity() const { return m_capacity; }
  // Reads the list from the registry again.
  void Load();

signals:
  // An entry of the submenu was chosen.
  void Clicked(const QString& path);

private:
  void Store();
  void RebuildMenu();

  QMenu* m_menu;  // not owned; the frame's submenu
  QString m_subkey;
  QString m_name;
  int m_capacity;
  QStringList m_items;
};
