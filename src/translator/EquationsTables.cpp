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
void appendPins(EntryBuilder& entry, QLatin1String label, const EquationPins& entries, bool inputs, bool weights)
{
  PowersOfTwo weight;
  for (qsizetype i = 0; i < entries.size(); ++i, weight.next()) {
    if (!inputs && entries[i].constant)
      continue;
    entry << u"\r\n" << label;
    if (weights)
      weight.appendTo(entry);
    else
      entry.number(i);
    entry << kAssign;
    entry.ref(entries[i]);
  }
}

QString headEntry(QStringView title, QLatin1String label, const EquationPins& inputs, const EquationPins& outputs,
                  bool weights)
{
  EntryBuilder entry(title.size() + 16 + 32 * (inputs.size() + outputs.size()));
  entry << title << u"\r\nIn[ ";
  appendPins(entry, label, inputs, true, weights);
  entry << u"\r\n]\r\nOut[ ";
  appendPins(entry, label, outputs, false, weights);
  entry << u"\r\n]";
  return entry.take();
}

// A masked case's field: "value-mask,output", "value,output" or the
// default. Values are signed: only a "-" after the value's first character
// and before the output separates a mask.
void appendMaskedField(EntryBuilder& entry, QStringView field)
{
  const qsizetype comma = find(field, u',');
  const QStringView value = comma < 0 ? field : field.first(comma);
  const qsizetype dash = find(value, u'-', 1);
  entry << u"\r\nIn=";
  if (dash < 0)
    entry << value;
  else
    entry << value.first(dash) << u" Mask=" << value.sliced(dash + 1);
  if (comma >= 0)
    entry.replacing(field.sliced(comma), u',', u" => Out=");
}

// A transition "value-mask=code" as the state-machine block shows it: "="
// and "-" become the texts around the code and the mask, and "]" closes it.
void appendTransition(EntryBuilder& entry, QStringView field)
{
  qsizetype start = 0;
  for (qsizetype i = 0; i < field.size(); ++i) {
    const QChar c = field[i];
    if (c != u'=' && c != u'-')
      continue;
    entry << field.sliced(start, i - start) << (c == u'=' ? u"] Jupm to state [" : u"] Mask =[");
    start = i + 1;
  }
  entry << field.sliced(start) << QChar(u']');
}

QString transitionEntry(QStringView head, QStringView field)
{
  EntryBuilder entry(head.size() + field.size() + 32);
  entry << head;
  appendTransition(entry, field);
  return entry.take();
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

int TLogFile::WriteCaseBlock(int kind, const EquationPins& inputs, const EquationPins& outputs, QStringList& text,
                             qsizetype header, const QStringList& list)
{
  const QLatin1String title = caseTitle(kind);
  text.append(headEntry(QString(QStringLiteral("Case ") + title + QStringLiteral(" {")), QLatin1String("Value "),
                        inputs, outputs, true));

  // The parameter lines; a line too short to be one ends them.
  qsizetype end = header + 1;
  qsizetype size = 0;
  while (end < list.size() && secondIs(list[end], u'%'))
    size += list[end++].size();
  const int read = int(end - header - 1);
  qsizetype line = header + 1;
  const auto body = [&](qsizetype i) { return QStringView(list[i]).sliced(2); };

  // Every field grows by a few characters, a range's by some more.
  EntryBuilder table(64 + 2 * size + (kind == Kw::CaseRange || kind == Kw::CaseMask ? 2 * size : 0));
  if (kind == Kw::CaseMask) {
    if (line < end) {
      EntryBuilder count(32 + list[line].size());
      count << u"Number of combinations -> ";
      count.replacing(body(line), u',', u"+");
      text.append(count.take());
      ++line;
    }
    table << u"Combination[ ";
    for (; line < end; ++line)
      forEachField(body(line), [&](QStringView field) { appendMaskedField(table, field); });
    table << u" <- default out \r\n]";
  } else if (kind == Kw::CaseRange) {
    // Each line numbers its ranges from 1.
    table << u"Combination[ ";
    for (; line < end; ++line) {
      table.fields(
          body(line), [](EntryBuilder& out, int number) { out << u"\r\nDiapazon(", out.number(number) << u") = "; },
          u',', u"<->");
    }
  } else {
    table << u"Combination[ in=out ";
    for (; line < end; ++line)
      table.fields(body(line), [](EntryBuilder& out, int) { out << u"\r\n"; }, u',', u"=");
    table << u" <- default out \r\n]";
  }
  text.append(table.take());
  text.append(QStringLiteral("} end Case ") + title + QStringLiteral("\r\n"));
  return read;
}

int TLogFile::WriteFsmBlock(const QString& name, const EquationPins& inputs, const EquationPins& outputs,
                            QStringList& text, qsizetype first, const QStringList& list)
{
  text.append(headEntry(u"Finite-state machine {", QLatin1String("bit "), inputs, outputs, false));
  const auto ends = [&](qsizetype i) { return i >= list.size() || isBlank(list[i]); };
  qsizetype i = first;
  if (ends(i)) {
    // The machine's file wrote nothing (it could not be read or failed its
    // check): the block says so instead of ending the whole text.
    text.append(QStringLiteral("\r\nERROR [ELEMENT ") + name + QStringLiteral(" HAS NO STATE-MACHINE LINES]\r\n"));
  } else {
    if (secondIs(list[i], u'~')) {
      EntryBuilder counts(32 + list[i].size());
      counts << u"States = ";
      counts.replacing(QStringView(list[i]).sliced(2).chopped(list[i].size() > 2 ? 1 : 0), u' ', u" Jumps = ");
      text.append(counts.take());
      ++i;
    }
    if (!ends(i) && list[i].front() == u'%') {
      text.append(transitionEntry(u"Init jamp -> In=[", transitionLine(list[i])));
      ++i;
    }
    if (!ends(i) && list[i].front() == u'%') {
      text.append(transitionEntry(u"Reset jamp -> In=[", transitionLine(list[i])));
      ++i;
    }
    int state = 0;
    int transition = 0;
    for (; !ends(i); ++i) {
      const QString& line = list[i];
      if (secondIs(line, u'~')) {
        EntryBuilder entry(32 + line.size());
        entry << u"State № ";
        entry.number(++state) << u" have " << QStringView(line).sliced(2) << u" jamp.";
        text.append(entry.take());
        continue;
      }
      bool opening = true;
      forEachField(QStringView(line).sliced(qMin<qsizetype>(2, line.size())), [&](QStringView field) {
        // A state's output line starts with its code; a line that starts
        // with a transition goes on with the state's transitions.
        EntryBuilder entry(field.size() + 48);
        if (opening && find(field, u'=') < 0) {
          entry << u"Out= " << field;
          transition = 0;
        } else {
          entry << u"Jamp №";
          entry.number(++transition) << u" -> In=[";
          appendTransition(entry, field);
        }
        text.append(entry.take());
        opening = false;
      });
    }
  }
  text.append(QString());
  text.append(QStringLiteral("} end Finite-state machine\r\n"));
  return int(i - first);
}
