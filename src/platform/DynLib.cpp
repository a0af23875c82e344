/*
 * Finds a module by comparing its folder's entries with the name, ignoring case, and loads the
 * match through one QLibrary, keeping failure text in m_error.
 */
#include "platform/DynLib.h"

#include <QDir>
#include <QFileInfo>

DynLib::~DynLib()
{
  unload();
}

QString DynLib::locate(const QString& folder, const QString& name)
{
  const QDir dir(folder);
  // Only the last suffix goes: "a.b.dll" gives "a.b", so "a.b.so" and "liba.b.so" are tried.
  const QString base = QFileInfo(name).completeBaseName();
  // Accepted spellings, best first: the name as given, then the Linux forms
  // of the same module.
  const QStringList wanted = {name, base + QLatin1String(".so"), QLatin1String("lib") + base + QLatin1String(".so")};
  const QStringList entries = dir.entryList(QDir::Files);
  // Spellings form the outer loop so their order, not the listing's, decides.
  for (const QString& w : wanted) {
    for (const QString& entry : entries) {
      if (entry.compare(w, Qt::CaseInsensitive) == 0)
        return dir.filePath(entry);
    }
  }
  return {};
}

bool DynLib::load(const QString& folder, const QString& name)
{
  // Even a failed load drops the previous module, so addresses resolved from it must not be used
  // afterwards.
  unload();
  const QString path = locate(folder, name);
  if (path.isEmpty()) {
    m_error = QStringLiteral("%1 not found in %2").arg(name, folder);
    return false;
  }
  m_library.setFileName(path);
  if (!m_library.load()) {
    m_error = m_library.errorString();
    return false;
  }
  m_error.clear();
  return true;
}

void DynLib::unload()
{
  if (m_library.isLoaded())
    m_library.unload();
}
