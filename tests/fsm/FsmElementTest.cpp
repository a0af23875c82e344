/*
 * Exercises TFSM, the schematic element that stands for a state machine file, through its record,
 * the exchange of pins with the file and the block it writes for the translator. Machine files are
 * made in a temporary folder with FileBuilder or BuildMachine, sometimes patched at fixed byte
 * offsets, then given to the element. Messages to the user are collected by ScriptedUi, translator
 * errors by Services, and pin naming follows the global InitModule that Settings installs. These
 * helpers must therefore be alive before the element calls that depend on them. Failing cases also
 * check that pins, file or bytes stay as they were.
 */
#include "FsmFixtures.h"

#include "fsm/FSM.h"
#include "fsm/FSMFormat.h"
#include "fsm/fsmScheme.h"
#include "model/RecordFormat.h"
#include "model/TranslatorServices.h"
#include "platform/RecordIO.h"
#include "platform/ScriptedUi.h"
#include "settings/InitApp.h"
#include "support/FakeDriverPin.h"
#include "support/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace fsmfixtures;
using namespace Entitys;

namespace {

// The project folder of the element's file, and the translator's log.
class Services : public TFSMServices, public TTranslatorServices
{
public:
  // Registers itself for both interfaces and keeps the pointers that were installed before, so the
  // destructor can put them back. Nested instances must end in reverse order, or a pointer to a
  // destroyed one would be reinstalled. The slash is added because the project folder is handed
  // out with its separator.
  explicit Services(const QString& dir) : m_dir(dir + "/")
  {
    m_fsm = SetFSMServices(this);
    m_translator = SetTranslatorServices(this);
  }
  ~Services() override
  {
    SetFSMServices(m_fsm);
    SetTranslatorServices(m_translator);
  }
  int ChooseFsmAction() override { return -1; }
  // Gives the preset name straight back, so no test waits for a choice.
  QString ChooseFsmFile(const QString& preset) override { return preset; }
  void OpenFsmWindow(const QString&) override {}
  void CheckFsmPinCounts(const QString&, const QStringList&, const QStringList&) override {}
  QString ProjectDir() const override { return m_dir; }
  // Errors pile up here for the whole life of the object; a test that counts them needs a fresh
  // Services.
  void AddError(const QString& text) override { errors.append(text); }
  int ResolveGotoTarget(const QString&, const QString&, int&, const QString&, QString&) override { return 0; }

  QStringList errors;

private:
  QString m_dir;
  TFSMServices* m_fsm;
  TTranslatorServices* m_translator;
};

// The settings module for a test, with the pin-name switch as given.
class Settings
{
public:
  // The switch is set before the module becomes reachable through the global pointer, which refers
  // to the member and so must not outlive this object.
  explicit Settings(bool syncNames)
  {
    m_settings.SyncFsmPinNames = syncNames;
    InitModule = &m_settings;
  }
  // Resets the pointer to null, not to its former value, so two Settings must not overlap in time.
  ~Settings() { InitModule = nullptr; }

private:
  TInitModule m_settings{nullptr, QString()};
};

QStringList PinNames(const TElement& e)
{
  QStringList names;
  for (const TInOut* pin : e.Pins) names.append(pin->Name);
  return names;
}

// Returns the bytes of one element, led by its kind byte; tests compare such records whole to find
// any difference between two elements.
QByteArray RecordOf(TElement& e)
{
  QByteArray bytes;
  RecordWriter out(bytes);
  e.SaveToStream(out);
  return bytes;
}

TEST(FsmElement, NewElementRecordAndBlock)
{
  TFSM e(nullptr);
  EXPECT_EQ(PinNames(e), (QStringList{"In", "Out"}));
  // With pins standing 10 units outside the body, -10 and 80 imply the default width of 70.
  EXPECT_EQ(e.GetInput(0)->X - e.X, -10);
  EXPECT_EQ(e.GetOutput(0)->X - e.X, 80);
  EXPECT_EQ(e.Height, 20);
  const QByteArray record = RecordOf(e);
  // One leading byte, the fixed element part, then one fixed-size record for each of the two pins.
  ASSERT_EQ(record.size(), 1 + RecordFormat::kElementRecordSize + 2 * RecordFormat::kPinRecordSize);
  EXPECT_EQ(quint8(record[0]), 25);
  RecordReader in(record, 1);
  EXPECT_EQ(in.readI32(), 0);  // identifier
  // Seeking counts from the start of the array, so the leading byte has to be added to the field's
  // offset.
  in.seek(1 + RecordFormat::kElemType);
  EXPECT_EQ(in.readShortString(80), "fsm.fsm");

  ScriptedUi ui;
  testsupport::TempDir dir;
  Services services(dir.path());
  QStringList lines;
  e.WriteTranslatorText(lines);
  // An element that was never given a name still gets a header line; value(0) yields an empty
  // string instead of failing hard if nothing was written.
  EXPECT_EQ(lines.value(0), "FSM fsm");
}

// Every property set here differs from a new element's, so a field lost on the way cannot pass by
// matching its default.
TEST(FsmElement, RecordReadsBackMirroredWithItsPitch)
{
  TFSM e(nullptr);
  e.SetFileName("машина.fsm");
  e.SetInCount(3);
  e.SetPinPitch(2);
  e.SetMirrored(true);
  e.Name = "M1";
  const QByteArray record = RecordOf(e);
  TFSM read(nullptr);
  // Loading starts after the leading byte, which LoadFromStream does not consume itself.
  RecordReader in(record, 1);
  read.LoadFromStream(in);
  EXPECT_TRUE(read.Mirrored);
  EXPECT_EQ(read.PinPitch, 2);
  EXPECT_EQ(read.GetFileName(), "машина.fsm");
  EXPECT_EQ(read.Type, "fsm");
  EXPECT_EQ(read.GetInCount(), 3);
  // Saving the loaded element again and comparing bytes also covers fields not checked by name
  // above.
  EXPECT_EQ(RecordOf(read), record);
}

TEST(FsmElement, PinsFromTheFile)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  const QString v8 = dir.file("v8.fsm"), v7 = dir.file("v7.fsm"), narrow = dir.file("narrow.fsm");
  FileBuilder eight(8, 0);
  eight.pins({"a", "b"}, {"q"});
  QByteArray bytes = eight.bytes();
  // The same array is patched twice: v8 is written while the width field holds 120, narrow after
  // it has become 10.
  qToLittleEndian<qint32>(120, bytes.data() + 128 + 96);
  ASSERT_TRUE(testsupport::writeFile(v8, bytes));
  qToLittleEndian<qint32>(10, bytes.data() + 128 + 96);
  ASSERT_TRUE(testsupport::writeFile(narrow, bytes));
  FileBuilder seven(7, 0);
  seven.pins({"a7", "b7"}, {"q7"}, 21);
  ASSERT_TRUE(testsupport::writeFile(v7, seven.bytes()));

  struct Case {
    const char* name;
    QString path;
    bool sync;
    QStringList pins;
    int width;
  };
  // With the switch off, the pin counts still come from the file but the names and the width of
  // 120 do not. With it on, 120 is taken, while 10 is too small and leaves 70.
  const Case cases[] = {
      {"names off", v8, false, {"In", "In", "Out"}, 70},
      {"names on", v8, true, {"a", "b", "q"}, 120},
      {"narrow width", narrow, true, {"a", "b", "q"}, 70},
      {"version 7", v7, true, {"a7", "b7", "q7"}, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings(c.sync);
    TFSM e(nullptr);
    ASSERT_TRUE(e.LoadPinsFromFile(c.path));
    EXPECT_EQ(PinNames(e), c.pins);
    // Height follows the longer side: two inputs against one output give 10 * (2 + 1) = 30.
    EXPECT_EQ(e.Height, 30);
    EXPECT_EQ(e.Width, c.width);
    EXPECT_EQ(e.GetFileName(), QFileInfo(c.path).fileName());
  }
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST(FsmElement, DamagedOrMissingFileKeepsThePins)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  Settings settings(true);
  FileBuilder file(8, 0);
  file.pins({"a"}, {"q"});
  QByteArray huge = file.bytes();
  // Puts five million in a pin count of the file, far more than the bytes that follow could hold;
  // it must be refused before pins are made.
  qToLittleEndian<qint32>(5000000, huge.data() + 128 + 84);
  QByteArray badVersion = file.bytes();
  qToLittleEndian<qint32>(77, badVersion.data() + 44);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // The last case is cut to 100 bytes, so it ends inside the 128-byte header.
  for (const Case& c :
       {Case{"millions of pins", huge}, Case{"version 77", badVersion}, Case{"short", file.bytes().left(100)}}) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    const QString path = dir.file("bad.fsm");
    ASSERT_TRUE(testsupport::writeFile(path, c.bytes));
    TFSM e(nullptr);
    // Two inputs instead of the default one, so that a reset to the default pins would show as a
    // change.
    e.SetInCount(2);
    const QStringList pins = PinNames(e);
    EXPECT_FALSE(e.LoadPinsFromFile(path));
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Файл разрушен!!")});
    EXPECT_EQ(PinNames(e), pins);
    EXPECT_EQ(e.GetFileName(), "fsm.fsm");
  }
  // A file that does not exist is no failure: the element takes its name and keeps its three
  // inputs, with height 10 * (3 + 1) = 40.
  TFSM e(nullptr);
  e.SetInCount(3);
  EXPECT_TRUE(e.LoadPinsFromFile(dir.file("none.fsm")));
  EXPECT_EQ(e.GetInCount(), 3);
  EXPECT_EQ(e.Height, 40);
  EXPECT_EQ(e.GetFileName(), "none.fsm");
}

TEST(FsmElement, PinsIntoTheFile)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  Settings settings(true);
  TFSMScheme machine;
  BuildMachine(machine);
  const QString path = dir.file("m.fsm");
  machine.SetFileName(path);
  ASSERT_TRUE(machine.SaveToFile());
  const QByteArray before = testsupport::readFile(path);

  TFSM e(nullptr);
  // Saving to an absent file succeeds without creating it; only the element's file name changes.
  EXPECT_TRUE(e.SavePinsToFile(dir.file("none.fsm")));
  EXPECT_FALSE(QFileInfo::exists(dir.file("none.fsm")));
  EXPECT_EQ(e.GetFileName(), "none.fsm");

  // One input against the machine's two: nothing is written.
  EXPECT_FALSE(e.SavePinsToFile(path));
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Несовпадение количества входных сигналов в схеме и элементе!")});
  EXPECT_EQ(testsupport::readFile(path), before);

  // Loading first brings the element to the machine's two inputs, which lets the save below pass
  // the count check that just refused it.
  ASSERT_TRUE(e.LoadPinsFromFile(path));
  e.GetInput(1)->Name = "b2";
  e.Width = 150;
  ASSERT_TRUE(e.SavePinsToFile(path));
  TFSMScheme again;
  again.SetFileName(path);
  ASSERT_EQ(again.LoadFromFile(), TFSMScheme::LoadResult::Loaded);
  EXPECT_EQ(again.InputNames, (QStringList{"a", "b2"}));
  EXPECT_EQ(again.States().size(), 2);
  const QByteArray after = testsupport::readFile(path);
  EXPECT_EQ(qFromLittleEndian<qint32>(after.constData() + 128 + 96), 150);
  EXPECT_EQ(qFromLittleEndian<qint32>(after.constData() + 128 + 92), e.Height);
  // Names and sizes are replaced within fixed-length fields, so a longer name such as b2 does not
  // move the states stored after them.
  EXPECT_EQ(after.size(), before.size());

  // A version-7 file is written again whole, with 81-byte names.
  FileBuilder seven(7, 1);
  seven.pins({"a", "b"}, {"q"}, 21).state(1, 100, 100, "S");
  ASSERT_TRUE(testsupport::writeFile(path, seven.bytes()));
  // The element still holds a and b2 from before, so the rename must reach this file too while its
  // single state survives the conversion.
  ASSERT_TRUE(e.SavePinsToFile(path));
  ASSERT_EQ(again.LoadFromFile(), TFSMScheme::LoadResult::Loaded);
  EXPECT_EQ(qFromLittleEndian<qint32>(testsupport::readFile(path).constData() + 44), 8);
  EXPECT_EQ(again.InputNames, (QStringList{"a", "b2"}));
  EXPECT_EQ(again.States().size(), 1);
}

// The same on a file's bytes, without a file: what the fuzzing feeds.
TEST(FsmElement, PinsFromAndIntoBytes)
{
  ScriptedUi ui;
  Settings settings(true);
  TFSMScheme machine;
  BuildMachine(machine);
  const QByteArray before = machine.SaveToBytes(QStringLiteral("m.fsm"));

  TFSM e(nullptr);
  QByteArray bytes = before;
  // The array is passed for changing in place, so a refusal must leave it byte for byte as it was.
  EXPECT_FALSE(e.SavePinsToBytes(bytes, QStringLiteral("m.fsm")));
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Несовпадение количества входных сигналов в схеме и элементе!")});
  EXPECT_EQ(bytes, before);

  ASSERT_TRUE(e.LoadPinsFromBytes(bytes, QStringLiteral("m.fsm")));
  EXPECT_EQ(e.GetInCount(), 2);
  e.GetInput(1)->Name = "b2";
  ASSERT_TRUE(e.SavePinsToBytes(bytes, QStringLiteral("m.fsm")));
  EXPECT_EQ(bytes.size(), before.size());
  TFSMScheme again;
  ASSERT_EQ(again.LoadFromBytes(bytes, nullptr), TFSMScheme::LoadResult::Loaded);
  EXPECT_EQ(again.InputNames, (QStringList{"a", "b2"}));

  ui.messages.clear();
  // A failed load after a good one keeps the two inputs already taken.
  EXPECT_FALSE(e.LoadPinsFromBytes(before.left(100), QStringLiteral("m.fsm")));
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Файл разрушен!!")});
  EXPECT_EQ(e.GetInCount(), 2);
}

TEST(FsmElement, BlockHoldsTheMachinesLines)
{
  testsupport::TempDir dir;
  ScriptedUi ui;
  Services services(dir.path());
  TFSMScheme machine;
  BuildMachine(machine);
  machine.SetFileName(dir.file("m.fsm"));
  ASSERT_TRUE(machine.SaveToFile());
  ASSERT_TRUE(machine.IsValid());
  QStringList machineLines;
  // The machine's own output serves as the expected text, so the test checks how the block is put
  // together and not what the machine's lines say.
  machine.WriteTranslatorText(machineLines);

  TFSM e(nullptr);
  e.Name = "M1";
  ASSERT_TRUE(e.LoadPinsFromFile(dir.file("m.fsm")));
  e.GetInput(0)->Signal = "X0";
  e.GetInput(1)->Signal = "X1";
  e.GetOutput(0)->Signal = "Y0";
  QStringList lines;
  e.WriteTranslatorText(lines);
  // Each pin line pads the percent sign and signal name to 17 columns before the direction.
  QStringList expected{"M1 fsm", "%X0              in ", "%X1              in ", "%Y0              out "};
  expected += machineLines;
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(services.errors.isEmpty());

  // A pin reaching two signals goes through an auxiliary OR: the block keeps
  // one line per pin.
  FakeDriverPin x2("X2"), x3("X3");
  TEPoint junction(nullptr);
  // The direct signal is cleared so that the input gets its signals from the junction alone.
  e.GetInput(0)->Signal.clear();
  junction.AttachPin(e.GetInput(0));
  junction.AttachPin(x2.Pins.first());
  junction.AttachPin(x3.Pins.first());
  lines.clear();
  e.WriteTranslatorText(lines);
  const qsizetype header = lines.indexOf("M1 fsm");
  // The OR comes before the header, so its index must be above zero; this also stops the test if
  // the header is absent and the index is -1.
  ASSERT_GT(header, 0);
  EXPECT_EQ(lines[0], "_M10_VarOr or");
  EXPECT_EQ(lines[header + 1], "%_varM10         in ");
  // Three pin lines follow the header, so the machine's lines begin at header + 4, as they would
  // without the OR.
  EXPECT_EQ(lines.mid(header + 4), machineLines);
  // The pins belong to the element and the two drivers, so they are released while all of those
  // still exist.
  junction.DetachPin(e.GetInput(0));
  junction.DetachPin(x2.Pins.first());
  junction.DetachPin(x3.Pins.first());
}

TEST(FsmElement, AMachineThatCannotBeUsedIsAnError)
{
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    // Applied after the element has loaded its pins, so the pin counts agree until a case changes
    // them. An ASSERT failing inside leaves the lambda only, not the test.
    std::function<void(TFSMScheme&, TFSM&)> spoil;
    const char* error;
    QString shown;
  };
  // Error holds a part of the translator's message; shown is the text the user sees, and a null
  // string there means that nothing is shown.
  const Case cases[] = {
      {"missing file", [](TFSMScheme& m, TFSM&) { QFile::remove(m.FileName); }, "не найдена", QString()},
      {"damaged file",
       [](TFSMScheme& m, TFSM&) { ASSERT_TRUE(testsupport::writeFile(m.FileName, QByteArray(300, '\1'))); },
       "не прочитана", QStringLiteral("Файл разрушен!!")},
      {"invalid machine",
       [](TFSMScheme& m, TFSM&) {
         m.Delete(m.GetInitialTransition());
         ASSERT_TRUE(m.SaveToFile());
       },
       "содержит ошибки", QStringLiteral(" где первый переход?")},
      {"pin counts", [](TFSMScheme&, TFSM& e) { e.SetOutCount(2); }, "число входов или выходов", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUi ui;
    Services services(dir.path());
    TFSMScheme machine;
    BuildMachine(machine);
    // Each round writes the machine anew, undoing the file that the previous case removed or
    // spoiled.
    machine.SetFileName(dir.file("m.fsm"));
    ASSERT_TRUE(machine.SaveToFile());
    ASSERT_TRUE(machine.IsValid());
    TFSM e(nullptr);
    e.Name = "M1";
    ASSERT_TRUE(e.LoadPinsFromFile(dir.file("m.fsm")));
    c.spoil(machine, e);
    QStringList lines;
    e.WriteTranslatorText(lines);
    // The machine's lines are left out altogether. Usually that makes 1 + 3 = 4 lines; with the
    // second output added it is 1 + 4 = 5.
    EXPECT_EQ(lines.size(), 1 + e.PinCount());  // the header and the pins
    ASSERT_EQ(services.errors.size(), 1);
    EXPECT_TRUE(services.errors[0].contains("M1")) << services.errors[0].toStdString();
    EXPECT_TRUE(services.errors[0].contains(dir.file("m.fsm")));
    EXPECT_TRUE(services.errors[0].contains(QString::fromUtf8(c.error)));
    EXPECT_EQ(ui.texts(), c.shown.isNull() ? QStringList() : QStringList{c.shown});
  }
}

}  // namespace
