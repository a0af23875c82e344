// The equations text of the logic and storage kinds: gates, triggers,
// counters, the decoder, the register, the byte comparator, the commutator
// and the filter.
#include "translator/LogFile.h"

#include "translator/ElementKeywords.h"
#include "translator/EquationsText.h"

using namespace EquationPieces;
using namespace EquationsText;
namespace Kw = ElementKeywords;

namespace {

// The references of inputs first … last - 1, each followed by separator
// but the last.
void joinedRefs(EntryBuilder& out, const EquationPins& inputs, qsizetype first, qsizetype last,
                QLatin1String separator)
{
  for (qsizetype i = first; i < last; ++i) {
    if (i > first)
      out << separator;
    out.ref(inputs[i]);
  }
}

// The highest output position that gets a line, plus one: the kinds that
// read input j for output j need that many inputs.
qsizetype writtenOutputs(const EquationPins& outputs)
{
  for (qsizetype j = outputs.size(); j > 0; --j) {
    if (!outputs[j - 1].constant)
      return j;
  }
  return 0;
}

// The first pin that the kind's line names and the element lacks ("in3",
// "out0", …); empty when it has them all.
QString missingPin(int kind, const EquationPins& inputs, const EquationPins& outputs)
{
  qsizetype needIn = 0, needOut = 0;
  switch (kind) {
    case Kw::And:
    case Kw::Or:
    case Kw::Xor:
    case Kw::IfGoto:
      needIn = 1;
      break;
    case Kw::Trigger:
    case Kw::DTrigger:
    case Kw::Counter:
    case Kw::Timer:
    case Kw::PredTimer:
      needIn = 2;
      break;
    case Kw::ReverseCounter:
      needIn = 3;
      break;
    case Kw::Decoder:
    case Kw::DrsTrigger:
      needIn = 4;
      break;
    case Kw::D8Trigger:
      needIn = qMax<qsizetype>(10, writtenOutputs(outputs));
      break;
    case Kw::D8RsCounter:
      needIn = qMax<qsizetype>(11, writtenOutputs(outputs));
      break;
    case Kw::Filter:
      needIn = qMax<qsizetype>(13, writtenOutputs(outputs));
      break;
    case Kw::ByteCompare:
      needIn = 16;
      needOut = 3;
      break;
    case Kw::Commutator:
      needIn = 1;  // the control, the last input
      needOut = inputs.size() / 2;
      break;
    default:
      break;
  }
  if (inputs.size() < needIn)
    return QStringLiteral("in") + QString::number(inputs.size());
  if (outputs.size() < needOut)
    return QStringLiteral("out") + QString::number(outputs.size());
  return QString();
}

// One line per output that is connected: out j + " = " + the right-hand
// side that rhs(line, j, weight of j) writes. An unconnected output still
// counts for the positions and weights of the outputs after it.
template <class Rhs> void writePerOutput(const EquationPins& outputs, QStringList& text, Rhs rhs)
{
  PowersOfTwo weight;
  for (qsizetype j = 0; j < outputs.size(); ++j, weight.next()) {
    if (outputs[j].constant)
      continue;
    EntryBuilder line(96);
    line.ref(outputs[j]) << kAssign;
    rhs(line, j, weight);
    text.append(line.take());
  }
}

// The same right-hand side for every output.
void writeSame(const EquationPins& outputs, QStringList& text, const QString& rhs)
{
  writePerOutput(outputs, text, [&](EntryBuilder& line, qsizetype, const PowersOfTwo&) { line << rhs; });
}

void writeGate(QLatin1String op, const EquationPins& inputs, const EquationPins& outputs, QStringList& text)
{
  EntryBuilder rhs(16 * inputs.size());
  rhs << u"[ ";
  joinedRefs(rhs, inputs, 0, inputs.size(), op);
  rhs << u" ]";
  writeSame(outputs, text, rhs.take());
}

void writeDecoder(const EquationPins& inputs, const EquationPins& outputs, QStringList& text)
{
  EntryBuilder error(64);
  error << u"Decoder[ ERROR ";
  joinedRefs(error, inputs, 0, 4, kAnd);
  error << u" ]";
  const QString errorRhs = error.take();
  writePerOutput(outputs, text, [&](EntryBuilder& line, qsizetype j, const PowersOfTwo&) {
    if (j >= 10) {
      line << errorRhs;
      return;
    }
    // Input i reads complemented where bit i of the output's number is 0.
    line << u"[ ";
    for (int i = 0; i < 4; ++i) {
      if (i > 0)
        line << kAnd;
      line.ref(inputs[i], (j & (qsizetype(1) << i)) == 0);
    }
    line << u" ]";
  });
}

void writeByteCompare(const EquationPins& inputs, const EquationPins& outputs, QStringList& text)
{
  static const QLatin1String relations[3] = {QLatin1String(") > b2("), QLatin1String(") = b2("),
                                             QLatin1String(") < b2(")};
  // Greater, equal and less belong to the first three outputs.
  for (qsizetype j = 0; j < 3; ++j) {
    if (outputs[j].constant)
      continue;
    EntryBuilder line(128);
    line.ref(outputs[j]) << kAssign << u"CompareByte[ b1(";
    joinedRefs(line, inputs, 0, 8, QLatin1String(","));
    line << relations[j];
    joinedRefs(line, inputs, 8, 16, QLatin1String(","));
    line << u") ]";
    text.append(line.take());
  }
}

void writeCommutator(const EquationPins& inputs, const EquationPins& outputs, QStringList& text)
{
  const qsizetype k = inputs.size() / 2;
  const EquationPin& control = inputs.last();
  // Every channel's output gets its line, connected or not; the "/" goes
  // before the control's whole reference.
  for (qsizetype j = 0; j < k; ++j) {
    EntryBuilder line(96);
    line.ref(outputs[j]) << kAssign << u"[( ";
    line.ref(inputs[j]) << kAnd;
    line.ref(control) << u" )" << kOr << u"( ";
    line.ref(inputs[k + j]) << kAnd << kNot;
    line.ref(control) << u" )]";
    text.append(line.take());
  }
}

}  // namespace

bool TLogFile::HasPinsOfKind(int kind, const QString& name, const EquationPins& inputs,
                             const EquationPins& outputs, QStringList& text)
{
  const QString pin = missingPin(kind, inputs, outputs);
  if (pin.isEmpty())
    return true;
  // Nothing of the element is written: a line naming pins it lacks would
  // describe a different element.
  text.append(missingPinEntry(name, pin));
  AddLine(QStringLiteral("ERROR [ELEMENT ") + name + QStringLiteral(" HAS NO PIN ") + pin + u']');
  return false;
}

void TLogFile::WriteElementEquations(int kind, const QString& name, const EquationPins& inputs,
                                     const EquationPins& outputs, QStringList& text)
{
  switch (kind) {
    case Kw::Timer:
    case Kw::Delay:
    case Kw::PredTimer:
    case Kw::IfGoto:
    case Kw::Case8:
    case Kw::Case16:
    case Kw::CaseMask:
    case Kw::CaseRange:
    case Kw::Fsm:
      text.append(unknownKindEntry(QString::number(kind)));
      return;
    default:
      break;
  }
  if (kind < 0 || kind >= Kw::Count) {
    text.append(unknownKindEntry(QString::number(kind)));
    return;
  }
  if (!HasPinsOfKind(kind, name, inputs, outputs, text))
    return;

  using W = const PowersOfTwo&;
  switch (kind) {
    case Kw::And:
      writeGate(kAnd, inputs, outputs, text);
      break;
    case Kw::Or:
      writeGate(kOr, inputs, outputs, text);
      break;
    case Kw::Xor:
      writeGate(kXor, inputs, outputs, text);
      break;
    case Kw::Trigger: {
      EntryBuilder rhs(64);
      rhs << u"Trigger[ SET->";
      rhs.ref(inputs[0]) << u"   RES->";
      rhs.ref(inputs[1]) << u" ]";
      writeSame(outputs, text, rhs.take());
      break;
    }
    case Kw::DTrigger: {
      EntryBuilder rhs(64);
      rhs << u"D-trigger[ DATA->";
      rhs.ref(inputs[0]) << u"   CLK->";
      rhs.ref(inputs[1]) << u" ]";
      writeSame(outputs, text, rhs.take());
      break;
    }
    case Kw::Counter: {
      EntryBuilder tail(64);
      tail << u"[ CNT->";
      tail.ref(inputs[0]) << u"  RST->";
      tail.ref(inputs[1]) << u" ]";
      const QString rhs = tail.take();
      writePerOutput(outputs, text, [&](EntryBuilder& line, qsizetype, W w) {
        line << u"Counter=";
        w.appendTo(line);
        line << rhs;
      });
      break;
    }
    case Kw::Decoder:
      writeDecoder(inputs, outputs, text);
      break;
    case Kw::DrsTrigger: {
      EntryBuilder rhs(96);
      rhs << u"DRS Trigger[ SET->";
      rhs.ref(inputs[0]) << u"   RES->";
      rhs.ref(inputs[3]) << u"   DATA->";
      rhs.ref(inputs[1]) << u"   CLK->";
      rhs.ref(inputs[2]) << u" ]";
      writeSame(outputs, text, rhs.take());
      break;
    }
    case Kw::D8Trigger: {
      EntryBuilder tail(64);
      tail << u"   CLK->";
      tail.ref(inputs[8]) << u"   RST->";
      tail.ref(inputs[9]) << u" ]";
      const QString rhs = tail.take();
      writePerOutput(outputs, text, [&](EntryBuilder& line, qsizetype j, W) {
        line << u"Register[ DATA->";
        line.ref(inputs[j]) << rhs;
      });
      break;
    }
    case Kw::D8RsCounter: {
      EntryBuilder head(64);
      head << u"[ CNT->";
      head.ref(inputs[10]) << u"   RST->";
      head.ref(inputs[9]) << u"   DATA->";
      const QString before = head.take();
      EntryBuilder tail(32);
      tail << u"   SET->";
      tail.ref(inputs[8]) << u" ]";
      const QString after = tail.take();
      writePerOutput(outputs, text, [&](EntryBuilder& line, qsizetype j, W w) {
        line << u"preCounter=";
        w.appendTo(line);
        line << before;
        line.ref(inputs[j]) << after;
      });
      break;
    }
    case Kw::ByteCompare:
      writeByteCompare(inputs, outputs, text);
      break;
    case Kw::ReverseCounter: {
      EntryBuilder tail(64);
      tail << u"[ CNT->";
      tail.ref(inputs[0]) << u"  RST->";
      tail.ref(inputs[1]) << u"   REVERS->";
      tail.ref(inputs[2]) << u"]";
      const QString rhs = tail.take();
      writePerOutput(outputs, text, [&](EntryBuilder& line, qsizetype, W w) {
        line << u"reversCounter=";
        w.appendTo(line);
        line << rhs;
      });
      break;
    }
    case Kw::Commutator:
      writeCommutator(inputs, outputs, text);
      break;
    case Kw::Filter: {
      EntryBuilder tail(32);
      tail << u"   RZ=";
      tail.ref(inputs[12]) << u" ]";
      const QString rhs = tail.take();
      writePerOutput(outputs, text, [&](EntryBuilder& line, qsizetype j, W) {
        line << u"filtr[ IN->";
        line.ref(inputs[j]) << rhs;
      });
      break;
    }
    default:
      break;
  }
}
