#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// Helpers that the writers of the equations text share.
namespace EquationsText {

// A line that ends an element block: empty, or blanks and control
// characters only (the conversion module reads such a line as empty too).
bool isBlank(QStringView line);
// The line has at least two characters and the second is c.
inline bool secondIs(QStringView line, char16_t c)
{
  return line.size() >= 2 && line[1] == c;
}

// "\r\nERROR [FIND UNKNOWN TYPE ELEMENT " + what + "]\r\n": an empty line,
// the error and another empty line in the saved file.
QString unknownKindEntry(const QString& what);
// The entry of an element that lacks a pin its kind's line names.
QString missingPinEntry(const QString& name, const QString& pin);

// The fields of a table line between ";", the empty field after the last
// ";" left out (other empty fields stay).
QList<QStringView> fields(QStringView text);

// 2 to the power j in decimal for j = 0, 1, 2, … in turn: the weights of
// pins. Exact past 64 bits too.
class PowersOfTwo
{
public:
  QString text() const;
  void next();

private:
  quint64 m_value = 1;
  QByteArray m_digits;  // least significant first, once past 2^63
};

}  // namespace EquationsText
