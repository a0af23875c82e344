/*
 * Builds the lines of list files in memory and writes them to disk as Windows-1251 bytes. A test
 * fills the struct's lists with the line and block helpers; write() then passes each list with its
 * path to writeList, which ends every line, the last one too. writeInto() only works out the five
 * paths and hands them to write().
 */
#include "support/ListFiles.h"

#include "platform/Cp1251.h"
#include "settings/SharedConsts.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace testsupport {

QString pin(const QString& name, bool output, bool invert)
{
  // leftJustified pads but does not cut: pin("A", true, true) gives "%A", 14 blanks and " out
  // inverse", while a name longer than 15 stays whole and moves the rest right.
  QString line = QStringLiteral("%") + name.leftJustified(15, QLatin1Char(' ')) +
                 (output ? QStringLiteral(" out ") : QStringLiteral(" in "));
  if (invert) line += QStringLiteral("inverse");
  return line;
}

QStringList block(const QString& header, const QStringList& lines)
{
  QStringList all{header};
  all += lines;
  // An empty string is a line of its own here, so writeList turns it into a bare line end.
  all += QString();
  return all;
}

QStringList lines(std::initializer_list<const char*> utf8)
{
  QStringList list;
  for (const char* line : utf8)
    list << QString::fromUtf8(line);
  return list;
}

namespace {

// The assertion leaves only this helper: when a file can't be written the test fails, but write()
// still goes on to the next list.
void writeList(const QString& path, const QStringList& lines, bool lfOnly)
{
  QByteArray bytes;
  for (const QString& line : lines) bytes += Cp1251::encode(line) + (lfOnly ? "\n" : "\r\n");
  ASSERT_TRUE(writeFile(path, bytes)) << path.toStdString();
}

}  // namespace

void ListFiles::write(const QString& driverTypeFile, const QString& driverFile, const QString& signalFile,
                      const QString& commentFile, const QString& elementFile) const
{
  writeList(driverTypeFile, driverTypes, lfOnly);
  writeList(driverFile, drivers, lfOnly);
  writeList(signalFile, signalList, lfOnly);
  writeList(commentFile, comments, lfOnly);
  writeList(elementFile, elements, lfOnly);
}

void ListFiles::writeInto(const QString& folder) const
{
  const QDir dir(folder);
  const auto path = [&dir](const char16_t* name) { return dir.filePath(QString::fromUtf16(name)); };
  write(path(SharedConsts::DriverTypeFile), path(SharedConsts::DriverFile), path(SharedConsts::SignalFile),
        path(SharedConsts::CommentFile), path(SharedConsts::ElementFile));
}

}  // namespace testsupport
