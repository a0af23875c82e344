#include "app/CommandLine.h"

QString CommandLineFile(const QStringList& arguments)
{
  QString file = arguments.value(1);
  if (file.size() >= 2 && file.startsWith(u'"') && file.endsWith(u'"'))
    file = file.mid(1, file.size() - 2);
  return file;
}

CommandLineRoute RouteOf(const QString& file)
{
  auto has = [&file](const char* text) { return file.contains(QLatin1String(text), Qt::CaseSensitive); };
  CommandLineRoute route;
  route.project = has(".prj") || has(".qvp");
  route.scheme = !route.project && (has(".sch") || has(".qvs") || has(".qvy"));
  route.fsm = has(".fsm");
  return route;
}
