#pragma once

// The five list files that the translator writes and the conversion modules
// read, held as lines and written as the translator writes them.

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace testsupport {

// A pin line as the scheme model writes it: "%" + name padded to 15, a blank,
// "in "/"out " and "inverse".
QString pin(const QString& name, bool output, bool invert = false);
inline QString in(const QString& name, bool invert = false)
{
  return pin(name, false, invert);
}
inline QString out(const QString& name, bool invert = false)
{
  return pin(name, true, invert);
}

// A block of one element: header, pins, then an empty line.
QStringList block(const QString& header, const QStringList& lines);

// Lines given as UTF-8 literals.
QStringList lines(std::initializer_list<const char*> utf8);

struct ListFiles {
  // The texts (UTF-8 here, written as Windows-1251).
  QStringList driverTypes, drivers, signalList, comments, elements;
  // Lines end in LF alone instead of CR LF.
  bool lfOnly = false;

  // Writes each list to its path (in the order of the lists above).
  void write(const QString& driverTypeFile, const QString& driverFile, const QString& signalFile,
             const QString& commentFile, const QString& elementFile) const;
  // Writes them into the folder under their usual names.
  void writeInto(const QString& folder) const;
};

}  // namespace testsupport
