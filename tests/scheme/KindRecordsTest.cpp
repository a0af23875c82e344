#include "model/CaseElements.h"
#include "model/LogicElements.h"
#include "model/OptionsList.h"
#include "model/RecordFormat.h"
#include "platform/RecordIO.h"
#include "scheme/ElementKinds.h"
#include "scheme/SchemeKinds.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <memory>

using namespace Entitys;

namespace {

QByteArray recordOf(TEntity& e)
{
  QByteArray bytes;
  RecordWriter out(bytes);
  e.SaveToStream(out);
  return bytes;
}

// The kind byte is read by the document before the entity reads the rest.
QByteArray reread(quint8 kind, bool clipboard, const QByteArray& record)
{
  std::unique_ptr<TEntity> e(SchemeKinds::Create(kind, clipboard, nullptr));
  if (!e)
    return "no class";
  RecordReader in(record, 1);
  e->LoadFromStream(in);
  EXPECT_TRUE(in.atEnd()) << "stopped at " << in.pos() << " of " << in.size();
  return recordOf(*e);
}

// Everything a record carries beyond the pins, set to values no new element has.
void edit(TElement& e)
{
  e.Place(40, 60, 0, 0);
  e.Number = 7;
  e.Mirrored = true;
  e.Name = QStringLiteral("Элемент");
  for (TInOut* pin : e.Pins)
    pin->Inverse = !pin->Inverse;
  e.Pins.last()->Name = QStringLiteral("last@1");
  if (auto* timer = dynamic_cast<TTimerBase*>(&e))
    timer->Time = 375;
  if (auto* jump = dynamic_cast<TGotoElement*>(&e)) {
    jump->TargetScheme = QStringLiteral("Схема");
    jump->TargetElement = QStringLiteral("START");
    jump->ToElement = true;
  }
  if (auto* table = dynamic_cast<TCaseElement*>(&e)) {
    table->Options().SetCount(2);
    table->Options().SetValue(5);
    table->Options().SetOutput(-7);
    table->Options().DefaultOutput = 3;
  }
  if (auto* masked = dynamic_cast<TCaseMaskElement*>(&e)) {
    masked->Masks().SetCount(1);
    masked->Masks().SetMask(15);
  }
}

qint32 i32At(const QByteArray& bytes, int at)
{
  RecordReader in(bytes, at);
  return in.readI32();
}

void setI32(QByteArray& bytes, int at, qint32 v)
{
  QByteArray field;
  RecordWriter(field).writeI32(v);
  bytes.replace(at, 4, field);
}

QString digest(const QByteArray& bytes)
{
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(8));
}

}  // namespace

// The records every kind writes: made by the insert command at two pitches
// and by its preview, edited, read back as saved, read back with another
// stored pitch, copied by the element copy and read from the clipboard. Each
// case is pinned by the digest of the bytes it gave when the test was
// written: every file the program saves holds these records.
TEST(KindRecords, EveryKindWritesTheBytesItAlwaysWrote)
{
  struct Case {
    const char* kind;
    quint8 clipboardKind;  // the byte the clipboard reader also takes; 0: the written one
    const char* digests;   // new, pitched, preview, edited, reread, repitched, copied, clipboard
  };
  const Case cases[ElementKinds::kCount] = {
      {"and", 0, "7d90f399 49b8f9f2 950418d6 945f79e5 945f79e5 6ed02c55 945f79e5 945f79e5"},
      {"or", 0, "ddceb9dc 3e1d4398 021452a3 602c1e25 602c1e25 3946d306 602c1e25 602c1e25"},
      {"xor", RecordFormat::KindXor, "a84dfca7 4f57e496 19902a10 e819a8dc e819a8dc 0a2e49cd e819a8dc e819a8dc"},
      {"trigger", 0, "5e50c18b bb4a5aab a2e804db 400b1bb3 400b1bb3 fab09825 400b1bb3 400b1bb3"},
      {"timer", 0, "e07180a8 fbab7495 44c0c568 d31c6957 d31c6957 d4716a6c d31c6957 d31c6957"},
      {"predtimer", 0, "72f5f958 f08aa9ce d9b69a1f ce862ff0 ce862ff0 0045ae2d ce862ff0 ce862ff0"},
      {"dtrigger", RecordFormat::KindDTrigger, "a0c9be06 b0136b5d b335edd4 7c97639a 7c97639a 02234d56 7c97639a 7c97639a"},
      {"cnt", 0, "0be008d8 c5e609ae cc5c31ad f767b527 f767b527 ec9bd0ec f767b527 f767b527"},
      {"dcd", 0, "933a1b94 f1ff7d32 3901bdbb 3daf75ea 56fecd93 b1a43960 56fecd93 56fecd93"},
      {"drstrigger", 0, "8a686a59 1498a681 154c0b1c 193d9269 193d9269 d6f854ce 193d9269 193d9269"},
      {"d8trigger", 0, "3ae034a1 752e494d d83704d2 9e40e36f 9e40e36f 56aa3638 9e40e36f 9e40e36f"},
      {"d8rscnt", 0, "5312a758 84e823ee 6576b067 a26b6841 a26b6841 7ba24a74 a26b6841 a26b6841"},
      {"cbyte", 0, "20907598 e0526f9e e9ebda25 2191d13c 2191d13c 7789d4f4 2191d13c 2191d13c"},
      {"cdec", 0, "2512c8f7 790af2b3 50385f1b 3e462a89 3e462a89 56646d41 3e462a89 3e462a89"},
      {"rcnt", 0, "5216de02 6b8692ed 1ea5702f 2eee1b30 1b69c5bf 3510e30c 1b69c5bf 1b69c5bf"},
      {"cdec16", 0, "3f0a69ae c428f06d fcdfed92 7033fa7a 7033fa7a 65f0f819 7033fa7a 7033fa7a"},
      {"cMask", 0, "0e6a65da f10ff48e 6857b548 11bfa67a 11bfa67a 2c953130 11bfa67a 11bfa67a"},
      {"cDiap", 0, "1779556a 58b4e00b 735a8223 db28219f db28219f 55c2fcf3 db28219f db28219f"},
      {"commut", 0, "d4e3d6bd 942e6c91 acc8cadd 90ab351b 753c8d76 0484524c 753c8d76 753c8d76"},
      {"filter", 0, "ae8923b1 dbee6766 aec96a65 232a6247 232a6247 9af4e371 232a6247 232a6247"},
      {"ifgoto", 0, "09787440 09787440 09787440 f59bcaf4 10a1f741 3f7f36d8 10a1f741 10a1f741"},
  };
  for (int k = 0; k < ElementKinds::kCount; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.kind);
    std::unique_ptr<TElement> made(ElementKinds::Make(k, nullptr, 3, 250, 1, false));
    std::unique_ptr<TElement> pitched(ElementKinds::Make(k, nullptr, 5, 120, 3, false));
    std::unique_ptr<TElement> preview(ElementKinds::Make(k, nullptr, 2, 0, 2, true));
    ASSERT_TRUE(made && pitched && preview);
    EXPECT_EQ(made->Type, QLatin1String(c.kind));
    QStringList got = {digest(recordOf(*made)), digest(recordOf(*pitched)), digest(recordOf(*preview))};

    edit(*pitched);
    const QByteArray edited = recordOf(*pitched);
    const auto kind = quint8(edited[0]);
    got << digest(edited) << digest(reread(kind, false, edited));

    // The record's pitch field no longer matches its pins, its height is off.
    QByteArray repitched = edited;
    const int block = kind == RecordFormat::KindElement ? 1 : 2;
    setI32(repitched, block + RecordFormat::kElemPitch, 2);
    setI32(repitched, block + RecordFormat::kElemHeight, i32At(edited, block + RecordFormat::kElemHeight) + 5);
    got << digest(reread(kind, false, repitched));

    std::unique_ptr<TElement> copy(ElementKinds::MakeCopyOf(*pitched, nullptr));
    ASSERT_NE(copy, nullptr);
    RecordReader in(edited, 1);
    copy->LoadFromStream(in);
    EXPECT_TRUE(in.atEnd());
    got << digest(recordOf(*copy));

    const quint8 clipboardKind = c.clipboardKind ? c.clipboardKind : kind;
    QByteArray clipped = edited;
    clipped[0] = char(clipboardKind);
    got << digest(reread(clipboardKind, true, clipped));

    EXPECT_EQ(got.join(QLatin1Char(' ')).toStdString(), c.digests);
  }
}
