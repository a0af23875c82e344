// The equations text of the kinds that show lines of their own: the case
// tables and the state machine.
#include "translator/LogFile.h"

#include "translator/ElementKeywords.h"
#include "translator/EquationsText.h"

using namespace EquationPieces;
using namespace EquationsText;
namespace Kw = ElementKeywords;

namespace {

QLatin1String caseTitle(int kind)
{
  switch (kind) {
    case Kw::Case8:
      return QLatin1String("8 bit");
    case Kw::Case16:
      return QLatin1String("16 bit");
    case Kw::CaseMask:
      return QLatin1String("Masked");
    default:
      return QLatin1String("diap");
  }
}

// "\r\n" + label + weight + " = " + reference for every input, and for
// every connected output (which keeps its position).
void appendPins(QString& entry, QLatin1String label, const QStringList& entries, bool inputs, bool weights)
{
  PowersOfTwo weight;
  for (qsizetype i = 0; i < entries.size(); ++i, weight.next()) {
    if (!inputs && TLogFile::IsConstantSignal(entries[i]))
      continue;
    entry += QStringLiteral("\r\n");
    entry += label;
    entry += weights ? weight.text() : QString::number(i);
    entry += kAssign;
    entry += TLogFile::FormatSignalRef(entries[i], false);
  }
}

QString headEntry(QString title, QLatin1String label, const QStringList& inputs, const QStringList& outputs,
                  bool weights)
{
  QString entry = std::move(title);
  entry += QStringLiteral("\r\nIn[ ");
  appendPins(entry, label, inputs, true, weights);
  entry += QStringLiteral("\r\n]\r\nOut[ ");
  appendPins(entry, label, outputs, false, weights);
  entry += QStringLiteral("\r\n]");
  return entry;
}

// A masked case's field: "value-mask,output", "value,output" or the
// default. Values are signed: only a "-" after the value's first character
// and before the output separates a mask.
void appendMaskedField(QString& entry, QStringView field)
{
  const qsizetype comma = field.indexOf(u',');
  const QStringView value = comma < 0 ? field : field.first(comma);
  const qsizetype dash = value.size() > 1 ? value.indexOf(u'-', 1) : -1;
  entry += QStringLiteral("\r\nIn=");
  if (dash < 0) {
    entry += value;
  } else {
    entry += value.first(dash);
    entry += QStringLiteral(" Mask=");
    entry += value.sliced(dash + 1);
  }
  if (comma >= 0)
    entry += field.sliced(comma).toString().replace(u',', QStringLiteral(" => Out="));
}

// A transition "value-mask=code" as the state-machine block shows it.
QString transitionText(QStringView field)
{
  QString t = field.toString();
  t.replace(u'=', QStringLiteral("] Jupm to state ["));
  t += u']';
  t.replace(u'-', QStringLiteral("] Mask =["));
  return t;
}

// The line without "%%" and its final ";".
QStringView transitionLine(QStringView line)
{
  QStringView body = line.sliced(qMin<qsizetype>(2, line.size()));
  if (body.endsWith(u';'))
    body.chop(1);
  return body;
}

}  // namespace

int TLogFile::WriteCaseBlock(int kind, const QStringList& inputs, const QStringList& outputs, QStringList& text,
                             qsizetype header, const QStringList& list)
{
  const QLatin1String title = caseTitle(kind);
  text.append(headEntry(QStringLiteral("Case ") + title + QStringLiteral(" {"), QLatin1String("Value "), inputs,
                        outputs, true));

  // The parameter lines; a line too short to be one ends them.
  qsizetype end = header + 1;
  while (end < list.size() && secondIs(list[end], u'%'))
    ++end;
  const int read = int(end - header - 1);
  qsizetype line = header + 1;
  const auto body = [&](qsizetype i) { return QStringView(list[i]).sliced(2); };

  QString table;
  if (kind == Kw::CaseMask) {
    if (line < end) {
      text.append(QStringLiteral("Number of combinations -> ") + body(line).toString().replace(u',', u'+'));
      ++line;
    }
    table = QStringLiteral("Combination[ ");
    for (; line < end; ++line) {
      for (const QStringView field : fields(body(line)))
        appendMaskedField(table, field);
    }
    table += QStringLiteral(" <- default out \r\n]");
  } else if (kind == Kw::CaseRange) {
    table = QStringLiteral("Combination[ ");
    for (; line < end; ++line) {
      int number = 0;
      for (const QStringView field : fields(body(line))) {
        table += QStringLiteral("\r\nDiapazon(") + QString::number(++number) + QStringLiteral(") = ");
        table += field.toString().replace(u',', QStringLiteral("<->"));
      }
    }
  } else {
    table = QStringLiteral("Combination[ in=out ");
    for (; line < end; ++line) {
      for (const QStringView field : fields(body(line))) {
        table += QStringLiteral("\r\n");
        table += field.toString().replace(u',', u'=');
      }
    }
    table += QStringLiteral(" <- default out \r\n]");
  }
  text.append(table);
  text.append(QStringLiteral("} end Case ") + title + QStringLiteral("\r\n"));
  return read;
}

int TLogFile::WriteFsmBlock(const QString& name, const QStringList& inputs, const QStringList& outputs,
                            QStringList& text, qsizetype first, const QStringList& list)
{
  text.append(headEntry(QStringLiteral("Finite-state machine {"), QLatin1String("bit "), inputs, outputs, false));
  const auto ends = [&](qsizetype i) { return i >= list.size() || isBlank(list[i]); };
  qsizetype i = first;
  if (ends(i)) {
    // The machine's file wrote nothing (it could not be read or failed its
    // check): the block says so instead of ending the whole text.
    text.append(QStringLiteral("\r\nERROR [ELEMENT ") + name + QStringLiteral(" HAS NO STATE-MACHINE LINES]\r\n"));
  } else {
    if (secondIs(list[i], u'~')) {
      const QStringView counts = QStringView(list[i]).sliced(2).chopped(list[i].size() > 2 ? 1 : 0);
      text.append(QStringLiteral("States = ") + counts.toString().replace(u' ', QStringLiteral(" Jumps = ")));
      ++i;
    }
    if (!ends(i) && list[i].front() == u'%') {
      text.append(QStringLiteral("Init jamp -> In=[") + transitionText(transitionLine(list[i])));
      ++i;
    }
    if (!ends(i) && list[i].front() == u'%') {
      text.append(QStringLiteral("Reset jamp -> In=[") + transitionText(transitionLine(list[i])));
      ++i;
    }
    int state = 0;
    int transition = 0;
    for (; !ends(i); ++i) {
      const QString& line = list[i];
      if (secondIs(line, u'~')) {
        text.append(QStringLiteral("State № ") + QString::number(++state) + QStringLiteral(" have ") + line.mid(2) +
                    QStringLiteral(" jamp."));
        continue;
      }
      const QList<QStringView> parts = fields(QStringView(line).sliced(qMin<qsizetype>(2, line.size())));
      qsizetype f = 0;
      // A state's output line starts with its code; a line that starts
      // with a transition goes on with the state's transitions.
      if (!parts.isEmpty() && !parts[0].contains(u'=')) {
        text.append(QStringLiteral("Out= ") + parts[0].toString());
        transition = 0;
        f = 1;
      }
      for (; f < parts.size(); ++f) {
        text.append(QStringLiteral("Jamp №") + QString::number(++transition) + QStringLiteral(" -> In=[") +
                    transitionText(parts[f]));
      }
    }
  }
  text.append(QString());
  text.append(QStringLiteral("} end Finite-state machine\r\n"));
  return int(i - first);
}
