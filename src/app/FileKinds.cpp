#include "app/FileKinds.h"

#include <initializer_list>

namespace {

bool endsWithAny(const QString& name, std::initializer_list<const char*> extensions)
{
  for (const char* extension : extensions) {
    if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
      return true;
  }
  return false;
}

}  // namespace

namespace FileKinds {

bool isProject(const QString& name)
{
  return endsWithAny(name, {".qvp", ".prj"});
}

bool isScheme(const QString& name)
{
  return endsWithAny(name, {".qvs", ".sch", ".qvy", ".qvt"});
}

bool isFsm(const QString& name)
{
  // Anywhere in the name: the autosave copy ("x.fsmt") opens too, so that
  // work lost in a crash can be taken back.
  return name.contains(QLatin1String(".fsm"), Qt::CaseInsensitive);
}

}  // namespace FileKinds
