#include "drivers/DriversInfo.h"

#include "platform/Ui.h"
#include "settings/InitApp.h"
#include "settings/KXStrList.h"

#include <algorithm>

namespace {

// The setting "Проверка при добавлении"; off when no settings module exists.
bool StrictAdd()
{
  return InitModule != nullptr && InitModule->CheckBitOnAdd;
}

const QString kBitNumberTooLarge = QStringLiteral(" Слишком большой номер бита для этого драйвера! ");
const QString kBitNameExists = QStringLiteral(" Бит с таким названием уже существует! ");
const QString kBitNumberExists = QStringLiteral(" Бит с таким номером уже существует в данном драйвере! ");

}  // namespace

TDriversInfo::TDriversInfo() : m_t(std::make_unique<Tables>()) {}

TDriversInfo::~TDriversInfo() = default;

QStringList TDriversInfo::DefaultSectionNames()
{
  // Built once: every record read or written asks for its section's name.
  static const QStringList names = {QStringLiteral("Marvesund"), QStringLiteral("Type driver"),
                                    QStringLiteral("Drivers"), QStringLiteral("Bits"), QStringLiteral("VarBits")};
  return names;
}

QStringList TDriversInfo::DefaultMessages()
{
  return {
      QStringLiteral("Имя"),
      QStringLiteral("Драйвер"),
      QStringLiteral("Бит"),
      QStringLiteral("Коментарий"),
      QStringLiteral("Тип драйвера"),
      QStringLiteral("Тип"),
      QStringLiteral("Адрес"),
      QStringLiteral("Битов"),
      QStringLiteral("Прерывание"),
      QStringLiteral("Номер типа"),
      QStringLiteral("Другая версия файла таблицы драйверов"),
      QStringLiteral("Это не файл таблицы драйверов"),
      QStringLiteral("Нет файла таблицы драйверов"),
      QStringLiteral("Такой номер драйвера существует"),
      QStringLiteral("Больше нельзя вставить!"),
      QStringLiteral("Много драйверов"),
      QStringLiteral("Такой драйвер существует"),
      QStringLiteral("Неоходимо указать тип драйвера"),
      QStringLiteral("Удалить все биты этого драйвера ?"),
      QStringLiteral("Ошибка при вводе параметров!!!"),
      QStringLiteral("Ошибка при считывании параметров!!!"),
      QStringLiteral("Такой вывод существует"),
      QStringLiteral("Неоходимо указать тип драйвера"),
      QStringLiteral("Такой номер у другого драйвера"),
      QStringLiteral("Ошибка удаления"),
      QStringLiteral("Только чтение"),
  };
}

QString TDriversInfo::Message(int item) const
{
  if (m_messages != nullptr && item < m_messages->Count())
    return (*m_messages)[item];
  return DefaultMessages().value(item);
}

QString TDriversInfo::Section(int item) const
{
  if (m_sectionNames != nullptr && item < m_sectionNames->Count())
    return (*m_sectionNames)[item];
  return DefaultSectionNames().value(item);
}

void TDriversInfo::SetDriverCount(int count)
{
  m_t->driverCount = std::clamp(count, 0, MaxDrivers);
  m_t->drivers.Make(std::size_t(m_t->driverCount));
}

void TDriversInfo::SetBitCount(int count)
{
  m_t->bitCount = std::clamp(count, 0, MaxBits);
  m_t->bits.Make(std::size_t(m_t->bitCount));
}

void TDriversInfo::SetSignalCount(int count)
{
  int power = 1;
  // Unsigned so that a huge count ends at the top bit instead of overflowing.
  for (unsigned c = unsigned(std::max(count, 0)); c != 0 && power < (1 << 30); c /= 2)
    power *= 2;
  m_signalPower = power;
}

// ---- positions and indexes ------------------------------------------------

// The helpers below serve the three record kinds alike: the records in use
// are the first count of their array.
namespace {

template <class Record, std::size_t N>
int PositionOfName(const RecordSlots<Record, N>& records, int count, const QString& name)
{
  for (int i = 0; i < count; ++i) {
    if (records[std::size_t(i)].Name == name)
      return i;
  }
  return -1;
}

template <class Record, std::size_t N>
int PositionOfIndex(const RecordSlots<Record, N>& records, int count, int index)
{
  for (int i = 0; i < count; ++i) {
    if (records[std::size_t(i)].Index == index)
      return i;
  }
  return -1;
}

// A new record takes the count as its index unless a record that stayed after
// a removal still carries it: then one above the highest index in use, so
// that no two records ever carry the same index.
template <class Record, std::size_t N>
int NextIndex(const RecordSlots<Record, N>& records, int count)
{
  int next = count;
  for (int i = 0; i < count; ++i)
    next = std::max(next, records[std::size_t(i)].Index + 1);
  return next;
}

// The index the first record of that name carries; -1 when none has it.
template <class Record, std::size_t N>
int IndexOfName(const RecordSlots<Record, N>& records, int count, const QString& name)
{
  const int at = PositionOfName(records, count, name);
  return at < 0 ? -1 : records[std::size_t(at)].Index;
}

// The name of the first record that carries the index; empty when none does.
template <class Record, std::size_t N>
QString NameOfIndex(const RecordSlots<Record, N>& records, int count, int index)
{
  const int at = PositionOfIndex(records, count, index);
  return at < 0 ? QString() : records[std::size_t(at)].Name;
}

// A copy of the record at position, -1 meaning the first; an empty record
// outside the array.
template <class Record, std::size_t N>
Record RecordAt(const RecordSlots<Record, N>& records, int position)
{
  if (position == -1)
    position = 0;
  if (position < 0 || position >= int(N))
    return {};
  return records[std::size_t(position)];
}

template <class Record, std::size_t N>
void NamesOf(const RecordSlots<Record, N>& records, int count, QStringList& list)
{
  list.clear();
  list.reserve(count);
  for (int i = 0; i < count; ++i)
    list << records[std::size_t(i)].Name;
}

// Removes the record at position: the following records move down one place
// with their indexes, and the place after the new last record is left empty.
template <class Record, std::size_t N>
void RemoveAt(RecordSlots<Record, N>& records, int& count, int position)
{
  for (int i = position; i + 1 < count; ++i)
    records[std::size_t(i)] = std::move(records[std::size_t(i + 1)]);
  --count;
  records[std::size_t(count)] = Record();
}

// The first count records of from become those of to; places past them
// that to used are cleared, so that nothing of its old content lingers.
template <class Record, std::size_t N>
void CopyRecords(RecordSlots<Record, N>& to, int toCount, const RecordSlots<Record, N>& from, int count)
{
  for (int i = 0; i < std::max(count, toCount); ++i)
    to[std::size_t(i)] = i < count ? from[std::size_t(i)] : Record();
}

}  // namespace

int TDriversInfo::PositionOfType(const QString& name) const
{
  return PositionOfName(m_t->types, m_t->typeCount, name);
}

int TDriversInfo::PositionOfDriver(const QString& name) const
{
  return PositionOfName(m_t->drivers, m_t->driverCount, name);
}

int TDriversInfo::PositionOfBit(const QString& name) const
{
  return PositionOfName(m_t->bits, m_t->bitCount, name);
}

int TDriversInfo::PositionOfTypeIndex(int index) const
{
  return PositionOfIndex(m_t->types, m_t->typeCount, index);
}

int TDriversInfo::PositionOfDriverIndex(int index) const
{
  return PositionOfIndex(m_t->drivers, m_t->driverCount, index);
}

int TDriversInfo::NextTypeIndex() const
{
  return NextIndex(m_t->types, m_t->typeCount);
}

int TDriversInfo::NextDriverIndex() const
{
  return NextIndex(m_t->drivers, m_t->driverCount);
}

int TDriversInfo::NextBitIndex() const
{
  return NextIndex(m_t->bits, m_t->bitCount);
}

// ---- types --------------------------------------------------------------------

int TDriversInfo::AddType(QString name, int number, bool readOnly)
{
  for (int i = 0; i < m_t->typeCount; ++i) {
    if (m_t->types[std::size_t(i)].Number == number)
      return DriversResult::Exists;
  }
  if (m_t->typeCount >= MaxTypes) {
    Ui::messageDlg(Message(14), Ui::MsgType::Error, Ui::Ok);
    return DriversResult::Full;
  }
  m_t->types[std::size_t(m_t->typeCount)] = {NextTypeIndex(), name, number, readOnly};
  ++m_t->typeCount;
  m_modified = true;
  return DriversResult::Ok;
}

int TDriversInfo::EditType(QString name, QString newName, int newNumber)
{
  for (int i = 0; i < m_t->typeCount; ++i) {
    const _drvtype& t = m_t->types[std::size_t(i)];
    if (t.Number == newNumber && t.Name != name)
      return -1;
  }
  const int at = PositionOfType(name);
  if (at < 0)
    return -1;
  m_t->types[std::size_t(at)].Name = newName;
  m_t->types[std::size_t(at)].Number = newNumber;
  m_modified = true;
  return 0;
}

int TDriversInfo::DeleteType(QString name)
{
  const int at = PositionOfType(name);
  if (at < 0)
    return -1;
  if (m_t->types[std::size_t(at)].ReadOnly)
    return -2;
  RemoveAt(m_t->types, m_t->typeCount, at);
  m_modified = true;
  return 0;
}

int TDriversInfo::FindType(QString name, int& number, bool& readOnly) const
{
  const int at = PositionOfType(name);
  if (at < 0) {
    number = -1;
    readOnly = false;
    return 0;
  }
  number = m_t->types[std::size_t(at)].Number;
  readOnly = m_t->types[std::size_t(at)].ReadOnly;
  return 1;
}

int TDriversInfo::IndexOfType(QString name) const
{
  return IndexOfName(m_t->types, m_t->typeCount, name);
}

QString TDriversInfo::GetTypeName(int index) const
{
  return NameOfIndex(m_t->types, m_t->typeCount, index);
}

_drvtype TDriversInfo::GetType(int position) const
{
  return RecordAt(m_t->types, position);
}

void TDriversInfo::GetTypeNames(QStringList& list) const
{
  NamesOf(m_t->types, m_t->typeCount, list);
}

void TDriversInfo::GetTypePrintLines(QStringList& list) const
{
  list.clear();
  for (int i = 0; i < m_t->typeCount; ++i) {
    const _drvtype& t = m_t->types[std::size_t(i)];
    list << QStringLiteral("Имя: ") + t.Name + QStringLiteral("     \t") + QStringLiteral("Номер типа: ") +
                QString::number(t.Number);
  }
}

// ---- drivers ------------------------------------------------------------------

int TDriversInfo::AddDriver(QString name, QString typeName, int direction, int address, int bitCount,
                            int interrupt)
{
  if (PositionOfDriver(name) >= 0)
    return DriversResult::Exists;
  if (typeName.isEmpty())
    return DriversResult::NoOwner;
  if (m_t->driverCount >= MaxDrivers) {
    Ui::messageDlg(Message(14), Ui::MsgType::Error, Ui::Ok);
    return DriversResult::Full;
  }
  m_t->drivers[std::size_t(m_t->driverCount)] = {NextDriverIndex(), name,     IndexOfType(typeName), direction,
                                                  address,           bitCount, interrupt};
  ++m_t->driverCount;
  m_modified = true;
  return DriversResult::Ok;
}

void TDriversInfo::EditDriver(QString name, QString newName, QString typeName, int direction, int address,
                              int bitCount, int interrupt)
{
  const int at = PositionOfDriver(name);
  if (at < 0)
    return;
  _drv& d = m_t->drivers[std::size_t(at)];
  d.Name = newName;
  d.TypeIndex = IndexOfType(typeName);
  d.Direction = direction;
  d.Address = address;
  d.BitCount = bitCount;
  d.Interrupt = interrupt;
  m_modified = true;
}

void TDriversInfo::DeleteDriver(QString name)
{
  const int at = PositionOfDriver(name);
  if (at < 0)
    return;
  RemoveAt(m_t->drivers, m_t->driverCount, at);
  m_modified = true;
}

int TDriversInfo::FindDriver(QString name, QString& typeName, int& direction, int& address, int& bitCount,
                             int& interrupt) const
{
  const int at = PositionOfDriver(name);
  if (at < 0) {
    typeName.clear();
    direction = address = bitCount = interrupt = 0;
    return 0;
  }
  const _drv& d = m_t->drivers[std::size_t(at)];
  typeName = GetTypeName(d.TypeIndex);
  direction = d.Direction;
  address = d.Address;
  bitCount = d.BitCount;
  interrupt = d.Interrupt;
  return 1;
}

int TDriversInfo::IndexOfDriver(QString name) const
{
  return IndexOfName(m_t->drivers, m_t->driverCount, name);
}

QString TDriversInfo::GetDriverName(int index) const
{
  return NameOfIndex(m_t->drivers, m_t->driverCount, index);
}

_drv TDriversInfo::GetDriver(int position) const
{
  return RecordAt(m_t->drivers, position);
}

int TDriversInfo::DirectionOfDriver(QString name) const
{
  const int at = PositionOfDriver(name);
  if (at < 0)
    return 2;
  return m_t->drivers[std::size_t(at)].Direction == 0 ? 0 : 1;
}

void TDriversInfo::GetDriverNames(QStringList& list) const
{
  NamesOf(m_t->drivers, m_t->driverCount, list);
}

void TDriversInfo::GetDriverNamesByType(QStringList& list, int typeNumber, int direction) const
{
  list.clear();
  for (int i = 0; i < m_t->driverCount; ++i) {
    const _drv& d = m_t->drivers[std::size_t(i)];
    const int type = d.TypeIndex < 0 ? -1 : PositionOfTypeIndex(d.TypeIndex);
    if (type >= 0 && m_t->types[std::size_t(type)].Number == typeNumber && d.Direction == direction)
      list << d.Name;
  }
}

void TDriversInfo::GetDriverPrintLines(QStringList& list) const
{
  list.clear();
  for (int i = 0; i < m_t->driverCount; ++i) {
    const _drv& d = m_t->drivers[std::size_t(i)];
    list << QStringLiteral("Имя: %1   Драйвер: %2   Тип: %3   Адрес: 0х%4   Бит: %5   Прерывание %6")
                .arg(d.Name, GetTypeName(d.TypeIndex), d.Direction == 0 ? QStringLiteral("in") : QStringLiteral("out"),
                     QString::number(quint32(d.Address), 16).toUpper(), QString::number(d.BitCount),
                     QString::number(d.Interrupt));
  }
}

// ---- bits -----------------------------------------------------------------------

int TDriversInfo::ValidateBit(int driverIndex, int bitNumber, int excludedPosition, QString name) const
{
  // Index -1 (no driver) takes the first driver's limit, as the table always
  // has; any other index is the driver that carries it, and an index that no
  // driver carries offers no bits at all.
  int limit = 0;
  const int at = driverIndex == -1 ? 0 : PositionOfDriverIndex(driverIndex);
  if (at >= 0)
    limit = m_t->drivers[std::size_t(at)].BitCount;
  if (bitNumber >= limit)
    return -3;
  for (int i = 0; i < m_t->bitCount; ++i) {
    if (i == excludedPosition)
      continue;
    const _bit& b = m_t->bits[std::size_t(i)];
    if (b.DriverIndex == driverIndex && b.BitNumber == bitNumber)
      return -1;
    if (!name.isEmpty() && b.Name == name)
      return -2;
  }
  return 0;
}

int TDriversInfo::CheckNewBit(QString name, QString driverName, int bitNumber) const
{
  if (PositionOfBit(name) >= 0)
    return DriversResult::Exists;
  if (driverName.isEmpty())
    return DriversResult::NoOwner;
  if (StrictAdd()) {
    const int r = ValidateBit(IndexOfDriver(driverName), bitNumber, -1, name);
    if (r != 0)
      return r - 3;
  }
  return DriversResult::Ok;
}

int TDriversInfo::AddBit(QString name, QString driverName, int bitNumber, QString comment)
{
  if (const int refused = CheckNewBit(name, driverName, bitNumber); refused != DriversResult::Ok)
    return refused;
  const int driver = IndexOfDriver(driverName);
  if (m_t->bitCount >= MaxBits) {
    Ui::messageDlg(Message(14), Ui::MsgType::Error, Ui::Ok);
    return DriversResult::Full;
  }
  m_t->bits[std::size_t(m_t->bitCount)] = {NextBitIndex(), name, driver, comment, bitNumber};
  ++m_t->bitCount;
  m_modified = true;
  return DriversResult::Ok;
}

int TDriversInfo::CheckEditBit(QString name, QString newName, QString driverName, int bitNumber) const
{
  const int at = PositionOfBit(name);
  return at < 0 ? 0 : ValidateBit(IndexOfDriver(driverName), bitNumber, at, newName);
}

void TDriversInfo::ShowEditRefusal(int refusal)
{
  switch (refusal) {
  case -3: Ui::showMessage(kBitNumberTooLarge); break;
  case -2: Ui::showMessage(kBitNameExists); break;
  case -1: Ui::showMessage(kBitNumberExists); break;
  default: break;
  }
}

bool TDriversInfo::EditBit(QString name, QString newName, QString driverName, int bitNumber, QString comment)
{
  const int at = PositionOfBit(name);
  if (at < 0)
    return false;
  if (const int refused = CheckEditBit(name, newName, driverName, bitNumber); refused != 0) {
    ShowEditRefusal(refused);
    return false;
  }
  _bit& b = m_t->bits[std::size_t(at)];
  b.Name = newName;
  b.DriverIndex = IndexOfDriver(driverName);
  b.Comment = comment;
  b.BitNumber = bitNumber;
  m_modified = true;
  return true;
}

void TDriversInfo::RemoveBitAt(int position)
{
  RemoveAt(m_t->bits, m_t->bitCount, position);
  // Bit indexes follow their positions, unlike those of types and drivers.
  for (int i = position; i < m_t->bitCount; ++i)
    --m_t->bits[std::size_t(i)].Index;
  m_modified = true;
}

int TDriversInfo::DeleteBit(QString name)
{
  const int at = PositionOfBit(name);
  if (at < 0)
    return -1;
  RemoveBitAt(at);
  return 0;
}

void TDriversInfo::DeleteBitsOfDriver(QString driverName)
{
  const int driver = IndexOfDriver(driverName);
  for (int i = 0; i < m_t->bitCount;) {
    if (m_t->bits[std::size_t(i)].DriverIndex == driver)
      RemoveBitAt(i);
    else
      ++i;
  }
}

// Moves exchange the contents of two positions; the indexes stay with the
// positions. The first bit cannot go up nor the last down: -1, unchanged.
int TDriversInfo::MoveBit(const QString& name, int step)
{
  const int at = PositionOfBit(name);
  const int to = at + step;
  if (at < 0 || to < 0 || to >= m_t->bitCount)
    return -1;
  _bit& a = m_t->bits[std::size_t(at)];
  _bit& b = m_t->bits[std::size_t(to)];
  std::swap(a, b);
  std::swap(a.Index, b.Index);
  m_modified = true;
  return 0;
}

int TDriversInfo::MoveBitUp(QString name)
{
  return MoveBit(name, -1);
}

int TDriversInfo::MoveBitDown(QString name)
{
  return MoveBit(name, +1);
}

int TDriversInfo::FindBit(QString name, QString& driverName, int& bitNumber, QString& comment) const
{
  const int at = PositionOfBit(name);
  if (at < 0) {
    driverName.clear();
    bitNumber = 0;
    comment.clear();
    return 0;
  }
  const _bit& b = m_t->bits[std::size_t(at)];
  driverName = GetDriverName(b.DriverIndex);
  bitNumber = b.BitNumber;
  comment = b.Comment;
  return 1;
}

int TDriversInfo::IndexOfBit(QString name) const
{
  return IndexOfName(m_t->bits, m_t->bitCount, name);
}

_bit TDriversInfo::GetBit(int position) const
{
  return RecordAt(m_t->bits, position);
}

void TDriversInfo::GetBitNames(QStringList& list) const
{
  NamesOf(m_t->bits, m_t->bitCount, list);
}

void TDriversInfo::GetBitPrintLines(QStringList& list) const
{
  list.clear();
  for (int i = 0; i < m_t->bitCount; ++i) {
    const _bit& b = m_t->bits[std::size_t(i)];
    list << QStringLiteral("Имя: %1 [%2.%3]  Ком-й: %4")
                .arg(b.Name, GetDriverName(b.DriverIndex), QString::number(b.BitNumber), b.Comment);
  }
}

// ---- connector signals -------------------------------------------------------------

bool TDriversInfo::AddVarBit(QString name, QString comment)
{
  if (m_t->varBitCount >= MaxVarBits) {
    Ui::messageDlg(Message(14), Ui::MsgType::Error, Ui::Ok);
    return false;
  }
  m_t->varBits[std::size_t(m_t->varBitCount)] = {0, name, 0, comment, 0};
  ++m_t->varBitCount;
  // A new connector name is a change like any other: unmarked, the table
  // would not count as unsaved and the name would be lost on closing.
  m_modified = true;
  return true;
}

void TDriversInfo::SetVarBitComment(QString name, QString comment)
{
  for (int i = 0; i < m_t->varBitCount; ++i) {
    if (m_t->varBits[std::size_t(i)].Name == name) {
      m_t->varBits[std::size_t(i)].Comment = comment;
      m_modified = true;
      return;
    }
  }
}

int TDriversInfo::GetVarBitComment(QString name, QString& comment) const
{
  for (int i = 0; i < m_t->varBitCount; ++i) {
    if (m_t->varBits[std::size_t(i)].Name == name) {
      comment = m_t->varBits[std::size_t(i)].Comment;
      return 1;
    }
  }
  comment.clear();
  return 0;
}

int TDriversInfo::GetVarBitList(QStringList& list) const
{
  for (int i = 0; i < m_t->varBitCount; ++i)
    list << m_t->varBits[std::size_t(i)].Name;
  return m_t->varBitCount;
}

_bit TDriversInfo::GetVarBit(int position) const
{
  if (position < 0 || position >= m_t->varBitCount)
    return {};
  return m_t->varBits[std::size_t(position)];
}

// ---- copy ----------------------------------------------------------------------------

void CopyDriversInfo(TDriversInfo& target, const TDriversInfo& source)
{
  if (&target == &source)
    return;
  const auto& s = *source.m_t;
  auto& t = *target.m_t;
  CopyRecords(t.types, t.typeCount, s.types, s.typeCount);
  CopyRecords(t.drivers, t.driverCount, s.drivers, s.driverCount);
  CopyRecords(t.bits, t.bitCount, s.bits, s.bitCount);
  t.typeCount = s.typeCount;
  t.driverCount = s.driverCount;
  t.bitCount = s.bitCount;
}
