/*
 * Checks the scheme pins that stand for a signal of the driver table. A pin is bound by its name,
 * and its driver, bit, comment and direction are looked up in the installed master table when
 * asked for, so an edit of the table changes the answers without touching the pin. Further tests
 * follow the pin into its saved record and back, through mirroring, into translator lines, onto a
 * canvas and through its dialog. The master table is reached through a global pointer, which the
 * fixture sets before a test and restores after it.
 */
#include "model/Driver.h"

#include "DriversTestSupport.h"
#include "drivers/DriveParam_5.h"
#include "drivers/DriversServices.h"
#include "model/Canvas.h"
#include "model/RecordFormat.h"
#include "platform/Cp1251.h"
#include "platform/RecordIO.h"
#include "platform/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

using driverstest::FillSmallTable;
using Entitys::TDriver;
using Entitys::TVarDriver;

namespace {

// A master table installed for one test.
class DriverPinTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    FillSmallTable(master);
    master.AddBit(QStringLiteral("OUT1"), QStringLiteral("SYS_OUT"), 7, QStringLiteral("выход"));
    // LINK is a connector between schemes: it has a comment but is given neither driver nor bit.
    master.AddVarBit(QStringLiteral("LINK"), QStringLiteral("связь схем"));
    previous = MasterDriversInfo();
    // Pins find the table through this pointer, so it must be set before they are asked anything.
    // The earlier table is restored in TearDown because master is destroyed with the fixture.
    SetMasterDriversInfo(&master);
  }
  void TearDown() override { SetMasterDriversInfo(previous); }

  static QByteArray Save(TDriver& pin)
  {
    QByteArray bytes;
    RecordWriter out(bytes);
    pin.SaveToStream(out);
    return bytes;
  }

  template <class Pin>
  static std::unique_ptr<Pin> Load(const QByteArray& bytes)
  {
    auto pin = std::make_unique<Pin>(nullptr);
    RecordReader in(bytes, 1);  // the caller has read the kind byte
    pin->LoadFromStream(in);
    return pin;
  }

  TDriversInfo master;
  TDriversInfo* previous = nullptr;
};

}  // namespace

TEST_F(DriverPinTest, EveryQuestionIsAnsweredFromTheMasterTable)
{
  TDriver pin(nullptr);
  EXPECT_EQ(pin.Name, QStringLiteral("Element"));
  EXPECT_EQ(pin.Type, QStringLiteral("Driver Bit"));
  ASSERT_EQ(pin.Pins.size(), 1);
  EXPECT_EQ(pin.Pins[0]->Name, QStringLiteral("Bit"));
  EXPECT_EQ(pin.Pins[0]->Y - pin.Y, 10);

  pin.SetName(QStringLiteral("B"));
  // These three setters must not influence the answers: for a name the table knows, the table's
  // own values count.
  pin.SetDriverName(QStringLiteral("ignored"));
  pin.SetBitNumber(99);
  pin.SetComment(QStringLiteral("ignored"));
  EXPECT_EQ(pin.GetDriverName(), QStringLiteral("SYS_IN"));
  EXPECT_EQ(pin.GetBitNumber(), 1);
  EXPECT_EQ(pin.GetComment(), QStringLiteral("второй"));
  EXPECT_EQ(pin.GetDirection(), 0);

  // The bit is moved in the table alone. The pin is not told, yet its next answers must be
  // SYS_OUT, bit 9 and direction 1.
  master.EditBit(QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("SYS_OUT"), 9, QStringLiteral("новый"));
  EXPECT_EQ(pin.GetDriverName(), QStringLiteral("SYS_OUT"));
  EXPECT_EQ(pin.GetBitNumber(), 9);
  EXPECT_EQ(pin.GetDirection(), 1);

  // A name without an entry gives no driver, bit 0, no comment and direction 2, which stands for
  // neither input (0) nor output (1).
  pin.SetName(QStringLiteral("nowhere"));
  EXPECT_EQ(std::tuple(pin.GetDriverName(), pin.GetBitNumber(), pin.GetComment(), pin.GetDirection()),
            std::tuple(QString(), 0, QString(), 2));
}

TEST_F(DriverPinTest, PinWhoseDriverLeftTheTableHasNoDirection)
{
  TDriver pin(nullptr);
  pin.SetName(QStringLiteral("OUT1"));
  master.DeleteDriver(QStringLiteral("SYS_IN"));  // SYS_OUT now stands at position 0 with index 1
  // The driver of OUT1 is still present, so its direction must be found. Taking the index 1 for a
  // position would miss it, as just one driver is left.
  EXPECT_EQ(pin.GetDirection(), 1);
  master.DeleteDriver(QStringLiteral("SYS_OUT"));
  EXPECT_EQ(pin.GetDriverName(), QString());
  EXPECT_EQ(pin.GetDirection(), 2);
  // Having no table at all must give the same answer as a signal that is not found.
  SetMasterDriversInfo(nullptr);
  EXPECT_EQ(pin.GetDirection(), 2);
}

TEST_F(DriverPinTest, RecordCarriesTheTablesValuesAndALongNameTail)
{
  using namespace RecordFormat;
  // 24 characters here and the S added below make 25, which is 5 more than the name field of the
  // record holds.
  const QString longName = QStringLiteral("SIGNAL_WITH_25_CHARACTER");
  ASSERT_EQ(longName.size(), 24);
  master.AddBit(longName + u'S', QStringLiteral("SYS_OUT"), 12, QStringLiteral("длинное имя"));
  TDriver pin(nullptr);
  pin.SetName(longName + u'S');
  pin.Place(100, 40, 0, 0);
  const QByteArray bytes = Save(pin);
  // The record is one kind byte, the element part for a single pin and then the driver part. A
  // tail follows because the name is longer than 20 characters.
  const qint64 driverRecord = 1 + elementPartSize(1);
  ASSERT_EQ(bytes.size(), driverRecord + kDriverRecordSize + kDriverTailSize);
  EXPECT_EQ(quint8(bytes[0]), KindDriver);
  RecordReader in(bytes, driverRecord + kDrvName);
  EXPECT_EQ(in.readShortString(20), longName.left(20));
  EXPECT_EQ(in.readShortString(20), QStringLiteral("SYS_OUT"));
  // Two bytes lie between the driver name and the numbers. The numbers are the bit, 12, and the
  // direction, 1 for SYS_OUT.
  in.skip(2);
  EXPECT_EQ(in.readI32(), 12);
  EXPECT_EQ(in.readI32(), 1);
  EXPECT_EQ(in.readShortString(50), QStringLiteral("длинное имя"));
  RecordReader tail(bytes, driverRecord + kDriverRecordSize);
  // The tail goes on where the field stopped: SIGNAL_WITH_25_CHARA fills the 20 characters and
  // CTERS is left.
  EXPECT_EQ(tail.readShortString(20), QStringLiteral("CTERS"));

  const auto back = Load<TDriver>(bytes);
  EXPECT_EQ(back->Name, longName + u'S');
  EXPECT_EQ(back->GetBitNumber(), 12);
  // Saving the loaded pin must give the same bytes, so nothing is lost or added on the way.
  EXPECT_EQ(Save(*back), bytes);

  TDriver twenty(nullptr);
  // Exactly 20 characters still fit into the field, so no tail is written.
  twenty.SetName(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(Save(twenty).size(), driverRecord + kDriverRecordSize);

  TDriver huge(nullptr);
  // Field and tail hold 20 characters each, so 40 of the 45 come back and the last 5 are cut off.
  huge.SetName(QString(45, u'Z'));
  EXPECT_EQ(Load<TDriver>(Save(huge))->Name, QString(40, u'Z'));
}

TEST_F(DriverPinTest, MissingSignalSavesNoDriverAndBitZero)
{
  TDriver pin(nullptr);
  pin.SetName(QStringLiteral("lost"));
  const QByteArray bytes = Save(pin);
  // Reading starts at the driver field, after the kind byte, the element part and the name.
  RecordReader in(bytes, 1 + RecordFormat::elementPartSize(1) + RecordFormat::kDrvDriver);
  EXPECT_EQ(in.readShortString(20), QString());
  in.skip(2);
  EXPECT_EQ(in.readI32(), 0);
}

TEST_F(DriverPinTest, TruncatedRecordIsRefused)
{
  TDriver pin(nullptr);
  pin.SetName(QStringLiteral("A"));
  const QByteArray bytes = Save(pin);
  // Cuts the record right after the kind byte, at 100 bytes and one byte before the end. Loading
  // must throw each time instead of accepting a partly read pin.
  for (qsizetype cut : {qsizetype(1), qsizetype(100), bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    TDriver target(nullptr);
    const QByteArray part = bytes.left(cut);
    RecordReader in(part, 1);
    EXPECT_ANY_THROW(target.LoadFromStream(in));
  }
}

TEST_F(DriverPinTest, MirroringTwiceReturnsToTheStart)
{
  TDriver pin(nullptr);
  pin.Place(200, 100, 0, 0);
  // box is the corner of the pin's body and stub the point where it connects. Mirroring moves the
  // body to the other side of the stub, which itself must not move.
  const QPoint box(pin.X, pin.Y), stub(pin.Pins[0]->X, pin.Pins[0]->Y);
  pin.SetMirrored(true);
  // The body now ends 10 to the left of the stub, so its left edge is the stub's x less the width
  // less 10.
  EXPECT_EQ(pin.X, stub.x() - pin.Width - 10);
  EXPECT_EQ(QPoint(pin.Pins[0]->X, pin.Pins[0]->Y), stub);
  // Saved in the mirrored state: loading must restore the flag and the already moved X without
  // moving the body a second time.
  const auto mirrored = Load<TDriver>(Save(pin));
  EXPECT_TRUE(mirrored->Mirrored);
  EXPECT_EQ(mirrored->X, pin.X);
  pin.SetMirrored(false);
  EXPECT_EQ(QPoint(pin.X, pin.Y), box);
  EXPECT_EQ(QPoint(pin.Pins[0]->X, pin.Pins[0]->Y), stub);
}

TEST_F(DriverPinTest, ConnectorIsAlwaysVarWithItsConnectorComment)
{
  TVarDriver link(nullptr);
  EXPECT_EQ(link.Width, 30);
  EXPECT_TRUE(link.Name.isEmpty());
  link.SetName(QStringLiteral("LINK"));
  // Driver and bit are set on purpose to show that a connector ignores them: it keeps answering
  // "var" and 0, and takes its comment from the table's entry for LINK.
  link.SetDriverName(QStringLiteral("SYS_IN"));
  link.SetBitNumber(5);
  EXPECT_EQ(link.GetDriverName(), QStringLiteral("var"));
  EXPECT_EQ(link.GetBitNumber(), 0);
  EXPECT_EQ(link.GetComment(), QStringLiteral("связь схем"));
  EXPECT_TRUE(link.IsConnector());
  const QByteArray bytes = Save(link);
  EXPECT_EQ(quint8(bytes[0]), RecordFormat::KindVarDriver);
  const auto back = Load<TVarDriver>(bytes);
  EXPECT_EQ(back->Name, QStringLiteral("LINK"));
  EXPECT_EQ(back->DriverName, QStringLiteral("var"));
}

TEST_F(DriverPinTest, SignalLinesFollowTheirFormatsOncePerList)
{
  // X1 is bound to bit 5 of DI0, while X2 is left out of the table, so its line must say
  // no_define_driver and 0.
  master.AddDriver(QStringLiteral("DI0"), QStringLiteral("SYS"), 0, 0, 16, 0);
  master.AddBit(QStringLiteral("X1"), QStringLiteral("DI0"), 5, QString());
  TDriver bound(nullptr), twin(nullptr), unbound(nullptr);
  bound.SetName(QStringLiteral("X1"));
  twin.SetName(QStringLiteral("X1"));
  unbound.SetName(QStringLiteral("X2"));
  TVarDriver link(nullptr);
  link.SetName(QStringLiteral("LINK"));
  QStringList lines;
  bound.WriteTranslatorText(lines);
  twin.WriteTranslatorText(lines);
  unbound.WriteTranslatorText(lines);
  link.WriteTranslatorText(lines);
  link.WriteTranslatorText(lines);
  // Five calls leave three lines, because a line already in the list is not added again. Names are
  // padded to 12 characters, and the connector's line consists of its padded name alone.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("X1           DI0 5"), QStringLiteral("X2           no_define_driver 0"),
                                QStringLiteral("LINK        ")}));
}

TEST_F(DriverPinTest, ArrowTakesTheColourOfItsDirection)
{
  struct Case {
    const char* name;
    TColor colour;
  };
  const TInitModule& s = Entitys::Settings();
  // One signal for each direction: A is an input, OUT1 an output, and "lost" is not in the table
  // and so has neither.
  const Case cases[] = {{"A", s.InDriverColor}, {"OUT1", s.OutDriverColor}, {"lost", s.DriverColor}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    Entitys::TCanvas canvas(&image);
    // The pin draws on the canvas of its owner, which is why Show() and Hide() are called without
    // one.
    Entitys::TCanvasOwner owner(&canvas);
    TDriver pin(&owner);
    pin.Place(50, 60, 0, 0);
    pin.SetName(QString::fromLatin1(c.name));
    pin.Show();
    // Samples the middle of the arrow at the height of the stub. The mask drops the alpha byte, so
    // just red, green and blue are compared.
    EXPECT_EQ(image.pixel(pin.X + (pin.Width + 9) / 2, pin.Pins[0]->Y) & 0xFFFFFF, toQColor(c.colour).rgb() & 0xFFFFFF);
    pin.Hide();
    // Hiding must bring back the black the image was filled with.
    EXPECT_EQ(image.pixel(pin.X + (pin.Width + 9) / 2, pin.Pins[0]->Y) & 0xFFFFFF, 0u);
  }
}

TEST_F(DriverPinTest, PrintedArrowIsHatchedOnlyWithADirection)
{
  auto greyPixels = [](const char* name) {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    Entitys::TCanvas canvas(&image);
    // In copy mode the drawn colours replace the white background, so the pixels can be counted by
    // their exact colour.
    canvas.Mode = Entitys::TCanvas::CopyMode::SrcCopy;
    TDriver pin(nullptr);
    pin.Place(50, 60, 0, 0);
    pin.SetName(QString::fromLatin1(name));
    pin.PaintTo(&canvas);
    int grey = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        // Each comparison adds 1 or 0. Grey pixels come from the hatching; the black ones show
        // that the arrow was drawn at all, so a grey count of 0 cannot come from an empty picture.
        grey += (image.pixel(x, y) & 0xFFFFFF) == 0x808080;
        black += (image.pixel(x, y) & 0xFFFFFF) == 0;
      }
    EXPECT_GT(black, 20) << name;
    return grey;
  };
  EXPECT_GT(greyPixels("A"), 0);
  EXPECT_GT(greyPixels("OUT1"), 0);
  EXPECT_EQ(greyPixels("lost"), 0);
}

TEST_F(DriverPinTest, DriverPinDialogLoadsAndAppliesThePin)
{
  ScriptedUi ui;
  TForm5 form;
  TDriver pin(nullptr);
  pin.Place(100, 100, 0, 0);
  pin.SetName(QStringLiteral("C"));
  pin.SetMirrored(true);
  form.LoadFromElement(&pin);
  EXPECT_EQ(form.DrvComboBox->currentText(), QStringLiteral("SYS_IN"));
  EXPECT_TRUE(form.CheckBox1->isChecked());
  // Choosing another signal by name is enough: applying must bring driver, bit and comment along
  // from the table, while the mirroring that was loaded stays.
  form.NameEdit->setEditText(QStringLiteral("OUT1"));
  form.ApplyToElement(&pin);
  EXPECT_EQ(pin.Name, QStringLiteral("OUT1"));
  // Here the pin's stored fields are read, not the Get methods, so the values must really have
  // been written to the pin.
  EXPECT_EQ(pin.DriverName, QStringLiteral("SYS_OUT"));
  EXPECT_EQ(pin.BitNumber, 7);
  EXPECT_EQ(pin.Comment, QStringLiteral("выход"));
  EXPECT_TRUE(pin.Mirrored);
}
