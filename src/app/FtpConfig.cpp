/*
 * Converts an FTP configuration to and from one line of text with items parted by semicolons or
 * blanks, and makes a short caption from such a line. Compose() quotes where Split() would
 * otherwise cut a field, and Parse() relies on Split() to undo that.
 */
#include "app/FtpConfig.h"

#include <algorithm>

namespace {

constexpr qsizetype kMaxCaption = 64;

bool isBlank(QChar c)
{
  return c.unicode() <= u' ';
}

// The quoted item that starts at text[i] (a double quote); i ends past its
// closing quote, or at the end of the text when there is none.
QString quotedItem(const QString& text, qsizetype& i)
{
  QString item;
  ++i;
  while (i < text.size()) {
    if (text[i] == u'"') {
      // A doubled quote inside a quoted item stands for one quote character.
      if (i + 1 < text.size() && text[i + 1] == u'"') {
        item += u'"';
        i += 2;
        continue;
      }
      ++i;
      return item;
    }
    item += text[i++];
  }
  return item;
}

bool needsQuotes(const QString& field)
{
  // An empty or all-blank field is written bare and reads back as empty.
  if (std::all_of(field.cbegin(), field.cend(), isBlank))
    return false;
  for (const QChar c : field) {
    if (isBlank(c) || c == u';' || c == u'"')
      return true;
  }
  return false;
}

QString quoted(const QString& field)
{
  return u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

}  // namespace

namespace FtpEntry {

QStringList Split(const QString& text)
{
  // A NUL ends the text, as it ends the stored string.
  const QString s = text.left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
  QStringList items;
  qsizetype i = 0;
  while (i < s.size() && isBlank(s[i]))
    ++i;
  while (i < s.size()) {
    if (s[i] == u'"') {
      items << quotedItem(s, i);
    } else {
      const qsizetype start = i;
      while (i < s.size() && !isBlank(s[i]) && s[i] != u';')
        ++i;
      items << s.mid(start, i - start);
    }
    while (i < s.size() && isBlank(s[i]))
      ++i;
    if (i < s.size() && s[i] == u';') {
      // A semicolon at the very end opens one more, empty item: "a;b;c;d;" gives five items, which
      // is the count Parse() demands.
      if (i + 1 == s.size())
        items << QString();
      do
        ++i;
      while (i < s.size() && isBlank(s[i]));
    }
  }
  return items;
}

std::optional<FtpConfig> Parse(const QString& text)
{
  const QStringList items = Split(text);
  if (items.size() != 5)
    return std::nullopt;
  // The fifth item is required but its content is not kept.
  return FtpConfig{items[0], items[1], items[2], items[3]};
}

QString Compose(const FtpConfig& config)
{
  QString entry;
  for (const QString* field : {&config.Name, &config.Host, &config.User, &config.Password})
    entry += (needsQuotes(*field) ? quoted(*field) : *field) + u';';
  return entry;
}

QString Caption(const QString& text)
{
  QString caption;
  if (const std::optional<FtpConfig> config = Parse(text))
    caption = config->Name + QStringLiteral(" HOST: [") + config->Host + u']';
  else
    caption = (text.contains(u';') ? text.left(text.indexOf(u';')) : text).trimmed();
  // Keeps the end of the text, where the host stands: 70 characters become "..." and the last 61,
  // 64 in all.
  if (caption.size() > kMaxCaption)
    caption = QStringLiteral("...") + caption.right(kMaxCaption - 3);
  return caption;
}

}  // namespace FtpEntry
