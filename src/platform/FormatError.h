#pragma once

#include <QString>

#include <stdexcept>

// The one exception a reader throws below the file edge: what is wrong, and
// where. The document boundary catches it and reports through Ui; it never
// crosses a slot, an event handler or a timer.
class FormatError : public std::runtime_error
{
public:
  FormatError(const QString& message, qint64 position = -1)
      : std::runtime_error(message.toStdString()), m_message(message), m_position(position)
  {
  }

  const QString& message() const noexcept { return m_message; }
  qint64 position() const noexcept { return m_position; }  // byte offset, -1 when unknown

private:
  QString m_message;
  qint64 m_position;
};
