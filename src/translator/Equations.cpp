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

namespace {

// The timers' count is in units of the time base; the text shows
// milliseconds.
qint64 timerIncrement()
{
  return InitModule ? InitModule->TimerIncrement : 50;
}

// What the text after a pin line's signal name holds: "in ", "out ",
// "inverse" anywhere in it. One pass of plain comparisons: the walk reads
// every pin line of the program.
struct PinWords {
  bool in = false;
  bool out = false;
  bool inverse = false;
};

PinWords pinWords(QStringView part)
{
  PinWords w;
  const QChar* d = part.data();
  const qsizetype n = part.size();
  for (qsizetype i = 0; i < n; ++i) {
    // The name's padding: no word starts with a blank.
    while (i < n && d[i] == u' ')
      ++i;
    if (i == n)
      break;
    if (d[i] == u'i' && i + 1 < n && d[i + 1] == u'n') {
      if (i + 2 < n && d[i + 2] == u' ')
        w.in = true;
      else if (i + 7 <= n && part.sliced(i, 7) == u"inverse")
        w.inverse = true;
    } else if (d[i] == u'o' && i + 3 < n && d[i + 1] == u'u' && d[i + 2] == u't' && d[i + 3] == u' ') {
      w.out = true;
    }
  }
  return w;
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
  EquationPins m_inputs;
  EquationPins m_outputs;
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
  const int pins = readPins(m_inputs, m_outputs, m_list, index);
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
  const qint64 ms = qint64(count) * timerIncrement();
  EntryBuilder rhs(128);
  if (header.kind == Kw::Timer)
    rhs << u"Timer(";
  else
    rhs << u"preTimer(baseTime ";
  rhs.number(ms) << u"ms) [ START->";
  rhs.ref(m_inputs[0]) << u"   RST->";
  rhs.ref(m_inputs[1]);
  if (header.kind == Kw::Timer) {
    rhs << u" ]";
  } else {
    rhs << u"   PreSet->(";
    for (qsizetype i = 2; i < m_inputs.size(); ++i)
      rhs.ref(m_inputs[i]) << QChar(u',');
    rhs << u") ]";
  }
  const QString right = rhs.take();
  for (const EquationPin& out : m_outputs) {
    if (out.constant)
      continue;
    EntryBuilder line(out.name.size() + right.size() + 4);
    line.ref(out) << kAssign << right;
    m_text.append(line.take());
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
  EntryBuilder line(48 + target.size());
  line << u"if[ ";
  line.ref(m_inputs[0]) << u"=1 ] -> Goto( " << target << QChar(u')');
  m_text.append(line.take());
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

int EquationsText::readPins(EquationPins& inputs, EquationPins& outputs, const QStringList& list, qsizetype header)
{
  inputs.clear();
  outputs.clear();
  int count = 0;
  qsizetype i = header + 1;
  // The case tables' parameter lines come before their pins.
  while (i < list.size() && secondIs(list[i], u'%'))
    ++i;
  for (; i < list.size() && !isBlank(list[i]); ++i) {
    const QStringView line = list[i];
    const qsizetype blank = find(line, u' ');
    if (blank < 0)
      continue;
    // Only the text after the signal's name tells the direction: an output
    // named "Pin" is still an output.
    const PinWords words = pinWords(line.sliced(blank));
    if (!words.in && !words.out)
      continue;
    EquationPin pin;
    // A line that starts with a blank names no signal.
    pin.name = blank > 0 ? line.sliced(1, blank - 1) : QStringView();
    pin.inverse = words.inverse;
    pin.constant = pin.name == QLatin1String("_null_out_") || pin.name == QLatin1String("_null_in_");
    (words.in ? inputs : outputs).append(pin);
    ++count;
  }
  return count;
}

int TLogFile::ReadElementPins(QStringList& inputs, QStringList& outputs, const QStringList& list, qsizetype header)
{
  EquationPins in, out;
  const int count = readPins(in, out, list, header);
  const auto entries = [](const EquationPins& pins, QStringList& entries) {
    entries.clear();
    for (const EquationPin& pin : pins)
      entries.append(pin.name.toString() + (pin.inverse ? QLatin1String("=1") : QLatin1String("=0")));
  };
  entries(in, inputs);
  entries(out, outputs);
  return count;
}

QString TLogFile::FormatSignalRef(const QString& entry, bool complement)
{
  const QChar last = entry.isEmpty() ? QChar() : entry.back();
  EquationPin pin;
  pin.name = QStringView(entry).chopped(qMin<qsizetype>(2, entry.size()));
  pin.inverse = (last == u'1' && !complement) || (last == u'0' && complement);
  pin.constant = IsConstantSignal(entry);
  EntryBuilder out(entry.size() + 1);
  out.ref(pin);
  return out.take();
}

bool TLogFile::IsConstantSignal(const QString& entry)
{
  const QStringView name = QStringView(entry).chopped(qMin<qsizetype>(2, entry.size()));
  return name == QLatin1String("_null_out_") || name == QLatin1String("_null_in_");
}
