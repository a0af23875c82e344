#include "scheme/Scheme.h"

#include "model/Driver.h"
#include "scheme/SchemeDebugServices.h"

using namespace Entitys;

// The signals of the selection, for the debugger's watch lists and the
// signal search.

namespace {
// Sends one driver pin's signal to the inputs or the outputs: a connector
// as the user answers, a bound driver pin by its driver's direction; an
// unbound driver pin is left out.
void SortSignal(TDriver* pin, QStringList& inputs, QStringList& outputs)
{
  const QString driver = pin->GetDriverName();
  if (driver == QStringLiteral("var")) {
    TSchemeDebugServices* debug = SchemeDebugServices();
    const int direction = debug ? debug->AskInternalSignalDirection(pin->Name) : 0;
    (direction == 1 ? outputs : inputs) << pin->Name;
    return;
  }
  if (driver.isEmpty())
    return;
  (pin->GetDirection() == 0 ? inputs : outputs) << pin->Name;
}

TDriver* AsDriverPin(TEntity* e)
{
  return e && e->IsDriverPin() ? dynamic_cast<TDriver*>(e) : nullptr;
}
}  // namespace

int TScheme::CollectSelectedSignalsForDriverOrder(QStringList& inputs, QStringList& outputs)
{
  inputs.clear();
  outputs.clear();
  const QList<TEntity*> members = Selection;  // a modal question may run meanwhile
  for (TEntity* e : members)
    if (TDriver* pin = AsDriverPin(e))
      SortSignal(pin, inputs, outputs);
  return int(members.size());
}

int TScheme::CollectSelectedSignalsForNameOrder(QStringList& inputs, QStringList& outputs)
{
  return CollectSelectedSignalsForDriverOrder(inputs, outputs);
}

void TScheme::CollectSelectedSignalsByPosition(QStringList& inputs, QStringList& outputs)
{
  inputs.clear();
  outputs.clear();
  std::vector<TDriver*> pins;
  for (TEntity* e : std::as_const(Selection))
    if (TDriver* pin = AsDriverPin(e))
      pins.push_back(pin);
  // Top to bottom by the exchange sort of the list: each place in turn takes
  // every later pin that stands higher. The pins themselves are sorted, so
  // two pins at one position are each handled once.
  for (size_t i = 0; i < pins.size(); ++i)
    for (size_t j = i + 1; j < pins.size(); ++j)
      if (pins[j]->GetY() < pins[i]->GetY())
        std::swap(pins[i], pins[j]);
  for (TDriver* pin : pins)
    SortSignal(pin, inputs, outputs);
}

void TScheme::ListSelectedDriverNames(QStringList& list)
{
  list.clear();
  for (TEntity* e : std::as_const(Selection))
    if (TDriver* pin = AsDriverPin(e); pin && !pin->GetDriverName().isEmpty())
      list << pin->Name;
}

QString TScheme::GetSignalCommentAt(int x, int y)
{
  for (TEntity* e : m_entities) {
    if (!e || e->Deleted || !e->IsDriverPin() || !e->HitTest(x, y, false))
      continue;
    if (TDriver* pin = dynamic_cast<TDriver*>(e))
      return pin->GetComment();
  }
  return QString();
}
