/*
 * Checks and repairs names against one constexpr table of per-field limits. A typed name goes
 * through Accept, which shows the reason Refusal finds and leaves the name unchanged; a generated
 * name goes through Fit, which rewrites it silently. The two paths share the encodable() and
 * blank() tests and the table's notFirst sets, so a new restriction has to be added to both, or
 * Fit could produce names that Refusal rejects. FitNumbered repeats Fit with rising numbers until
 * the caller's predicate reports a free name.
 */
#include "platform/StoredName.h"

#include "platform/Cp1251.h"
#include "platform/Ui.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace StoredName {

namespace {

// clang-format off
constexpr std::array<Rule, size_t(Field::Count)> kRules{{
    {Field::SchemeHeader,    "scheme, symbol", "header name",                 40,         false, true},
    {Field::ElementName,     "scheme, symbol", "element name",                80,         true,  true, "%"},
    {Field::ElementType,     "scheme, symbol", "element keyword",             80,         true,  true},
    {Field::PinName,         "scheme, symbol", "pin name",                    80,         false, true},
    {Field::LinkName,        "scheme, symbol", "link name",                   80,         false, true},
    {Field::ChainName,       "scheme, symbol", "chain name",                  80,         true,  true, "%~"},
    {Field::SignalName,      "scheme, symbol", "driver pin's signal",         40,         true,  true, "%~"},
    {Field::DriverPinDriver, "scheme, symbol", "driver pin's driver",         20,         false, false},
    {Field::JumpScheme,      "scheme",         "jump's target scheme",        40,         false, true},
    {Field::JumpElement,     "scheme",         "jump's target element",       40,         false, true},
    {Field::MachineHeader,   "state machine",  "header name",                 40,         false, true},
    {Field::MachineState,    "state machine",  "state's text",                80,         false, true},
    {Field::MachinePin,      "state machine",  "input's or output's name",    80,         false, true},
    {Field::ProjectName,     "project",        "project's name",              kUnbounded, false, true},
    {Field::ProjectScheme,   "project",        "scheme's file name",          kUnbounded, false, true},
    {Field::TableType,       "drivers table",  "driver type",                 kUnbounded, false, true},
    {Field::TableDriver,     "drivers table",  "driver",                      kUnbounded, true,  true},
    {Field::TableSignal,     "drivers table",  "signal",                      40,         true,  true, "%~"},
}};
// clang-format on

constexpr bool rowsInOrder()
{
  for (size_t i = 0; i < kRules.size(); ++i) {
    if (size_t(kRules[i].field) != i)
      return false;
  }
  return true;
}
// rule() indexes the table by the field's value, so a row out of place would silently apply
// another field's limits; this stops the build instead.
static_assert(rowsInOrder(), "one row per field, in the order of Field");

bool encodable(QChar c)
{
  // A '?' from encodeChar is taken to mean that the code page lacks the character, so a real
  // question mark has to be let through first.
  return c == u'?' || Cp1251::encodeChar(c) != '?';
}

bool blank(QChar c)
{
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The characters of name that the code page holds: one it cannot hold is
// written as its plain letter when it has one, else left out.
QString encodableText(const QString& name, bool oneWord)
{
  QString out;
  out.reserve(name.size());
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name.at(i);
    // Both halves of a pair are dropped, so a character outside the basic plane vanishes whole.
    if (c.isSurrogate())
      continue;
    if (oneWord && blank(c)) {
      out += u'_';
      continue;
    }
    if (encodable(c)) {
      out += c;
      continue;
    }
    // Compatibility decomposition splits "é" into "e" and a combining accent, and the accent is
    // dropped as a mark. It can also lengthen the text: the single ligature "ﬁ" becomes "fi". An
    // em space decomposes to a plain space, which a one-word name leaves out.
    for (const QChar part : QString(c).normalized(QString::NormalizationForm_KD)) {
      if (encodable(part) && !part.isMark() && !(oneWord && blank(part)))
        out += part;
    }
  }
  return out;
}

}  // namespace

std::span<const Rule> rules()
{
  return kRules;
}

const Rule& rule(Field field)
{
  // at() throws for Field::Count, which has no row.
  return kRules.at(size_t(field));
}

QString Refusal(const QString& name, int capacity)
{
  // Whole characters, so that a character outside the basic plane is
  // named as the user sees it and not as half of a pair.
  for (qsizetype i = 0; i < name.size(); ++i) {
    const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
    const QString character = name.mid(i, pair ? 2 : 1);
    if (pair || !encodable(name.at(i)))
      return QStringLiteral(
                 "Имя не может содержать знак \"%1\": файлы хранят имена в кодировке Windows-1251, "
                 "в которой его нет.")
          .arg(character);
  }
  // Surrogate pairs were refused above, so size() counts whole characters here.
  if (capacity != kUnbounded && name.size() > capacity)
    return QStringLiteral("Имя не может быть длиннее %1 символов: в файле для него больше нет места.").arg(capacity);
  return QString();
}

QString Refusal(Field field, const QString& name)
{
  const Rule& r = rule(field);
  if (!r.readBack)
    return QString();
  QString refusal = Refusal(name, r.capacity);
  // Each later test runs only while no reason has been found, so the user gets one message at a
  // time, the code page and length first.
  if (refusal.isEmpty() && r.oneWord && std::any_of(name.cbegin(), name.cend(), blank))
    refusal = QStringLiteral("Имя не может содержать пробелов: списки транслятора читают его как одно слово.");
  // The 0x80 bound keeps the cast to char from cutting a wider code: Cyrillic "Х" is U+0425, whose
  // low byte is 0x25, the "%" sign. The test for the null character is needed because strchr also
  // matches the terminator, even in an empty notFirst.
  if (refusal.isEmpty() && !name.isEmpty() && name.at(0).unicode() < 0x80 &&
      std::strchr(r.notFirst, char(name.at(0).unicode())) && name.at(0) != u'\0')
    refusal = QStringLiteral("Имя не может начинаться со знака \"%1\": список элементов транслятора читает такую "
                             "строку как строку вывода или параметра.")
                  .arg(name.at(0));
  return refusal;
}

bool Accept(const QString& name, int capacity)
{
  const QString refusal = Refusal(name, capacity);
  if (refusal.isEmpty())
    return true;
  Ui::messageDlg(refusal, Ui::MsgType::Error, Ui::Ok);
  return false;
}

bool Accept(Field field, const QString& name)
{
  const QString refusal = Refusal(field, name);
  if (refusal.isEmpty())
    return true;
  Ui::messageDlg(refusal, Ui::MsgType::Error, Ui::Ok);
  return false;
}

QString Fit(Field field, const QString& base, std::optional<qint64> number)
{
  // readBack is not consulted here: a DriverPinDriver name is still cut to 20 characters, although
  // Refusal accepts any.
  const Rule& r = rule(field);
  QString text = encodableText(base, r.oneWord);
  // A first character a list would misread becomes "_".
  if (!text.isEmpty() && text.at(0).unicode() < 0x80 && text.at(0) != u'\0' &&
      std::strchr(r.notFirst, char(text.at(0).unicode())))
    text[0] = u'_';
  const QString suffix = number ? QString::number(*number) : QString();
  // Cutting comes after the re-encoding, which can change the length. With a capacity of 40 and
  // number 12, the base keeps 38 characters and the digits stay whole.
  const qsizetype room = r.capacity == kUnbounded ? text.size() : qMax<qsizetype>(0, r.capacity - suffix.size());
  return text.left(room) + suffix;
}

QString FitNumbered(Field field, const QString& base, int& running, const std::function<bool(const QString&)>& taken)
{
  // Some number is free: a scheme holds fewer names than there are numbers.
  QString name = Fit(field, base, running);
  // Each try fits the original base anew, since a longer number leaves it less room: in an
  // 80-character field, 9 leaves 79 characters and 10 leaves 78. If running is 3 and the names
  // with 3 and 4 are taken, the result carries 5 and running ends at 6, ready for the caller's
  // next name.
  while (taken(name) && running < INT_MAX)
    name = Fit(field, base, ++running);
  ++running;
  return name;
}

}  // namespace StoredName
