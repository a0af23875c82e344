#include "app/CommandLine.h"

#include "app/FileKinds.h"

#include <QFileInfo>

#include <initializer_list>

QString CommandLineFile(const QStringList& arguments)
{
  QString file = arguments.value(1);
  if (file.size() >= 2 && file.startsWith(u'"') && file.endsWith(u'"'))
    file = file.mid(1, file.size() - 2);
  return file;
}

namespace {

bool containsAny(const QString& name, std::initializer_list<const char*> texts)
{
  for (const char* text : texts) {
    if (name.contains(QLatin1String(text), Qt::CaseInsensitive))
      return true;
  }
  return false;
}

}  // namespace

CommandLineRoute RouteOf(const QString& file)
{
  // The file's own name: a folder such as "Станок.qvp.d" says nothing of
  // the file in it.
  const QString name = QFileInfo(QString(file).replace(u'\\', u'/')).fileName();
  CommandLineRoute route;
  route.project = containsAny(name, {".prj", ".qvp"});
  route.scheme = !route.project && containsAny(name, {".sch", ".qvs", ".qvy", ".qvt"});
  route.fsm = FileKinds::isFsm(name);
  return route;
}
