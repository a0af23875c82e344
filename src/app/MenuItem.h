#pragma once

#include <QAction>
#include <QPointer>

// A menu entry of the frame. Bound to an action it shows its own caption and
// the action's shortcut as text, takes the action's hint, runs the action and
// is enabled while both the frame and the action allow it; the shortcut
// itself belongs to the action, so it is registered once. An entry with a
// shortcut of its own (or no action) registers that shortcut itself.
class MenuItem : public QAction
{
  Q_OBJECT
  Q_DISABLE_COPY(MenuItem)

public:
  MenuItem(const QString& name, const QString& caption, QObject* parent, QAction* action = nullptr);

  QAction* boundAction() const { return m_action; }
  // The item's own switch (the frame's enabling by project state).
  void setItemEnabled(bool on);
  bool itemEnabled() const { return m_itemEnabled; }
  // A shortcut of the item's own, shown instead of the action's.
  void setOwnShortcut(const QKeySequence& shortcut);

private:
  void sync();

  QString m_caption;
  QPointer<QAction> m_action;
  bool m_itemEnabled = true;
  bool m_ownShortcut = false;
};
