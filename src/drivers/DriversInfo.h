#pragma once

#include "drivers/RecordSlots.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class IniFile;
class TKXStrList;

// A driver type: a named type number; a read-only type cannot be deleted.
struct _drvtype {
  qint32 Index = 0;
  QString Name;
  qint32 Number = 0;
  bool ReadOnly = false;
};

// A driver: an input or output block of the controller. TypeIndex is the
// index carried by its type (-1 when its type name matched no type);
// Direction 0 is input, anything else output.
struct _drv {
  qint32 Index = 0;
  QString Name;
  qint32 TypeIndex = 0;
  qint32 Direction = 0;
  qint32 Address = 0;
  qint32 BitCount = 0;  // the driver offers bits 0 … BitCount - 1
  qint32 Interrupt = 0;
};

// A bit (named signal) of a driver; DriverIndex is the index carried by its
// driver (-1 when its driver name matched no driver). A connector signal
// uses only the name and the comment.
struct _bit {
  qint32 Index = 0;
  QString Name;
  qint32 DriverIndex = 0;
  QString Comment;
  qint32 BitNumber = 0;
};

// Result codes of the table operations.
namespace DriversResult {
inline constexpr int Ok = 0;
inline constexpr int Exists = -1;           // AddBit, AddDriver: the name exists; AddType: the number
inline constexpr int NoOwner = -2;          // AddBit: empty driver name; AddDriver: empty type name
inline constexpr int Full = -3;             // the table holds no more records of that kind
inline constexpr int NumberTaken = -4;      // AddBit, strict: bit number used in that driver
inline constexpr int NameTaken = -5;        // AddBit, strict: name used
inline constexpr int NumberTooLarge = -6;   // AddBit, strict: bit number not below the bit count
}  // namespace DriversResult

// The drivers-and-signals table of a project: driver types, drivers, bits and
// connector signals in fixed-capacity arrays, in table order, with the INI
// table file. Plain class; copied only through CopyDriversInfo. The owner
// hands over the section-name and message lists (not owned); without them the
// table uses its built-in texts.
class TDriversInfo
{
public:
  static constexpr int MaxTypes = 20;
  static constexpr int MaxDrivers = 200;
  static constexpr int MaxBits = 2000;
  static constexpr int MaxVarBits = 2000;
  // Separates the fields of a value in the table file. A type or driver name
  // is also a field of the records that refer to it, so it cannot hold one.
  static constexpr char16_t Separator = u',';
  static bool HoldsSeparator(const QString& name) { return name.contains(QChar(Separator)); }
  // Why the table file could not give name back as the key of a record: a
  // "=" or a line break in it, a leading "[" or ";", blanks at either end;
  // with asField also the separator, for the names that other records carry
  // as a field (types and drivers). Empty when the name reads back as it is;
  // an empty name is the caller's to refuse.
  static QString NameRefusal(const QString& name, bool asField);

  TDriversInfo();
  ~TDriversInfo();
  TDriversInfo(const TDriversInfo&) = delete;
  TDriversInfo& operator=(const TDriversInfo&) = delete;

  // The five section names and the 26 dialog texts (items 10 to 12 and 14
  // are used here); borrowed, the owner keeps them alive.
  void SetSectionNames(TKXStrList* list) noexcept { m_sectionNames = list; }
  void SetMessages(TKXStrList* list) noexcept { m_messages = list; }
  // The built-in texts, also used to fill the owner's lists.
  static QStringList DefaultSectionNames();
  static QStringList DefaultMessages();

  // State.
  int GetTypeCount() const noexcept { return m_t->typeCount; }
  int GetDriverCount() const noexcept { return m_t->driverCount; }
  void SetDriverCount(int count);
  int GetBitCount() const noexcept { return m_t->bitCount; }
  void SetBitCount(int count);
  int GetVarBitCount() const noexcept { return m_t->varBitCount; }
  bool IsModified() const noexcept { return m_modified; }
  void SetModified(bool modified) noexcept { m_modified = modified; }
  void SetFileName(const QString& name) { m_fileName = name; }
  QString GetFileName() const { return m_fileName; }
  void SetSignalCount(int count);
  int GetSignalPower() const noexcept { return m_signalPower; }
  QChar GetSeparator() const noexcept { return m_separator; }

  // Types.
  int AddType(QString name, int number, bool readOnly);
  int EditType(QString name, QString newName, int newNumber);
  int DeleteType(QString name);
  int FindType(QString name, int& number, bool& readOnly) const;
  int IndexOfType(QString name) const;
  QString GetTypeName(int index) const;
  _drvtype GetType(int position) const;
  void GetTypeNames(QStringList& list) const;
  void GetTypePrintLines(QStringList& list) const;
  // Position of the type that carries the index; -1 when none does.
  int PositionOfTypeIndex(int index) const;

  // Drivers.
  int AddDriver(QString name, QString typeName, int direction, int address, int bitCount, int interrupt);
  void EditDriver(QString name, QString newName, QString typeName, int direction, int address, int bitCount,
                  int interrupt);
  void DeleteDriver(QString name);
  int FindDriver(QString name, QString& typeName, int& direction, int& address, int& bitCount,
                 int& interrupt) const;
  int IndexOfDriver(QString name) const;
  QString GetDriverName(int index) const;
  _drv GetDriver(int position) const;
  void GetDriverNames(QStringList& list) const;
  void GetDriverNamesByType(QStringList& list, int typeNumber, int direction) const;
  void GetDriverPrintLines(QStringList& list) const;
  // Position of the driver that carries the index; -1 when none does.
  int PositionOfDriverIndex(int index) const;
  // Direction of the driver that carries that name: 0 input, 1 output, 2 when
  // no driver has the name.
  int DirectionOfDriver(QString name) const;

  // Bits.
  int AddBit(QString name, QString driverName, int bitNumber, QString comment);
  // What AddBit answers for these values, without adding anything: Ok when
  // it would add them (a full table aside).
  int CheckNewBit(QString name, QString driverName, int bitNumber) const;
  // True when the bit took the values; a refusal has been shown.
  bool EditBit(QString name, QString newName, QString driverName, int bitNumber, QString comment);
  // Whether EditBit would take these values, without changing the bit: 0
  // when it would (or when no bit has the name), otherwise the refusal of
  // ValidateBit. ShowEditRefusal says it as EditBit does.
  int CheckEditBit(QString name, QString newName, QString driverName, int bitNumber) const;
  static void ShowEditRefusal(int refusal);
  int DeleteBit(QString name);
  void DeleteBitsOfDriver(QString driverName);
  int MoveBitUp(QString name);
  int MoveBitDown(QString name);
  int FindBit(QString name, QString& driverName, int& bitNumber, QString& comment) const;
  int IndexOfBit(QString name) const;
  _bit GetBit(int position) const;
  void GetBitNames(QStringList& list) const;
  void GetBitPrintLines(QStringList& list) const;
  int ValidateBit(int driverIndex, int bitNumber, int excludedPosition, QString name) const;

  // Connector signals. AddVarBit marks the table modified and refuses (with
  // a message, false) only when the table is full.
  bool AddVarBit(QString name, QString comment = QString());
  void SetVarBitComment(QString name, QString comment);
  int GetVarBitComment(QString name, QString& comment) const;
  int GetVarBitList(QStringList& list) const;
  _bit GetVarBit(int position) const;

  // The table file (INI). Each shows its own messages and returns false when
  // it refused or failed; a refused load or merge leaves the table as it was
  // (a merge keeps the records it added before it reached a full table).
  bool LoadFromFile(QString name);
  bool ImportFromFile(QString name, bool types, bool drivers, bool bits, bool varBits);
  bool SaveToFile(QString name);
  // The same reading from the bytes of a file; name is only for messages and
  // becomes the file name on success.
  bool LoadFromBytes(const QByteArray& bytes, const QString& name);
  // The bytes SaveToFile writes over an existing file's bytes (empty: a new
  // file); the records that cannot be written as INI keys are listed in
  // unwritable.
  QByteArray ToBytes(const QByteArray& existing, QStringList* unwritable = nullptr) const;

  friend void CopyDriversInfo(TDriversInfo& target, const TDriversInfo& source);

private:
  struct Tables {
    RecordSlots<_drvtype, MaxTypes> types;
    RecordSlots<_drv, MaxDrivers> drivers;
    RecordSlots<_bit, MaxBits> bits;
    RecordSlots<_bit, MaxVarBits> varBits;
    int typeCount = 0;
    int driverCount = 0;
    int bitCount = 0;
    int varBitCount = 0;
  };

  QString Message(int item) const;
  QString Section(int item) const;
  int PositionOfBit(const QString& name) const;
  int PositionOfDriver(const QString& name) const;
  int PositionOfType(const QString& name) const;
  int NextTypeIndex() const;
  int NextDriverIndex() const;
  int NextBitIndex() const;
  void RemoveBitAt(int position);
  // Exchanges the bit of that name with the one step positions away.
  int MoveBit(const QString& name, int step);
  bool CheckIdent(const IniFile& ini) const;
  // Fill refusal with the reason (headline, then detail) when the file is
  // not taken.
  bool ReadVersion4(const IniFile& ini, QStringList& refusal);
  bool ReadVersion3(const IniFile& ini, QStringList& refusal);
  void MergeVersion4(const IniFile& ini, bool types, bool drivers, bool bits, bool varBits, int& refused);
  void MergeVersion3(const IniFile& ini, bool types, bool drivers, bool bits, bool varBits, int& refused);

  std::unique_ptr<Tables> m_t;  // owns; swapped whole by a successful load
  QChar m_separator = QChar(Separator);
  TKXStrList* m_sectionNames = nullptr;  // borrowed
  TKXStrList* m_messages = nullptr;      // borrowed
  bool m_modified = false;
  int m_signalPower = 0;
  QString m_fileName;
};

// Copies types, drivers and bits with their counts from source to target;
// the target keeps its connector signals, file name, modified flag, signal
// power and lists.
void CopyDriversInfo(TDriversInfo& target, const TDriversInfo& source);
