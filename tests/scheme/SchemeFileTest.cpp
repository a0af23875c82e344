/*
 * Checks how TScheme reads and writes scheme files, symbol files, autosave copies and the
 * clipboard file. Byte strings built from the fixtures are written to a temporary folder, loaded
 * into a document and compared with the model, or a document is saved and its bytes are checked at
 * fixed offsets. The tests also settle what a document keeps when a load, save or paste fails, and
 * which message the user sees. The fixture points the global InitModule at its own settings and
 * collects messages in a ScriptedUi.
 */
#include "SchemeFixtures.h"

#include "model/CaseElements.h"
#include "model/LogicElements.h"
#include "platform/Cp1251.h"
#include "platform/ScriptedUi.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <limits>

using namespace Entitys;
using namespace fixtures;

namespace {

// The fixture of a version-7 scheme: an AND element whose output starts a
// link, the junction between them, and the link's chain.
QByteArray andAndLink(int version = 7)
{
  // In the record y comes before x: the element stands at x 50, y 100 and is 70 wide. Its pins
  // reach 10 beyond the box, so the inputs are at x 40 and the output at 50 + 70 + 10 = 130, where
  // the link starts.
  const Element a{0, 100, 50, 70, 30, 2, 1, false, QStringLiteral("A1"), QStringLiteral("and"), 1, 1};
  // The count covers the element, the link and the junction, and from version 7 on the chain as
  // well. It has to match the records appended below.
  QByteArray bytes = frame(version, version >= 7 ? 4 : 3);
  bytes += elementPart(a, {{130, 110, 1, false, QStringLiteral("Out")},
                           {40, 110, 0, true, QStringLiteral("In")},
                           {40, 120, 0, false, QStringLiteral("In")}});
  bytes += linkRecord(1, 130, 110, 200, 110, QStringLiteral("_link000001"), QStringLiteral("test_chain000001"),
                      version < 6);
  bytes += QByteArray(1, char(4));
  if (version >= 7)
    bytes += chainRecord(QStringLiteral("test_chain000001"), 1);
  return bytes;
}

// Gives each test fresh settings, a temporary folder and a message collector. InitModule is a
// global pointer to the settings member, so TearDown clears it before that member is destroyed.
class SchemeFile : public ::testing::Test
{
protected:
  void SetUp() override
  {
    InitModule = &settings;
    settings.TimerMultiple = 50;
  }
  void TearDown() override { InitModule = nullptr; }

  QString write(const QString& name, const QByteArray& bytes)
  {
    const QString path = dir.file(name);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
  }
  // Loads the bytes as the named file into the document.
  TScheme::LoadResult load(TScheme& doc, const QByteArray& bytes, const QString& name = QStringLiteral("test.qvs"))
  {
    // The document takes the new name before it loads, so after a refused load FileName is already
    // that of the refused file.
    doc.SetFileName(write(name, bytes));
    return doc.LoadFromFile();
  }

  TInitModule settings{nullptr, QString()};
  testsupport::TempDir dir;
  ScriptedUi ui;
};

QList<TElement*> elements(TScheme& doc)
{
  return doc.ElementList();
}

}  // namespace

TEST_F(SchemeFile, HeaderAndSignatureBlock)
{
  TScheme doc(nullptr);
  doc.SetFileName(QStringLiteral("C:\\s\\a.qvs"));
  doc.Insert<TAndElement>();
  const QByteArray bytes = doc.SaveToBytes(doc.FileName, 7, true);
  // The name field is 44 bytes: a length byte, here 10, the name, and zeros up to the end.
  EXPECT_EQ(bytes.left(11), QByteArray("\x0A" "C:\\s\\a.qvs"));
  EXPECT_EQ(bytes.mid(11, 33), QByteArray(33, '\0'));
  // Version and record count follow as two 32-bit numbers, at offsets 44 and 48.
  EXPECT_EQ(bytes.mid(44, 8), i32(7) + i32(1));
  EXPECT_EQ(bytes.mid(52, 14), QByteArray("\x25\x06\x19\x71" "Marvesund\0", 14));
  // The padding ends at 66 + 62 = 128, where the first record begins. Other tests here patch bytes
  // by that offset.
  EXPECT_EQ(bytes.mid(66, 62), QByteArray(62, '\0'));

  doc.SetFileName(QStringLiteral("C:\\a folder with a rather long name\\scheme.qvs"));
  const QByteArray longName = doc.SaveToBytes(doc.FileName, 7, true);
  // The path has 46 characters and the field takes 40, so both the length byte and the text are
  // cut.
  EXPECT_EQ(quint8(longName[0]), 40);
  EXPECT_EQ(longName.mid(1, 40), doc.FileName.left(40).toLatin1());
}

TEST_F(SchemeFile, ReadsTheDocumentedRecordsAndWritesThemBack)
{
  TScheme doc(nullptr);
  ASSERT_EQ(load(doc, andAndLink()), TScheme::LoadResult::Loaded);
  const QList<TElement*> list = elements(doc);
  ASSERT_EQ(list.size(), 1);
  TElement* a = list.first();
  EXPECT_EQ(a->Name, QStringLiteral("A1"));
  EXPECT_EQ(a->Type, QStringLiteral("and"));
  EXPECT_EQ(a->Number, 1);
  EXPECT_EQ(a->X, 50);
  EXPECT_EQ(a->Y, 100);
  ASSERT_EQ(a->Pins.size(), 3);
  EXPECT_TRUE(a->Pins[1]->Inverse);
  EXPECT_NE(a->Pins[0]->Junction, nullptr);
  ASSERT_EQ(doc.Chains.size(), 1);
  EXPECT_EQ(doc.Chains.first()->Name, QStringLiteral("test_chain000001"));
  EXPECT_EQ(doc.Version, 7);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(doc.UndoList.IsEmpty());

  const QByteArray saved = doc.SaveToBytes(doc.FileName, 7, true);
  // The length byte and the 40 name bytes are skipped, since the saved name is a path in the
  // temporary folder. From offset 41 on the bytes must match the fixture.
  EXPECT_EQ(saved.mid(41), andAndLink().mid(41));
}

TEST_F(SchemeFile, ReadsVersionsThreeToEight)
{
  // The fixture adds a chain record for versions 7 and 8. For 3 to 6 the loader has to make the
  // chain itself, and the same checks hold for both.
  for (int version = 3; version <= 8; ++version) {
    SCOPED_TRACE(version);
    TScheme doc(nullptr);
    ASSERT_EQ(load(doc, andAndLink(version)), TScheme::LoadResult::Loaded);
    // Whatever version was read, the document in memory counts as version 7.
    EXPECT_EQ(doc.Version, 7);
    ASSERT_EQ(doc.Chains.size(), 1);
    TLink* link = doc.FirstLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetRight(), 200);
    // Older files rebuild the chain from connectivity, named after the file.
    EXPECT_EQ(doc.Chains.first()->Name, QStringLiteral("test_chain000001"));
    EXPECT_EQ(link->Name, QStringLiteral("_link000001"));
  }
}

TEST_F(SchemeFile, RefusedFilesLeaveTheOpenDocumentAsItWas)
{
  QByteArray unknownKind = andAndLink();
  // Offset 128 is the kind byte of the first record.
  unknownKind[128] = char(2);
  QByteArray badMagic = andAndLink();
  badMagic[52] = 0;
  const QByteArray truncated = andAndLink().left(500);
  QByteArray hugeCount = andAndLink();
  // Offset 48 is the record count in the header. The records themselves stay as they were, so the
  // count alone is at fault.
  hugeCount.replace(48, 4, i32(1000000));
  QByteArray negativeCount = andAndLink();
  negativeCount.replace(48, 4, i32(-1));
  QByteArray hugePins = frame(7, 1) + QByteArray(1, char(18)) +
                        elementRecord({0, 0, 0, 70, 20, 0x40000000, 0x40000000, false, "C", "cdec", 0, 1});
  // The element part is complete and has no pins. The count of table rows after it, 0x7FFFFFFF, is
  // far more than the remaining bytes can hold.
  QByteArray hugeTable = frame(7, 1) + QByteArray(1, char(18)) +
                         elementPart({0, 0, 0, 70, 20, 0, 0, false, "C", "cdec", 0, 1}, {}) + i32(0x7FFFFFFF);
  QByteArray hugePitch = frame(7, 1) + QByteArray(1, char(5)) +
                         elementPart({0, 0, 0, 70, 20, 0, 0, false, "T", "timer", 0, 0x7FFFFFF},
                                     {{0, 0, 0, false, "In"}, {0, 0, 0, false, "Reset"}, {0, 0, 1, false, "Out"}}) +
                         i32(100);
  // A box far larger than any sheet: showing it would take gigabytes.
  QByteArray hugeBox = frame(7, 1) + elementPart({0, 0, 0, 30000, 30000, 2, 1, false, "A", "and", 0, 1},
                                                 {{80, 10, 1, false, "Out"}, {-10, 10, 0, false, "In"},
                                                  {-10, 20, 0, false, "In"}});
  QByteArray missingInnerByte = frame(7, 1) + QByteArray(1, char(9)) +
                                elementRecord({0, 0, 0, 70, 20, 2, 1, false, "C", "cnt", 0, 1});
  // Pin records that turn an output into an input: saved again, the element
  // would claim more inputs than the reader then makes.
  QByteArray flippedPin = frame(7, 1) + elementPart({0, 0, 0, 70, 30, 1, 1, false, "A", "and", 0, 1},
                                                    {{80, 10, 0, false, "Out"}, {-10, 10, 0, false, "In"}});
  // The element claims 7 inputs and 3 outputs, which makes 10 pins, but all ten records carry
  // direction 1, the output direction. The seven inputs would therefore change sides.
  QByteArray flippedCommutatorPin = frame(7, 1) + QByteArray(1, char(24)) +
                                    elementPart({0, 0, 0, 70, 100, 7, 3, false, "C", "commut", 0, 1},
                                                std::vector<Pin>(10, Pin{0, 0, 1, false, "x"}));
  // An empty message stands for the general text that names the file, which is built in the loop
  // because the path is known only there.
  const struct {
    const char* what;
    QByteArray bytes;
    QString message;
  } cases[] = {
      {"pin record changes a direction", flippedPin, QStringLiteral("Файл разрушен!!")},
      {"commutator pin records change directions", flippedCommutatorPin, QStringLiteral("Файл разрушен!!")},
      {"version 2", frame(2, 0), QStringLiteral("Предыдущие версии файлов не поддерживаются")},
      {"version 9", frame(9, 0), QString()},
      {"unknown kind byte", unknownKind, QStringLiteral("Файл разрушен!!")},
      {"bad magic", badMagic, QStringLiteral("Файл разрушен!!")},
      {"truncated", truncated, QStringLiteral("Файл разрушен!!")},
      {"count past the end", hugeCount, QStringLiteral("Файл разрушен!!")},
      {"negative count", negativeCount, QStringLiteral("Файл разрушен!!")},
      {"pin counts past the end", hugePins, QStringLiteral("Файл разрушен!!")},
      {"table past the end", hugeTable, QStringLiteral("Файл разрушен!!")},
      {"impossible pitch", hugePitch, QStringLiteral("Файл разрушен!!")},
      {"box larger than the sheet", hugeBox, QStringLiteral("Файл разрушен!!")},
      {"element part without its byte 3", missingInnerByte, QStringLiteral("Файл разрушен!!")},
      {"shorter than a header", QByteArray(10, '\0'), QStringLiteral("Файл разрушен!!")},
  };
  // Each case first loads a good file and edits it, then tries the bad one on the same document.
  // Elements, chains, the modified flag and the undo list must all come through the refusal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TScheme doc(nullptr);
    ASSERT_EQ(load(doc, andAndLink(), QStringLiteral("good.qvs")), TScheme::LoadResult::Loaded);
    doc.Insert<TOrElement>();  // modified, with an undo record
    // Cleared so that the count of one below belongs to the refused load alone.
    ui.messages.clear();
    EXPECT_EQ(load(doc, c.bytes, QStringLiteral("bad.qvs")), TScheme::LoadResult::Refused);
    ASSERT_EQ(ui.messages.size(), 1u);
    if (c.message.isEmpty())
      EXPECT_EQ(ui.lastText(), QStringLiteral("Невозможно прочесть файл (%1) из-за ошибки или слишком старой версии.")
                                   .arg(doc.FileName));
    else
      EXPECT_EQ(ui.lastText(), c.message);
    // The AND element from the good file and the OR element inserted after it.
    EXPECT_EQ(doc.ElementCount(), 2);
    EXPECT_EQ(doc.Chains.size(), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.UndoList.IsEmpty());
    EXPECT_EQ(doc.Version, 7);
  }
}

TEST_F(SchemeFile, EveryKindAtTheLargestPitchOffered)
{
  // The insert dialog offers pitches up to 10: the tallest boxes the program
  // makes load again, on the smallest sheet the settings allow.
  settings.MaxWidth = 640;
  // A load refuses boxes too large for the sheet, as the box of 30000 x 30000 above shows. That
  // limit must still let through the tallest boxes the insert methods make, even on a sheet of 640
  // x 320.
  settings.MaxHeight = 320;
  TScheme drawn(nullptr);
  drawn.SetFileName(QStringLiteral("tall.qvs"));
  const int p = 10;
  for (TElement* e : {drawn.InsertAnd(p), drawn.InsertDRSTrigger(p), drawn.InsertD8Trigger(p),
                      drawn.InsertD8RSCounter(p), drawn.InsertDecoder(p), drawn.InsertByteCompare(p),
                      drawn.InsertPredTimer(8, p), drawn.InsertCase(8, p), drawn.InsertCase16(8, p),
                      drawn.InsertCaseMask(8, p), drawn.InsertCaseDiap(6, p), drawn.InsertCommutator(p),
                      drawn.InsertFilter(p)})
    ASSERT_NE(e, nullptr);
  TScheme doc(nullptr);
  EXPECT_EQ(load(doc, drawn.SaveToBytes(drawn.FileName, 7, true), QStringLiteral("tall.qvs")),
            TScheme::LoadResult::Loaded);
  EXPECT_EQ(doc.ElementCount(), 13);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SchemeFile, MissingFileLeavesAnEmptyDocumentSilently)
{
  TScheme doc(nullptr);
  doc.Insert<TAndElement>();
  doc.SetFileName(dir.file(QStringLiteral("none.qvs")));
  // Unlike a refused file, a missing one empties the document: the element inserted above is gone,
  // and no message appears.
  EXPECT_EQ(doc.LoadFromFile(), TScheme::LoadResult::Missing);
  EXPECT_EQ(doc.ElementCount(), 0);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SchemeFile, LengthBytesAreClampedToTheirFields)
{
  QByteArray bytes = andAndLink();
  // 128 bytes of header, one kind byte and 30 bytes of fields before the name put its length byte
  // at offset 159. The value 255 is cut to the 80 characters the field holds, and the file still
  // loads.
  bytes[128 + 1 + 30] = char(0xFF);  // the element name's length byte
  TScheme doc(nullptr);
  ASSERT_EQ(load(doc, bytes), TScheme::LoadResult::Loaded);
  EXPECT_EQ(elements(doc).first()->Name.size(), 80);
}

TEST_F(SchemeFile, DuplicateLinksAreDroppedWithTheirMessage)
{
  // The second link is the first one reversed, the third repeats it, and the fourth has no length.
  // The first is kept, and the other three are reported in file order.
  QByteArray bytes = frame(7, 4);
  bytes += linkRecord(0, 0, 0, 100, 0, QString(), QString());
  bytes += linkRecord(1, 100, 0, 0, 0, QString(), QString());
  bytes += linkRecord(2, 0, 0, 100, 0, QString(), QString());
  bytes += linkRecord(3, 50, 50, 50, 50, QString(), QString());
  TScheme doc(nullptr);
  // Dropping links is no reason to refuse the file.
  ASSERT_EQ(load(doc, bytes), TScheme::LoadResult::Loaded);
  EXPECT_TRUE(doc.DuplicatesDropped);
  EXPECT_EQ(ui.texts(), QStringList({
                            QStringLiteral("Линия с координатами x=100 y=0 x1=0 y1=0 была помечена для удаления как дубликат. "),
                            QStringLiteral("Линия с координатами x=0 y=0 x1=100 y1=0 была помечена для удаления как дубликат. "),
                            QStringLiteral("Линия с координатами x=50 y=50 x1=50 y1=50 была помечена для удаления как дубликат. "),
                        }));
  int links = 0;
  // NextLink takes no argument: the place in the list is kept by the document, so walks over its
  // links cannot be nested.
  for (TLink* link = doc.FirstLink(); link; link = doc.NextLink())
    ++links;
  EXPECT_EQ(links, 1);
}

TEST_F(SchemeFile, ZeroPinCountReadsNoPinRecords)
{
  // A counter without outputs and a pre-timer without extra inputs: the next
  // record must still be read from its place.
  TScheme doc(nullptr);
  auto* counter = doc.Insert<TCounterElement>();
  // Pin 2 is the counter's output. Without it the record is saved with an output count of zero.
  counter->DeletePin(2);
  auto* rcounter = doc.Insert<TReverCounterElement>();
  rcounter->Name = QStringLiteral("R2");
  doc.Insert<TAndElement>()->Name = QStringLiteral("LAST");
  const QByteArray bytes = doc.SaveToBytes(QStringLiteral("x"), 7, true);
  TScheme back(nullptr);
  ASSERT_EQ(load(back, bytes), TScheme::LoadResult::Loaded) << ui.lastText().toStdString();
  // Had the reader taken a pin record where the count is zero, it would have eaten into the next
  // record. The names R2 and LAST show that the elements after it were read from their right
  // places.
  const QList<TElement*> list = elements(back);
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list[0]->GetOutCount(), 0);
  EXPECT_EQ(list[1]->Name, QStringLiteral("R2"));
  EXPECT_EQ(list[1]->GetOutCount(), 0);
  EXPECT_EQ(list[2]->Name, QStringLiteral("LAST"));
}

TEST_F(SchemeFile, EveryKindSurvivesASaveAndReloadWithItsLines)
{
  TScheme doc(nullptr);
  doc.SetFileName(dir.file(QStringLiteral("kinds.qvs")));
  int y = 0;
  // Gives an element values that differ from a fresh one: its own place and number, each pin's
  // inversion turned over, and the last pin renamed. A field lost in saving then shows as a
  // difference and is not hidden by a default.
  auto place = [&](TElement* e, int pitch) {
    e->SetPinPitch(pitch);
    e->Place(100, y += 1000, 0, 0);
    e->Number = int(doc.ElementCount());
    for (TInOut* pin : e->Pins)
      pin->Inverse = !pin->Inverse;
    e->Pins.last()->Name = QStringLiteral("renamed");
    return e;
  };
  place(doc.Insert<TAndElement>(), 1);
  place(doc.Insert<TXorElement>(), 2);
  place(doc.Insert<TD8TriggerElement>(), 2);
  place(doc.Insert<TD8RSCounterElement>(), 2);
  place(doc.Insert<TByteCompareElement>(), 2);
  place(doc.Insert<TCounterElement>(), 2);
  place(doc.Insert<TReverCounterElement>(), 3);
  place(doc.Insert<TDecoderElement>(), 2);
  static_cast<TTimerElement*>(place(doc.Insert<TTimerElement>(), 2))->Time = 250;
  static_cast<TPredTimerElement*>(place(doc.Insert<TPredTimerElement>(3), 2))->Time = 75;
  place(doc.Insert<TTriggerElement>(), 2);
  place(doc.Insert<TDTriggerElement>(), 2);
  place(doc.Insert<TDRSTriggerElement>(), 2);
  auto* jump = static_cast<TGotoElement*>(place(doc.Insert<TGotoElement>(), 1));
  // The name has 50 characters and the file keeps 40, so the reloaded element is compared with the
  // cut name further down.
  jump->TargetScheme = QStringLiteral("Схема с очень длинным именем, больше сорока знаков");
  jump->TargetElement = QStringLiteral("START");
  auto* c8 = static_cast<TCaseElement*>(place(doc.Insert<TCaseElement>(3), 2));
  c8->Options().SetCount(2);
  c8->Options().SetValue(5);
  // A negative output, so the sign has to survive the file as well.
  c8->Options().SetOutput(-7);
  c8->Options().DefaultOutput = 3;
  place(doc.Insert<TCase16Element>(2), 2);
  auto* mask = static_cast<TCaseMaskElement*>(place(doc.Insert<TCaseMaskElement>(2), 2));
  mask->Masks().SetCount(1);
  mask->Masks().SetMask(15);
  place(doc.Insert<TCaseDiapElement>(), 3);
  place(doc.Insert<TCommutatorElement>(), 2);
  place(doc.Insert<TFilterElement>(), 2);

  // Collects the translator text of the elements as a detailed picture of their contents. Goto
  // elements are left out and are checked field by field below.
  auto linesOf = [](TScheme& d) {
    QStringList lines;
    for (TElement* e : d.ElementList()) {
      // A reloaded XOR element is a plain element and writes the plain block.
      if (!dynamic_cast<TGotoElement*>(e) && e->Type != QLatin1String("xor"))
        e->WriteTranslatorText(lines);
    }
    return lines;
  };
  const QStringList before = linesOf(doc);
  ASSERT_TRUE(doc.SaveToFile());
  TScheme back(nullptr);
  back.SetFileName(doc.FileName);
  ASSERT_EQ(back.LoadFromFile(), TScheme::LoadResult::Loaded) << ui.lastText().toStdString();
  const QStringList after = linesOf(back);
  // With DUMP_LINES set in the environment both lists are written out, so that they can be
  // compared with a diff tool.
  if (qEnvironmentVariableIsSet("DUMP_LINES")) {
    testsupport::writeFile(QStringLiteral("/tmp/before.txt"), before.join(QLatin1Char('\n')).toUtf8());
    testsupport::writeFile(QStringLiteral("/tmp/after.txt"), after.join(QLatin1Char('\n')).toUtf8());
  }
  EXPECT_EQ(after.size(), before.size());
  for (qsizetype i = 0; i < qMin(after.size(), before.size()); ++i) {
    if (after[i] != before[i]) {
      ADD_FAILURE() << "line " << i << ": " << after[i].toStdString() << " instead of " << before[i].toStdString()
                    << " in " << ::testing::PrintToString(before.mid(qMax<qsizetype>(0, i - 5), 8));
      break;
    }
  }
  // Byte equality is asked of the reloaded document: its save, loaded and saved once more under
  // the same name, must give the same bytes.
  const QByteArray first = back.SaveToBytes(back.FileName, 7, true);
  TScheme again(nullptr);
  ASSERT_EQ(again.LoadFromBytes(first, nullptr), TScheme::LoadResult::Loaded);
  EXPECT_EQ(again.SaveToBytes(back.FileName, 7, true), first);

  const QList<TElement*> list = elements(back);
  // The indexes follow the order of the place calls above: 1 is the XOR, 8 the timer, 11 the D
  // trigger, 13 the goto and 14 the case element.
  auto* jumpBack = dynamic_cast<TGotoElement*>(list[13]);
  ASSERT_NE(jumpBack, nullptr);
  EXPECT_EQ(jumpBack->TargetScheme, jump->TargetScheme.left(40));
  EXPECT_EQ(jumpBack->TargetElement, QStringLiteral("START"));
  EXPECT_EQ(dynamic_cast<TTimerElement*>(list[8])->Time, 250);
  EXPECT_EQ(list[11]->Type, QStringLiteral("dtrigger"));
  EXPECT_NE(dynamic_cast<TTriggerElement*>(list[11]), nullptr);
  EXPECT_EQ(list[1]->Type, QStringLiteral("xor"));
  EXPECT_EQ(dynamic_cast<TXorElement*>(list[1]), nullptr);  // a plain element now
  EXPECT_EQ(dynamic_cast<TCaseElement*>(list[14])->Options().DefaultOutput, 3);
}

TEST_F(SchemeFile, SavingWritesThroughATemporaryAndReportsFailures)
{
  TScheme doc(nullptr);
  doc.Insert<TAndElement>();
  const QString blocker = write(QStringLiteral("file"), "x");
  // The path leads through an ordinary file as if it were a folder, so neither the folder nor the
  // file can be created and the save has to fail.
  doc.SetFileName(blocker + QStringLiteral("/sub/a.qvs"));
  EXPECT_FALSE(doc.SaveToFile());
  // A failed save must leave the document marked as modified and its undo list in place, or the
  // user could close it and lose the work.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_FALSE(doc.UndoList.IsEmpty());

  const QString path = write(QStringLiteral("a.qvs"), "old");
  doc.SetFileName(path);
  ASSERT_TRUE(doc.SaveToFile());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(doc.UndoList.IsEmpty());
  EXPECT_EQ(testsupport::readFile(path), doc.SaveToBytes(path, 7, true));
  // The two files are the blocker and a.qvs.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary left
}

TEST_F(SchemeFile, AutosaveWritesACopyOnly)
{
  TScheme doc(nullptr);
  EXPECT_FALSE(doc.Autosave());  // no name
  const QString path = dir.file(QStringLiteral("x.qvs"));
  doc.SetFileName(path);
  EXPECT_FALSE(doc.Autosave());  // not modified
  doc.Insert<TAndElement>();
  ASSERT_TRUE(doc.IsModified());
  ASSERT_TRUE(doc.Autosave());
  // An autosave does not count as a save: the modified flag, the undo list and the file name stay
  // as they were.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.UndoList.IsEmpty());
  EXPECT_EQ(doc.FileName, path);
  // The copy lies beside the scheme under the same base name, with the extension qvt.
  const QByteArray copy = testsupport::readFile(dir.file(QStringLiteral("x.qvt")));
  // The name field, the first 44 bytes, is left out of the comparison.
  EXPECT_EQ(copy.mid(44), doc.SaveToBytes(path, 7, true).mid(44));
  TScheme back(nullptr);
  EXPECT_EQ(back.LoadFromBytes(copy, nullptr), TScheme::LoadResult::Loaded);
}

TEST_F(SchemeFile, SymbolFilesHaveVersionSixAndNoChains)
{
  TScheme doc(nullptr);
  ASSERT_EQ(load(doc, andAndLink()), TScheme::LoadResult::Loaded);
  const QString symbol = dir.file(QStringLiteral("s.qvy"));
  // An extension other than qvy is turned down with a plain false and no message.
  EXPECT_FALSE(doc.SaveAsSymbol(dir.file(QStringLiteral("s.qvs"))));
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_TRUE(doc.SaveAsSymbol(symbol));
  const QByteArray bytes = testsupport::readFile(symbol);
  // Three records where the version 7 file had four: the element, the link and the junction,
  // without the chain.
  EXPECT_EQ(bytes.mid(44, 8), i32(6) + i32(3));
  EXPECT_EQ(bytes.mid(1, quint8(bytes[0])), Cp1251::encode(doc.FileName.left(40)));

  // The loaded element is called A1, so this name clashes only when case is ignored, and the
  // symbol must still be refused.
  doc.Insert<TAndElement>()->Name = QStringLiteral("a1");
  EXPECT_FALSE(doc.SaveAsSymbol(symbol));
  EXPECT_EQ(ui.lastText(), QStringLiteral(" Имя элемента a1встречается более одного раза\n  Перед сохранением символа исправьте все ошибки в его схеме"));
}

TEST_F(SchemeFile, CopyAndPasteThroughTheClipboardFile)
{
  // The clipboard file is found through the current directory, which the whole process shares. The
  // test moves it to the temporary folder and sets it back at the end.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  TScheme doc(nullptr);
  auto* a = doc.Insert<TAndElement>();
  a->Place(100, 60, 0, 0);
  auto* b = doc.Insert<TOrElement>();
  b->Place(150, 40, 0, 0);
  doc.AddToSelection(a, true);
  doc.AddToSelection(b, true);
  ASSERT_TRUE(doc.CopyToClipboard());
  const QByteArray clip = testsupport::readFile(dir.file(QStringLiteral("clip.brd")));
  EXPECT_EQ(clip.left(10), QByteArray("\x09" "clipboard"));
  // The copy stores the top left corner of the whole selection: the smaller x, 100, comes from the
  // first element and the smaller y, 40, from the second.
  EXPECT_EQ(clip.mid(52 + 36, 8), i32(100) + i32(40));

  // The corner (100, 40) moves to (300, 200), a shift of 200 and 160. The first element goes from
  // (100, 60) to (300, 220), the second from (150, 40) to (350, 200).
  ASSERT_TRUE(doc.PasteFromClipboard(300, 200));
  ASSERT_EQ(doc.ElementCount(), 4);
  // After a paste the selection holds the new elements and no longer the copied ones.
  ASSERT_EQ(doc.Selection.size(), 2);
  EXPECT_EQ(doc.Selection[0]->GetX(), 300);
  EXPECT_EQ(doc.Selection[0]->GetY(), 220);
  EXPECT_EQ(doc.Selection[1]->GetX(), 350);
  EXPECT_EQ(doc.Selection[1]->GetY(), 200);

  // A single element copy has no frame: refused, nothing added.
  QByteArray single;
  // Writes the bare record of one element, without the header that a copied fragment begins with.
  RecordWriter w(single);
  a->SaveToStream(w);
  write(QStringLiteral("clip.brd"), single);
  EXPECT_FALSE(doc.PasteFromClipboard(0, 0));
  EXPECT_EQ(ui.lastText(), QStringLiteral("Буфер обмена не содержит фрагмента схемы!"));
  EXPECT_EQ(doc.ElementCount(), 4);

  // A damaged corner of the copy, and a paste that would carry the copy
  // beyond what a scheme file can hold: refused, nothing added.
  QByteArray farCorner = clip;
  // The shift would be 20 + 2147483648, which no longer fits in 32 bits, so the corner has to be
  // rejected before any element is moved by it.
  farCorner.replace(52 + 36, 4, i32(std::numeric_limits<qint32>::min()));
  write(QStringLiteral("clip.brd"), farCorner);
  EXPECT_FALSE(doc.PasteFromClipboard(20, 0));
  EXPECT_EQ(ui.lastText(), QStringLiteral("Буфер обмена не содержит фрагмента схемы!"));
  write(QStringLiteral("clip.brd"), clip);
  // The copy itself is sound here, so the message differs. The second element would land at 999990
  // + 50 = 1000040.
  EXPECT_FALSE(doc.PasteFromClipboard(999990, 0));
  EXPECT_EQ(ui.lastText(), QStringLiteral("Фрагмент схемы не помещается на лист в этом месте!"));
  EXPECT_EQ(doc.ElementCount(), 4);
  QDir::setCurrent(previous);
}

TEST_F(SchemeFile, PastedLinksAreFoundWhereTheyLandAndNowhereElse)
{
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  TScheme doc(nullptr);
  // Short, long, diagonal, and longer than the lookup files by cells.
  const QRect lines[] = {{0, 0, 200, 0}, {0, 100, 5000, 0}, {100, 400, 3000, 3000}, {0, 300, 40000, 0}};
  for (const QRect& r : lines) {
    // The rectangles just carry a start and a size. The end is computed as x + width because
    // QRect::right() would give one less.
    TLink* link = doc.AddLink(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    ASSERT_NE(link, nullptr);
    doc.AddToSelection(link, true);
  }
  ASSERT_TRUE(doc.CopyToClipboard());
  // The selection's corner is (0, 0), so the shift equals the paste point: the end at (5000, 100)
  // lands at (-15000, 50100). Negative and large coordinates are both covered.
  ASSERT_TRUE(doc.PasteFromClipboard(-20000, 50000));
  QString problem;
  // CheckIndexes tests the lookup as a whole, and the loop below then asks it for single points.
  EXPECT_TRUE(doc.CheckIndexes(&problem)) << qPrintable(problem);
  for (const QRect& r : lines) {
    SCOPED_TRACE(r.width());
    for (const QPoint& end : {QPoint(r.x(), r.y()), QPoint(r.x() + r.width(), r.y() + r.height())}) {
      const std::vector<TLink*> original = doc.LinksNear(end.x(), end.y());
      const std::vector<TLink*> pasted = doc.LinksNear(end.x() - 20000, end.y() + 50000);
      // Exactly one link at each end: two would mean a pasted link is still found at its old
      // place, none that it was not filed at the new one.
      ASSERT_EQ(original.size(), 1u);
      ASSERT_EQ(pasted.size(), 1u);
      EXPECT_FALSE(doc.Selection.contains(original[0]));
      EXPECT_TRUE(doc.Selection.contains(pasted[0]));
    }
  }
  QDir::setCurrent(previous);
}
