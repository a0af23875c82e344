#include "DialogCensus.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

QSet<QString> dialogsInSources()
{
  static const QRegularExpression declaration(QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:([^{;]*)\{)"));
  static const QRegularExpression base(QStringLiteral(R"((?:public|protected|private)\s+([\w:]+))"));
  static const QRegularExpression plain(QStringLiteral(R"(\bnew\s+QDialog\s*\(|\bQDialog\s+\w+\s*[({])"));
  QMap<QString, QStringList> bases;
  QSet<QString> dialogs;
  QDirIterator it(QStringLiteral(VELKATOR_SOURCE_DIR), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    for (const QRegularExpressionMatch& m : declaration.globalMatch(text)) {
      for (const QRegularExpressionMatch& b : base.globalMatch(m.captured(2)))
        bases[m.captured(1)] << b.captured(1);
    }
    if (plain.match(text).hasMatch())
      dialogs.insert(QStringLiteral("QDialog in ") + QFileInfo(file.fileName()).fileName());
  }
  for (bool grew = true; grew;) {
    grew = false;
    for (auto c = bases.cbegin(); c != bases.cend(); ++c) {
      if (dialogs.contains(c.key()))
        continue;
      for (const QString& b : c.value()) {
        if (b == u"QDialog" || dialogs.contains(b)) {
          dialogs.insert(c.key());
          grew = true;
          break;
        }
      }
    }
  }
  return dialogs;
}
