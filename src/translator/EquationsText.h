#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QStringList>
#include <QString>
#include <QStringView>

#include <cstring>

// One pin line of an element block as the writers of the equations text
// read it: the signal's name (a view into the element list's line), whether
// the line carries "inverse", and whether the pin is unconnected
// ("_null_in_" or "_null_out_").
struct EquationPin {
  QStringView name;
  bool inverse = false;
  bool constant = false;
};
using EquationPins = QList<EquationPin>;

// Helpers that the writers of the equations text share.
namespace EquationsText {

// A line that ends an element block: empty, or blanks and control
// characters only (the conversion module reads such a line as empty too).
inline bool isBlank(QStringView line)
{
  for (const QChar c : line) {
    if (c.unicode() > 0x20)
      return false;
  }
  return true;
}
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

// The pins of the block whose header is at header, inputs and outputs each
// in line order (TLogFile::ReadElementPins). Returns the number of pin lines.
int readPins(EquationPins& inputs, EquationPins& outputs, const QStringList& list, qsizetype header);

// The index of the first c in text at or after from, -1 when none. Most
// texts searched are a few characters long, where a plain loop beats the
// general search; a long one (a state machine's line) goes to the latter.
inline qsizetype find(QStringView text, char16_t c, qsizetype from = 0)
{
  if (text.size() - from > 32)
    return text.indexOf(QChar(c), from);
  for (qsizetype i = from; i < text.size(); ++i) {
    if (text[i] == c)
      return i;
  }
  return -1;
}

// Calls each(field) for the fields of a table line between ";", the empty
// field after the last ";" left out (other empty fields stay).
template <class Each> void forEachField(QStringView text, Each&& each)
{
  qsizetype start = 0;
  while (true) {
    const qsizetype end = find(text, u';', start);
    if (end < 0) {
      if (start < text.size())
        each(text.sliced(start));
      return;
    }
    each(text.sliced(start, end - start));
    start = end + 1;
  }
}

// One entry of the text, written piece by piece into a buffer of its own.
// A text of 10,000 elements is made of millions of short pieces: QString's
// own append checks sharing and capacity on each, this writes them in
// place and grows the buffer only when it is full.
class EntryBuilder
{
public:
  explicit EntryBuilder(qsizetype capacity = 64) : m_text(qMax<qsizetype>(capacity, 16), Qt::Uninitialized)
  {
    m_data = m_text.data();
  }

  EntryBuilder& operator<<(QStringView text)
  {
    const qsizetype n = text.size();
    room(n);
    QChar* o = m_data + m_size;
    const QChar* d = text.data();
    if (n <= 16) {
      for (qsizetype i = 0; i < n; ++i)
        o[i] = d[i];
    } else {
      std::memcpy(o, d, size_t(n) * sizeof(QChar));
    }
    m_size += n;
    return *this;
  }
  EntryBuilder& operator<<(QLatin1String text)
  {
    const qsizetype n = text.size();
    room(n);
    QChar* o = m_data + m_size;
    const char* d = text.data();
    for (qsizetype i = 0; i < n; ++i)
      o[i] = QLatin1Char(d[i]);
    m_size += n;
    return *this;
  }
  EntryBuilder& operator<<(QChar c)
  {
    room(1);
    m_data[m_size++] = c;
    return *this;
  }
  // Decimal.
  EntryBuilder& number(qint64 n);
  EntryBuilder& unsignedNumber(quint64 n);
  // text with every from replaced by to.
  EntryBuilder& replacing(QStringView text, QChar from, QStringView to);
  // The reference of a pin inside an equation: its name, "/" before it
  // when inverted; an unconnected pin reads "1" or "0". complement inverts
  // the sense once more.
  EntryBuilder& ref(const EquationPin& pin, bool complement = false);
  // The fields of a table line between ";" (the empty field after the last
  // ";" left out), each written as head(*this, its number from 1) and the
  // field with every from replaced by to. One pass over the line: the case
  // tables are the bulk of a large text.
  template <class Head> EntryBuilder& fields(QStringView line, Head&& head, QChar from, QStringView to)
  {
    const qsizetype n = line.size();
    if (n == 0)
      return *this;
    const qsizetype most = n * qMax<qsizetype>(1, to.size());
    const QChar* d = line.data();
    int number = 1;
    qsizetype i = 0;
    while (true) {
      head(*this, number);
      room(most);
      QChar* o = m_data + m_size;
      for (; i < n && d[i] != u';'; ++i) {
        if (d[i] != from) {
          *o++ = d[i];
        } else {
          for (const QChar t : to)
            *o++ = t;
        }
      }
      m_size = o - m_data;
      // Past the ";": a field follows unless the line ends there.
      if (++i >= n)
        return *this;
      ++number;
    }
  }

  qsizetype size() const { return m_size; }
  // The entry; the builder is empty afterwards.
  QString take();

private:
  void room(qsizetype n)
  {
    if (m_size + n > m_text.size())
      grow(n);
  }
  void grow(qsizetype n);

  QString m_text;       // its size is the capacity; m_size characters are written
  QChar* m_data;        // m_text's characters
  qsizetype m_size = 0;
};

// 2 to the power j in decimal for j = 0, 1, 2, … in turn: the weights of
// pins. Exact past 64 bits too.
class PowersOfTwo
{
public:
  QString text() const;
  void appendTo(EntryBuilder& out) const;
  void next();

private:
  quint64 m_value = 1;
  QByteArray m_digits;  // least significant first, once past 2^63
};

}  // namespace EquationsText
