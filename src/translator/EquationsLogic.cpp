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

QString ref(const QStringList& entries, qsizetype i, bool complement = false)
{
  return TLogFile::FormatSignalRef(entries[i], complement);
}

// The references of inputs first … last - 1, each followed by separator
// but the last.
QString joinedRefs(const QStringList& inputs, qsizetype first, qsizetype last, QLatin1String separator)
{
  QString out;
  for (qsizetype i = first; i < last; ++i) {
    if (i > first)
      out += separator;
    out += ref(inputs, i);
  }
  return out;
}

// The highest output position that gets a line, plus one: the kinds that
// read input j for output j need that many inputs.
qsizetype writtenOutputs(const QStringList& outputs)
{
  for (qsizetype j = outputs.size(); j > 0; --j) {
    if (!TLogFile::IsConstantSignal(outputs[j - 1]))
      return j;
  }
  return 0;
}

// The first pin that the kind's line names and the element lacks ("in3",
// "out0", …); empty when it has them all.
QString missingPin(int kind, const QStringList& inputs, const QStringList& outputs)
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

// One line per output that is connected: out j + " = " + rhs(j, weight of
// j). An unconnected output still counts for the positions and weights of
// the outputs after it.
template <class Rhs> void writePerOutput(const QStringList& outputs, QStringList& text, Rhs rhs)
{
  PowersOfTwo weight;
  for (qsizetype j = 0; j < outputs.size(); ++j, weight.next()) {
    if (!TLogFile::IsConstantSignal(outputs[j]))
      text.append(ref(outputs, j) + kAssign + rhs(j, weight));
  }
}

void writeGate(QLatin1String op, const QStringList& inputs, const QStringList& outputs, QStringList& text)
{
  const QString rhs = QStringLiteral("[ ") + joinedRefs(inputs, 0, inputs.size(), op) + QStringLiteral(" ]");
  writePerOutput(outputs, text, [&](qsizetype, const PowersOfTwo&) { return rhs; });
}

void writeDecoder(const QStringList& inputs, const QStringList& outputs, QStringList& text)
{
  const QString error =
      QStringLiteral("Decoder[ ERROR ") + joinedRefs(inputs, 0, 4, kAnd) + QStringLiteral(" ]");
  writePerOutput(outputs, text, [&](qsizetype j, const PowersOfTwo&) {
    if (j >= 10)
      return error;
    // Input i reads complemented where bit i of the output's number is 0.
    QString rhs = QStringLiteral("[ ");
    for (int i = 0; i < 4; ++i) {
      if (i > 0)
        rhs += kAnd;
      rhs += ref(inputs, i, (j & (qsizetype(1) << i)) == 0);
    }
    return rhs + QStringLiteral(" ]");
  });
}

void writeByteCompare(const QStringList& inputs, const QStringList& outputs, QStringList& text)
{
  const QString first = QStringLiteral("CompareByte[ b1(") + joinedRefs(inputs, 0, 8, QLatin1String(","));
  const QString second = joinedRefs(inputs, 8, 16, QLatin1String(",")) + QStringLiteral(") ]");
  static const QLatin1String relations[3] = {QLatin1String(") > b2("), QLatin1String(") = b2("),
                                             QLatin1String(") < b2(")};
  // Greater, equal and less belong to the first three outputs.
  for (qsizetype j = 0; j < 3; ++j) {
    if (!TLogFile::IsConstantSignal(outputs[j]))
      text.append(ref(outputs, j) + kAssign + first + relations[j] + second);
  }
}

void writeCommutator(const QStringList& inputs, const QStringList& outputs, QStringList& text)
{
  const qsizetype k = inputs.size() / 2;
  const QString control = ref(inputs, inputs.size() - 1);
  // Every channel's output gets its line, connected or not; the "/" goes
  // before the control's whole reference.
  for (qsizetype j = 0; j < k; ++j) {
    text.append(ref(outputs, j) + kAssign + QStringLiteral("[( ") + ref(inputs, j) + kAnd + control +
                QStringLiteral(" )") + kOr + QStringLiteral("( ") + ref(inputs, k + j) + kAnd + kNot + control +
                QStringLiteral(" )]"));
  }
}

}  // namespace

bool TLogFile::HasPinsOfKind(int kind, const QString& name, const QStringList& inputs, const QStringList& outputs,
                             QStringList& text)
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

void TLogFile::WriteElementEquations(int kind, const QString& name, const QStringList& inputs,
                                     const QStringList& outputs, QStringList& text)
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
      const QString rhs = QStringLiteral("Trigger[ SET->") + ref(inputs, 0) + QStringLiteral("   RES->") +
                          ref(inputs, 1) + QStringLiteral(" ]");
      writePerOutput(outputs, text, [&](qsizetype, W) { return rhs; });
      break;
    }
    case Kw::DTrigger: {
      const QString rhs = QStringLiteral("D-trigger[ DATA->") + ref(inputs, 0) + QStringLiteral("   CLK->") +
                          ref(inputs, 1) + QStringLiteral(" ]");
      writePerOutput(outputs, text, [&](qsizetype, W) { return rhs; });
      break;
    }
    case Kw::Counter: {
      const QString tail = QStringLiteral("[ CNT->") + ref(inputs, 0) + QStringLiteral("  RST->") + ref(inputs, 1) +
                           QStringLiteral(" ]");
      writePerOutput(outputs, text, [&](qsizetype, W w) { return QStringLiteral("Counter=") + w.text() + tail; });
      break;
    }
    case Kw::Decoder:
      writeDecoder(inputs, outputs, text);
      break;
    case Kw::DrsTrigger: {
      const QString rhs = QStringLiteral("DRS Trigger[ SET->") + ref(inputs, 0) + QStringLiteral("   RES->") +
                          ref(inputs, 3) + QStringLiteral("   DATA->") + ref(inputs, 1) + QStringLiteral("   CLK->") +
                          ref(inputs, 2) + QStringLiteral(" ]");
      writePerOutput(outputs, text, [&](qsizetype, W) { return rhs; });
      break;
    }
    case Kw::D8Trigger: {
      const QString tail =
          QStringLiteral("   CLK->") + ref(inputs, 8) + QStringLiteral("   RST->") + ref(inputs, 9) + QStringLiteral(" ]");
      writePerOutput(outputs, text,
                     [&](qsizetype j, W) { return QStringLiteral("Register[ DATA->") + ref(inputs, j) + tail; });
      break;
    }
    case Kw::D8RsCounter: {
      const QString head = QStringLiteral("[ CNT->") + ref(inputs, 10) + QStringLiteral("   RST->") + ref(inputs, 9) +
                           QStringLiteral("   DATA->");
      const QString tail = QStringLiteral("   SET->") + ref(inputs, 8) + QStringLiteral(" ]");
      writePerOutput(outputs, text, [&](qsizetype j, W w) {
        return QStringLiteral("preCounter=") + w.text() + head + ref(inputs, j) + tail;
      });
      break;
    }
    case Kw::ByteCompare:
      writeByteCompare(inputs, outputs, text);
      break;
    case Kw::ReverseCounter: {
      const QString tail = QStringLiteral("[ CNT->") + ref(inputs, 0) + QStringLiteral("  RST->") + ref(inputs, 1) +
                           QStringLiteral("   REVERS->") + ref(inputs, 2) + QStringLiteral("]");
      writePerOutput(outputs, text,
                     [&](qsizetype, W w) { return QStringLiteral("reversCounter=") + w.text() + tail; });
      break;
    }
    case Kw::Commutator:
      writeCommutator(inputs, outputs, text);
      break;
    case Kw::Filter: {
      const QString tail = QStringLiteral("   RZ=") + ref(inputs, 12) + QStringLiteral(" ]");
      writePerOutput(outputs, text,
                     [&](qsizetype j, W) { return QStringLiteral("filtr[ IN->") + ref(inputs, j) + tail; });
      break;
    }
    default:
      break;
  }
}
