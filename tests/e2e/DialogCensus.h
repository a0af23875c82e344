#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The dialogs of the sources: every class that derives, directly or not,
// from QDialog, and "QDialog in <file>" for each file that makes a plain
// one. The tables that must hold every dialog of the program compare their
// rows with it, so that a new dialog cannot slip by.
QSet<QString> dialogsInSources();

// The classes of the sources that derive, directly or not, from one of
// `roots`; with the roots.
QSet<QString> classesInSourcesFrom(const QStringList& roots);

// Hands visit every file of the sources (".h", ".cpp") with its text.
void forEachSourceText(const std::function<void(const QString& path, const QString& text)>& visit);
