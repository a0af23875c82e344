// vktool analyse: the signal analysis of a debug data file, as the
// signature window lists it, or the truth table of a CASE export.
#include "VkCommand.h"

#include "debugger/QVAC.h"
#include "debugger/SignalAnalyser.h"
#include "platform/ScriptedUi.h"

#include <QTextStream>

#include <cstdio>

namespace {

// Writes the bytes by their length and without a text stream, so the UTF-8 names are not recoded
// on the way out.
void writeLines(const QByteArray& text)
{
  std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

int analyse(const QStringList& args)
{
  QTextStream err(stderr);
  QString file;
  bool truth = false;
  for (const QString& arg : args) {
    if (arg == QLatin1String("--truth")) {
      // The option may stand before or after the file name. A second file name or another option
      // is refused as a usage error.
      truth = true;
    } else if (arg.startsWith(QLatin1String("--")) || !file.isEmpty()) {
      err << "vktool analyse: unexpected argument: " << arg << '\n';
      return VkUsage;
    } else {
      file = arg;
    }
  }
  if (file.isEmpty()) {
    err << "vktool analyse: no data file given\n";
    return VkUsage;
  }
  ScriptedUi ui;  // messages go to stderr, never to a box
  QVAC qvac;
  if (!vkLoadDataFile(qvac, file))
    return VkRefused;
  SignalAnalyser analyser(qvac);
  // Both branches below work on the analyser as prepared here, after the data file has been
  // loaded.
  analyser.Prepare();
  // Output is collected first and written at the end, so a refused analysis leaves stdout empty
  // and only stderr explains it.
  QByteArray out;
  if (truth) {
    std::vector<quint32> table;
    if (analyser.BuildTruthTable(table) != SignalAnalyser::Outcome::Done) {
      err << "vktool analyse: no truth table\n";
      return VkRefused;
    }
    // Eight bytes a row is just an estimate: a 32-bit entry can take ten digits and a line break,
    // and the array then grows by itself.
    out.reserve(SignalAnalyser::kTruthRows * 8);
    for (const quint32 entry : table)
      out += QByteArray::number(entry) + '\n';
  } else {
    if (analyser.AnalyseSignals() != SignalAnalyser::Outcome::Done) {
      err << "vktool analyse: the analysis did not finish\n";
      return VkRefused;
    }
    for (const QString& name : analyser.InputNames())
      out += "in " + name.toUtf8() + '\n';
    for (const QString& name : analyser.OutputNames())
      out += "out " + name.toUtf8() + '\n';
    for (const QString& line : analyser.ConstantLines())
      out += "const " + line.toUtf8() + '\n';
  }
  writeLines(out);
  return VkOk;
}

const VkCommand cmd("analyse", "DATAFILE [--truth]", &analyse);

}  // namespace
