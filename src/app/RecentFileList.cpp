/*
 * Keeps a list of paths in memory, mirrors it to a registry value and rebuilds a menu from it.
 * Load fills the list from the registry, while Add and Remove change it and go through Store,
 * which writes it and then redraws the menu. Choosing an entry only emits Clicked; the order stays
 * as it is until the owner calls Add.
 */
#include "app/RecentFileList.h"

#include "platform/Registry.h"

#include <QAction>
#include <QMenu>

#include <utility>

RecentFileList::RecentFileList(QMenu* menu, const QString& subkey, const QString& name, int capacity,
                               QObject* parent, Look look)
    : QObject(parent), m_menu(menu), m_subkey(subkey), m_name(name), m_capacity(capacity), m_look(std::move(look))
{
  Load();
}

void RecentFileList::Load()
{
  m_items.clear();
  for (const QString& path : Registry::readStringList(m_subkey, m_name)) {
    // The stored value may hold empty, repeated or surplus paths; the first occurrence wins, and
    // the registry is not rewritten here.
    if (!path.isEmpty() && !m_items.contains(path) && m_items.size() < m_capacity)
      m_items << path;
  }
  RebuildMenu();
}

void RecentFileList::Add(const QString& path)
{
  if (path.isEmpty())
    return;
  m_items.removeAll(path);
  m_items.prepend(path);
  // With a capacity of 3, adding D to A, B, C gives D, A, B, C and then drops C.
  while (m_items.size() > m_capacity)
    m_items.removeLast();
  Store();
}

void RecentFileList::Remove(const QString& path)
{
  if (m_items.removeAll(path) > 0)
    Store();
}

void RecentFileList::Store()
{
  Registry::writeStringList(m_subkey, m_name, m_items);
  (void)Registry::sync();
  RebuildMenu();
}

void RecentFileList::RebuildMenu()
{
  if (!m_menu)
    return;
  m_menu->clear();
  for (int i = 0; i < m_items.size(); ++i) {
    const QString path = m_items[i];
    QString caption;
    if (m_look.caption) {
      caption = m_look.caption(path).replace(QStringLiteral("&"), QStringLiteral("&&"));
    } else {
      // "&1" … "&9", then "1&0", "1&1": each entry keeps a key of its own.
      const QString number = QString::number(i + 1);
      caption = number.left(number.size() - 1) + u'&' + number.right(1) + u' ' + path;
    }
    QAction* action = m_menu->addAction(caption);
    action->setObjectName(QStringLiteral("MRUItem%1").arg(i));
    action->setData(path);
    connect(action, &QAction::triggered, this, [this, path] { emit Clicked(path); });
  }
  if (m_look.enablesMenu)
    m_menu->menuAction()->setEnabled(!m_items.isEmpty());
}
