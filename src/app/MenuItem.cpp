#include "app/MenuItem.h"

MenuItem::MenuItem(const QString& name, const QString& caption, QObject* parent, QAction* action)
    : QAction(caption, parent), m_caption(caption), m_action(action)
{
  setObjectName(name);
  if (m_action) {
    connect(this, &QAction::triggered, m_action, [this] {
      if (m_action && m_action->isEnabled())
        m_action->trigger();
    });
    connect(m_action, &QAction::changed, this, &MenuItem::sync);
  }
  sync();
}

void MenuItem::setItemEnabled(bool on)
{
  m_itemEnabled = on;
  sync();
}

void MenuItem::setOwnShortcut(const QKeySequence& shortcut)
{
  m_ownShortcut = true;
  setShortcut(shortcut);
  sync();
}

void MenuItem::sync()
{
  if (!m_action) {
    setEnabled(m_itemEnabled);
    return;
  }
  // The menu shows the text after a tab in its shortcut column; the action
  // keeps the key itself, so the key is not registered twice.
  const QKeySequence keys = m_action->shortcut();
  const QString shown = m_ownShortcut || keys.isEmpty() ? m_caption
                                                        : m_caption + u'\t' + keys.toString(QKeySequence::NativeText);
  if (text() != shown)
    setText(shown);
  if (statusTip() != m_action->statusTip())
    setStatusTip(m_action->statusTip());
  setEnabled(m_itemEnabled && m_action->isEnabled());
}
