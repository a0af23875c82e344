// vktool run: loads a debug data file into the run-time and runs it for a
// number of cycles, printing the watched bits after each cycle.
#include "VkCommand.h"

#include "debugger/DebugDataFormat.h"
#include "debugger/QVAC.h"
#include "platform/ScriptedUi.h"

#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// One bit of the addressable memory; both --force and --watch arguments are parsed into it.
struct BitRef {
  int byte = 0;
  int bit = 0;
};

// What parseArgs gathers for run. The defaults give one cycle with one timer tick; forced and
// watched keep command-line order and may hold the same bit twice.
struct RunOptions {
  QString file;
  qint64 cycles = 1;
  qint64 tickEvery = 1;
  std::vector<std::pair<BitRef, bool>> forced;
  std::vector<BitRef> watched;
};

// Zero passes, so callers must cope with it; text that is no number, is negative or overflows
// qint64 fails.
bool parseCount(const QString& text, qint64& value)
{
  bool ok = false;
  value = text.toLongLong(&ok);
  return ok && value >= 0;
}

// "BYTE.BIT": byte 0-4095, bit 0-7.
bool parseBit(const QString& text, BitRef& ref)
{
  const QStringList parts = text.split(u'.');
  if (parts.size() != 2)
    return false;
  bool okByte = false;
  bool okBit = false;
  // ref is written before the range check, so it is meaningful only when the function returns
  // true. "12.3" gives byte 12, bit 3.
  ref.byte = parts[0].toInt(&okByte);
  ref.bit = parts[1].toInt(&okBit);
  return okByte && okBit && ref.byte >= 0 && ref.byte < DebugData::kAddressableBytes && ref.bit >= 0 && ref.bit <= 7;
}

// Fills options from args; an error text for a usage error.
QString parseArgs(const QStringList& args, RunOptions& options)
{
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == QLatin1String("--cycles")) {
      // The short circuit keeps ++i from stepping past the end when the option comes last.
      if (!hasValue || !parseCount(args[++i], options.cycles))
        return QStringLiteral("--cycles needs a count");
    } else if (arg == QLatin1String("--tick-every")) {
      if (!hasValue || !parseCount(args[++i], options.tickEvery))
        return QStringLiteral("--tick-every needs a count");
    } else if (arg == QLatin1String("--force")) {
      BitRef ref;
      const QStringList parts = hasValue ? args[++i].split(u'=') : QStringList();
      if (parts.size() != 2 || !parseBit(parts[0], ref) ||
          (parts[1] != QLatin1String("0") && parts[1] != QLatin1String("1")))
        return QStringLiteral("--force needs BYTE.BIT=0 or BYTE.BIT=1");
      options.forced.push_back({ref, parts[1] == QLatin1String("1")});
    } else if (arg == QLatin1String("--watch")) {
      BitRef ref;
      if (!hasValue || !parseBit(args[++i], ref))
        return QStringLiteral("--watch needs BYTE.BIT");
      // The order of the --watch options becomes the column order of the output.
      options.watched.push_back(ref);
    } else if (arg.startsWith(QLatin1String("--")) || !options.file.isEmpty()) {
      return QStringLiteral("unexpected argument: ") + arg;
    } else {
      options.file = arg;
    }
  }
  // An empty result means success, which is how run tells it from a usage error.
  return options.file.isEmpty() ? QStringLiteral("no data file given") : QString();
}

int run(const QStringList& args)
{
  QTextStream err(stderr);
  RunOptions options;
  const QString usageError = parseArgs(args, options);
  if (!usageError.isEmpty()) {
    err << "vktool run: " << usageError << '\n';
    return VkUsage;
  }
  ScriptedUi ui;  // messages go to stderr, never to a box
  QVAC qvac;
  if (!vkLoadDataFile(qvac, options.file))
    return VkRefused;
  for (size_t i = 0; i < options.forced.size(); ++i) {
    const auto& [ref, value] = options.forced[i];
    // The index i ties the two calls together: the entry appended for this bit is the one then
    // checked or unchecked to hold its value.
    qvac.ForcedInputs.Append(ref.byte, ref.bit, int(i));
    qvac.ForcedInputs.SetItemChecked(int(i), value);
  }
  QByteArray line;
  for (qint64 cycle = 0; cycle < options.cycles; ++cycle) {
    qvac.ApplyFormulaInputs();  // set before each cycle, re-applied after every element
    qvac.RunCycle();
    // Testing tickEvery first avoids a modulo by zero and lets --tick-every 0 turn ticks off. With
    // 3 and seven cycles, ticks follow cycles 0, 3 and 6.
    if (options.tickEvery > 0 && cycle % options.tickEvery == 0)
      qvac.TimerTick();
    // Bits are read after the tick, one digit per watched bit; with none watched, each cycle still
    // prints an empty line.
    line.clear();
    for (const BitRef& ref : options.watched)
      line += qvac.GetBit(ref.byte, ref.bit) ? '1' : '0';
    line += '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
  }
  return VkOk;
}

const VkCommand cmd("run", "DATAFILE [--cycles N] [--tick-every K] [--force BYTE.BIT=V]... [--watch BYTE.BIT]...",
                    &run);

}  // namespace
