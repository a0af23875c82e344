#pragma once

#include "translator/TranslatorHost.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class TScheme;

// Gathers what the entities of the schemes of one run write into the run's
// lists: the signal and comment lines of the driver pins, the connector and
// net lines, the element blocks with their auxiliary signals. Borrows the
// three lists of the run; owns the connector list. The statistics are
// counted only for a project run.
class TListCollector
{
public:
  using Statistics = TTranslatorProject::Statistics;

  // stats may be null: nothing is counted.
  TListCollector(QStringList& elements, QStringList& signalList, QStringList& comments, Statistics* stats);
  TListCollector(const TListCollector&) = delete;
  TListCollector& operator=(const TListCollector&) = delete;

  // Numbers the names of the nets, over all schemes of the run.
  int NetCounter = 0;

  // The driver pins of the scheme (those of its symbols included).
  void CollectDrivers(TScheme& scheme);
  // The scheme's net names: appended to the signal list and, as connector
  // lines, to the connector list (counted as temporary when new).
  void CollectNets(TScheme& scheme);
  // The elements in processing order. linked receives the state-machine
  // files they use (may be null).
  void CollectElements(TScheme& scheme, TTranslatorProject* linked);

  // Lookups that ignore letter case, as the lists' own.
  bool HasComment(const QString& line) const { return m_comments.contains(line.toCaseFolded()); }
  const QStringList& ConnectorLines() const { return m_connectorLines; }

private:
  void AddConnectorLine(const QString& line, qint32* newCounter);
  // The auxiliary signal names "a;b;" of an element.
  void CollectExtraSignals(const QString& names);

  QStringList& m_elements;
  QStringList& m_signals;
  QStringList& m_commentLines;
  Statistics* m_stats;  // borrowed; null for a single-scheme run
  QSet<QString> m_comments;  // case-folded lines of m_commentLines
  QStringList m_connectorLines;
  QSet<QString> m_connectors;  // case-folded
  // Plain driver pins whose comment line is settled, by name, with their
  // direction. What the drivers table says of a pin depends on its name
  // alone and the table does not change during a run, so a name met again
  // (a signal used in many schemes) is looked up only once.
  QHash<QString, int> m_knownPins;
};
