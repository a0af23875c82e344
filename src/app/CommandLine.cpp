#include "app/CommandLine.h"

#include "app/FileKinds.h"

QString CommandLineFile(const QStringList& arguments)
{
  QString file = arguments.value(1);
  if (file.size() >= 2 && file.startsWith(u'"') && file.endsWith(u'"'))
    file = file.mid(1, file.size() - 2);
  return file;
}

CommandLineRoute RouteOf(const QString& file)
{
  CommandLineRoute route;
  route.project = FileKinds::isProject(file);
  route.scheme = FileKinds::isScheme(file);
  route.fsm = FileKinds::isFsm(file);
  return route;
}
