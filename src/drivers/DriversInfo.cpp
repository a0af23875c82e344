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
  return {QStringLiteral("Marvesund"), QStringLiteral("Type driver"), QStringLiteral("Drivers"),
          QStringLiteral("Bits"), QStringLiteral("VarBits")};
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
}

void TDriversInfo::SetBitCount(int count)
{
  m_t->bitCount = std::clamp(count, 0, MaxBits);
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

int TDriversInfo::PositionOfType(const QString& name) const
{
  for (int i = 0; i < m_t->typeCount; ++i) {
    if (m_t->types[std::size_t(i)].Name == name)
      return i;
  }
  return -1;
}

int TDriversInfo::PositionOfDriver(const QString& name) const
{
  for (int i = 0; i < m_t->driverCount; ++i) {
    if (m_t->drivers[std::size_t(i)].Name == name)
      return i;
  }
  return -1;
}

int TDriversInfo::PositionOfBit(const QString& name) const
{
  for (int i = 0; i < m_t->bitCount; ++i) {
    if (m_t->bits[std::size_t(i)].Name == name)
      return i;
  }
  return -1;
}

int TDriversInfo::PositionOfTypeIndex(int index) const
{
  for (int i = 0; i < m_t->typeCount; ++i) {
    if (m_t->types[std::size_t(i)].Index == index)
      return i;
  }
  return -1;
}

int TDriversInfo::PositionOfDriverIndex(int index) const
{
  for (int i = 0; i < m_t->driverCount; ++i) {
    if (m_t->drivers[std::size_t(i)].Index == index)
      return i;
  }
  return -1;
}

// A new record takes the count as its index unless a record that stayed after
// a removal still carries it: then one above the highest index in use, so
// that no two records ever carry the same index.
int TDriversInfo::NextTypeIndex() const
{
  int next = m_t->typeCount;
  for (int i = 0; i < m_t->typeCount; ++i)
    next = std::max(next, m_t->types[std::size_t(i)].Index + 1);
  return next;
}

int TDriversInfo::NextDriverIndex() const
{
  int next = m_t->driverCount;
  for (int i = 0; i < m_t->driverCount; ++i)
    next = std::max(next, m_t->drivers[std::size_t(i)].Index + 1);
  return next;
}

int TDriversInfo::NextBitIndex() const
{
  int next = m_t->bitCount;
  for (int i = 0; i < m_t->bitCount; ++i)
    next = std::max(next, m_t->bits[std::size_t(i)].Index + 1);
  return next;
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
  auto& types = m_t->types;
  std::move(types.begin() + at + 1, types.begin() + m_t->typeCount, types.begin() + at);
  --m_t->typeCount;
  types[std::size_t(m_t->typeCount)] = _drvtype();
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
  const int at = PositionOfType(name);
  return at < 0 ? -1 : m_t->types[std::size_t(at)].Index;
}

QString TDriversInfo::GetTypeName(int index) const
{
  const int at = PositionOfTypeIndex(index);
  return at < 0 ? QString() : m_t->types[std::size_t(at)].Name;
}

_drvtype TDriversInfo::GetType(int position) const
{
  if (position == -1)
    position = 0;
  if (position < 0 || position >= MaxTypes)
    return {};
  return m_t->types[std::size_t(position)];
}

void TDriversInfo::GetTypeNames(QStringList& list) const
{
  list.clear();
  for (int i = 0; i < m_t->typeCount; ++i)
    list << m_t->types[std::size_t(i)].Name;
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
  auto& drivers = m_t->drivers;
  std::move(drivers.begin() + at + 1, drivers.begin() + m_t->driverCount, drivers.begin() + at);
  --m_t->driverCount;
  drivers[std::size_t(m_t->driverCount)] = _drv();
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
  const int at = PositionOfDriver(name);
  return at < 0 ? -1 : m_t->drivers[std::size_t(at)].Index;
}

QString TDriversInfo::GetDriverName(int index) const
{
  const int at = PositionOfDriverIndex(index);
  return at < 0 ? QString() : m_t->drivers[std::size_t(at)].Name;
}

_drv TDriversInfo::GetDriver(int position) const
{
  if (position == -1)
    position = 0;
  if (position < 0 || position >= MaxDrivers)
    return {};
  return m_t->drivers[std::size_t(position)];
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
  list.clear();
  for (int i = 0; i < m_t->driverCount; ++i)
    list << m_t->drivers[std::size_t(i)].Name;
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
                .arg(d.Name, GetTypeName(d.TypeIndex),
                     d.Direction == 0 ? QStringLiteral("in") : QStringLiteral("out"),
                     QString::number(quint32(d.Address), 16).toUpper())
                .arg(d.BitCount)
                .arg(d.Interrupt);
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

int TDriversInfo::AddBit(QString name, QString driverName, int bitNumber, QString comment)
{
  if (PositionOfBit(name) >= 0)
    return DriversResult::Exists;
  if (driverName.isEmpty())
    return DriversResult::NoOwner;
  const int driver = IndexOfDriver(driverName);
  if (StrictAdd()) {
    const int r = ValidateBit(driver, bitNumber, -1, name);
    if (r != 0)
      return r - 3;
  }
  if (m_t->bitCount >= MaxBits) {
    Ui::messageDlg(Message(14), Ui::MsgType::Error, Ui::Ok);
    return DriversResult::Full;
  }
  m_t->bits[std::size_t(m_t->bitCount)] = {NextBitIndex(), name, driver, comment, bitNumber};
  ++m_t->bitCount;
  m_modified = true;
  return DriversResult::Ok;
}

bool TDriversInfo::EditBit(QString name, QString newName, QString driverName, int bitNumber, QString comment)
{
  const int at = PositionOfBit(name);
  if (at < 0)
    return false;
  const int driver = IndexOfDriver(driverName);
  switch (ValidateBit(driver, bitNumber, at, newName)) {
  case -3:
    Ui::showMessage(kBitNumberTooLarge);
    return false;
  case -2:
    Ui::showMessage(kBitNameExists);
    return false;
  case -1:
    Ui::showMessage(kBitNumberExists);
    return false;
  default:
    break;
  }
  _bit& b = m_t->bits[std::size_t(at)];
  b.Name = newName;
  b.DriverIndex = driver;
  b.Comment = comment;
  b.BitNumber = bitNumber;
  m_modified = true;
  return true;
}

void TDriversInfo::RemoveBitAt(int position)
{
  auto& bits = m_t->bits;
  std::move(bits.begin() + position + 1, bits.begin() + m_t->bitCount, bits.begin() + position);
  --m_t->bitCount;
  bits[std::size_t(m_t->bitCount)] = _bit();
  for (int i = position; i < m_t->bitCount; ++i)
    --bits[std::size_t(i)].Index;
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
int TDriversInfo::MoveBitUp(QString name)
{
  const int at = PositionOfBit(name);
  if (at <= 0)
    return -1;
  _bit& a = m_t->bits[std::size_t(at)];
  _bit& b = m_t->bits[std::size_t(at - 1)];
  std::swap(a.Name, b.Name);
  std::swap(a.DriverIndex, b.DriverIndex);
  std::swap(a.Comment, b.Comment);
  std::swap(a.BitNumber, b.BitNumber);
  m_modified = true;
  return 0;
}

int TDriversInfo::MoveBitDown(QString name)
{
  const int at = PositionOfBit(name);
  if (at < 0 || at >= m_t->bitCount - 1)
    return -1;
  _bit& a = m_t->bits[std::size_t(at)];
  _bit& b = m_t->bits[std::size_t(at + 1)];
  std::swap(a.Name, b.Name);
  std::swap(a.DriverIndex, b.DriverIndex);
  std::swap(a.Comment, b.Comment);
  std::swap(a.BitNumber, b.BitNumber);
  m_modified = true;
  return 0;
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
  const int at = PositionOfBit(name);
  return at < 0 ? -1 : m_t->bits[std::size_t(at)].Index;
}

_bit TDriversInfo::GetBit(int position) const
{
  if (position == -1)
    position = 0;
  if (position < 0 || position >= MaxBits)
    return {};
  return m_t->bits[std::size_t(position)];
}

void TDriversInfo::GetBitNames(QStringList& list) const
{
  list.clear();
  list.reserve(m_t->bitCount);
  for (int i = 0; i < m_t->bitCount; ++i)
    list << m_t->bits[std::size_t(i)].Name;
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
  std::copy_n(s.types.begin(), s.typeCount, t.types.begin());
  std::copy_n(s.drivers.begin(), s.driverCount, t.drivers.begin());
  std::copy_n(s.bits.begin(), s.bitCount, t.bits.begin());
  // Records past the new counts are not in use; clear them so that nothing
  // of the target's old content lingers there.
  std::fill(t.types.begin() + s.typeCount, t.types.begin() + std::max(s.typeCount, t.typeCount), _drvtype());
  std::fill(t.drivers.begin() + s.driverCount, t.drivers.begin() + std::max(s.driverCount, t.driverCount), _drv());
  std::fill(t.bits.begin() + s.bitCount, t.bits.begin() + std::max(s.bitCount, t.bitCount), _bit());
  t.typeCount = s.typeCount;
  t.driverCount = s.driverCount;
  t.bitCount = s.bitCount;
}
