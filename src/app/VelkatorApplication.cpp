/*
 * Routes exceptions that escape event handling to one replaceable handler: notify catches them,
 * ReportUnhandledException turns them into text and passes it on.
 */
#include "app/VelkatorApplication.h"

#include "platform/FormatError.h"

#include <QtGlobal>

#include <stdexcept>

namespace {

ExceptionHandler& handler()
{
  // Built on first use, so a handler can be set at any point of start-up.
  static ExceptionHandler h;
  return h;
}

}  // namespace

VelkatorApplication::VelkatorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VelkatorApplication::notify(QObject* receiver, QEvent* event)
{
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // current_exception is valid here because the catch block is still active.
    ReportUnhandledException(std::current_exception());
  }
  return false;
}

void SetAppExceptionHandler(ExceptionHandler h)
{
  handler() = std::move(h);
}

QString ExceptionMessage(std::exception_ptr error)
{
  try {
    std::rethrow_exception(error);
  } catch (const FormatError& e) {
    return e.message();
  } catch (const std::exception& e) {
    // Anything not derived from std::exception falls through to an empty message.
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QString();
}

void ReportUnhandledException(std::exception_ptr error)
{
  const QString message = ExceptionMessage(error);
  if (handler())
    handler()(message);
  else
    qWarning("Unhandled exception outside the frame: %s", qUtf8Printable(message));
}
