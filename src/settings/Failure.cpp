/*
 * Runs a callable behind a catch-all, so that a throw ends as a log line, a message box and a
 * false result.
 */
#include "settings/Failure.h"

#include "platform/Ui.h"
#include "settings/SharedConsts.h"

#include <QFileInfo>
#include <QString>
#include <QtDebug>

#include <exception>

void ReportFailure(const char* file, int line)
{
  // The box shows only the last path component, "b.cpp" for "src/a/b.cpp"; the log line keeps the
  // path as passed.
  const QString name = QFileInfo(QString::fromUtf8(file)).fileName();
  Ui::showMessage(QString::fromUtf16(SharedConsts::FailureFormat).arg(name).arg(line));
}

bool RunGuarded(const char* file, int line, const std::function<void()>& body)
{
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    qWarning("caught a failure at %s:%d: %s", file, line, e.what());
  } catch (...) {
    qWarning("caught a failure at %s:%d", file, line);
  }
  ReportFailure(file, line);
  return false;
}
