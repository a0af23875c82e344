#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// The signal analysis written out step by step, every cycle of both walks
// run, nothing skipped: the yardstick of the analyser's shortcuts. The
// operands are taken from a layout table of its own; a signal some element
// writes is never an input.
namespace reference {

struct Analysis {
  QStringList inputs;     // the names of the input lines, as the window lists them
  QStringList outputs;
  QStringList constants;  // "name=0|1"
  int timerCycles = 0;
  qint64 cycles = 0;      // cycles the walk ran
  // The program's state at the end of the walk: the memory and the code
  // with its element states.
  std::vector<quint8> memory;
  std::vector<quint8> code;
  std::vector<qint32> counters;  // of the header's timers
};

// The data file is loaded afresh for each.
Analysis analyse(const QByteArray& dataFile);
std::vector<quint32> truthTable(const QByteArray& dataFile);
// How many inputs the preparation takes (without running anything).
int inputCount(const QByteArray& dataFile);

}  // namespace reference
