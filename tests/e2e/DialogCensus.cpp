/*
 * Works on the text of the program's sources with regular expressions, without compiling them. One
 * pass gathers, for each class declared with bases, the names of those bases; the set of wanted
 * classes then grows from its roots until a round adds nothing. The census of dialogs takes that
 * set for QDialog and makes a second pass for files that create a plain one.
 */
#include "DialogCensus.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Every file of the sources, with its text.
template <class Visit> void forEachSource(Visit visit)
{
  QDirIterator it(QStringLiteral(VELKATOR_SOURCE_DIR), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    visit(file.fileName(), QString::fromUtf8(file.readAll()));
  }
}

}  // namespace

QSet<QString> classesInSourcesFrom(const QStringList& roots)
{
  static const QRegularExpression declaration(QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:([^{;]*)\{)"));
  static const QRegularExpression base(QStringLiteral(R"((?:public|protected|private)\s+([\w:]+))"));
  QMap<QString, QStringList> bases;
  forEachSource([&](const QString&, const QString& text) {
    for (const QRegularExpressionMatch& m : declaration.globalMatch(text)) {
      for (const QRegularExpressionMatch& b : base.globalMatch(m.captured(2)))
        bases[m.captured(1)] << b.captured(1);
    }
  });
  QSet<QString> found(roots.cbegin(), roots.cend());
  // One round is not enough, as the map goes by name and not by depth of inheritance. With A
  // deriving from B and B from QDialog, the first round meets A while B is still unknown and takes
  // only B; the second takes A.
  for (bool grew = true; grew;) {
    grew = false;
    for (auto c = bases.cbegin(); c != bases.cend(); ++c) {
      if (found.contains(c.key()))
        continue;
      for (const QString& b : c.value()) {
        if (found.contains(b)) {
          found.insert(c.key());
          grew = true;
          break;
        }
      }
    }
  }
  return found;
}

QSet<QString> dialogsInSources()
{
  static const QRegularExpression plain(QStringLiteral(R"(\bnew\s+QDialog\s*\(|\bQDialog\s+\w+\s*[({])"));
  QSet<QString> dialogs = classesInSourcesFrom({QStringLiteral("QDialog")});
  dialogs.remove(QStringLiteral("QDialog"));
  forEachSource([&](const QString& path, const QString& text) {
    if (plain.match(text).hasMatch())
      dialogs.insert(QStringLiteral("QDialog in ") + QFileInfo(path).fileName());
  });
  return dialogs;
}

void forEachSourceText(const std::function<void(const QString& path, const QString& text)>& visit)
{
  forEachSource(visit);
}
