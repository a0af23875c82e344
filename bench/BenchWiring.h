#pragma once

#include "model/Entity.h"
#include "scheme/Scheme.h"

#include <array>

// The wiring of one bench cell: from an element's output, a link right and a
// link down, joined by two junctions. Returns the four new entities.
inline std::array<Entitys::TEntity*, 4> WireOutput(TScheme& doc, Entitys::TInOut* out)
{
  using namespace Entitys;
  TLink* a = doc.InsertLink();
  a->Place(out->X, out->Y, out->X + 30, out->Y);
  TLink* b = doc.InsertLink();
  b->Place(out->X + 30, out->Y, out->X + 30, out->Y + 20);
  auto* j1 = doc.Insert<TEPoint>();
  j1->Place(out->X, out->Y, 0, 0);
  j1->AttachPin(out);
  j1->AttachPin(a->GetStartPin());
  auto* j2 = doc.Insert<TEPoint>();
  j2->Place(out->X + 30, out->Y, 0, 0);
  j2->AttachPin(a->GetEndPin());
  j2->AttachPin(b->GetStartPin());
  return {a, b, j1, j2};
}
