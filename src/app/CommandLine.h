#pragma once

#include <QString>
#include <QStringList>

// The file named on the command line: the first argument after the program.
// Quotes around it are removed only when it carries both; the shell has
// normally removed them already.
QString CommandLineFile(const QStringList& arguments);

// What the frame does with a file named on the command line, told by the
// kind's text anywhere in the file's name (not its folders), letter case
// ignored, so that a backup copy such as "x.qvp.bak" opens as what it was
// copied from. A project is never also taken for a scheme; a state-machine
// file is told apart from both, so a name may carry it beside either.
struct CommandLineRoute {
  bool project = false;  // ".prj" or ".qvp"
  bool scheme = false;   // ".sch", ".qvs", ".qvy" or ".qvt", and no project
  bool fsm = false;      // ".fsm"
};

CommandLineRoute RouteOf(const QString& file);
