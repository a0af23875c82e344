#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

// The element-kind keywords that the headers of the element list carry. A
// keyword's position is the kind index on which the equations text
// dispatches; the run-time numbers its element types the same way only up to
// 20 (there 21 is the state machine and 22 the filter, and "delay" has none).
namespace ElementKeywords {

enum Kind : int {
  And = 0,
  Or,
  Trigger,
  Timer,
  Delay,
  DTrigger,
  Counter,
  Decoder,
  DrsTrigger,
  D8Trigger,
  D8RsCounter,
  ByteCompare,
  Xor,
  PredTimer,
  Case8,
  ReverseCounter,
  IfGoto,
  Case16,
  CaseMask,
  CaseRange,
  Commutator,
  Filter,
  Fsm,
  Count
};

// The keyword of a kind index; empty outside 0 … Count - 1.
QLatin1String keyword(int kind);
// The kind whose keyword equals word exactly, letter case included; -1 when
// none does.
int indexOf(QStringView word);

}  // namespace ElementKeywords

// The pieces that every writer of the equations text joins its lines with.
namespace EquationPieces {

inline constexpr QLatin1String kAssign{" = "};
inline constexpr QLatin1String kNot{"/"};
inline constexpr QLatin1String kAnd{" & "};
inline constexpr QLatin1String kOr{" | "};
inline constexpr QLatin1String kXor{" ~ "};

}  // namespace EquationPieces
