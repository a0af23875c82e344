#pragma once

#include <QString>
#include <QtGlobal>

namespace Entitys {
class TElement;
class TEntity;
class TOptionsList;
class TOptionsMaskList;
}  // namespace Entitys

// The one place where the property dialogs look at element kinds: which kind
// an element is (each test includes derived kinds) and the fields that only
// some kinds carry. Every dialog goes through these instead of naming the
// kind classes itself.
namespace DialogKinds {

bool isSymbol(const Entitys::TElement& element);
bool isFsm(const Entitys::TElement& element);
bool isFilter(const Entitys::TElement& element);
bool isDrsTrigger(const Entitys::TElement& element);
bool isCommutator(const Entitys::TElement& element);
// The plain, reversible and 8-bit RS counters.
bool isCounter(const Entitys::TElement& element);
bool isD8RsCounter(const Entitys::TElement& element);
bool isTimer(const Entitys::TElement& element);
bool isPredTimer(const Entitys::TElement& element);
bool isGoto(const Entitys::TElement& element);

// 1 a 16-input table, 2 a masked table, 3 a range table, 0 anything else.
int caseTableKind(const Entitys::TElement& element);
// The correspondence table of a case element (8 or 16 inputs), else null.
Entitys::TOptionsList* caseOptions(Entitys::TElement& element);
// The mask table of a masked case element, else null.
Entitys::TOptionsMaskList* caseMasks(Entitys::TElement& element);

// Lays the commutator out for (n - 1) / 2 channels.
void setChannels(Entitys::TElement& element, int n);

// The delay of a timer or pre-timer in milliseconds.
qint32 timerTime(const Entitys::TElement& element);
void setTimerTime(Entitys::TElement& element, qint32 ms);

// The target of a conditional jump.
struct GotoTarget {
  QString scheme;
  bool toElement = false;
  QString element;
};
GotoTarget gotoTarget(const Entitys::TElement& element);
void setGotoTarget(Entitys::TElement& element, const GotoTarget& target);

// The comment of a connector as the drivers table holds it.
QString connectorComment(Entitys::TEntity& entity);
void setConnectorComment(Entitys::TEntity& entity, const QString& comment);

}  // namespace DialogKinds
