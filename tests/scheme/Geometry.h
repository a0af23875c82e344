#pragma once

#include "scheme/Scheme.h"

#include <QPoint>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <string>
#include <typeinfo>

// What a drawing looks like, apart from identifiers that a re-created link or
// junction gets afresh and from chain names: every element with its pins,
// every link's two points, every junction with the pins that meet on it, and
// the links each chain holds.
namespace geometry {

inline QString LinkText(const Entitys::TLink* l, bool wire = false)
{
  QPoint a(l->GetX(), l->GetY()), b(l->GetRight(), l->GetBottom());
  if (wire && (b.x() < a.x() || (b.x() == a.x() && b.y() < a.y())))
    std::swap(a, b);
  return QStringLiteral("link %1,%2-%3,%4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
}

inline QString PinText(const Entitys::TInOut* p, bool wire = false)
{
  const Entitys::TElement* parent = p->Parent;
  if (!parent)
    return QStringLiteral("loose pin %1,%2").arg(p->X).arg(p->Y);
  if (auto* link = dynamic_cast<const Entitys::TLink*>(parent)) {
    if (wire)  // the end of a wire, whichever way it was drawn
      return LinkText(link, true) + QStringLiteral(" end");
    return LinkText(link) + QStringLiteral(" pin %1").arg(parent->Pins.indexOf(const_cast<Entitys::TInOut*>(p)));
  }
  return QStringLiteral("#%1 pin %2").arg(parent->Id).arg(parent->Pins.indexOf(const_cast<Entitys::TInOut*>(p)));
}

struct Options {
  bool chains = true;             // list the links of each chain
  bool wires = false;             // links as undirected wires, each wire once
  QSet<QPoint> unjoinedPoints;    // points whose junctions are left out
};

// Points where pins of different carriers stand without sharing a junction:
// left so by deleting the junction they met on.
inline QSet<QPoint> PartedPoints(TScheme& doc)
{
  QSet<QPoint> points;
  for (Entitys::TInOut* pin : doc.PinList())
    for (Entitys::TInOut* other : doc.PinsAt(pin->X, pin->Y))
      if (other->Parent != pin->Parent && (!pin->Junction || other->Junction != pin->Junction))
        points.insert(QPoint(pin->X, pin->Y));
  return points;
}

inline std::string Snapshot(TScheme& doc, const Options& options = {})
{
  using namespace Entitys;
  QStringList out;
  for (TEntity* e : doc.EntityList()) {
    if (auto* l = dynamic_cast<TLink*>(e)) {
      out << LinkText(l, options.wires);
    } else if (auto* j = dynamic_cast<TEPoint*>(e)) {
      if (options.unjoinedPoints.contains(QPoint(j->X, j->Y)))
        continue;
      QStringList pins;
      for (const TInOut* p : std::as_const(j->Pins))
        pins << PinText(p, options.wires);
      pins.sort();
      if (options.wires)
        pins.removeDuplicates();
      out << QStringLiteral("junction %1,%2: ").arg(j->X).arg(j->Y) + pins.join(", ");
    } else {
      QString line = QString::fromLatin1(typeid(*e).name()) + QStringLiteral(" #%1 %2,%3").arg(e->Id).arg(e->GetX()).arg(e->GetY());
      if (auto* el = dynamic_cast<TElement*>(e))
        for (const TInOut* p : std::as_const(el->Pins))
          line += QStringLiteral(" [%1,%2%3]")
                      .arg(p->X)
                      .arg(p->Y)
                      .arg(p->Junction && !options.unjoinedPoints.contains(QPoint(p->X, p->Y)) ? " joined" : "");
      out << line;
    }
  }
  for (const TChain* chain : std::as_const(doc.Chains)) {
    if (!options.chains)
      break;
    QStringList links;
    for (const TLink* l : chain->Links)
      links << LinkText(l);
    links.sort();
    out << QStringLiteral("chain: ") + links.join(", ");
  }
  out.sort();
  if (options.wires)
    out.removeDuplicates();
  return out.join('\n').toStdString();
}

}  // namespace geometry
