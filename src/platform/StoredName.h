#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <span>

// The names that the program's files keep, each in a field with one rule:
// the files hold text in Windows-1251, a record's field keeps a fixed number
// of characters, and a name that goes into one of the translator's lists is
// read back from it as one word. Every field is a row of one table
// (StoredName::rules()); the record writers write a name only through its
// field (RecordWriter::writeName), and every road by which a name reaches a
// field goes through that field's rule: a name the user types or chooses is
// refused with a message when it does not fit (Refusal, Accept), a name the
// program makes is made to fit (Fit). A name a file already holds is taken
// as it is: it is checked only when the user changes it.
namespace StoredName {

// No bound on the length: the name goes only into places without one.
inline constexpr int kUnbounded = -1;

// Every field of every file that keeps a name.
enum class Field : int {
  SchemeHeader,      // scheme and symbol files: the header's name
  ElementName,       // element record: the element's name, also in "Element.txt"
  ElementType,       // element record: the keyword
  PinName,           // pin record
  LinkName,          // link record: the link's own name
  ChainName,         // link and chain records: the chain's name, the pins' signal in "Element.txt"
  SignalName,        // driver pin and connector record: the signal, in "Signal.txt"
  DriverPinDriver,   // driver pin record: its driver's name, never read back
  JumpScheme,        // jump's block: the target scheme
  JumpElement,       // jump's block: the target element
  MachineHeader,     // machine file: the header's name
  MachineState,      // machine file: a state's text
  MachinePin,        // machine file: an input's or output's name
  ProjectName,       // project file: "Name"
  ProjectScheme,     // project file: a scheme's file name
  TableType,         // drivers table: a driver type, also in "DriverType.txt"
  TableDriver,       // drivers table: a driver, also in "Driver.txt"
  TableSignal,       // drivers table: a signal, also in "Signal.txt"
  Count
};

struct Rule {
  Field field;
  const char* file;   // the file kind that keeps it
  const char* what;   // the field
  int capacity;       // characters the field keeps, or kUnbounded
  bool oneWord;       // read back from a list as one word: no blank inside
  bool readBack;      // false: nothing reads it back, so it sets no rule
  // Characters a list line cannot start the name with: the element list
  // starts its pin lines with "%", and a pin's signal after it with "%" or
  // "~" makes a parameter line.
  const char* notFirst = "";
};

// The table, one row per field in the order of Field.
std::span<const Rule> rules();
const Rule& rule(Field field);

// Why a file could not give name back as typed, or an empty string when it
// can: the first character Windows-1251 cannot hold, or more than capacity
// characters (unless capacity is kUnbounded).
QString Refusal(const QString& name, int capacity);
// The same for a field: its code page, its length and, for a name a list
// reads, a blank inside or a first character the list misreads. A field
// nothing reads back refuses nothing.
QString Refusal(Field field, const QString& name);

// Refusal, shown to the user in an error box; true when there is none.
[[nodiscard]] bool Accept(const QString& name, int capacity);
[[nodiscard]] bool Accept(Field field, const QString& name);

// The one function that makes a name the program makes fit its field, from
// base and an optional number after it: every character the code page
// cannot hold is written as its plain letter ("Ü" as "U") or left out, a
// blank inside a one-word name and a first character a list misreads become
// "_", and base is shortened so that base and number fit whole.
QString Fit(Field field, const QString& base, std::optional<qint64> number = std::nullopt);

// The name for an element made from base with a running number (a copy,
// an insert "with increment"): Fit, with the first number from running on
// that gives a name taken says is free; running moves past it.
QString FitNumbered(Field field, const QString& base, int& running,
                    const std::function<bool(const QString&)>& taken);

}  // namespace StoredName
