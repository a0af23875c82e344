/*
 * Sets up everything a translation needs inside a test and puts the replaced global state back
 * afterwards. The fixture installs its own drivers table, translator services and shell recorder,
 * while the project object hands the translator file names and full paths. A test takes a builder
 * from scheme(), adds elements, wires their pins and saves, and only then calls translate(),
 * because the project passes on files rather than open documents. Results are read back from the
 * project folder.
 */
#include "TranslationFixture.h"

#include "drivers/DriversServices.h"
#include "fsm/FSM.h"
#include "platform/Shell.h"
#include "model/RecordFormat.h"
#include "platform/WinPath.h"
#include "scheme/SchemeKinds.h"
#include "translator/ConversionLibrary.h"

#include <gtest/gtest.h>

namespace translatortest {

MasterTable::MasterTable()
{
  // The current table has to be read before the next line replaces it, since the destructor puts
  // this pointer back.
  m_previous = MasterDriversInfo();
  SetMasterDriversInfo(&info);
  Fill();
}

// Expects a table without these entries. It is public because creating a TProject empties the
// table, after which writeProject calls it again.
void MasterTable::Fill()
{
  EXPECT_EQ(info.AddType(QStringLiteral("DIN"), 1, false), DriversResult::Ok);
  EXPECT_EQ(info.AddType(QStringLiteral("DOUT"), 2, false), DriversResult::Ok);
  EXPECT_GE(info.AddDriver(QStringLiteral("IN1"), QStringLiteral("DIN"), 0, 0, 16, 0), 0);
  EXPECT_GE(info.AddDriver(QStringLiteral("OUT1"), QStringLiteral("DOUT"), 1, 0x10, 16, 0), 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_GE(info.AddBit(QStringLiteral("X%1").arg(i + 1), QStringLiteral("IN1"), i, QStringLiteral("вход %1").arg(i + 1)), 0);
    EXPECT_GE(info.AddBit(QStringLiteral("Y%1").arg(i + 1), QStringLiteral("OUT1"), i, QString()), 0);
  }
}

MasterTable::~MasterTable()
{
  SetMasterDriversInfo(m_previous);
}

// X3 gives byte 0, bit 2 and Y1 gives byte 2, bit 0. A name that does not start with X is taken
// for an output.
Place placeOf(const QString& signal)
{
  // IN1 takes bytes 0 and 1, OUT1 bytes 2 and 3.
  const int bit = signal.mid(1).toInt() - 1;
  return {signal.startsWith(u'X') ? 0 : 2, bit};
}

QString TestProject::FirstFile()
{
  m_cursor = 0;
  return NextFile();
}

QString TestProject::NextFile()
{
  // An empty string marks the end of the list, and further calls keep returning it until FirstFile
  // resets the cursor.
  return m_cursor < files.size() ? files[m_cursor++] : QString();
}

QString TestProject::GetFullPath(const QString& name, bool scheme) const
{
  if (!scheme)
    return QString();
  // Only the file-name parts are compared, so a name that carries a folder still matches; an
  // unknown name gives an empty string.
  for (const QString& f : files) {
    if (WinPath::fileName(f) == WinPath::fileName(name))
      return m_folder + f;
  }
  return QString();
}

SchemeBuilder::SchemeBuilder(const QString& path)
{
  m_doc.SetFileName(path);
}

void SchemeBuilder::place(Entitys::TElement* e, const QString& name, int number)
{
  e->Name = name;
  e->Number = number;
  // Successive elements are moved down by 100, 400, 700 and so on. Driver pins do not use up a
  // row.
  e->MoveBy(400, 100 + 300 * m_row++);
}

Entitys::TDriver* SchemeBuilder::standBeside(Entitys::TDriver* d, Entitys::TInOut* pin, const QString& name)
{
  d->Name = name;
  // The driver's own pin sits at (0, 10) of it: put it level with the pin,
  // apart from it, and draw a straight link between the two.
  Entitys::TInOut* own = d->Pins.first();
  const int x = pin->Direction == 0 ? pin->GetX() - 150 : pin->GetX() + 150;
  // With the pin at (400, 120) and Direction 0, x is 250: the driver moves by (250, 110), its own
  // pin lands on (250, 120) and the link is level. The link must be added after the move because
  // it reads the new position.
  d->MoveBy(x - own->GetX(), pin->GetY() - own->GetY());
  m_doc.AddLink(pin->GetX(), pin->GetY(), own->GetX(), own->GetY());
  return d;
}

Entitys::TDriver* SchemeBuilder::wire(Entitys::TInOut* pin, const QString& signal)
{
  return standBeside(m_doc.Insert<Entitys::TDriver>(), pin, signal);
}

Entitys::TDriver* SchemeBuilder::connector(Entitys::TInOut* pin, const QString& name)
{
  return standBeside(m_doc.Insert<Entitys::TVarDriver>(), pin, name);
}

void SchemeBuilder::join(Entitys::TInOut* a, Entitys::TInOut* b)
{
  // Two straight links through a corner, so that no link crosses an element.
  const int cornerX = a->GetX() + (b->GetX() - a->GetX()) / 2;
  m_doc.AddLink(a->GetX(), a->GetY(), cornerX, a->GetY());
  m_doc.AddLink(cornerX, a->GetY(), cornerX, b->GetY());
  m_doc.AddLink(cornerX, b->GetY(), b->GetX(), b->GetY());
}

void SchemeBuilder::save()
{
  ASSERT_TRUE(m_doc.SaveToFile());
}

void installDriverPinKinds()
{
  SchemeKinds::Install(RecordFormat::KindDriver,
                       [](Entitys::TEntityOwner* owner) -> Entitys::TEntity* { return new Entitys::TDriver(owner); });
  SchemeKinds::Install(RecordFormat::KindVarDriver,
                       [](Entitys::TEntityOwner* owner) -> Entitys::TEntity* { return new Entitys::TVarDriver(owner); });
  TFSM::InstallKind();
}

TranslationFixture::TranslationFixture()
{
  installDriverPinKinds();
  ConversionLibrary::SetModuleFolder(QStringLiteral(VELKATOR_CONVLIB_DIR));
  Shell::setRecorder([this](Shell::Verb, const QString& target) {
    opened.append(target);
    return true;
  });
  m_previousServices = Entitys::SetTranslatorServices(&m_services);
}

TranslationFixture::~TranslationFixture()
{
  // The services and the recorder refer to members of this fixture, so they are detached here,
  // before those members are destroyed.
  Entitys::SetTranslatorServices(m_previousServices);
  Shell::setRecorder({});
  ConversionLibrary::SetModuleFolder(QString());
}

SchemeBuilder TranslationFixture::scheme(const QString& name)
{
  // The order of scheme() calls is the order in which the project lists its files.
  project.files.append(name);
  return SchemeBuilder(file(name));
}

void TranslationFixture::translate(quint8 code, bool askUpload)
{
  log.TranslateProject(&project, code, askUpload);
}

QStringList TranslationFixture::listFile(const QString& name) const
{
  return TLogFile::BytesToList(testsupport::readFile(file(name)));
}

}  // namespace translatortest
