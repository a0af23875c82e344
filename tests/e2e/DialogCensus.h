#pragma once

#include <QSet>
#include <QString>

// The dialogs of the sources: every class that derives, directly or not,
// from QDialog, and "QDialog in <file>" for each file that makes a plain
// one. The tables that must hold every dialog of the program compare their
// rows with it, so that a new dialog cannot slip by.
QSet<QString> dialogsInSources();
