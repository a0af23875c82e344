#pragma once

#include "scheme/Scheme.h"

#include <QStringList>

#include <algorithm>
#include <string>
#include <typeinfo>

// What a drawing looks like, apart from identifiers that a re-created link or
// junction gets afresh and from chain names: every element with its pins,
// every link's two points, every junction with the pins that meet on it, and
// the links each chain holds.
namespace geometry {

inline QString LinkText(const Entitys::TLink* l)
{
  return QStringLiteral("link %1,%2-%3,%4").arg(l->GetX()).arg(l->GetY()).arg(l->GetRight()).arg(l->GetBottom());
}

inline QString PinText(const Entitys::TInOut* p)
{
  const Entitys::TElement* parent = p->Parent;
  if (!parent)
    return QStringLiteral("loose pin %1,%2").arg(p->X).arg(p->Y);
  const QString owner = dynamic_cast<const Entitys::TLink*>(parent) ? LinkText(static_cast<const Entitys::TLink*>(parent))
                                                                     : QStringLiteral("#%1").arg(parent->Id);
  return owner + QStringLiteral(" pin %1").arg(parent->Pins.indexOf(const_cast<Entitys::TInOut*>(p)));
}

inline std::string Snapshot(TScheme& doc)
{
  using namespace Entitys;
  QStringList out;
  for (TEntity* e : doc.EntityList()) {
    if (auto* l = dynamic_cast<TLink*>(e)) {
      out << LinkText(l);
    } else if (auto* j = dynamic_cast<TEPoint*>(e)) {
      QStringList pins;
      for (const TInOut* p : std::as_const(j->Pins))
        pins << PinText(p);
      pins.sort();
      out << QStringLiteral("junction %1,%2: ").arg(j->X).arg(j->Y) + pins.join(", ");
    } else {
      QString line = QString::fromLatin1(typeid(*e).name()) + QStringLiteral(" #%1 %2,%3").arg(e->Id).arg(e->GetX()).arg(e->GetY());
      if (auto* el = dynamic_cast<TElement*>(e))
        for (const TInOut* p : std::as_const(el->Pins))
          line += QStringLiteral(" [%1,%2%3]").arg(p->X).arg(p->Y).arg(p->Junction ? " joined" : "");
      out << line;
    }
  }
  for (const TChain* chain : std::as_const(doc.Chains)) {
    QStringList links;
    for (const TLink* l : chain->Links)
      links << LinkText(l);
    links.sort();
    out << QStringLiteral("chain: ") + links.join(", ");
  }
  out.sort();
  return out.join('\n').toStdString();
}

}  // namespace geometry
