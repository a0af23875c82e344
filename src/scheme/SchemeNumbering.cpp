// Names, numbering and processing order of a scheme's elements.
#include "scheme/Scheme.h"

#include "model/RecordFormat.h"
#include "model/TranslatorServices.h"
#include "platform/StoredName.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/SchemeOrder.h"
#include "scheme/Symbol.h"
#include "settings/InitApp.h"

#include <algorithm>

using namespace Entitys;

namespace {

constexpr TColor kNumberingColor = 0x00FFFF;   // yellow: waits for its number
constexpr TColor kConnectorColor = 0xFFFFFF;   // white

// The entity is hidden before its colour changes and shown again only if it was shown at the
// start, so a hidden entity stays hidden.
void recolor(TEntity* entity, TColor color)
{
  const bool shown = entity->Shown;
  if (shown)
    entity->Hide();
  entity->SetColor(color);
  entity->InvalidatePicture();
  if (shown)
    entity->Show();
}

}  // namespace

QList<TElement*> TScheme::ElementList() const
{
  QList<TElement*> elements;
  for (TEntity* entity : EntityList()) {
    if (IsElement(entity))
      elements.append(static_cast<TElement*>(entity));
  }
  return elements;
}

QList<TElement*> TScheme::ConnectorList() const
{
  QList<TElement*> connectors;
  for (TEntity* entity : EntityList()) {
    if (IsConnector(entity))
      connectors.append(static_cast<TElement*>(entity));
  }
  return connectors;
}

int TScheme::CheckOrder(int n)
{
  std::vector<int> numbers;
  for (const TElement* element : ElementList())
    numbers.push_back(element->Number);
  return SchemeOrder::CheckNumbers(numbers, n);
}

// The walk is resumable: true starts it, false continues it, null ends it. Elements are gathered
// and sorted at the start only, so none may be deleted during a walk and changed numbers count
// from the next restart. With ExpandSymbols on, a symbol is not returned itself; the elements of
// its inner scheme come in its place.
TElement* TScheme::NextInOrder(bool restart)
{
  if (restart) {
    EnterSymbol = true;
    OrderNumber = 0;
    OrderReturned = 0;
    // Elements by ascending number, equal numbers in list order; numbers
    // beyond ten times the element count are never reached.
    const QList<TElement*> elements = ElementList();
    m_orderTotal = int(elements.size());
    const qint64 limit = qint64(m_orderTotal) * 10;
    m_order.clear();
    for (TElement* element : elements) {
      if (element->Number >= 1 && element->Number <= limit)
        m_order.push_back(element);
    }
    std::stable_sort(m_order.begin(), m_order.end(),
                     [](const TElement* a, const TElement* b) { return a->Number < b->Number; });
    m_orderPos = 0;
  }
  while (OrderReturned < m_orderTotal) {
    // Elements numbered below 1 or above the limit are not in m_order but still count in
    // m_orderTotal. For numbers 1, 2 and 31 the limit is 30: two elements are returned, then the
    // list is used up with OrderReturned at 2 of 3.
    if (m_orderPos >= m_order.size()) {
      Ui::showMessage(QStringLiteral("Схема неупорядочена или слишком большие номера порядка элементов!"));
      return nullptr;
    }
    TElement* element = m_order[m_orderPos];
    OrderNumber = element->Number;
    auto* symbol = ExpandSymbols ? dynamic_cast<TSymbol*>(element) : nullptr;
    if (!symbol) {
      ++m_orderPos;
      ++OrderReturned;
      return element;
    }
    // EnterSymbol is true only on the first step into a symbol, so a missing file is reported once
    // per visit and the inner walk restarts once.
    if (EnterSymbol && symbol->FileMissing())
      ReportTranslatorError(QStringLiteral("Файл символа ") + symbol->GetFileName() + QStringLiteral(" не найден!"));
    TElement* inner = symbol->Inner().NextInOrder(EnterSymbol);
    if (inner) {
      EnterSymbol = false;
      // Inner element R1 of symbol A comes out as AR1. The new name is stored in the inner element
      // itself, and m_orderPos stays on the symbol so that the next call continues inside it.
      inner->SetName(symbol->Name + inner->Name);
      return inner;
    }
    // The inner walk is finished. The symbol counts as one of m_orderTotal however many elements
    // it gave, and EnterSymbol makes the next symbol start from its first element.
    ++OrderReturned;
    EnterSymbol = true;
    AddUsedSymbol(symbol->GetFileName());
    ++m_orderPos;
  }
  return nullptr;
}

void TScheme::ClearUsedSymbols()
{
  UsedSymbolFiles.clear();
}

void TScheme::AddUsedSymbol(const QString& fileName)
{
  if (!UsedSymbolFiles.contains(fileName))
    UsedSymbolFiles.append(fileName);
}

// Returns 0 with the numbers unchanged if the names cannot be ordered. Names B1, A2, A1 give the
// indexes 2, 1, 0, so A1 receives 1, A2 receives 2 and B1 receives 3.
int TScheme::SetOrderByNames()
{
  const QList<TElement*> elements = ElementList();
  QStringList names;
  for (const TElement* element : elements)
    names.append(element->Name);
  const SchemeOrder::NameOrder order = SchemeOrder::OrderNames(names, FileName);
  if (!order.message.isEmpty()) {
    Ui::showMessage(order.message);
    return 0;
  }
  // Every element gets its number: the uniqueness check of SetNumber would
  // refuse a number that another element still holds from before.
  for (std::size_t k = 0; k < order.order.size(); ++k) {
    TElement* element = elements[order.order[k]];
    const bool numbered = element->Numbered;
    element->Numbered = false;
    element->SetNumber(int(k) + 1);
    element->Numbered = numbered;
  }
  return 1;
}

// Opens a numbering pass: a cleared Numbered marks an element as waiting, NumberElement settles
// one at a time and EndElementNumbering closes the pass. Old numbers stay until they are replaced.
void TScheme::BeginElementNumbering()
{
  for (TElement* element : ElementList()) {
    element->Numbered = false;
    recolor(element, kNumberingColor);
  }
}

// Within a pass an element takes a number once, unless force is set. False means that nothing was
// changed.
bool TScheme::NumberElement(int number, TElement* element, bool force)
{
  if (!element || (element->Numbered && !force))
    return false;
  element->SetNumber(number);
  recolor(element, clBtnFace);
  element->Numbered = true;
  return true;
}

// Elements that got no number during the pass keep the one they had; only their flag and colour
// are settled here.
void TScheme::EndElementNumbering()
{
  for (TElement* element : ElementList()) {
    recolor(element, clBtnFace);
    element->Numbered = true;
  }
}

int TScheme::BeginVarDriverNumbering()
{
  const QList<TElement*> connectors = ConnectorList();
  for (TElement* connector : connectors) {
    connector->Numbered = false;
    recolor(connector, kNumberingColor);
  }
  return int(connectors.size());
}

bool TScheme::NumberVarDriver(int number, TElement* connector, bool force)
{
  if (!connector || (connector->Numbered && !force))
    return false;
  connector->SetNumber(number);
  recolor(connector, kConnectorColor);
  connector->Numbered = true;
  return true;
}

void TScheme::EndVarDriverNumbering()
{
  for (TElement* connector : ConnectorList()) {
    recolor(connector, kConnectorColor);
    connector->Numbered = true;
  }
}

void TScheme::BuildVarDriverOrder()
{
  // Numbers 0 … count − 1 first, by number, then every other connector; list
  // order within each.
  QList<TElement*> connectors = ConnectorList();
  const int count = int(connectors.size());
  // Numbers outside the range share the key count and so sort last. Three connectors numbered 2, 7
  // and 0 get the keys 2, 3 and 0, which gives the order 0, 2, 7.
  auto key = [count](const TElement* c) { return c->Number >= 0 && c->Number < count ? c->Number : count; };
  std::stable_sort(connectors.begin(), connectors.end(),
                   [&key](const TElement* a, const TElement* b) { return key(a) < key(b); });
  OrderedConnectors.clear();
  for (TElement* connector : connectors)
    OrderedConnectors.append(connector);
}

// Resumable like NextInOrder, with ConnectorOrderCursor on the last connector returned. direction
// sums up the pins reached from the connector's first pin: 0 or 1 when only that one of the two
// occurs, 3 for both, 2 for neither.
TElement* TScheme::NextVarDriverInOrder(int& direction, bool restart)
{
  direction = 2;
  if (restart) {
    ConnectorOrderCursor = -1;
    BuildVarDriverOrder();
  }
  if (ConnectorOrderCursor + 1 >= OrderedConnectors.size())
    return nullptr;
  auto* connector = static_cast<TElement*>(OrderedConnectors[ConnectorOrderCursor + 1]);
  if (connector->Pins.isEmpty())
    return nullptr;
  QList<TInOut*> reached;
  connector->Pins.first()->CollectConnectedPins(reached);
  // Once the result is 3 it stays 3: pins with directions 0, 1, 0 take it from 2 to 0, then to 3,
  // where it remains.
  for (const TInOut* pin : reached) {
    switch (pin->Direction) {
    case 0:
      direction = (direction == 1 || direction == 3) ? 3 : 0;
      break;
    case 1:
      direction = (direction == 0 || direction == 3) ? 3 : 1;
      break;
    case 3:
      direction = 3;
      break;
    default:
      break;
    }
  }
  ++ConnectorOrderCursor;
  return connector;
}

// Gives the prefix length that leaves room for the last number, but at least one character. Twelve
// elements with increment 2 end at 1 + 11 · 2 = 23, so two characters are reserved; an empty
// scheme counts as ending at 1.
int TScheme::AutoNameCapacity()
{
  const qint64 increment = InitModule ? InitModule->NameIncrement : 2;
  const qint64 last = 1 + std::max<qint64>(ElementCount() - 1, 0) * increment;
  return std::max<int>(RecordFormat::kNameCapacity - int(QString::number(last).size()), 1);
}

void TScheme::AutoNameElements(const QString& givenPrefix)
{
  QString prefix = givenPrefix;
  if (prefix.isEmpty()) {
    prefix = GetShortName();
    const qsizetype dot = prefix.indexOf(QLatin1Char('.'));
    if (dot >= 0)
      prefix.truncate(dot);
  }
  const int increment = InitModule ? InitModule->NameIncrement : 2;
  // The prefix, a typed one or the file's name, made to fit the element
  // name's field with the last number after it, so every name keeps its
  // number whole.
  const qint64 last = 1 + std::max<qint64>(ElementCount() - 1, 0) * increment;
  prefix = StoredName::Fit(StoredName::Field::ElementName, prefix, last).chopped(QString::number(last).size());
  qint64 n = 1;
  // Numbers follow the processing order, 1, 3, 5 with increment 2. If NextInOrder stops early with
  // its message, the elements it did not reach keep their old names.
  for (TElement* element = NextInOrder(true); element; element = NextInOrder(false)) {
    element->SetName(prefix + QString::number(n));
    n += increment;
  }
}

void TScheme::ImportSymbolDrivers()
{
  // ImportDrivers inserts entities into the document that owns the symbol, so the loop runs over
  // the separate list that ElementList builds, not over the entities themselves.
  for (TElement* element : ElementList()) {
    if (auto* symbol = dynamic_cast<TSymbol*>(element))
      symbol->ImportDrivers();
  }
}

void TScheme::ResolveSymbolConnectors()
{
  if (!ParentSymbol)
    return;
  for (TElement* connector : ConnectorList())
    ParentSymbol->ResolveConnector(connector);
}

// NextInOrder and ResolveConnector change names inside the inner schemes. This reads each of them
// from its file again and turns expansion off, so that the next walk returns symbols as single
// elements.
void TScheme::ReloadSymbols()
{
  for (TElement* element : ElementList()) {
    if (auto* symbol = dynamic_cast<TSymbol*>(element))
      symbol->LoadSymbolFile(symbol->GetFileName());
  }
  ExpandSymbols = false;
}

TElement* TScheme::FindElementByName(const QString& name) const
{
  for (TElement* element : ElementList()) {
    if (element->Name == name)
      return element;
  }
  return nullptr;
}

bool TScheme::HasDriverNamed(const QString& name) const
{
  for (TEntity* entity : EntityList()) {
    if (IsDriverPin(entity) && entity->Name == name)
      return true;
  }
  return false;
}

// Results 1 and 2 of FindConnectedDriver become entries such as U1=In and U1=Out; an element with
// another result is left out.
void TScheme::ListSignalUsers(const QString& name, QStringList& list)
{
  list.clear();
  for (TElement* element : ElementList()) {
    const int use = element->FindConnectedDriver(name);
    if (use == 1)
      list.append(element->Name + QStringLiteral("=In"));
    else if (use == 2)
      list.append(element->Name + QStringLiteral("=Out"));
  }
}

// Clears the selection even if no element has the name, whereas SelectElementByName keeps it in
// that case.
void TScheme::FindAndSelectElement(const QString& name)
{
  ClearSelection();
  if (TElement* element = FindElementByName(name))
    AddToSelection(element, true);
}

void TScheme::SelectElementByName(const QString& name)
{
  if (TElement* element = FindElementByName(name)) {
    ClearSelection();
    AddToSelection(element, true);
  }
}

void TScheme::SelectDriverByName(const QString& name)
{
  for (TEntity* entity : EntityList()) {
    if (IsDriverPin(entity) && entity->Name == name) {
      ClearSelection();
      AddToSelection(entity, true);
      return;
    }
  }
}

// Appends without clearing, so names already in the list stay in front.
int TScheme::ListElementNames(QStringList& list) const
{
  for (const TElement* element : ElementList())
    list.append(element->Name);
  return 1;
}
