#pragma once

#include <QString>
#include <QStringList>

// The symbol and state-machine files that a project's schemes reach, found as
// the translation finds them: each scheme read without a window, each of its
// elements asked for the file it uses, symbols looked into in turn (each
// symbol file once, so that symbols that use each other end the walk). Names
// come as the elements carry them (a symbol's without folder), each once, in
// the order met. A scheme that cannot be read adds nothing.
QStringList CollectLinkedFiles(const QStringList& schemePaths);
