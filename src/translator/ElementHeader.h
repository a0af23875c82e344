#pragma once

#include <QString>
#include <QStringView>

// One header line of the element list, read by the rule that the conversion
// module compiles by, so that the equations text describes what is compiled:
// the line is taken without blanks and control characters at its ends and
// cut into words at blanks and tabs; the kind is the first word after the
// first one that equals a keyword exactly, letter case included; the name is
// the words before it, joined by one blank. A name may so hold blanks.
struct ElementHeader {
  // The words before the keyword joined by one blank. Without a keyword:
  // the line's text before its first blank (empty when it has none).
  QString name;
  // ElementKeywords index; -1 when no word after the first is a keyword.
  int kind = -1;
  // The line after the keyword, from the blank that follows it; a view into
  // the parsed line, which must outlive it.
  QStringView tail;

  static ElementHeader parse(QStringView line);

  // The first word after the keyword (a timer's count of time-base units);
  // empty when there is none.
  QStringView firstArgument() const;
  // A jump's target: the model writes four blanks, the target's name, four
  // blanks and a number after the keyword. The target is the text from the
  // fifth character after the keyword up to the first run of four blanks
  // after the keyword's own blank, empty when there is no such run; its
  // words are joined by one blank as names are.
  QString jumpTarget() const;
  // True when anything but blanks follows the keyword.
  bool hasArguments() const;
};
