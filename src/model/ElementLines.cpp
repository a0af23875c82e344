// The common element-list lines: the element block and the pin lines that
// every element kind builds on.
#include "model/ElementBlock.h"
#include "model/Entity.h"
#include "model/TranslatorServices.h"

namespace Entitys {

// An element without a keyword adds no lines at all, only a logged error; otherwise the header and
// pin lines go to the end of the list.
void TElement::WriteTranslatorText(QStringList& list)
{
  if (Type.isEmpty()) {
    ReportTranslatorError(QStringLiteral("Элемент ") + Name + QStringLiteral("не имеет типа."));
    return;
  }
  list.append(Name + QLatin1Char(' ') + Type);
  for (TInOut* pin = FirstPin(); pin; pin = NextPin())
    pin->WriteTranslatorText(list);
}

// The pin's own signal wins over its connections, which are searched only when Signal is empty.
void TInOut::WriteTranslatorText(QStringList& list)
{
  const QString word = Direction == 0 ? QStringLiteral("in ") : Direction == 1 ? QStringLiteral("out ") : QString();
  const QString inverse = QStringLiteral("inverse");
  if (!Signal.isEmpty()) {
    list.append(SignalField(Signal) + QLatin1Char(' ') + word + (Inverse ? inverse : QString()));
    return;
  }
  QList<TInOut*> reached;
  CollectConnectedPins(reached);
  if (reached.isEmpty()) {
    // An unconnected pin is written with the inversion reversed.
    const QString placeholder = Direction == 0   ? QStringLiteral("_null_in_       in ")
                                : Direction == 1 ? QStringLiteral("_null_out_      out ")
                                                 : QString();
    // The placeholder already holds its padding and direction word: 19 characters for an input, so
    // SignalField's 15 add nothing and "in" starts in the same column as after a real name.
    list.append(SignalField(placeholder) + (Inverse ? QString() : inverse));
    return;
  }
  for (const TInOut* pin : reached) {
    // Each driver reached gives its own line, so one pin may write several, or none when no driver
    // is among them.
    if (pin->Parent && pin->Parent->IsDriverPin())
      list.append(SignalField(pin->Parent->Name) + QLatin1Char(' ') + word + (Inverse ? inverse : QString()));
  }
}

}  // namespace Entitys
