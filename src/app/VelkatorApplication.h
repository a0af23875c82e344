#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The application object: a QApplication that turns an exception escaping an
// event handler into the frame's error message, so that the program goes on
// instead of ending.
class VelkatorApplication : public QApplication
{
  Q_OBJECT

public:
  VelkatorApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The application's exception event: set by the frame while it exists.
using ExceptionHandler = std::function<void(const QString& message)>;
void SetAppExceptionHandler(ExceptionHandler handler);

// Hands a caught exception to the handler; without one it is logged.
void ReportUnhandledException(std::exception_ptr error);

// The message of an exception, as the user reads it.
QString ExceptionMessage(std::exception_ptr error);
