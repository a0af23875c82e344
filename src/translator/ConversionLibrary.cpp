/*
 * Loads a conversion module from the folder set by the override, or from the application's own
 * folder while that is empty, and encodes path arguments.
 */
#include "translator/ConversionLibrary.h"

#include "platform/Cp1251.h"
#include "platform/WinPath.h"

#include <QCoreApplication>

namespace {

QString& folderOverride()
{
  static QString folder;
  return folder;
}

}  // namespace

bool ConversionLibrary::Load(const QString& name)
{
  return m_lib.load(ModuleFolder(), name);
}

QString ConversionLibrary::ModuleFolder()
{
  const QString& folder = folderOverride();
  return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void ConversionLibrary::SetModuleFolder(const QString& folder)
{
  folderOverride() = folder;
}

QByteArray ConversionLibrary::PathArgument(const QString& path)
{
  const QString local = WinPath::toLocal(path);
  const QByteArray cp1251 = Cp1251::encode(local);
  // A path that does not survive the round trip unchanged goes out as UTF-8.
  return Cp1251::decode(cp1251) == local ? cp1251 : local.toUtf8();
}
