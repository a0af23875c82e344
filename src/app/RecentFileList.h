#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

// How the entries of a recent-file list show. By default each is numbered
// ("&1 path") and the list enables its submenu while it has entries.
struct RecentFileLook {
  // The caption of an entry, shown as it is ("&" stays a character), no
  // number before it.
  std::function<QString(const QString& entry)> caption;
  // false: the owner enables the submenu.
  bool enablesMenu = true;
};

// A recent-file list shown as a submenu: at most a fixed number of paths,
// the latest first, each path once. Kept in the registry under a subkey and
// a value name; the submenu is enabled while the list has entries.
class RecentFileList : public QObject
{
  Q_OBJECT
  Q_DISABLE_COPY(RecentFileList)

public:
  using Look = RecentFileLook;

  RecentFileList(QMenu* menu, const QString& subkey, const QString& name, int capacity, QObject* parent,
                 Look look = {});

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
  Look m_look;
  QStringList m_items;
};
