#include "scheme/ElementKinds.h"

#include "model/CaseElements.h"
#include "model/LogicElements.h"

using namespace Entitys;

namespace ElementKinds {

namespace {
const KindInfo kKinds[kCount] = {
    {"\"И\"", "AND", 1, 8, false},
    {"\"ИЛИ\"", "OR", 1, 8, false},
    {"\"Искл. ИЛИ\"", "XOR", 0, 1, false},
    {"\"Триггер\"", "Trigger", 0, 1, false},
    {"\"Таймер\"", "Timer", 0, 1, true},
    {"\"Таймер с предустановом\"", "PredTimer", 1, 8, true},
    {"\"D Триггер\"", "DTrigger", 0, 1, false},
    {"\"Счетчик\"", "Counter", 2, 8, false},
    {"\"Дешифратор\"", "Decoder", 2, 10, false},
    {"\"D RS Триггер\"", "DRSTrigger", 0, 1, false},
    {"\"Регистр\"", "Register", 0, 1, false},
    {"\"D 8 RS Счетчик\"", "RSCounter", 0, 1, false},
    {"\"Компаратор\"", "Comparing", 0, 1, false},
    {"\"Матрица8\"", "CASEDec", 2, 16, false},
    {"\"Реверсивный счетчик\"", "RCounter", 2, 8, false},
    {"\"Матрица16\"", "CASE", 2, 16, false},
    {"\"Маскированная матрица\"", "CASEMask", 2, 16, false},
    {"\"Матрица диапазонов\"", "CASEDiap", 0, 1, false},
    {"\"Коммутатор\"", "Commutator", 1, 16, false},
    {"\"Фильтр\"", "Filter", 0, 1, false},
    {"\"\"Переход\"", "Goto", 0, 1, false},
};

template <class T, class... Args> TElement* Pitched(int pitch, TEntityOwner* owner, Args&&... args)
{
  auto* e = new T(owner, std::forward<Args>(args)...);
  e->SetPinPitch(pitch);
  return e;
}
}  // namespace

const KindInfo& Info(int index)
{
  return kKinds[index >= 0 && index < kCount ? index : 0];
}

TElement* Make(int k, TEntityOwner* owner, int n, int timeMs, int pitch, bool preview)
{
  TElement* e = nullptr;
  switch (k) {
  case 0: e = Pitched<TAndElement>(pitch, owner); e->SetInCount(n); break;
  case 1: e = Pitched<TOrElement>(pitch, owner); e->SetInCount(n); break;
  case 2: e = Pitched<TXorElement>(pitch, owner); break;
  case 3: e = Pitched<TTriggerElement>(pitch, owner); break;
  case 4: {
    auto* t = static_cast<TTimerElement*>(Pitched<TTimerElement>(pitch, owner));
    t->SetTime(timeMs);
    e = t;
    break;
  }
  case 5: {
    auto* t = static_cast<TPredTimerElement*>(Pitched<TPredTimerElement>(pitch, owner, n));
    t->SetTime(timeMs);
    e = t;
    break;
  }
  case 6: e = Pitched<TDTriggerElement>(pitch, owner); break;
  case 7: e = Pitched<TCounterElement>(pitch, owner); e->SetOutCount(n); break;
  case 8: e = Pitched<TDecoderElement>(pitch, owner); e->SetOutCount(n); break;
  case 9: e = Pitched<TDRSTriggerElement>(pitch, owner); break;
  case 10: e = Pitched<TD8TriggerElement>(pitch, owner); break;
  case 11: e = Pitched<TD8RSCounterElement>(pitch, owner); break;
  case 12: e = Pitched<TByteCompareElement>(pitch, owner); break;
  case 13: e = Pitched<TCaseElement>(pitch, owner, n); break;
  case 14: e = Pitched<TReverCounterElement>(pitch, owner); e->SetOutCount(n); break;
  case 15: e = Pitched<TCase16Element>(pitch, owner, n); break;
  case 16: e = Pitched<TCaseMaskElement>(pitch, owner, n); break;
  case 17: e = Pitched<TCaseDiapElement>(pitch, owner, 6); break;
  case 18: {
    auto* c = static_cast<TCommutatorElement*>(Pitched<TCommutatorElement>(pitch, owner));
    c->SetChannels(preview ? n : 2 * n + 1);
    e = c;
    break;
  }
  case 19: e = Pitched<TFilterElement>(pitch, owner); break;
  case 20: e = new TGotoElement(owner); break;
  default: break;
  }
  return e;
}

TElement* MakeCopyOf(const TElement& e, TEntityOwner* owner)
{
  const QString& t = e.Type;
  const int in = e.GetInCount(), out = e.GetOutCount();
  TElement* c = nullptr;
  if (t == QLatin1String("and")) {
    c = Pitched<TAndElement>(1, owner);
    c->SetInCount(in);
  } else if (t == QLatin1String("or")) {
    c = Pitched<TOrElement>(1, owner);
    c->SetInCount(in);
  } else if (t == QLatin1String("trigger")) {
    c = Pitched<TTriggerElement>(1, owner);
  } else if (t == QLatin1String("timer")) {
    auto* timer = static_cast<TTimerElement*>(Pitched<TTimerElement>(1, owner));
    if (auto* source = dynamic_cast<const TTimerBase*>(&e))
      timer->SetTime(source->Time);
    c = timer;
  } else if (t == QLatin1String("predtimer")) {
    auto* timer = static_cast<TPredTimerElement*>(Pitched<TPredTimerElement>(1, owner, std::max(0, in - 2)));
    if (auto* source = dynamic_cast<const TTimerBase*>(&e))
      timer->SetTime(source->Time);
    c = timer;
  } else if (t == QLatin1String("dtrigger")) {
    c = Pitched<TDTriggerElement>(1, owner);
  } else if (t == QLatin1String("cnt")) {
    c = Pitched<TCounterElement>(1, owner);
    c->SetOutCount(out);
  } else if (t == QLatin1String("dcd")) {
    c = Pitched<TDecoderElement>(1, owner);
    c->SetOutCount(out);
  } else if (t == QLatin1String("drstrigger")) {
    c = Pitched<TDRSTriggerElement>(1, owner);
  } else if (t == QLatin1String("d8trigger")) {
    c = Pitched<TD8TriggerElement>(1, owner);
  } else if (t == QLatin1String("d8rscnt")) {
    c = Pitched<TD8RSCounterElement>(1, owner);
  } else if (t == QLatin1String("cbyte")) {
    c = Pitched<TByteCompareElement>(1, owner);
  } else if (t == QLatin1String("xor")) {
    c = Pitched<TXorElement>(1, owner);
  } else if (t == QLatin1String("cdec")) {
    c = Pitched<TCaseElement>(1, owner, out);
    c->SetHeight(e.GetHeight());
  } else if (t == QLatin1String("cdec16")) {
    c = Pitched<TCase16Element>(1, owner, out);
  } else if (t == QLatin1String("cMask")) {
    c = Pitched<TCaseMaskElement>(1, owner, out);
  } else if (t == QLatin1String("cDiap")) {
    c = Pitched<TCaseDiapElement>(1, owner, 6);
  } else if (t == QLatin1String("commut")) {
    auto* commutator = static_cast<TCommutatorElement*>(Pitched<TCommutatorElement>(1, owner));
    commutator->SetChannels(in);
    c = commutator;
  } else if (t == QLatin1String("filter")) {
    c = Pitched<TFilterElement>(1, owner);
  } else if (t == QLatin1String("ifgoto")) {
    c = new TGotoElement(owner);
  } else if (t == QLatin1String("rcnt")) {
    c = Pitched<TReverCounterElement>(1, owner);
    c->SetOutCount(out);
  }
  return c;
}

}  // namespace ElementKinds
