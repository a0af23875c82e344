// The equations text: the walk over the element list, the pin entries and
// their references, and the lines of the kinds whose header carries a
// parameter (timer, pre-timer, conditional jump).
#include "translator/LogFile.h"

#include "platform/Ui.h"
#include "settings/InitApp.h"
#include "translator/ElementHeader.h"
#include "translator/ElementKeywords.h"
#include "translator/EquationsText.h"

#include <QSet>

using namespace EquationPieces;
using namespace EquationsText;
namespace Kw = ElementKeywords;

namespace EquationsText {

bool isBlank(QStringView line)
{
  for (const QChar c : line) {
    if (c.unicode() > 0x20)
      return false;
  }
  return true;
}

QString unknownKindEntry(const QString& what)
{
  return QStringLiteral("\r\nERROR [FIND UNKNOWN TYPE ELEMENT ") + what + QStringLiteral("]\r\n");
}

QString missingPinEntry(const QString& name, const QString& pin)
{
  return QStringLiteral("\r\nERROR [ELEMENT ") + name + QStringLiteral(" HAS NO PIN ") + pin + QStringLiteral("]\r\n");
}

QList<QStringView> fields(QStringView text)
{
  QList<QStringView> out;
  qsizetype start = 0;
  while (true) {
    const qsizetype end = text.indexOf(u';', start);
    if (end < 0) {
      if (start < text.size())
        out.append(text.sliced(start));
      return out;
    }
    out.append(text.sliced(start, end - start));
    start = end + 1;
  }
}

QString PowersOfTwo::text() const
{
  if (m_digits.isEmpty())
    return QString::number(m_value);
  QString out(m_digits.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < m_digits.size(); ++i)
    out[m_digits.size() - 1 - i] = QChar(u'0' + m_digits[i]);
  return out;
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
  for (char& d : m_digits) {
    const int v = d * 2 + carry;
    d = char(v % 10);
    carry = v / 10;
  }
  if (carry != 0)
    m_digits.append(char(carry));
}

}  // namespace EquationsText

namespace {

// The timers' count is in units of the time base; the text shows
// milliseconds.
qint64 timerIncrement()
{
  return InitModule ? InitModule->TimerIncrement : 50;
}

// The index of the line that ends the block whose lines go on from index
// (the list's count when it has none).
qsizetype blockEnd(const QStringList& list, qsizetype index)
{
  while (index < list.size() && !isBlank(list[index]))
    ++index;
  return index;
}

}  // namespace

// One walk over an element list: the jump targets still waiting for their
// label and the entry lists reused from block to block.
class TEquationWalk
{
public:
  TEquationWalk(TLogFile& log, const QStringList& list, QStringList& text) : m_log(log), m_list(list), m_text(text)
  {
  }
  void Run();

private:
  // Writes the block whose header is at index; returns where the walk goes
  // on.
  qsizetype WriteBlock(const ElementHeader& header, qsizetype index);
  void WriteUnknown(qsizetype index);
  void WriteTimer(const ElementHeader& header);
  void WriteJump(const ElementHeader& header);

  TLogFile& m_log;
  const QStringList& m_list;
  QStringList& m_text;
  // Targets of the jumps met so far whose element has not come yet: each
  // gets its label when its header comes, however many jumps name it.
  QSet<QString> m_pending;
  QStringList m_inputs;
  QStringList m_outputs;
};

void TEquationWalk::Run()
{
  qsizetype index = 0;
  while (index < m_list.size()) {
    const QString& line = m_list[index];
    if (isBlank(line)) {
      ++index;
      continue;
    }
    const ElementHeader header = ElementHeader::parse(line);
    if (!m_pending.isEmpty() && !header.name.isEmpty() && m_pending.remove(header.name))
      m_text.append(QStringLiteral("GOTO Point[ ") + header.name + QStringLiteral(" ]"));
    index = WriteBlock(header, index);
  }
}

qsizetype TEquationWalk::WriteBlock(const ElementHeader& header, qsizetype index)
{
  if (header.kind < 0) {
    WriteUnknown(index);
    return blockEnd(m_list, index + 1);
  }
  const int pins = TLogFile::ReadElementPins(m_inputs, m_outputs, m_list, index);
  int read = 0;
  switch (header.kind) {
    case Kw::Case8:
    case Kw::Case16:
    case Kw::CaseMask:
    case Kw::CaseRange:
      read = TLogFile::WriteCaseBlock(header.kind, m_inputs, m_outputs, m_text, index, m_list);
      break;
    case Kw::Fsm:
      read = TLogFile::WriteFsmBlock(header.name, m_inputs, m_outputs, m_text, index + pins + 1, m_list);
      break;
    case Kw::Timer:
    case Kw::PredTimer:
      WriteTimer(header);
      break;
    case Kw::IfGoto:
      WriteJump(header);
      break;
    default:
      m_log.WriteElementEquations(header.kind, header.name, m_inputs, m_outputs, m_text);
      break;
  }
  // The block's empty line, which the walk then passes. A block holding
  // lines that no reader took (a malformed list) is still left whole: the
  // walk never takes one of its lines for a header.
  const qsizetype next = index + read + pins + 1;
  return next < m_list.size() && !isBlank(m_list[next]) ? blockEnd(m_list, next) : next;
}

void TEquationWalk::WriteUnknown(qsizetype index)
{
  // A kind that no keyword names: the rest of the text is still written,
  // so that one strange block does not cost the others theirs.
  const QString& line = m_list[index];
  const qsizetype blank = line.indexOf(u' ');
  const QString rest = blank < 0 ? line : line.mid(blank + 1);
  Ui::showMessage(QStringLiteral("Неизвестный элемент [ ") + rest + QStringLiteral(" ] при трансляции qvca.txt"));
  m_text.append(unknownKindEntry(line));
}

void TEquationWalk::WriteTimer(const ElementHeader& header)
{
  bool number = false;
  const qint32 count = header.firstArgument().toInt(&number);
  if (!number) {
    m_text.append(unknownKindEntry(QString::number(header.kind)));
    return;
  }
  if (!m_log.HasPinsOfKind(header.kind, header.name, m_inputs, m_outputs, m_text))
    return;
  // 64 bits: a long count times the time base overflows 32.
  const QString ms = QString::number(qint64(count) * timerIncrement());
  const QString in0 = TLogFile::FormatSignalRef(m_inputs[0], false);
  const QString in1 = TLogFile::FormatSignalRef(m_inputs[1], false);
  QString rhs;
  if (header.kind == Kw::Timer) {
    rhs = QStringLiteral("Timer(") + ms + QStringLiteral("ms) [ START->") + in0 + QStringLiteral("   RST->") + in1 +
          QStringLiteral(" ]");
  } else {
    rhs = QStringLiteral("preTimer(baseTime ") + ms + QStringLiteral("ms) [ START->") + in0 +
          QStringLiteral("   RST->") + in1 + QStringLiteral("   PreSet->(");
    for (qsizetype i = 2; i < m_inputs.size(); ++i)
      rhs += TLogFile::FormatSignalRef(m_inputs[i], false) + u',';
    rhs += QStringLiteral(") ]");
  }
  for (const QString& out : m_outputs) {
    if (!TLogFile::IsConstantSignal(out))
      m_text.append(TLogFile::FormatSignalRef(out, false) + kAssign + rhs);
  }
}

void TEquationWalk::WriteJump(const ElementHeader& header)
{
  if (!header.hasArguments()) {
    m_text.append(unknownKindEntry(QString::number(header.kind)));
    return;
  }
  if (!m_log.HasPinsOfKind(header.kind, header.name, m_inputs, m_outputs, m_text))
    return;
  const QString target = header.jumpTarget();
  m_text.append(QStringLiteral("if[ ") + TLogFile::FormatSignalRef(m_inputs[0], false) +
                QStringLiteral("=1 ] -> Goto( ") + target + QStringLiteral(")"));
  if (!target.isEmpty())
    m_pending.insert(target);
}

void TLogFile::GenerateEquations(const QStringList& elementList)
{
  if (!BoolList)
    BoolList = std::make_unique<QStringList>();
  TEquationWalk walk(*this, elementList, *BoolList);
  walk.Run();
}

int TLogFile::ReadElementPins(QStringList& inputs, QStringList& outputs, const QStringList& list, qsizetype header)
{
  inputs.clear();
  outputs.clear();
  int count = 0;
  qsizetype i = header + 1;
  // The case tables' parameter lines come before their pins.
  while (i < list.size() && secondIs(list[i], u'%'))
    ++i;
  for (; i < list.size() && !isBlank(list[i]); ++i) {
    const QString& line = list[i];
    const qsizetype blank = line.indexOf(u' ');
    if (blank < 0)
      continue;
    // Only the text after the signal's name tells the direction: an output
    // named "Pin" is still an output.
    const QStringView part = QStringView(line).sliced(blank);
    QStringList* side = part.contains(QLatin1String("in ")) ? &inputs
                        : part.contains(QLatin1String("out ")) ? &outputs
                                                               : nullptr;
    if (!side)
      continue;
    const bool inverse = part.contains(QLatin1String("inverse"));
    side->append(line.mid(1, blank - 1) + (inverse ? QLatin1String("=1") : QLatin1String("=0")));
    ++count;
  }
  return count;
}

QString TLogFile::FormatSignalRef(const QString& entry, bool complement)
{
  const QChar last = entry.isEmpty() ? QChar() : entry.back();
  const bool negate = (last == u'1' && !complement) || (last == u'0' && complement);
  if (IsConstantSignal(entry))
    return negate ? QStringLiteral("1") : QStringLiteral("0");
  const QStringView name = QStringView(entry).chopped(qMin<qsizetype>(2, entry.size()));
  if (!negate)
    return name.toString();
  QString out;
  out.reserve(name.size() + 1);
  out += kNot;
  out += name;
  return out;
}

bool TLogFile::IsConstantSignal(const QString& entry)
{
  const QStringView name = QStringView(entry).chopped(qMin<qsizetype>(2, entry.size()));
  return name == QLatin1String("_null_out_") || name == QLatin1String("_null_in_");
}
