#include "app/FileKinds.h"

#include <QFileInfo>

#include <initializer_list>

namespace {

bool hasAny(const QString& name, std::initializer_list<const char*> extensions, FileKinds::Match match)
{
  for (const char* extension : extensions) {
    const QLatin1String text(extension);
    if (match == FileKinds::Match::AtEnd ? name.endsWith(text, Qt::CaseInsensitive)
                                         : name.contains(text, Qt::CaseInsensitive))
      return true;
  }
  return false;
}

}  // namespace

namespace FileKinds {

bool isProject(const QString& name, Match match)
{
  return hasAny(name, {".qvp", ".prj"}, match);
}

bool isScheme(const QString& name, Match match)
{
  return hasAny(name, {".qvs", ".sch", ".qvy", ".qvt"}, match);
}

bool isFsm(const QString& name)
{
  // Anywhere in the name: the autosave copy ("x.fsmt") opens too, so that
  // work lost in a crash can be taken back.
  return name.contains(QLatin1String(".fsm"), Qt::CaseInsensitive);
}

QString newFsmName(const QString& typed, bool fsmFilter)
{
  const QString fsm = QStringLiteral(".fsm");
  if (typed.endsWith(fsm, Qt::CaseInsensitive))
    return typed;
  const QString name = QFileInfo(typed).fileName();
  if (fsmFilter && !name.isEmpty() && !name.contains(u'.'))
    return typed + fsm;
  return QString();
}

}  // namespace FileKinds
