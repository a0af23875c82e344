/*
 * Puts a handler in front of Qt's message output that turns certain messages into failures of the
 * running googletest test. Each message is compared with fixed texts, then handed on to the
 * handler installed before, which a file-wide pointer keeps.
 */
#include "QtWarnings.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <array>

namespace testsupport {

namespace {

QtMessageHandler g_previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  // With no test running there is nothing to fail, so the message is then only passed on.
  if (type != QtDebugMsg && type != QtInfoMsg && isProgrammingFault(message) &&
      ::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
    ADD_FAILURE() << "Qt reported a programming fault: " << message.toStdString();
  if (g_previous)
    g_previous(type, context, message);
}

}  // namespace

bool isProgrammingFault(const QString& message)
{
  // A printer that cannot open its output file refuses the painter; the
  // print commands report that to the user, so it is no fault of ours.
  if (message.startsWith(QLatin1StringView("QPainter::begin(): Returned false")))
    return false;
  // "QPainter::" would also match the message excused above, so that check has to come first.
  static const std::array<QLatin1StringView, 9> faults = {
      QLatin1StringView("Ambiguous shortcut overload"),
      QLatin1StringView("QObject::connect:"),
      QLatin1StringView("QObject::disconnect:"),
      QLatin1StringView("QPainter::"),
      QLatin1StringView("Recursive repaint"),
      QLatin1StringView("QWidget::repaint:"),
      QLatin1StringView("QBackingStore::endPaint"),
      QLatin1StringView("QLayout: Attempting to add"),
      QLatin1StringView("QObject: Cannot create children for a parent that is in a different thread"),
  };
  for (const QLatin1StringView fault : faults) {
    if (message.contains(fault))
      return true;
  }
  return false;
}

void installQtWarningCheck()
{
  // Call this once: a second call would store handler as its own predecessor, and it would call
  // itself without end.
  g_previous = qInstallMessageHandler(handler);
}

}  // namespace testsupport
