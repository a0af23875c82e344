// Headless entry points for tests, benchmarks and fuzzing: drives the real
// code of the editor without a window.
#include "VkCommand.h"

#include "debugger/QVAC.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <vector>

namespace {

std::vector<const VkCommand*>& commands()
{
  static std::vector<const VkCommand*> list;
  return list;
}

int usage()
{
  QTextStream err(stderr);
  err << "usage: vktool COMMAND [ARGS]\n";
  for (const VkCommand* c : commands())
    err << "  vktool " << c->name << ' ' << c->usage << '\n';
  return VkUsage;
}

}  // namespace

VkCommand::VkCommand(const char* n, const char* u, Runner r) : name(n), usage(u), run(r)
{
  commands().push_back(this);
}

bool vkLoadDataFile(QVAC& qvac, const QString& file)
{
  QTextStream err(stderr);
  const QString path = QDir::current().absoluteFilePath(file);
  qvac.DataFileName = path;
  const int result = qvac.Load();
  if (result == QVAC::lrLoaded)
    return true;
  // The run-time's messages name the data file as the debugger names it;
  // the tool names the file it was given.
  QString text;
  if (result == QVAC::lrNoFile)
    text = QStringLiteral("no such file: ") + file;
  else if (qvac.LoadReason() != qvac.LoadError())
    text = QVAC::DamagedFileMessage(file, qvac.LoadReason());
  else
    text = qvac.LoadError();
  err << "load result " << result << ": " << text << '\n';
  return false;
}

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty())
    return usage();
  const QString name = args.takeFirst();
  for (const VkCommand* c : commands()) {
    if (name == QLatin1String(c->name))
      return c->run(args);
  }
  return usage();
}
