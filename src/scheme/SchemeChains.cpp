#include "scheme/Scheme.h"

#include "platform/Ui.h"
#include "scheme/Symbol.h"
#include "settings/Failure.h"
#include "settings/InitApp.h"

#include <QSet>

#include <algorithm>

using namespace Entitys;

QString TScheme::ChainPrefix() const
{
  const QString shortName = GetShortName();
  const qsizetype dot = shortName.indexOf(QLatin1Char('.'));
  return dot < 0 ? shortName : shortName.left(dot);
}

int TScheme::NextChainNumber() const
{
  if (m_chainMax < 0 || m_chainMaxSize != Chains.size()) {
    int largest = 0;
    for (const TChain* chain : Chains)
      largest = std::max(largest, chain->Number);
    m_chainMax = largest;
    m_chainMaxSize = Chains.size();
  }
  return m_chainMax + 1;
}

void TScheme::AppendChain(TChain* chain)
{
  const bool known = m_chainMax >= 0 && m_chainMaxSize == Chains.size();
  Chains.append(chain);
  if (known) {
    m_chainMax = std::max(m_chainMax, chain->Number);
    m_chainMaxSize = Chains.size();
  }
}

bool TScheme::AskJoinName(TChain* a, TChain* b, QString& name)
{
  name = a->Name;
  if (TChainJoinPrompt* prompt = ChainJoinPrompt())
    return prompt->AskJoin(a->Name, b->Name, name);
  return true;
}

TLink* TScheme::CreateLink(int x1, int y1, int x2, int y2)
{
  if (x1 == x2 && y1 == y2)
    return nullptr;
  TChain* a = nullptr;
  // Only links whose box holds one of the points can meet them; they are
  // looked at in list order.
  std::vector<TLink*> near = LinksNear(x1, y1);
  const std::vector<TLink*> other = LinksNear(x2, y2);
  near.insert(near.end(), other.begin(), other.end());
  std::sort(near.begin(), near.end(), [](const TLink* p, const TLink* q) { return p->DocSlot < q->DocSlot; });
  near.erase(std::unique(near.begin(), near.end()), near.end());
  for (TLink* l : near) {
    const bool in1 = LiesInside(l, x1, y1), in2 = LiesInside(l, x2, y2);
    if (in1 && in2)
      return nullptr;  // the new link would lie on this one
    if (!l->ContainsPoint(x1, y1) && !l->ContainsPoint(x2, y2))
      continue;
    TChain* b = l->Chain;
    if (!a || b == a) {
      a = b;
      continue;
    }
    if (!b)
      continue;
    if (a->Number > 0) {
      MergeChains(b, a, QString());
      DeleteChain(a);
      a = b;
    } else if (b->Number > 0) {
      MergeChains(a, b, QString());
      DeleteChain(b);
    } else {
      QString name;
      if (!AskJoinName(a, b, name))
        return nullptr;
      if (name == a->Name) {
        MergeChains(a, b, QString());
        DeleteChain(b);
      } else if (name == b->Name) {
        MergeChains(b, a, QString());
        DeleteChain(a);
        a = b;
      } else {
        TChain* joined = MergeChains(a, b, name);
        DeleteChain(a);
        DeleteChain(b);
        a = joined;
      }
    }
  }
  TLink* link = InsertLink();
  if (a) {
    a->AddLink(link);
  } else {
    const int number = NextChainNumber();
    AppendChain(new TChain(this, link, number, ChainPrefix()));
  }
  link->Place(x1, y1, x2, y2);
  return link;
}

bool TScheme::JoinChainsOfPins(TInOut* a, TInOut* b)
{
  auto* la = dynamic_cast<TLink*>(a ? a->Parent : nullptr);
  auto* lb = dynamic_cast<TLink*>(b ? b->Parent : nullptr);
  if (!la || !lb)
    return true;
  TChain* ca = la->Chain;
  TChain* cb = lb->Chain;
  if (!ca || !cb || ca == cb)
    return true;
  if (ca->Number > 0) {
    MergeChains(cb, ca, QString());
    DeleteChain(ca);
  } else if (cb->Number > 0) {
    MergeChains(ca, cb, QString());
    DeleteChain(cb);
  } else {
    QString name;
    if (!AskJoinName(ca, cb, name))
      return false;
    if (name == ca->Name) {
      MergeChains(ca, cb, QString());
      DeleteChain(cb);
    } else if (name == cb->Name) {
      MergeChains(cb, ca, QString());
      DeleteChain(ca);
    } else {
      MergeChains(ca, cb, name);
      DeleteChain(ca);
      DeleteChain(cb);
    }
  }
  return true;
}

TChain* TScheme::MergeChains(TChain* target, TChain* other, const QString& name)
{
  auto moveLinks = [](TChain* from, TChain* to) {
    const QList<TLink*> links = from->Links;
    for (TLink* link : links) {
      from->RemoveLink(link);
      to->AddLink(link);
    }
  };
  if (name.isEmpty()) {
    if (other && other != target)
      moveLinks(other, target);
    return target;
  }
  auto* chain = new TChain(this, name);
  AppendChain(chain);
  if (target)
    moveLinks(target, chain);
  if (other && other != target)
    moveLinks(other, chain);
  return chain;
}

void TScheme::DeleteChain(TChain* chain)
{
  m_chainMax = -1;
  if (chain) {
    if (Chains.removeOne(chain))
      delete chain;
    return;
  }
  // A chain counts as empty by its member list: a counter can reach 0 while
  // links are still listed (links appended by a split keep their names).
  for (qsizetype i = Chains.size() - 1; i >= 0; --i) {
    if (Chains[i]->Links.isEmpty()) {
      delete Chains[i];
      Chains.removeAt(i);
    }
  }
}

namespace {
TLink* NeighbourAt(TInOut* end, TLink* self)
{
  if (!end || !end->Junction)
    return nullptr;
  for (TInOut* pin : std::as_const(end->Junction->Pins)) {
    auto* link = dynamic_cast<TLink*>(pin->Parent);
    if (link && link != self)
      return link;
  }
  return nullptr;
}
}  // namespace

void TScheme::SplitChainAtLink(TLink* link)
{
  if (!link)
    return;
  TChain* c = link->Chain;
  if (c)
    c->RemoveLink(link);
  DeleteChain(nullptr);
  if (!ChainAlive(c))
    c = nullptr;

  struct Side {
    TLink* neighbour = nullptr;
    TChain* before = nullptr;  // the neighbour's chain before the split
    TChain* part = nullptr;
  };
  auto collect = [&](TInOut* end) {
    Side side;
    side.neighbour = NeighbourAt(end, link);
    if (!side.neighbour)
      return side;
    side.before = side.neighbour->Chain;
    side.part = new TChain(this, side.neighbour, NextChainNumber(), ChainPrefix());
    side.part->CollectLinks(link);
    AppendChain(side.part);
    return side;
  };
  Side s1 = collect(link->GetStartPin());
  Side s2 = collect(link->GetEndPin());

  // Gives a neighbour back to the chain it came from; false when that chain
  // is gone, and the part then stays the neighbour's chain.
  auto giveBack = [&](const Side& side) {
    TChain* home = ChainAlive(c) ? c : (ChainAlive(side.before) ? side.before : nullptr);
    if (!home)
      return false;
    home->AddLink(side.neighbour);
    return true;
  };
  // A part that stays: its links leave the chains that still list them.
  auto keepPart = [&](TChain* part) {
    const QList<TLink*> members = part->Links;
    for (TChain* chain : std::as_const(Chains))
      if (chain != part)
        for (TLink* member : members)
          chain->DropLink(member);
    part->Renumber();
  };

  if (s1.part && s2.part) {
    if (s2.part->Contains(s1.neighbour)) {
      // Still connected elsewhere: the chain keeps every remaining link.
      const bool back1 = giveBack(s1), back2 = back1 && giveBack(s2);
      if (back1 && back2) {
        DeleteChain(s1.part);
        DeleteChain(s2.part);
      } else {
        DeleteChain(s1.part);
        keepPart(s2.part);
      }
    } else {
      if (c && c->Number == 0)
        s1.part->SetName(c->Name);
      keepPart(s1.part);
      keepPart(s2.part);
      if (c) {
        // A named chain may also hold links of other nets (gathered by name
        // on load): those keep the chain and its name; no link is left
        // pointing at a freed chain.
        if (c->Links.isEmpty())
          DeleteChain(c);
        else
          c->Renumber();
      }
    }
  } else if (s1.part || s2.part) {
    const Side& side = s1.part ? s1 : s2;
    if (giveBack(side))
      DeleteChain(side.part);
    else
      keepPart(side.part);
  }
  DeleteChain(nullptr);
}

void TScheme::SplitChainsAt(TEPoint* junction)
{
  if (m_clearing || !junction)
    return;
  QString name;
  for (TInOut* pin : std::as_const(junction->Pins))
    if (auto* link = dynamic_cast<TLink*>(pin->Parent)) {
      name = link->ChainName;
      break;
    }
  QList<TChain*> made;
  const QList<TInOut*> pins = junction->Pins;
  // Every link end leaves the junction first, so that no fill below crosses
  // it through an end that is still attached.
  for (TInOut* pin : pins)
    if (dynamic_cast<TLink*>(pin->Parent))
      pin->SetJunction(nullptr);
  for (TInOut* pin : pins) {
    auto* link = dynamic_cast<TLink*>(pin->Parent);
    if (!link)
      continue;
    if (link->Chain && link->Chain->Name != name)
      continue;
    if (made.contains(link->Chain))
      continue;
    auto* chain = new TChain(this, link, NextChainNumber(), ChainPrefix());
    AppendChain(chain);
    chain->CollectLinks(nullptr);
    made.append(chain);
  }
  // No chain keeps listing a link that another chain has taken over.
  for (TChain* chain : std::as_const(Chains)) {
    const QList<TLink*> links = chain->Links;
    for (TLink* link : links)
      if (link->Chain != chain)
        chain->DropLink(link);
  }
  DeleteChain(nullptr);
}

void TScheme::HighlightChain(const QString& name, bool normal)
{
  const TColor color = normal ? Settings().LinkColor : Settings().SelLinkColor;
  for (TChain* chain : std::as_const(Chains))
    if (chain->Name == name)
      chain->SetColor(color);
}

void TScheme::ListChainNames(QStringList& list) const
{
  for (const TChain* chain : Chains)
    list << chain->Name;
}

void TScheme::ListChainMembers(const QString& name, QStringList& elements, QStringList& drivers) const
{
  for (const TChain* chain : Chains)
    if (chain->Name == name)
      chain->ListElements(elements, drivers);
}

bool TScheme::CollectChainConnectors(QStringList& list, const QString& name) const
{
  bool found = false;
  for (const TChain* chain : Chains)
    if (chain->Name == name && chain->CollectConnectorNames(list, true))
      found = true;
  return found;
}

bool TScheme::MarkChainsByConnectors(QStringList& list, bool highlight, QStringList* names)
{
  bool any = false;
  for (TChain* chain : std::as_const(Chains)) {
    if (!chain->CollectConnectorNames(list, false))
      continue;
    any = true;
    if (highlight)
      chain->SetColor(0xFFFF00);
    if (names && !names->contains(chain->Name))
      names->append(chain->Name);
    chain->CollectConnectorNames(list, true);
  }
  return any;
}

int TScheme::NameNets(QStringList& strings, int first)
{
  int number = first;
  const bool ok = VK_GUARDED({
    const QList<TInOut*> pins = PinList();
    for (TInOut* pin : pins)
      pin->Signal.clear();
    // Each net of element pins without a driver pin is named once, at its
    // first element pin in pin order; nets are found by walking, never by a
    // pins-by-pins table.
    ResolveSymbolConnectors();
    QSet<const TInOut*> done;
    for (TInOut* pin : pins) {
      TElement* parent = pin->Parent;
      if (!parent || IsDriverPin(parent) || IsLink(parent) || done.contains(pin))
        continue;
      QList<TInOut*> net;
      pin->CollectConnectedPins(net);
      done.insert(pin);
      for (TInOut* other : std::as_const(net))
        done.insert(other);
      if (net.isEmpty())
        continue;
      bool driven = false;
      for (TInOut* other : std::as_const(net))
        driven = driven || (other->Parent && IsDriverPin(other->Parent));
      if (driven)
        continue;
      const QString name = QStringLiteral("_var") + QString::number(number++);
      strings << name;
      pin->Signal = name;
      for (TInOut* other : std::as_const(net))
        other->Signal = name;
    }
    for (const QString& fixed : {QStringLiteral("_null_in_"), QStringLiteral("_null_out_")})
      if (!strings.contains(fixed))
        strings << fixed;
    // A window-less document names the nets inside its symbols as well.
    if (ExpandSymbols)
      for (TEntity* e : EntityList())
        if (auto* symbol = dynamic_cast<TSymbol*>(e))
          number = symbol->Inner().NameNets(strings, number);
  });
  return ok ? number : 0;
}

int TScheme::RegistryKey(int x1, int y1, int x2, int y2)
{
  // Wrapping sums: coordinates of a damaged file must not overflow.
  auto sum = [](int x, int y) { return int(quint32(x) + quint32(y)); };
  return y2 < y1 ? sum(x2, y2) : sum(x1, y1);
}

bool TScheme::RegisterLink(TLink* link)
{
  if (!link || CheckLink(link->GetX(), link->GetY(), link->GetRight(), link->GetBottom()) > 0)
    return false;
  UnregisterLink(link);
  const int key = RegistryKey(link->GetX(), link->GetY(), link->GetRight(), link->GetBottom());
  m_registered[link] = LinkRegistry.emplace(key, link);
  return true;
}

int TScheme::CheckLink(int x1, int y1, int x2, int y2)
{
  if (x1 == x2 && y1 == y2)
    return 1;
  int count = 0;
  VK_GUARDED({
    auto sum = [](int x, int y) { return int(quint32(x) + quint32(y)); };
    for (int key : {sum(x1, y1), sum(x2, y2)}) {
      auto [from, to] = LinkRegistry.equal_range(key);
      for (auto it = from; it != to; ++it) {
        TLink* l = it->second;
        if (!l) {
          Ui::showMessage(QStringLiteral("Ошибка при проверке связей!"));
          count = 1;
          return;
        }
        const int a = l->GetX(), b = l->GetY(), c = l->GetRight(), d = l->GetBottom();
        if ((a == x1 && b == y1 && c == x2 && d == y2) || (a == x2 && b == y2 && c == x1 && d == y1))
          ++count;
      }
    }
  });
  return count;
}

void TScheme::UnregisterLink(TEntity* entity)
{
  auto* link = dynamic_cast<TLink*>(entity);
  if (!link)
    return;
  // Found by the link itself, so a link that moved since it was registered
  // leaves no entry behind.
  auto it = m_registered.find(link);
  if (it == m_registered.end())
    return;
  LinkRegistry.erase(it->second);
  m_registered.erase(it);
}
