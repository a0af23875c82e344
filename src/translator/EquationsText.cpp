/*
 * Builds pieces of the equations text: error entries, decimal numbers, pin references and powers
 * of two. EntryBuilder writes into the spare room of m_text and tracks the used part in m_size,
 * until take() cuts the string to that length and hands it over. PowersOfTwo holds a machine word
 * up to 2^63 and decimal digits beyond, and next() makes the switch.
 */
#include "translator/EquationsText.h"

#include "translator/ElementKeywords.h"

#include <QtAlgorithms>

#include <array>

namespace EquationsText {

QString unknownKindEntry(const QString& what)
{
  return QStringLiteral("\r\nERROR [FIND UNKNOWN TYPE ELEMENT ") + what + QStringLiteral("]\r\n");
}

QString missingPinEntry(const QString& name, const QString& pin)
{
  return QStringLiteral("\r\nERROR [ELEMENT ") + name + QStringLiteral(" HAS NO PIN ") + pin + QStringLiteral("]\r\n");
}

EntryBuilder& EntryBuilder::unsignedNumber(quint64 n)
{
  if (n < 10)
    return *this << QChar(char16_t(u'0' + n));
  // Twenty digits fit the largest quint64. Filling runs from the back: 305 puts 5, 0, 3 at indexes
  // 19, 18, 17, and the view starts at 17.
  char16_t digits[20];
  int i = 20;
  do {
    digits[--i] = char16_t(u'0' + n % 10);
    n /= 10;
  } while (n != 0);
  return *this << QStringView(digits + i, 20 - i);
}

EntryBuilder& EntryBuilder::number(qint64 n)
{
  if (n < 0)
    *this << QChar(u'-');
  // Subtracting as quint64 keeps the lowest qint64 defined, where -n would overflow.
  return unsignedNumber(n < 0 ? 0 - quint64(n) : quint64(n));
}

EntryBuilder& EntryBuilder::replacing(QStringView text, QChar from, QStringView to)
{
  // Room for the worst case, every character replaced.
  const qsizetype n = text.size();
  // Must come before o is taken, since growing may move the buffer.
  room(n * qMax<qsizetype>(1, to.size()));
  const QChar* d = text.data();
  QChar* o = m_data + m_size;
  if (to.size() == 1) {
    const QChar t = to[0];
    for (qsizetype i = 0; i < n; ++i)
      o[i] = d[i] == from ? t : d[i];
    m_size += n;
    return *this;
  }
  for (qsizetype i = 0; i < n; ++i) {
    if (d[i] != from) {
      *o++ = d[i];
      continue;
    }
    for (const QChar t : to)
      *o++ = t;
  }
  m_size = o - m_data;
  return *this;
}

EntryBuilder& EntryBuilder::ref(const EquationPin& pin, bool complement)
{
  // Two inversions cancel: an inverse pin asked for with complement gives its plain name, or "0"
  // when constant.
  const bool negate = pin.inverse != complement;
  if (pin.constant)
    return *this << QChar(negate ? u'1' : u'0');
  if (negate)
    *this << EquationPieces::kNot;
  return *this << pin.name;
}

QString EntryBuilder::take()
{
  m_text.truncate(m_size);
  QString out = std::move(m_text);
  m_text = QString();
  m_data = nullptr;
  m_size = 0;
  return out;
}

void EntryBuilder::grow(qsizetype n)
{
  // The second operand wins for one long piece, and after take() has left the capacity at 0.
  m_text.resize(qMax(2 * m_text.size(), m_size + n));
  m_data = m_text.data();
}

QString PowersOfTwo::text() const
{
  EntryBuilder out(24);
  appendTo(out);
  return out.take();
}

void PowersOfTwo::appendTo(EntryBuilder& out) const
{
  if (m_digits.isEmpty()) {
    // The weights of the first pins, in decimal once.
    static const auto small = [] {
      std::array<QString, 17> texts;
      for (std::size_t j = 0; j < texts.size(); ++j)
        texts[j] = QString::number(quint64(1) << j);
      return texts;
    }();
    // m_value has a single bit set, so its trailing zeros are the exponent: 8 gives 3.
    const int j = qCountTrailingZeroBits(m_value);
    if (j < int(small.size())) {
      out << small[std::size_t(j)];
      return;
    }
    out.unsignedNumber(m_value);
    return;
  }
  for (qsizetype i = m_digits.size() - 1; i >= 0; --i)
    out << QChar(u'0' + m_digits[i]);
}

void PowersOfTwo::next()
{
  if (m_digits.isEmpty() && m_value < (quint64(1) << 63)) {
    m_value <<= 1;
    return;
  }
  if (m_digits.isEmpty()) {
    for (quint64 v = m_value; v != 0; v /= 10)
      m_digits.append(char(v % 10));
  }
  int carry = 0;
  // Doubles from the lowest digit up; 9 * 2 + 1 = 19 is the largest case, so the carry is at most
  // 1.
  for (char& d : m_digits) {
    const int v = d * 2 + carry;
    d = char(v % 10);
    carry = v / 10;
  }
  if (carry != 0)
    m_digits.append(char(carry));
}

}  // namespace EquationsText
