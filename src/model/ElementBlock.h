#pragma once

#include <QString>
#include <QStringList>

namespace Entitys {

class TElement;
class TInOut;

// One element's block of the element list while the element writes it: the
// header, one line per pin in pin order and the closing empty line, plus the
// auxiliary OR elements of pins wired to several signals (before the header
// for inputs, at the end of the list for outputs). The block remembers where
// its header stands, so its lines stay together and in pin order whatever
// the list held before, also when another element has the same header.
class TElementBlock
{
public:
  // Empties the element's AuxText.
  TElementBlock(TElement& element, QStringList& list);

  // Appends the header line; the element's own lines follow it.
  void Header(const QString& header);
  // Inserts one line of the element's own block after the previous one.
  void Line(const QString& line);
  void Lines(const QStringList& lines);
  // A pin wired to several signals: its lines go to an auxiliary OR element
  // "_" + name + n + "_VarOr" and the block gets the variable "_var" + name + n
  // (recorded in AuxText) in their place.
  void AddVarOr(const TInOut& pin, const QStringList& pinLines);
  // An unconnected output of a counter: an auxiliary OR element
  // "_" + name + n + "_NullOr" feeds the variable that the block names.
  void AddNullOr(const TInOut& pin, const QStringList& pinLines);
  // The closing empty line.
  void Finish();

  qsizetype HeaderIndex() const { return m_header; }

private:
  void AddHelper(const TInOut& pin, const QStringList& pinLines, const QString& suffix, bool outputsOnly);

  TElement& m_element;
  QStringList& m_list;
  qsizetype m_header = -1;  // index of the header line
  qsizetype m_insert = 0;   // where the next own line goes
  int m_aux = 0;            // auxiliary variables made so far
};

// "%" + the name left-justified in 15 characters (never cut), as pin lines
// begin.
QString SignalField(const QString& name);
// The pin's own lines into a fresh list.
QStringList PinLines(TInOut& pin);
// Reports "Элемент " + Name + "не имеет типа." to the translator's log when
// the element has no keyword; true when it did.
bool ReportMissingType(const TElement& element);

}  // namespace Entitys
