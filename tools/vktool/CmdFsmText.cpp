// vktool fsm-text FILE: loads a state-machine file into a window-less
// document, checks it and prints the lines that the machine writes for the
// translator. A refused file or a machine that fails the check: its message
// on stderr, exit 1.
#include "VkCommand.h"

#include "fsm/fsmScheme.h"
#include "platform/ScriptedUi.h"

#include <QDir>
#include <QTextStream>

namespace {

int run(const QStringList& args)
{
  if (args.size() != 1) return VkUsage;
  QTextStream err(stderr);
  ScriptedUi ui;
  TFSMScheme doc;
  doc.SetFileName(QDir::current().absoluteFilePath(args[0]));
  const TFSMScheme::LoadResult result = doc.LoadFromFile();
  for (const QString& text : ui.texts()) err << text << '\n';
  if (result != TFSMScheme::LoadResult::Loaded) {
    if (result == TFSMScheme::LoadResult::Missing) err << "cannot read " << args[0] << '\n';
    return VkRefused;
  }
  const QString fault = doc.CheckMessage();
  if (!fault.isEmpty()) {
    err << fault << '\n';
    return VkRefused;
  }
  QStringList lines;
  doc.WriteTranslatorText(lines);
  QTextStream out(stdout);
  for (const QString& line : lines) out << line << '\n';
  return VkOk;
}

const VkCommand cmd("fsm-text", "FILE", &run);

}  // namespace
