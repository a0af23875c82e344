/*
 * Splits a header line into name, kind and tail in one left-to-right scan that stops at the first
 * keyword. The argument readers then work on the tail alone, so they need a parsed header. The
 * tail keeps its leading blanks because jumpTarget counts characters from them.
 */
#include "translator/ElementHeader.h"

#include "translator/ElementKeywords.h"

namespace {

bool isSeparator(QChar c)
{
  return c == u' ' || c == u'\t';
}

// Blanks and control characters, as the conversion module trims its lines.
QStringView trimmed(QStringView text)
{
  qsizetype first = 0, last = text.size();
  while (first < last && text[first].unicode() <= 0x20)
    ++first;
  while (last > first && text[last - 1].unicode() <= 0x20)
    --last;
  return text.sliced(first, last - first);
}

// The words of text joined by one blank; the text itself when it needs no
// change.
QString joinedWords(QStringView text)
{
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    while (i < n && isSeparator(text[i]))
      ++i;
    const qsizetype start = i;
    while (i < n && !isSeparator(text[i]))
      ++i;
    if (i > start) {
      if (!out.isEmpty())
        out += u' ';
      out += text.sliced(start, i - start);
    }
  }
  return out;
}

}  // namespace

ElementHeader ElementHeader::parse(QStringView line)
{
  ElementHeader h;
  const QStringView text = trimmed(line);
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && !isSeparator(text[i]))
    ++i;
  const qsizetype firstEnd = i;
  while (i < n) {
    while (i < n && isSeparator(text[i]))
      ++i;
    const qsizetype start = i;
    while (i < n && !isSeparator(text[i]))
      ++i;
    // The scan above already passed the first word, so an element named "timer" is not mistaken
    // for its kind.
    const int kind = ElementKeywords::indexOf(text.sliced(start, i - start));
    if (kind >= 0) {
      h.kind = kind;
      // "Main  pump timer 20" gives the name "Main pump", kind 3 and the tail " 20".
      h.name = joinedWords(text.first(start));
      h.tail = text.sliced(i);
      return h;
    }
  }
  if (firstEnd < n)
    h.name = text.first(firstEnd).toString();
  return h;
}

QStringView ElementHeader::firstArgument() const
{
  qsizetype i = 0;
  while (i < tail.size() && isSeparator(tail[i]))
    ++i;
  const qsizetype start = i;
  while (i < tail.size() && !isSeparator(tail[i]))
    ++i;
  return tail.sliced(start, i - start);
}

QString ElementHeader::jumpTarget() const
{
  // For the tail "    Pump    7" the search from 1 misses the opening blanks and finds 8, so
  // characters 4 to 7 give "Pump"; a fifth leading blank would match at 1 and yield an empty
  // target.
  const qsizetype run = tail.indexOf(QLatin1String("    "), 1);
  if (run <= 4)
    return QString();
  return joinedWords(tail.sliced(4, run - 4));
}

bool ElementHeader::hasArguments() const
{
  return !firstArgument().isEmpty();
}
