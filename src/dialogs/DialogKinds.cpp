#include "dialogs/DialogKinds.h"

#include "model/Driver.h"
#include "model/Entity.h"

// The logic and case kinds are not part of the model yet: until they are, no
// element is of one of those kinds and none of their fields exists.
namespace DialogKinds {

bool isSymbol(const Entitys::TElement&) { return false; }
bool isFsm(const Entitys::TElement&) { return false; }
bool isFilter(const Entitys::TElement&) { return false; }
bool isDrsTrigger(const Entitys::TElement&) { return false; }
bool isCommutator(const Entitys::TElement&) { return false; }
bool isCounter(const Entitys::TElement&) { return false; }
bool isD8RsCounter(const Entitys::TElement&) { return false; }
bool isTimer(const Entitys::TElement&) { return false; }
bool isPredTimer(const Entitys::TElement&) { return false; }
bool isGoto(const Entitys::TElement&) { return false; }
int caseTableKind(const Entitys::TElement&) { return 0; }
Entitys::TOptionsList* caseOptions(Entitys::TElement&) { return nullptr; }
Entitys::TOptionsMaskList* caseMasks(Entitys::TElement&) { return nullptr; }
void setChannels(Entitys::TElement&, int) {}
qint32 timerTime(const Entitys::TElement&) { return 0; }
void setTimerTime(Entitys::TElement&, qint32) {}
GotoTarget gotoTarget(const Entitys::TElement&) { return {}; }
void setGotoTarget(Entitys::TElement&, const GotoTarget&) {}
QString connectorComment(Entitys::TEntity& entity)
{
  auto* connector = dynamic_cast<Entitys::TVarDriver*>(&entity);
  return connector ? connector->GetComment() : QString();
}

void setConnectorComment(Entitys::TEntity& entity, const QString& comment)
{
  if (auto* connector = dynamic_cast<Entitys::TVarDriver*>(&entity))
    connector->SetComment(comment);
}

}  // namespace DialogKinds
