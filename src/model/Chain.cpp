/*
 * Keeps the links that make up one named chain and spreads the chain's name, numbering and colour
 * over them. Links holds them in order and m_members holds the same pointers for quick lookup, so
 * both must change together. Adding a link stamps it with its own name, the chain's name and a
 * back pointer; removing it clears the last two. CollectLinks grows the set along shared
 * junctions, and the listing methods look through the same junctions for attached elements.
 */
#include "model/Entity.h"

#include "platform/RecordIO.h"
#include "platform/StoredName.h"

#include <QSet>

namespace Entitys {

// Pads to at least six digits with the sign in front: −5 gives "_chain-000005". The number is
// widened before qAbs because the lowest int has no positive counterpart.
QString TChain::ChainName(const QString& prefix, int number)
{
  // The prefix is a file name and may hold '%': it is never part of a format.
  const QString digits = QString::number(qAbs(qint64(number))).rightJustified(6, QLatin1Char('0'));
  return prefix + QStringLiteral("_chain") + (number < 0 ? QStringLiteral("-") : QString()) + digits;
}

QString TChain::LinkName(int counter)
{
  // Made in one piece: every link of a loaded scheme is named this way.
  if (counter >= 0 && counter <= 999999) {
    QString name(11, Qt::Uninitialized);
    QChar* out = name.data();
    for (char c : {'_', 'l', 'i', 'n', 'k'})
      *out++ = QLatin1Char(c);
    // Fills the digits from the right, behind the five characters already written: 42 gives
    // "_link000042".
    for (int i = 5, v = counter; i >= 0; --i, v /= 10)
      out[i] = QLatin1Char(char('0' + v % 10));
    return name;
  }
  const QString digits = QString::number(qAbs(qint64(counter))).rightJustified(6, QLatin1Char('0'));
  return QStringLiteral("_link") + (counter < 0 ? QStringLiteral("-") : QString()) + digits;
}

TChain::TChain(TEntityDocument* owner, TLink* first, int number, const QString& prefix)
    : Owner(owner), Name(ChainName(prefix, number)), Number(number)
{
  AddLink(first);
}

TChain::TChain(TEntityDocument* owner) : Owner(owner) {}

TChain::TChain(TEntityDocument* owner, const QString& name) : Owner(owner), Name(name) {}

TChain::TChain(TEntityDocument* owner, TLink* link) : Owner(owner), Name(link ? link->ChainName : QString())
{
  AddLink(link);
}

TChain::~TChain()
{
  // The links belong to the document; none may keep pointing here.
  for (TLink* link : std::as_const(Links))
    if (link->Chain == this)
      link->Chain = nullptr;
}

void TChain::Append(TLink* link)
{
  if (!m_members.contains(link)) {
    m_members.insert(link);
    Links.append(link);
  }
}

// Takes a link over without telling its former chain, whose list still holds it. A null link, or
// one that already points here, is left alone.
void TChain::AddLink(TLink* link)
{
  if (!link || link->Chain == this)
    return;
  ++LinkCounter;
  link->SetName(LinkName(LinkCounter));
  link->ChainName = Name;
  link->Chain = this;
  Append(link);
}

void TChain::RemoveLink(TLink* link)
{
  if (m_members.remove(link)) {
    Links.removeOne(link);
    // A link that another chain has taken over keeps its new chain.
    if (link->Chain == this) {
      link->ChainName.clear();
      link->Chain = nullptr;
    }
    --LinkCounter;
  }
  Cursor = 0;
}

// Forgets the link without reading or writing through the pointer: unlike in RemoveLink, the
// link's own fields and LinkCounter stay as they are.
void TChain::DropLink(TLink* link)
{
  if (m_members.remove(link))
    Links.removeOne(link);
  Cursor = 0;
}

void TChain::SetName(const QString& name)
{
  Name = name;
  for (TLink* link : std::as_const(Links))
    link->ChainName = name;
  // A name given directly no longer comes from a number.
  Number = 0;
  if (Owner)
    Owner->ChainNumberChanged();
}

// Without stop, found links are taken over and renamed. With stop, they are only listed and keep
// their names and chain, and the fill neither adds stop nor goes on through it. The result also
// counts the links that were there before.
int TChain::CollectLinks(TLink* stop)
{
  // Each link is exhausted once no link beside it is left to add; the fill
  // always grows from the earliest link that is not exhausted, so links are
  // added in the same order as restarting from the first link would.
  auto neighbour = [&](TInOut* pin) -> TLink* {
    if (!pin || !pin->Junction)
      return nullptr;
    for (TInOut* other : std::as_const(pin->Junction->Pins)) {
      auto* link = dynamic_cast<TLink*>(other->Parent);
      if (link && link != stop && !m_members.contains(link))
        return link;
    }
    return nullptr;
  };
  int k = 0;
  while (k < Links.size()) {
    TLink* current = Links[k];
    TLink* found = nullptr;
    if (current != stop) {
      found = neighbour(current->GetStartPin());
      if (!found)
        found = neighbour(current->GetEndPin());
    }
    if (!found) {
      ++k;
      continue;
    }
    // A found link may point here without being in the list. AddLink would return early for it,
    // and the loop would then find it again without end.
    if (stop || found->Chain == this)
      Append(found);
    else
      AddLink(found);
  }
  return int(Links.size());
}

void TChain::SetColor(TColor color)
{
  for (TLink* link : std::as_const(Links)) {
    // Remembered before hiding, so that the link is taken off the canvas in its old colour and
    // only links that were visible are shown again.
    const bool was = link->Shown;
    if (was)
      link->Hide();
    link->SetColor(color);
    if (was)
      link->Show();
  }
}

void TChain::ListElements(QStringList& elements, QStringList& drivers) const
{
  // Entries read "name=type" and are compared by the part before the first '=', so an element
  // touched by several links is listed once.
  auto listed = [](const QStringList& list, const QString& name) {
    for (const QString& line : list)
      if (line.section(QLatin1Char('='), 0, 0) == name)
        return true;
    return false;
  };
  for (TLink* link : Links) {
    for (TInOut* end : {link->GetStartPin(), link->GetEndPin()}) {
      if (!end || !end->Junction)
        continue;
      for (TInOut* pin : std::as_const(end->Junction->Pins)) {
        TElement* parent = pin->Parent;
        if (!parent || dynamic_cast<TLink*>(parent))
          continue;
        QStringList& list = parent->IsDriverPin() ? drivers : elements;
        if (!listed(list, parent->Name))
          list << parent->Name + QLatin1Char('=') + parent->Type;
      }
    }
  }
}

// Tells whether a connector on this chain is already in names. With add set, new names are
// appended as they are met, so one met twice in the same call also counts as found.
bool TChain::CollectConnectorNames(QStringList& names, bool add) const
{
  bool found = false;
  for (TLink* link : Links) {
    for (TInOut* end : {link->GetStartPin(), link->GetEndPin()}) {
      if (!end || !end->Junction)
        continue;
      for (TInOut* pin : std::as_const(end->Junction->Pins)) {
        TElement* parent = pin->Parent;
        if (!parent || !parent->IsConnector())
          continue;
        if (names.contains(parent->Name))
          found = true;
        else if (add)
          names << parent->Name;
      }
    }
  }
  return found;
}

TLink* TChain::CurrentLink() const
{
  return Cursor >= 0 && Cursor < Links.size() ? Links[Cursor] : nullptr;
}

void TChain::Renumber()
{
  // A copy, because RemoveLink edits Links. Removing first also clears each back pointer, without
  // which AddLink would skip the link; numbering then restarts at 1 in the same order.
  const QList<TLink*> links = Links;
  for (TLink* link : links)
    RemoveLink(link);
  Links.clear();
  m_members.clear();
  LinkCounter = 0;
  for (TLink* link : links)
    AddLink(link);
}

void TChain::LoadFromStream(RecordReader& in)
{
  // The whole record is required up front: 81 bytes of name (a length byte and 80 characters), 3
  // skipped and 4 of number make 88.
  in.require(88);
  Name = in.readShortString(80);
  in.skip(3);
  Number = in.readI32();
  if (Owner)
    Owner->ChainNumberChanged();
}

void TChain::SaveToStream(RecordWriter& out) const
{
  // This leading byte is not read by LoadFromStream, which starts at the name.
  out.writeU8(20);
  out.writeName(StoredName::Field::ChainName, Name);
  out.writeZeros(3);
  out.writeI32(Number);
}

}  // namespace Entitys
