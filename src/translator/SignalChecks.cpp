// The checks that run on the lists before they go to the conversion library:
// signals driven by several outputs, signals passed between schemes that are
// only driven or only read, and bits that two signals of one driver share.
#include "translator/LogFile.h"

#include "drivers/DriversInfo.h"
#include "drivers/DriversServices.h"
#include "platform/Ui.h"

#include <QHash>
#include <QStringView>

#include <unordered_map>
#include <vector>

namespace {

const QString kNullIn = QStringLiteral("_null_in_");
const QString kNullOut = QStringLiteral("_null_out_");

// Trimmed as the lists' own trim does: blanks and control characters.
QStringView trimmedView(QStringView line)
{
  qsizetype begin = 0;
  qsizetype end = line.size();
  while (begin < end && line[begin].unicode() <= u' ')
    ++begin;
  while (end > begin && line[end - 1].unicode() <= u' ')
    --end;
  return line.mid(begin, end - begin);
}

// FNV-1a over the UTF-16 units: names are short, and this is cheaper than
// the general string hash.
struct ViewHash {
  size_t operator()(QStringView text) const noexcept
  {
    quint64 h = 14695981039346656037ull;
    for (const QChar c : text) {
      h ^= c.unicode();
      h *= 1099511628211ull;
    }
    return size_t(h);
  }
};

// Names looked up without regard to letter case, in insertion order. The
// names stay unique under case folding, so a name found exactly is the one
// a case-blind lookup finds: the exact index answers most lookups without
// folding the name. Keys are views into the checked lines, which outlive
// the index.
class NameIndex
{
public:
  // The position of the name, -1 when absent.
  qsizetype find(QStringView name)
  {
    const auto exact = m_exact.find(name);
    if (exact != m_exact.end())
      return exact->second;
    const auto folded = m_folded.constFind(name.toString().toCaseFolded());
    if (folded == m_folded.constEnd())
      return -1;
    m_exact.emplace(name, *folded);
    return *folded;
  }
  // Adds a name that find did not find; returns its position.
  qsizetype add(QStringView name)
  {
    const qsizetype at = m_names.size();
    m_names.append(name.toString());
    m_exact.emplace(name, at);
    m_folded.insert(m_names.back().toCaseFolded(), at);
    return at;
  }
  const QStringList& names() const { return m_names; }

private:
  QStringList m_names;
  std::unordered_map<QStringView, qsizetype, ViewHash> m_exact;
  QHash<QString, qsizetype> m_folded;
};

// A string list whose lookups ignore letter case, kept in insertion order.
class TextList
{
public:
  // Appends unless present; true when appended.
  bool addUnique(QStringView text)
  {
    if (m_index.find(text) >= 0)
      return false;
    m_index.add(text);
    return true;
  }
  const QStringList& lines() const { return m_index.names(); }

private:
  NameIndex m_index;
};

// Lines "name=value" looked up by name without regard to letter case, in
// insertion order.
class ValueMap
{
public:
  struct Entry {
    QString name;
    QString value;
  };
  Entry* find(const QString& name)
  {
    const auto it = m_index.constFind(name.toCaseFolded());
    return it == m_index.constEnd() ? nullptr : &m_entries[size_t(*it)];
  }
  void add(const QString& name, const QString& value)
  {
    m_index.insert(name.toCaseFolded(), qsizetype(m_entries.size()));
    m_entries.push_back({name, value});
  }
  std::vector<Entry>& entries() { return m_entries; }

private:
  std::vector<Entry> m_entries;
  QHash<QString, qsizetype> m_index;
};

// A pin line's " out" (the word of an output pin), found without building a
// search.
bool hasOut(QStringView line)
{
  for (qsizetype i = 0; i + 3 < line.size(); ++i) {
    if (line[i] == u' ' && line[i + 1] == u'o' && line[i + 2] == u'u' && line[i + 3] == u't')
      return true;
  }
  return false;
}

// The name of a pin line "%name ...": from the second character up to the
// first blank.
QStringView pinName(QStringView line)
{
  const qsizetype blank = line.indexOf(u' ');
  return line.mid(1, blank < 0 ? line.size() - 1 : blank - 1);
}

// The field of a ";"-separated line after the given number of ";" (up to the
// next ";" or the end); empty when the line has fewer.
QString field(const QString& line, int index)
{
  qsizetype start = 0;
  for (int i = 0; i < index; ++i) {
    const qsizetype semicolon = line.indexOf(u';', start);
    if (semicolon < 0)
      return QString();
    start = semicolon + 1;
  }
  const qsizetype end = line.indexOf(u';', start);
  return line.mid(start, end < 0 ? -1 : end - start);
}

int bitOf(const QString& commentLine)
{
  return field(commentLine, 0).trimmed().toInt();
}

}  // namespace

bool TLogFile::ContainsText(const QString& name, const QStringList& list)
{
  for (const QString& line : list) {
    if (trimmedView(line) == name)
      return true;
  }
  return false;
}

QString TLogFile::GetDriverField(const QString& line)
{
  return field(line, 2);
}

bool TLogFile::CheckSignals(const QStringList& elementList, const QStringList& referenceList)
{
  // The reference lines as ContainsText compares them, once for all pins;
  // each maps to its entry among the directions once a pin has named it.
  std::unordered_map<QStringView, qsizetype, ViewHash> reference;
  reference.reserve(size_t(referenceList.size()));
  for (const QString& line : referenceList)
    reference.emplace(trimmedView(line), -1);

  TextList outputsOnce;
  TextList outputsMore;
  // Direction of each signal of the reference list met on a pin: 0 read
  // only, 1 driven only, 2 both.
  NameIndex directionNames;
  std::vector<int> directions;
  for (const QString& line : elementList) {
    if (line.isEmpty() || line[0] != u'%')
      continue;
    const QStringView name = pinName(line);
    const bool output = hasOut(line);
    const auto known = reference.find(name);
    if (known != reference.end() && name != kNullOut && name != kNullIn) {
      qsizetype& at = known->second;
      if (at < 0) {
        // The first pin of this spelling: the name may have been met in
        // another letter case.
        at = directionNames.find(name);
        if (at < 0) {
          at = directionNames.add(name);
          directions.push_back(output ? 1 : 0);
          continue;
        }
      }
      int& direction = directions[size_t(at)];
      const bool driven = direction != 0;
      if ((driven && !output) || (!driven && output))
        direction = 2;
    } else if (output && !line.contains(kNullOut) && !line.contains(kNullIn)) {
      if (!outputsOnce.addUnique(name))
        outputsMore.addUnique(name);
    }
  }

  for (const QString& name : outputsMore.lines()) {
    const QString text = QStringLiteral("   Сигнал ") + name + QStringLiteral(" является выходным более чем для одного элемента!");
    Ui::showMessage(text);
    AddLine(text);
  }
  if (outputsMore.lines().isEmpty())
    AddLine(QStringLiteral(" OK"));

  AddLine(QStringLiteral("Проверка связей и переходных сигналов (переходов со схемы на схему)"));
  bool oneSided = false;
  const QStringList& names = directionNames.names();
  for (qsizetype i = 0; i < names.size(); ++i) {
    const int direction = directions[size_t(i)];
    if (direction == 2)
      continue;
    oneSided = true;
    AddLine(QStringLiteral("   Сигнал ") + names[i] +
            (direction == 1 ? QStringLiteral(" не является входным ни на одной схеме")
                            : QStringLiteral(" не является выходным ни на одной схеме")));
  }
  if (!oneSided)
    AddLine(QStringLiteral(" OK"));
  return !outputsMore.lines().isEmpty() || oneSided;
}

void TLogFile::OrderCommentsByDriverTable(QStringList& comments)
{
  QStringList bitNames;
  if (const TDriversInfo* master = MasterDriversInfo())
    master->GetBitNames(bitNames);
  // The last line of each name wins.
  QHash<QString, qsizetype> lastOfName;
  for (qsizetype i = 0; i < comments.size(); ++i)
    lastOfName.insert(field(comments[i], 1), i);
  QStringList ordered;
  for (const QString& name : bitNames) {
    const auto it = lastOfName.constFind(name);
    if (it != lastOfName.constEnd())
      ordered.append(comments[*it]);
  }
  comments = ordered;
}

bool TLogFile::CheckDriverBits(QStringList& comments, QStringList& driverLines)
{
  ValueMap drivers;
  for (const QString& line : driverLines) {
    const qsizetype blank = line.indexOf(u' ');
    const QString name = line.left(blank < 0 ? line.size() : blank);
    const bool input = blank >= 0 && line.mid(blank + 1, 3) == QLatin1String("in ");
    if (!drivers.find(name))
      drivers.add(name, input ? QStringLiteral("0") : QStringLiteral("1"));
  }
  // Inputs first, each moved to the front in turn (so in reverse order),
  // then the outputs in their own order.
  std::vector<ValueMap::Entry> order;
  for (const ValueMap::Entry& entry : drivers.entries()) {
    if (entry.value == QLatin1String("0"))
      order.insert(order.begin(), entry);
    else
      order.push_back(entry);
  }
  driverLines.clear();
  for (const ValueMap::Entry& entry : order)
    driverLines.append(entry.name + u'=' + entry.value);

  bool shared = false;
  QStringList grouped;
  QStringList work;
  for (const ValueMap::Entry& entry : order) {
    if (CheckBitsOfDriver(entry.name, comments, work))
      shared = true;
    grouped += work;
  }
  comments = grouped;
  return shared;
}

bool TLogFile::CheckBitsOfDriver(const QString& driverName, const QStringList& comments, QStringList& out)
{
  out.clear();
  if (driverName.isEmpty())
    return false;
  for (const QString& line : comments) {
    if (GetDriverField(line) == driverName)
      out.append(line);
  }
  std::vector<int> bits;
  bits.reserve(size_t(out.size()));
  for (const QString& line : out)
    bits.push_back(bitOf(line));

  bool reported = false;
  const int count = int(out.size());
  for (int i = 0; i + 1 < count; ++i) {
    if (bits[size_t(i)] == bits[size_t(i + 1)]) {
      ReportSharedBit(driverName, field(out[i], 1), field(out[i + 1], 1), bits[size_t(i)], false);
      reported = true;
    }
    for (int j = i; bits[size_t(j + 1)] < bits[size_t(j)];) {
      std::swap(bits[size_t(j)], bits[size_t(j + 1)]);
      out.swapItemsAt(j, j + 1);
      if (j == 0)
        break;
      if (bits[size_t(j - 1)] == bits[size_t(j)]) {
        ReportSharedBit(driverName, field(out[j - 1], 1), field(out[j], 1), bits[size_t(j)], true);
        reported = true;
      }
      --j;
    }
  }
  return reported;
}

void TLogFile::ReportSharedBit(const QString& driverName, const QString& a, const QString& b, int bit, bool shortBox)
{
  const QString head = QStringLiteral(" Два выхода ") + a + QStringLiteral(" и ") + b;
  const QString tail = QString::number(bit) + QStringLiteral("-й бит в драйвере ") + driverName;
  Ui::showMessage(head + (shortBox ? QStringLiteral("\nзанимают один ") : QStringLiteral("\n    занимают один ")) + tail);
  AddLine(head + QStringLiteral("\n    занимают один ") + tail);
}
