#include "model/ElementBlock.h"

#include "model/Entity.h"
#include "model/TranslatorServices.h"

namespace Entitys {

TElementBlock::TElementBlock(TElement& element, QStringList& list) : m_element(element), m_list(list)
{
  m_element.AuxText.clear();
}

void TElementBlock::Header(const QString& header)
{
  m_list.append(header);
  m_header = m_list.size() - 1;
  m_insert = m_list.size();
}

void TElementBlock::Line(const QString& line)
{
  m_list.insert(m_insert, line);
  ++m_insert;
}

void TElementBlock::Lines(const QStringList& lines)
{
  for (const QString& line : lines)
    Line(line);
}

void TElementBlock::AddVarOr(const TInOut& pin, const QStringList& pinLines)
{
  AddHelper(pin, pinLines, QStringLiteral("_VarOr or"), false);
}

void TElementBlock::AddNullOr(const TInOut& pin, const QStringList& pinLines)
{
  AddHelper(pin, pinLines, QStringLiteral("_NullOr or"), true);
}

void TElementBlock::AddHelper(const TInOut& pin, const QStringList& pinLines, const QString& suffix,
                              bool outputsOnly)
{
  const QString number = QString::number(m_aux++);
  const QString variable = QStringLiteral("_var") + m_element.Name + number;
  m_element.AuxText += variable + QLatin1Char(';');

  QStringList helper;
  helper.reserve(pinLines.size() + 3);
  helper.append(QLatin1Char('_') + m_element.Name + number + suffix);
  helper += pinLines;
  const QString field = SignalField(variable);
  if (pin.Direction == 0 && !outputsOnly) {
    // The OR element computes the variable that the input reads; it stands
    // before the element's header.
    helper.append(field + QStringLiteral(" out "));
    helper.append(QString());
    Line(field + QStringLiteral(" in "));
    for (qsizetype i = 0; i < helper.size(); ++i)
      m_list.insert(m_header + i, helper[i]);
    m_header += helper.size();
    m_insert += helper.size();
  } else if (pin.Direction == 1) {
    // The OR element spreads the output's variable to its signals; it goes
    // to the end of the list, after whatever is there.
    helper.append(field + QStringLiteral(" in "));
    helper.append(QString());
    Line(field + QStringLiteral(" out "));
    m_list += helper;
  }
  // A pin of no direction only records its variable; its lines are dropped.
}

void TElementBlock::Finish()
{
  m_list.insert(m_insert, QString());
  ++m_insert;
}

QString SignalField(const QString& name)
{
  return QLatin1Char('%') + name.leftJustified(15, QLatin1Char(' '));
}

QStringList PinLines(TInOut& pin)
{
  QStringList lines;
  pin.WriteTranslatorText(lines);
  return lines;
}

bool ReportMissingType(const TElement& element)
{
  if (!element.Type.isEmpty())
    return false;
  ReportTranslatorError(QStringLiteral("Элемент ") + element.Name + QStringLiteral("не имеет типа."));
  return true;
}

}  // namespace Entitys
