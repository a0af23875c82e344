/*
 * Turns the pins, nets and elements of schemes into text lines for the lists of a translation run.
 * Pins give comment lines, or connector lines when their driver is "var"; nets and auxiliary names
 * join the signal list. Case-folded sets beside the lists detect repeated lines without a search.
 * NetCounter and these sets live as long as the collector, so one collector has to serve all
 * schemes of a run.
 */
#include "translator/ListCollector.h"

#include "model/Driver.h"
#include "scheme/Scheme.h"
#include "translator/SchemeWalk.h"

#include <typeinfo>

using Entitys::TDriver;
using Entitys::TElement;

TListCollector::TListCollector(QStringList& elements, QStringList& signalList, QStringList& comments, Statistics* stats)
    : m_elements(elements), m_signals(signalList), m_commentLines(comments), m_stats(stats)
{
  // Lines already in the caller's list count as known, so they are not appended a second time.
  for (const QString& line : std::as_const(m_commentLines))
    m_comments.insert(line.toCaseFolded());
}

void TListCollector::CollectDrivers(TScheme& scheme)
{
  for (TElement* e = scheme.FirstDriver(); e; e = scheme.NextDriver()) {
    auto* pin = dynamic_cast<TDriver*>(e);
    if (!pin)
      continue;
    // Runs before the shortcut for known names, so a repeated pin still writes its signal text.
    pin->WriteTranslatorText(m_signals);
    // Kinds derived from the plain pin answer for themselves (a connector
    // has its own comment): only the plain pin is known by its name.
    const bool plain = typeid(*pin) == typeid(TDriver);
    if (plain) {
      const auto known = m_knownPins.constFind(pin->Name);
      if (known != m_knownPins.constEnd()) {
        // Statistics count each pin met, not each distinct name; direction 0 is an input.
        if (m_stats)
          ++(*known == 0 ? m_stats->InputCount : m_stats->OutputCount);
        continue;
      }
    }
    const QString driver = pin->GetDriverName();
    // Such a pin gets no comment line and never enters m_knownPins, so it takes this path each
    // time; AddConnectorLine drops the repeats while NetCounter still rises.
    if (driver == QLatin1String("var")) {
      AddConnectorLine(QStringLiteral("0;") + pin->Name + QStringLiteral(";_VAR_Driver_;") + pin->GetComment(),
                       m_stats ? &m_stats->TransitCount : nullptr);
      ++NetCounter;
      continue;
    }
    const int direction = pin->GetDirection();
    if (m_stats)
      ++(direction == 0 ? m_stats->InputCount : m_stats->OutputCount);
    const QString line = QString::number(pin->GetBitNumber()) + u';' + pin->Name + u';' + driver + u';' + pin->GetComment();
    const QString key = line.toCaseFolded();
    if (!m_comments.contains(key)) {
      m_comments.insert(key);
      m_commentLines.append(line);
    }
    if (plain)
      m_knownPins.insert(pin->Name, direction);
  }
}

void TListCollector::CollectNets(TScheme& scheme)
{
  // NameNets appends to m_signals, so the entries from this index on are the ones to turn into
  // connector lines.
  const qsizetype first = m_signals.size();
  NetCounter = scheme.NameNets(m_signals, NetCounter);
  for (qsizetype i = first; i < m_signals.size(); ++i) {
    const QString line = QStringLiteral("0;") + m_signals[i] + QStringLiteral(";_VAR_Driver_;");
    const QString key = line.toCaseFolded();
    // The test has to precede the insert below, or no net would count as new. A repeated name
    // still adds its line.
    if (m_stats && !m_connectors.contains(key))
      ++m_stats->TemporaryCount;
    m_connectors.insert(key);
    m_connectorLines.append(line);
  }
}

void TListCollector::CollectElements(TScheme& scheme, TTranslatorProject* linked)
{
  for (TElement* e = scheme.NextInOrder(true); e; e = scheme.NextInOrder(false)) {
    if (m_stats) {
      ++m_stats->ElementCount;
      if (e->Type == QLatin1String("timer") || e->Type == QLatin1String("predtimer"))
        ++m_stats->TimerCount;
    }
    if (linked) {
      const QString fsmFile = SchemeWalk::StateMachineFile(e);
      if (!fsmFile.isEmpty())
        linked->AddLinkedFile(fsmFile);
    }
    e->WriteTranslatorText(m_elements);
    // The empty line ends the element's block; readers of the list rely on it to find where the
    // next one starts.
    m_elements.append(QString());
    CollectExtraSignals(SchemeWalk::ExtraSignals(e));
  }
}

void TListCollector::AddConnectorLine(const QString& line, qint32* newCounter)
{
  const QString key = line.toCaseFolded();
  if (m_connectors.contains(key))
    return;
  m_connectors.insert(key);
  m_connectorLines.append(line);
  if (newCounter)
    ++*newCounter;
}

void TListCollector::CollectExtraSignals(const QString& names)
{
  // "a;b;": a last name without its ";" is not taken.
  qsizetype start = 0;
  // For "a;b;" the semicolons at 1 and 3 give "a" and "b", then the search from 4 finds none. An
  // empty name ends the walk, so "a;;b;" yields only "a".
  for (qsizetype semicolon = names.indexOf(u';'); semicolon >= 0; semicolon = names.indexOf(u';', start)) {
    const QString name = names.mid(start, semicolon - start);
    if (name.isEmpty())
      break;
    m_signals.append(name);
    if (m_stats)
      ++m_stats->TemporaryCount;
    ++NetCounter;
    start = semicolon + 1;
  }
}
