#pragma once

#include <QString>
#include <QStringList>

// The file named on the command line: the first argument after the program.
// Quotes around it are removed only when it carries both; the shell has
// normally removed them already.
QString CommandLineFile(const QStringList& arguments);

// What the frame does with a file named on the command line. The name is
// searched for the extension text anywhere, letter case kept, so a backup
// copy named "x.qvp.bak" opens as a project too.
struct CommandLineRoute {
  bool project = false;  // ".prj" or ".qvp"
  bool scheme = false;   // ".sch", ".qvs" or ".qvy", when not a project
  bool fsm = false;      // ".fsm", whatever the other tests said
};

CommandLineRoute RouteOf(const QString& file);
