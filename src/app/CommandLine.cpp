#include "app/CommandLine.h"

#include "app/FileKinds.h"

#include <QFileInfo>

QString CommandLineFile(const QStringList& arguments)
{
  QString file = arguments.value(1);
  if (file.size() >= 2 && file.startsWith(u'"') && file.endsWith(u'"'))
    file = file.mid(1, file.size() - 2);
  return file;
}

CommandLineRoute RouteOf(const QString& file)
{
  // The file's own name: a folder such as "Станок.qvp.d" says nothing of
  // the file in it.
  const QString name = QFileInfo(QString(file).replace(u'\\', u'/')).fileName();
  CommandLineRoute route;
  route.project = FileKinds::isProject(name, FileKinds::Match::Anywhere);
  route.scheme = !route.project && FileKinds::isScheme(name, FileKinds::Match::Anywhere);
  route.fsm = FileKinds::isFsm(name);
  return route;
}
