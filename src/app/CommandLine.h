#pragma once

#include <QString>
#include <QStringList>

// The file named on the command line: the first argument after the program.
// Quotes around it are removed only when it carries both; the shell has
// normally removed them already.
QString CommandLineFile(const QStringList& arguments);

// What the frame does with a file named on the command line, told by the
// extension at the end of the name (see FileKinds): at most one is true.
struct CommandLineRoute {
  bool project = false;  // ".prj" or ".qvp"
  bool scheme = false;   // ".sch", ".qvs", ".qvy" or ".qvt"
  bool fsm = false;      // ".fsm"
};

CommandLineRoute RouteOf(const QString& file);
