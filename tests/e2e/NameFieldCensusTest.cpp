// The census of the names the files keep. Every field of every file that
// keeps a name is a row of StoredName's table; here each has a row with the
// length its reader reads and the sources that reach it: the writers and
// every road (a dialog that takes a typed or chosen name, a place that makes
// one). The sources are read: each mention of a field must be in its row,
// each row's files must mention it, and a record writer writes a name only
// through its field. So a new field, a new writer or a new road without a
// row fails here.
#include "DialogCensus.h"

#include "fsm/FSMFormat.h"
#include "model/RecordFormat.h"
#include "platform/StoredName.h"
#include "scheme/SchemeFormat.h"

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

using StoredName::Field;

namespace {

struct CensusRow {
  Field field;
  int readerCapacity;  // what its reader reads, or StoredName::kUnbounded
  // The sources that name the field: its writers, then its roads.
  const char* writers;
  const char* roads;
};

// clang-format off
const CensusRow kCensus[] = {
    // The scheme and symbol files' records.
    {Field::SchemeHeader, SchemeFormat::kHeaderNameCapacity, "SchemeSave.cpp",
     ""},  // made from the file's name; the reader does not read it
    {Field::ElementName, RecordFormat::kNameCapacity, "Element.cpp",
     // typed: the element dialogs, the insert dialog, the prefix of the
     // automatic names, the symbol insert dialog; made: a copy's and an
     // insert's number, the automatic names from the file's name
     "ElementDialogBase.cpp Form7.cpp Form8.cpp InsertElementForm.cpp ChildWinFiles.cpp OpenSymbolFile.cpp "
     "ChildWinKinds.cpp SchemeNumbering.cpp"},
    {Field::ElementType, RecordFormat::kNameCapacity, "Element.cpp",
     ""},  // the kind's keyword, from the kind table or a symbol's file: not typed
    {Field::PinName, RecordFormat::kNameCapacity, "InOut.cpp",
     "ElementDialogBase.cpp"},  // typed in the element dialogs' pin grid
    {Field::LinkName, RecordFormat::kNameCapacity, "Link.cpp",
     "Form6.cpp"},
    {Field::ChainName, RecordFormat::kNameCapacity, "Link.cpp Chain.cpp",
     "Form6.cpp"},
    {Field::SignalName, RecordFormat::kDriverNameMax, "Driver.cpp",
     "InsertPinForm.cpp Form9.cpp"},  // a new driver pin, a connector; a renamed pin as the table's signal
    {Field::DriverPinDriver, RecordFormat::kDriverNameCapacity, "Driver.cpp",
     ""},  // never read back: the table's driver is the one (TableDriver)
    {Field::JumpScheme, RecordFormat::kGotoNameCapacity, "LogicElements.cpp",
     "Form12.cpp"},  // chosen from the project's schemes
    {Field::JumpElement, RecordFormat::kGotoNameCapacity, "LogicElements.cpp",
     "Form12.cpp"},  // chosen from the target scheme's elements
    // The state machine's file.
    {Field::MachineHeader, FSMFormat::kHeaderNameCapacity, "fsmSchemeFile.cpp fsmSchemeEdit.cpp",
     ""},  // made from the file's name; "clipboard" for a copy
    {Field::MachineState, FSMFormat::kNameCapacity, "FSMEntity.cpp",
     "fmStProp.cpp"},
    {Field::MachinePin, FSMFormat::kNameCapacity, "fsmSchemeFile.cpp FSM.cpp",
     "fmPins.cpp"},  // typed in the pins' grid; the element's pins take them from the file
    // The project file.
    {Field::ProjectName, StoredName::kUnbounded, "Project.cpp",
     "ProjectDlg.cpp"},
    {Field::ProjectScheme, StoredName::kUnbounded, "Project.cpp",
     ""},  // Project.cpp's AcceptFileEntry, asked by every road that adds a file
    // The drivers table and the lists the translator writes of it.
    {Field::TableType, StoredName::kUnbounded, "DriversFile.cpp",
     "DriverDialogs.cpp"},
    {Field::TableDriver, StoredName::kUnbounded, "DriversFile.cpp",
     "DriverDialogs.cpp"},
    {Field::TableSignal, RecordFormat::kDriverNameMax, "DriversFile.cpp",
     "DriverDialogs.cpp DriveParam_5.cpp Generators.cpp"},
};
// clang-format on

const CensusRow* censusRow(Field field)
{
  for (const CensusRow& row : kCensus) {
    if (row.field == field)
      return &row;
  }
  return nullptr;
}

QSet<QString> files(const char* a, const char* b)
{
  QSet<QString> set;
  for (const QString& f : (QString::fromLatin1(a) + u' ' + QString::fromLatin1(b)).split(u' ', Qt::SkipEmptyParts))
    set.insert(f);
  return set;
}

// The enumerators of Field, by the names the sources use.
QMap<QString, Field> fieldNames()
{
  // The one list of names: the header's enum, read as the other sources are.
  QMap<QString, Field> names;
  forEachSourceText([&](const QString& path, const QString& text) {
    if (QFileInfo(path).fileName() != QStringLiteral("StoredName.h"))
      return;
    const qsizetype from = text.indexOf(QStringLiteral("enum class Field : int {"));
    const qsizetype to = text.indexOf(u'}', from);
    static const QRegularExpression item(QStringLiteral(R"(^\s*(\w+),)"), QRegularExpression::MultilineOption);
    int i = 0;
    for (const QRegularExpressionMatch& m : item.globalMatch(text.mid(from, to - from)))
      names.insert(m.captured(1), Field(i++));
  });
  return names;
}

}  // namespace

TEST(NameFieldCensus, EveryFieldOfTheTableHasARowWithTheLengthItsReaderReads)
{
  const auto rules = StoredName::rules();
  ASSERT_EQ(rules.size(), size_t(Field::Count));
  for (const StoredName::Rule& rule : rules) {
    SCOPED_TRACE(std::string(rule.file) + ": " + rule.what);
    const CensusRow* row = censusRow(rule.field);
    ASSERT_NE(row, nullptr) << "a field without a row";
    EXPECT_EQ(rule.capacity, row->readerCapacity);
    // A field nothing reads back sets no rule; every other has a road or
    // is made by the program alone (an empty roads entry, with the reason
    // beside its row).
    if (!rule.readBack) {
      EXPECT_EQ(StoredName::Refusal(rule.field, QString(200, u'Ж') + QStringLiteral(" Ω")), QString());
    }
  }
  EXPECT_EQ(std::size(kCensus), size_t(Field::Count)) << "a row of no field, or two rows of one";
}

TEST(NameFieldCensus, EverySourceThatReachesAFieldIsInItsRow)
{
  const QMap<QString, Field> names = fieldNames();
  ASSERT_EQ(names.size(), qsizetype(Field::Count)) << "the enum was not read";
  // Who mentions each field, outside the table itself.
  std::map<Field, QSet<QString>> mentions;
  static const QRegularExpression mention(QStringLiteral(R"(StoredName::Field::(\w+))"));
  static const QRegularExpression shortString(QStringLiteral(R"(writeShortString\(([^;]*)\);)"));
  // The short strings a record writer writes that are not a name through
  // its field, and why.
  const std::map<QString, const char*> notThroughAField = {
      {QStringLiteral("Name.left(kDriverNameCapacity), kDriverNameCapacity"),
       "the signal's first 20 characters; the rest after the record (SignalName, Driver.cpp)"},
      {QStringLiteral("Name.mid(kDriverNameCapacity, kDriverNameMax - kDriverNameCapacity), kDriverNameCapacity"),
       "the signal's tail (SignalName)"},
      {QStringLiteral("GetComment(), kDrvCommentCapacity"), "a comment, not a name"},
      {QStringLiteral("Pattern, FSMFormat::kNameCapacity"), "a label's pattern of 0, 1 and X, checked by its dialog"},
  };
  QStringList unknown;
  forEachSourceText([&](const QString& path, const QString& text) {
    const QString file = QFileInfo(path).fileName();
    if (file.startsWith(QStringLiteral("StoredName.")) || file.startsWith(QStringLiteral("RecordIO.")))
      return;
    for (const QRegularExpressionMatch& m : mention.globalMatch(text)) {
      if (names.contains(m.captured(1)))
        mentions[names.value(m.captured(1))].insert(file);
      else
        unknown << file + u':' + m.captured(1);
    }
    for (const QRegularExpressionMatch& m : shortString.globalMatch(text))
      EXPECT_TRUE(notThroughAField.contains(m.captured(1)))
          << file.toStdString() << ": a short string written past the name fields: " << m.captured(1).toStdString();
  });
  EXPECT_TRUE(unknown.isEmpty()) << unknown.join(u' ').toStdString();
  for (const CensusRow& row : kCensus) {
    SCOPED_TRACE(StoredName::rule(row.field).what);
    QStringList found = mentions[row.field].values();
    QStringList listed = files(row.writers, row.roads).values();
    found.sort();
    listed.sort();
    EXPECT_EQ(found.join(u' ').toStdString(), listed.join(u' ').toStdString());
  }
}
