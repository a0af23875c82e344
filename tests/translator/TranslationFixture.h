#pragma once

// Projects built in the test through the model: scheme files written by the
// scheme document, the master drivers table, the real conversion modules,
// and the debug data file loaded into the run-time.

#include "drivers/DriversInfo.h"
#include "model/Driver.h"
#include "platform/ScriptedUi.h"
#include "scheme/Scheme.h"
#include "support/TestSupport.h"
#include "translator/LogFile.h"
#include "translator/LogFileServices.h"
#include "translator/TranslatorHost.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>
#include <vector>

// Readable strings in the messages of failed expectations.
inline void PrintTo(const QString& text, std::ostream* os)
{
  *os << '"' << text.toStdString() << '"';
}

namespace translatortest {

// The master drivers table: input driver IN1 (type DIN = 1, 16 bits) with
// X1 … X8 on bits 0 … 7, output driver OUT1 (type DOUT = 2, 16 bits) with
// Y1 … Y8. Installed for the fixture's lifetime.
class MasterTable
{
public:
  MasterTable();
  ~MasterTable();
  // Adds the types, drivers and bits (the constructor does it once).
  void Fill();
  TDriversInfo info;

private:
  TDriversInfo* m_previous;
};

// Where each signal of the standard table lies in the run-time's memory.
struct Place {
  int byte;
  int bit;
};
Place placeOf(const QString& signal);

// The project as the translator sees it: scheme files in a folder.
class TestProject final : public TTranslatorProject
{
public:
  explicit TestProject(const QString& folder) : m_folder(folder + u'/') {}

  QStringList files;  // bare names in the folder
  int iterations = 1;
  int deviceType = 0;
  int deviceVersion = 0;
  bool convert = false;
  bool toText = false;
  QStringList linked;
  Statistics statistics;

  QString GetProjectDir() const override { return m_folder; }
  QString GetErrorFilePath() const override { return m_folder + QStringLiteral("err.log"); }
  int GetFileCount() const override { return int(files.size()); }
  QString FirstFile() override;
  QString NextFile() override;
  QString GetFullPath(const QString& name, bool scheme) const override;
  void ClearLinkedFiles() override { linked.clear(); }
  void AddLinkedFile(const QString& name) override { linked.append(name); }
  void AddLinkedFiles(const QStringList& names) override { linked += names; }
  int DeviceType() const override { return deviceType; }
  int DeviceVersion() const override { return deviceVersion; }
  int NumIterations() const override { return iterations; }
  bool ConvertToText() const override { return toText; }
  bool Convert() const override { return convert; }
  void SetStatistics(const Statistics& s) override { statistics = s; }

private:
  QString m_folder;
  int m_cursor = 0;
};

// A scheme built element by element: each element gets its own row, driver
// pins and connectors stand beside the pins they are wired to.
class SchemeBuilder
{
public:
  explicit SchemeBuilder(const QString& path);

  template <class T, class... Args> T* add(const QString& name, int number, Args&&... args)
  {
    T* e = m_doc.Insert<T>(std::forward<Args>(args)...);
    place(e, name, number);
    return e;
  }
  // A driver pin (or a connector) of that name wired to the pin.
  Entitys::TDriver* wire(Entitys::TInOut* pin, const QString& signal);
  Entitys::TDriver* connector(Entitys::TInOut* pin, const QString& name);
  // A link between two pins.
  void join(Entitys::TInOut* a, Entitys::TInOut* b);
  void save();
  TScheme& doc() { return m_doc; }

private:
  void place(Entitys::TElement* e, const QString& name, int number);
  Entitys::TDriver* standBeside(Entitys::TDriver* d, Entitys::TInOut* pin, const QString& name);

  TScheme m_doc{nullptr};
  int m_row = 0;
};

// One project in a temporary folder with everything the translation needs
// installed: settings defaults, the master table, the modules, a scripted
// user and a shell that only records.
class TranslationFixture
{
public:
  TranslationFixture();
  ~TranslationFixture();

  QString file(const QString& name) const { return dir.file(name); }
  // A scheme file of the project, to be built and saved by the caller.
  SchemeBuilder scheme(const QString& name);
  void translate(quint8 code = 1, bool askUpload = true);
  QStringList listFile(const QString& name) const;  // decoded lines
  QByteArray debugData() const { return testsupport::readFile(file(QStringLiteral("Debuqvca.dat"))); }

  testsupport::TempDir dir;
  MasterTable master;
  ScriptedUi ui;
  QStringList opened;  // what the shell was asked to open
  TestProject project{dir.path()};
  TLogFile log;

private:
  TLogFileServices m_services{log, [this] { return &project; }};
  Entitys::TTranslatorServices* m_previousServices;
};

}  // namespace translatortest
