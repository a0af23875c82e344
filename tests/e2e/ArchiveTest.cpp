// The project's archives as users meet them in the program: the packed data
// file that Ctrl+F9 leaves, the sources packing that it and the upload to the
// CNC run, the folder packing and the unpacking from the frame's menu, the
// statistics and the additional documents.
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"
#include "support/ZipWriter.h"

#include "app/Main.h"
#include "app/MainTranslate.h"
#include "app/MenuItem.h"
#include "app/ProgressCheck.h"
#include "app/fmChooseDirUnZip.h"
#include "app/fmStat.h"
#include "model/LogicElements.h"
#include "model/Driver.h"
#include "platform/Archiver.h"
#include "platform/Cp1251.h"
#include "platform/ProcessRunner.h"
#include "platform/ZipListing.h"
#include "scheme/Scheme.h"
#include "scheme/Symbol.h"
#include "settings/InitApp.h"
#include "translator/LogFile.h"
#include "translator/PackedDataFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QString sevenZip()
{
  return QStandardPaths::findExecutable(QStringLiteral("7za"));
}

// Every entry of a folder, hidden ones too, sorted.
QStringList entriesOf(const QString& folder)
{
  QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  names.sort();
  return names;
}

QStringList sorted(QStringList list)
{
  list.sort();
  return list;
}

class Archives : public testsupport::ProgramFixture
{
protected:
  // Ctrl+F9 in the frame; the translation ends with its success notice.
  void translate()
  {
    activate();
    ui.messages.clear();
    press(Qt::Key_F9, Qt::ControlModifier);
    EXPECT_TRUE(ui.texts().contains(QStringLiteral("Трансляция прошла успешно.")))
        << ui.texts().join(u'\n').toStdString();
    activate();
  }

  void activate()
  {
    EXPECT_TRUE(testsupport::activateAsUser(&frame()));
    settle();
  }

  // "Распаковать проект" from the menu: the packed file in the open dialog,
  // the folder typed into the folder form (or chosen through its browse
  // button), OK.
  void unpack(const QString& packed, const QString& folder, bool browse = false)
  {
    ui.fileNames.push_back(packed);
    ui.dialogs.push_back([this, folder, browse](QDialog& dialog) {
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("DirectoryEdit1"));
      EXPECT_NE(edit, nullptr);
      if (!edit)
        return dialog.reject();
      if (browse) {
        ui.fileNames.push_back(folder);
        auto* button = dialog.findChild<QToolButton*>(QStringLiteral("BrowseBtn"));
        EXPECT_NE(button, nullptr);
        if (button)
          QTest::mouseClick(button, Qt::LeftButton);
      } else {
        edit->setText(folder);
      }
      dialog.accept();
    });
    activate();
    choose(frame().UnZipAction);
  }

  // A new project in a folder of its own, opened through the frame: the
  // sample's drivers table and the scheme files named (copies of a sample
  // scheme unless they exist already), listed in that order.
  void openNewProject(const QString& folder, const QString& name, const QStringList& schemes,
                      const QStringList& listed = {}, const QString& table = QStringLiteral("sample.btb"))
  {
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(QDir(folder).filePath(table)).path()));
    ASSERT_TRUE(QFile::copy(projectFile(QStringLiteral("sample.btb")), QDir(folder).filePath(table)));
    for (const QString& scheme : schemes) {
      const QString path = QDir(folder).filePath(scheme);
      ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
      if (!QFileInfo::exists(path)) {
        ASSERT_TRUE(QFile::copy(projectFile(QStringLiteral("Ввод.qvs")), path));
      }
    }
    QString text = QStringLiteral("[Project]\r\nName=") + name + QStringLiteral("\r\nBitTable=") + table +
                   QStringLiteral("\r\n[Files]\r\n");
    const QStringList entries = listed.isEmpty() ? schemes : listed;
    for (int i = 0; i < entries.size(); ++i)
      text += entries[i] + u'=' + QString::number(i) + QStringLiteral("\r\n");
    const QString file = QDir(folder).filePath(QStringLiteral("проект.qvp"));
    ASSERT_TRUE(testsupport::writeFile(file, Cp1251::encode(text)));
    ui.fileNames.push_back(file);
    activate();
    choose(frame().OpenProjectAction);
    ASSERT_NE(frame().Project, nullptr);
    ASSERT_EQ(QFileInfo(frame().Project->FileName), QFileInfo(file)) << ui.texts().join(u'\n').toStdString();
  }

  // What the translate command and the upload to the CNC call.
  QString packSources()
  {
    ui.messages.clear();
    return translateHooks().packProjectSources(frame(), frame().Project->Name, false);
  }

  static QStringList namesIn(const QString& archive)
  {
    QList<ZipListing::Entry> entries;
    const Archiver::Outcome outcome = Archiver(sevenZip()).list(archive, entries);
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    QStringList names;
    for (const ZipListing::Entry& e : entries)
      names << e.path;
    return sorted(names);
  }

  // A symbol file with one AND element between two connectors.
  static void writeSymbol(const QString& path)
  {
    TScheme inner(nullptr);
    inner.SetFileName(path);
    auto* a = inner.Insert<Entitys::TAndElement>();
    a->Place(100, 100, 0, 0);
    a->Number = 1;
    auto* in = inner.Insert<Entitys::TVarDriver>();
    in->Name = QStringLiteral("IN");
    in->Number = 2;
    in->Place(500, 500, 0, 0);
    ASSERT_TRUE(inner.SaveAsSymbol(path));
  }

  // A scheme holding one element of that symbol.
  static void writeSchemeWithSymbol(const QString& path, const QString& symbol)
  {
    TScheme doc(nullptr);
    doc.SetFileName(path);
    auto* s = doc.Insert<TSymbol>();
    s->Name = QStringLiteral("S");
    s->Number = 1;
    s->Place(1000, 1000, 0, 0);
    s->LoadSymbolFile(symbol);
    ASSERT_TRUE(doc.SaveToFile());
  }

  // A file holding the sources archive of the sample project's translation.
  QString translatedPackedFile()
  {
    translate();
    return projectFile(QString::fromUtf16(PackedDataFile::kFileName));
  }

  const QStringList sampleSources = {QStringLiteral("sample.btb"), QStringLiteral("sample.qvp"),
                                     QStringLiteral("Ввод.qvs"), QStringLiteral("Выход.qvs"),
                                     QStringLiteral("Логика.qvs"), QStringLiteral("Автомат.qvs"),
                                     QStringLiteral("Автомат.fsm")};
};

}  // namespace

TEST_F(Archives, ControlF9LeavesThePackedDataFileAndUnpackingGivesBackTheSameBytes)
{
  const QString packed = translatedPackedFile();
  ASSERT_TRUE(QFileInfo::exists(packed));
  const QByteArray bytes = testsupport::readFile(packed);
  const QByteArray data = testsupport::readFile(projectFile(QStringLiteral("qvca.dat")));
  ASSERT_FALSE(data.isEmpty());
  EXPECT_EQ(bytes.left(data.size()), data);
  const QString archive = projectFile(frame().Project->Name + QStringLiteral(".zip"));
  EXPECT_EQ(bytes, testsupport::packedDataFile(data, testsupport::readFile(archive)));
  EXPECT_EQ(namesIn(archive), sorted(sampleSources));
  EXPECT_EQ(frame().StatusText(1), QStringLiteral("Архив проекта был успешно создан."));

  const QString target = dir.file(QStringLiteral("Распакованный проект"));
  ASSERT_TRUE(QDir().mkpath(target));
  ui.messages.clear();
  unpack(packed, target, true);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Архив был успешно распакован.")});
  EXPECT_EQ(ui.dialogTitles.mid(ui.dialogTitles.size() - 3),
            (QStringList{QStringLiteral("Открыть файл данных для распаковки проекта"),
                         QStringLiteral("Выберите директорию для распаковки проекта"),
                         QStringLiteral("Выберите директорию для распаковки проекта")}));
  EXPECT_EQ(entriesOf(target), sorted(sampleSources));
  for (const QString& name : sampleSources) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(testsupport::readFile(QDir(target).filePath(name)), testsupport::readFile(projectFile(name)));
  }

  // The unpacked project opens and translates as the original did.
  ui.fileNames.push_back(QDir(target).filePath(QStringLiteral("sample.qvp")));
  activate();
  choose(frame().OpenProjectAction);
  ASSERT_EQ(QFileInfo(frame().Project->FileName).absolutePath(), QFileInfo(target).absoluteFilePath());
  translate();
  EXPECT_EQ(testsupport::readFile(QDir(target).filePath(QStringLiteral("qvca.dat"))), data);
}

TEST_F(Archives, EachTranslationPacksAFreshArchive)
{
  // An archive of the project's name left from before, holding a scheme that
  // the project no longer has.
  const QString archive = projectFile(frame().Project->Name + QStringLiteral(".zip"));
  testsupport::ZipWriter old;
  old.add("Удалённая.qvs", "old scheme");
  ASSERT_TRUE(testsupport::writeFile(archive, old.bytes()));
  translate();
  EXPECT_EQ(namesIn(archive), sorted(sampleSources));
  EXPECT_EQ(entriesOf(projectDir()).filter(QStringLiteral(".zip")), QStringList{QFileInfo(archive).fileName()});
}

TEST_F(Archives, TheSourcesHoldEverySymbolOnceAndNamesAsTheyAre)
{
  // Two schemes use one symbol; one of them is listed twice; a scheme's name
  // is a pattern and the project's a switch; a file the pattern would match
  // lies beside them. No translation has run.
  const QString folder = dir.file(QStringLiteral("символы"));
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_NO_FATAL_FAILURE(writeSymbol(QDir(folder).filePath(QStringLiteral("знак.qvy"))));
  ASSERT_NO_FATAL_FAILURE(
      writeSchemeWithSymbol(QDir(folder).filePath(QStringLiteral("*.qvs")), QDir(folder).filePath("знак.qvy")));
  ASSERT_NO_FATAL_FAILURE(writeSchemeWithSymbol(QDir(folder).filePath(QStringLiteral("схема один.qvs")),
                                                QDir(folder).filePath("знак.qvy")));
  ASSERT_TRUE(testsupport::writeFile(QDir(folder).filePath(QStringLiteral("чужая.qvs")), "not in the project"));
  ASSERT_NO_FATAL_FAILURE(openNewProject(folder, QStringLiteral("-x"), {"*.qvs", "схема один.qvs"},
                                         {"*.qvs", "схема один.qvs", QDir(folder).filePath("*.qvs")}));

  const QString archive = packSources();
  EXPECT_EQ(archive, QDir(folder).filePath(QStringLiteral("-x.zip")));
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
  EXPECT_EQ(namesIn(archive),
            sorted({"*.qvs", "схема один.qvs", "знак.qvy", "проект.qvp", "sample.btb"}));
  // Three listed schemes and one symbol before the project and table files.
  EXPECT_EQ(ProgressCheck->GetMax(), 3 + 1 + 20);
  EXPECT_FALSE(ProgressCheck->isVisible());
  EXPECT_FALSE(ProgressCheck->JvLabel1->isVisible());
  EXPECT_EQ(frame().StatusText(1), QStringLiteral("Архив проекта был успешно создан."));

  // The success notice only when asked for.
  ui.messages.clear();
  EXPECT_EQ(translateHooks().packProjectSources(frame(), frame().Project->Name, true), archive);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Архив проекта был успешно создан.")});
}

TEST_F(Archives, TheSourcesOfProjectsOfEverySize)
{
  // A project without schemes packs its own file and its table.
  const QString empty = dir.file(QStringLiteral("пустой"));
  ASSERT_NO_FATAL_FAILURE(openNewProject(empty, QStringLiteral("Пустой проект"), {}));
  QString archive = packSources();
  EXPECT_EQ(archive, QDir(empty).filePath(QStringLiteral("Пустой проект.zip")));
  EXPECT_EQ(namesIn(archive), sorted({"проект.qvp", "sample.btb"}));
  EXPECT_EQ(ProgressCheck->GetMax(), 20);

  // 21 schemes with the project and the table: 23 files.
  QStringList schemes;
  for (int i = 1; i <= 21; ++i)
    schemes << QStringLiteral("схема %1.qvs").arg(i, 2, 10, QChar(u'0'));
  const QString big = dir.file(QStringLiteral("большой"));
  ASSERT_NO_FATAL_FAILURE(openNewProject(big, QStringLiteral("../Большой"), schemes));
  archive = packSources();
  // The name cannot lead the archive out of the project folder.
  EXPECT_EQ(archive, QDir(big).filePath(QStringLiteral(".._Большой.zip")));
  EXPECT_EQ(namesIn(archive).size(), 23);
  EXPECT_EQ(ProgressCheck->GetMax(), 21 + 20);
  EXPECT_EQ(ProgressCheck->GetProgress(), 21 + 20);
}

TEST_F(Archives, APackingThatCannotSucceedSaysWhyAndKeepsTheLastArchive)
{
  // An archiver that fails, on the sample project.
  const QString sample = projectFile(frame().Project->Name + QStringLiteral(".zip"));
  ASSERT_TRUE(testsupport::writeFile(sample, "the last archive"));
  const QString failing = dir.file(QStringLiteral("failing 7za"));
  ASSERT_TRUE(testsupport::writeFile(failing, "#!/bin/sh\necho 'ERROR: disk full'\nexit 2\n"));
  ASSERT_TRUE(QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  InitModule->ArchiverFile = failing;
  EXPECT_EQ(packSources(), QString());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("ERROR: disk full"))) << ui.lastText().toStdString();
  EXPECT_NE(frame().StatusText(1), QStringLiteral("Архив проекта был успешно создан."));
  EXPECT_EQ(testsupport::readFile(sample), QByteArray("the last archive"));

  // No archiver at all.
  InitModule->ArchiverFile = dir.file(QStringLiteral("no such 7za"));
  EXPECT_EQ(packSources(), QString());
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                            "Не найден файл архиватора 7za.exe. Выберите путь к файлу в настройках Велкатора")});
  activate();
  ui.messages.clear();
  choose(frame().ZipAction);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(
                            "Не найден файл архиватора 7za.exe. Выберите путь к файлу в настройках (вкладка \"Файлы\")")});
  ui.messages.clear();
  choose(frame().UnZipAction);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Не найден файл архиватора 7za.exe. \n Выберите путь к файлу в меню "
                                                   "\"Конфигурация\" -> Настройки -> вкладка \"Файлы\"")});

  // Two files of one name from two folders: a scheme, and the drivers table
  // that another folder holds under the same name.
  InitModule->ArchiverFile = QStringLiteral("7za.exe");
  const QString folder = dir.file(QStringLiteral("конфликт"));
  ASSERT_NO_FATAL_FAILURE(openNewProject(folder, QStringLiteral("Проект"), {"a.qvs"}, {}, QStringLiteral("таблицы/a.qvs")));
  const QString archive = QDir(folder).filePath(QStringLiteral("Проект.zip"));
  ASSERT_TRUE(testsupport::writeFile(archive, "the last archive"));
  EXPECT_EQ(packSources(), QString());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.lastText().contains(QDir(folder).filePath(QStringLiteral("a.qvs")))) << ui.lastText().toStdString();
  EXPECT_TRUE(ui.lastText().contains(QDir(folder).filePath(QStringLiteral("таблицы/a.qvs"))));
  EXPECT_EQ(testsupport::readFile(archive), QByteArray("the last archive"));
}

TEST_F(Archives, TheDefaultArchiverBesideTheProgramPacksWithoutOneOnThePath)
{
  const QString installed = sevenZip();
  ASSERT_FALSE(installed.isEmpty()) << "7za is installed by scripts/setup";
  const QString program = dir.file(QStringLiteral("папка программы"));
  const QString emptyPath = dir.file(QStringLiteral("пустой путь"));
  ASSERT_TRUE(QDir().mkpath(program));
  ASSERT_TRUE(QDir().mkpath(emptyPath));
  ASSERT_EQ(InitModule->ArchiverFile, QStringLiteral("7za.exe"));
  // Whatever happens below, the next tests find PATH and the program's
  // folder as they were.
  struct Restore {
    QByteArray path = qgetenv("PATH");
    ~Restore()
    {
      qputenv("PATH", path);
      Archiver::setProgramFolder(QString());
    }
  } restore;
  Archiver::setProgramFolder(program);
  qputenv("PATH", emptyPath.toLocal8Bit());
  const QString packed = projectFile(QString::fromUtf16(PackedDataFile::kFileName));
  for (const QString& name : {QStringLiteral("7za"), QStringLiteral("7za.exe")}) {
    SCOPED_TRACE(name.toStdString());
    for (const QString& old : QDir(program).entryList(QDir::Files | QDir::System))
      ASSERT_TRUE(QFile::remove(QDir(program).filePath(old)));
    ASSERT_TRUE(QFile::link(installed, QDir(program).filePath(name)));

    const QString folderArchive = projectFile(frame().Project->Name + QStringLiteral("_all.zip"));
    QFile::remove(folderArchive);
    activate();
    ui.messages.clear();
    choose(frame().ZipAction);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Папка с проектом была упакована в файл ") +
                                      QFileInfo(folderArchive).fileName()});
    EXPECT_TRUE(QFileInfo::exists(folderArchive));
    QFile::remove(folderArchive);

    QFile::remove(packed);
    translate();
    EXPECT_TRUE(QFileInfo::exists(packed));
    EXPECT_FALSE(ui.texts().join(u'\n').contains(QStringLiteral("Не найден файл архиватора")))
        << ui.texts().join(u'\n').toStdString();
  }
}

TEST_F(Archives, ATranslationWhosePackingFailsDropsTheLastPackedDataFile)
{
  const QString packed = translatedPackedFile();
  ASSERT_TRUE(QFileInfo::exists(packed));
  const QByteArray data = testsupport::readFile(projectFile(QStringLiteral("qvca.dat")));

  // The archiver fails on the next translation: the packed file left from
  // the first one would carry its data file and its sources on.
  const QString failing = dir.file(QStringLiteral("failing 7za"));
  ASSERT_TRUE(testsupport::writeFile(failing, "#!/bin/sh\necho 'ERROR: disk full'\nexit 2\n"));
  ASSERT_TRUE(QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  InitModule->ArchiverFile = failing;
  translate();
  EXPECT_FALSE(QFileInfo::exists(packed));
  EXPECT_EQ(testsupport::readFile(projectFile(QStringLiteral("qvca.dat"))), data) << "the data file stays";
  const QString said = QStringLiteral("Архив исходников не был создан, поэтому удалён файл ") + packed +
                       QStringLiteral(" прошлой трансляции: в нём были старые данные и старые исходники.");
  const QStringList texts = ui.texts();
  ASSERT_GE(texts.size(), 2) << texts.join(u'\n').toStdString();
  EXPECT_TRUE(texts[texts.size() - 2].contains(QStringLiteral("ERROR: disk full"))) << texts.join(u'\n').toStdString();
  EXPECT_EQ(texts.last().toStdString(), said.toStdString());
  EXPECT_TRUE(frame().LogFile->Log.contains(said));
  EXPECT_TRUE(testsupport::readFile(QFileInfo(frame().Project->GetErrorFilePath()).absoluteFilePath())
                  .contains(Cp1251::encode(said)));

  // Without a packed file from before, a failing packing has nothing more
  // to say.
  translate();
  EXPECT_FALSE(ui.texts().join(u'\n').contains(QStringLiteral("прошлой трансляции"))) << ui.texts().join(u'\n').toStdString();
}

TEST_F(Archives, TheFolderPackingLeavesZipFilesAndLinksOut)
{
  ASSERT_TRUE(QDir(projectDir()).mkpath(QStringLiteral("Документы/Старые")));
  ASSERT_TRUE(testsupport::writeFile(projectFile(QStringLiteral("Документы/Старые/план.txt")), "plan"));
  ASSERT_TRUE(testsupport::writeFile(projectFile(QStringLiteral("Документы/архив.ZIP")), "zip"));
  ASSERT_TRUE(testsupport::writeFile(projectFile(QStringLiteral("старый.zip")), "zip"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), projectFile(QStringLiteral("наружу"))));
  const QString archive = projectFile(frame().Project->Name + QStringLiteral("_all.zip"));
  testsupport::ZipWriter old;
  old.add("Проект станка/Удалённая.qvs", "old scheme");
  ASSERT_TRUE(testsupport::writeFile(archive, old.bytes()));

  activate();
  ui.messages.clear();
  choose(frame().ZipAction);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Папка с проектом была упакована в файл ") +
                                     QFileInfo(archive).fileName()});
  QStringList expected;
  for (const QString& name : sampleSources)
    expected << QStringLiteral("Проект станка/") + name;
  expected << QStringLiteral("Проект станка/Документы/Старые/план.txt");
  QStringList files;
  QList<ZipListing::Entry> entries;
  ASSERT_TRUE(Archiver(sevenZip()).list(archive, entries).ok);
  for (const ZipListing::Entry& e : entries) {
    if (!e.folder)
      files << e.path;
  }
  EXPECT_EQ(sorted(files), sorted(expected));
  EXPECT_EQ(ProgressCheck->GetMax(), 35);
  EXPECT_FALSE(ProgressCheck->isVisible());
}

TEST_F(Archives, HostileArchivesAreRefusedAndTouchNothing)
{
  const QString made = dir.file(QStringLiteral("made by 7za"));
  ASSERT_TRUE(QDir().mkpath(made + QStringLiteral("/link")));
  ASSERT_TRUE(testsupport::writeFile(made + QStringLiteral("/secret.txt"), "secret"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), made + QStringLiteral("/link/passwd")));
  auto byArchiver = [&](const QStringList& arguments) {
    const QString archive = made + QStringLiteral("/out.zip");
    QFile::remove(archive);
    const auto result = ProcessRunner::run(sevenZip(), QStringList{"a", "-tzip", archive} + arguments,
                                           made);
    EXPECT_TRUE(result.succeeded()) << result.output.toStdString();
    const QByteArray bytes = testsupport::readFile(archive);
    QFile::remove(archive);
    return bytes;
  };
  auto stored = [](const QByteArray& name, qint64 claimed = -1) {
    testsupport::ZipWriter zip;
    zip.add("fine.qvs", "fine");
    zip.add(name, "hostile", 0100644, claimed);
    return zip.bytes();
  };
  testsupport::ZipWriter many;
  for (int i = 0; i <= ZipListing::kMaxEntries; ++i)
    many.add(QByteArray::number(i), QByteArray());
  const QString outside = dir.file(QStringLiteral("outside"));

  const QString badName = QStringLiteral("Недопустимое имя в архиве: ");
  const QString notPlain = QStringLiteral(" в архиве - не обычный файл.");
  const struct {
    const char* name;
    QByteArray archive;
    QString why;  // a part of the reason the message gives
  } cases[] = {
      {"parent folder", stored("../x"), badName + QStringLiteral("../x")},
      {"absolute", stored(outside.toUtf8()), badName + outside},
      // Listed with "_" in place of the line break, written with it.
      {"line break", stored("a\nb"), QStringLiteral("Недопустимый файл в архиве: a\nb")},
      {"backslash", stored("..\\x"), badName + QStringLiteral("..\\x")},
      {"link", byArchiver({"-snl", "link", "secret.txt"}), QStringLiteral("link/passwd") + notPlain},
      {"link entry", [] {
         testsupport::ZipWriter zip;
         zip.add("passwd", "/etc/passwd", 0120777);
         return zip.bytes();
       }(), QStringLiteral("passwd") + notPlain},
      {"encrypted", byArchiver({"-pletmein", "secret.txt"}), QStringLiteral("Файл secret.txt в архиве зашифрован.")},
      {"too many entries", many.bytes(), QStringLiteral("В архиве больше 10000 файлов.")},
      {"larger than the disk", [] {
         // A thousand entries that claim 4 GB each.
         testsupport::ZipWriter zip;
         for (int i = 0; i < 1000; ++i)
           zip.add("big" + QByteArray::number(i), "x", 0100644, qint64(0xFFFFFFF0));
         return zip.bytes();
       }(), QStringLiteral("Недостаточно места на диске: нужно 4294967280000 байт")},
      {"no zip", QByteArray(300, 'z'), QStringLiteral("Архиватор завершился с кодом 2:")},
  };
  const QStringList around = entriesOf(dir.path());
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString packed = dir.file(QStringLiteral("hostile %1/qvcaarc.dat").arg(n));
    const QString target = dir.file(QStringLiteral("target %1").arg(n++));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(packed).path()));
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(testsupport::writeFile(packed, testsupport::packedDataFile("DATA", c.archive)));
    // A file of the user's that bears the name the unpacking once used.
    ASSERT_TRUE(testsupport::writeFile(QDir(target).filePath(QStringLiteral("qvcadat.zip")), "the user's"));

    ui.messages.clear();
    unpack(packed, target);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Архив не был распакован из qvcadat.zip\n")))
        << ui.lastText().toStdString();
    EXPECT_TRUE(ui.lastText().contains(c.why)) << ui.lastText().toStdString();
    EXPECT_EQ(entriesOf(target), QStringList{QStringLiteral("qvcadat.zip")});
    EXPECT_EQ(testsupport::readFile(QDir(target).filePath(QStringLiteral("qvcadat.zip"))), QByteArray("the user's"));
  }
  EXPECT_FALSE(QFileInfo::exists(outside));
  QStringList now = entriesOf(dir.path());
  now.removeIf([](const QString& name) { return name.startsWith(QLatin1String("hostile ")) ||
                                                name.startsWith(QLatin1String("target ")); });
  EXPECT_EQ(now, around);
}

TEST_F(Archives, AFileWithoutAnArchiveInsideIsRefusedBeforeAnythingIsWritten)
{
  const QByteArray good = testsupport::packedDataFile("DATA", testsupport::ZipWriter().bytes());
  auto withTrailer = [&](const char* hex) {
    QByteArray bytes = good;
    bytes.chop(8);
    return bytes + QByteArray::fromHex(hex);
  };
  QByteArray padNotZero = good;
  padNotZero[4] = 'x';
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"lengths differ", withTrailer("1600000017000000")},
      {"length 0", withTrailer("0000000000000000")},
      {"longer than the file", withTrailer("FFFFFFFFFFFFFFFF")},
      {"no room for the pad", withTrailer("1D0000001D000000")},
      {"pad not zero", padNotZero},
  };
  const QString packed = dir.file(QStringLiteral("qvcaarc.dat"));
  const QString target = dir.file(QStringLiteral("сюда"));
  ASSERT_TRUE(QDir().mkpath(target));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(testsupport::writeFile(packed, c.bytes));
    ui.messages.clear();
    unpack(packed, target);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Этот файл не может быть распакован")});
    EXPECT_TRUE(entriesOf(target).isEmpty());
  }

  // Cancelled dialogs end without a word.
  ui.messages.clear();
  activate();
  choose(frame().UnZipAction);  // the open dialog cancelled
  ui.fileNames.push_back(packed);
  choose(frame().UnZipAction);  // the folder form cancelled
  EXPECT_TRUE(ui.messages.empty()) << ui.texts().join(u'\n').toStdString();
}

// A folder typed into the folder form that is not there, or is a file, is
// named in a message; nothing is unpacked anywhere, nor any folder made.
TEST_F(Archives, AFolderThatIsNotThereIsNamedAndNothingIsWritten)
{
  const QString packed = translatedPackedFile();
  const QString file = dir.file(QStringLiteral("это файл"));
  ASSERT_TRUE(testsupport::writeFile(file, "mine"));
  const struct {
    const char* name;
    QString folder;
    QString message;
  } cases[] = {
      {"missing", dir.file(QStringLiteral("нет такой папки")),
       QStringLiteral("Папка ") + dir.file(QStringLiteral("нет такой папки")) +
           QStringLiteral(" не найдена.\nПроект не распакован.")},
      {"missing below missing", dir.file(QStringLiteral("нет такой папки/и этой")),
       QStringLiteral("Папка ") + dir.file(QStringLiteral("нет такой папки/и этой")) +
           QStringLiteral(" не найдена.\nПроект не распакован.")},
      {"a file", file, QStringLiteral("Папка ") + file + QStringLiteral(" не найдена.\nПроект не распакован.")},
      {"empty", QString(), QStringLiteral("Не указана папка для распаковки проекта.\nПроект не распакован.")},
  };
  const QStringList before = entriesOf(dir.path());
  const QStringList projectBefore = entriesOf(projectDir());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    unpack(packed, c.folder);
    EXPECT_EQ(ui.texts(), QStringList{c.message}) << ui.texts().join(u'\n').toStdString();
    EXPECT_EQ(entriesOf(dir.path()), before);
    EXPECT_EQ(entriesOf(projectDir()), projectBefore);
    EXPECT_EQ(testsupport::readFile(file), QByteArray("mine"));
  }
}

TEST_F(Archives, FilesAlreadyThereAreReplacedOnlyAfterOneQuestion)
{
  const QString packed = translatedPackedFile();
  const QString target = dir.file(QStringLiteral("занято"));
  ASSERT_TRUE(QDir().mkpath(target));
  ASSERT_TRUE(testsupport::writeFile(QDir(target).filePath(QStringLiteral("Ввод.qvs")), "mine"));
  ASSERT_TRUE(testsupport::writeFile(QDir(target).filePath(QStringLiteral("Логика.qvs")), "mine too"));

  ui.messages.clear();
  ui.answers.push_back(Ui::mrNo);
  unpack(packed, target);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].buttons, Ui::Yes | Ui::No);
  EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Ввод.qvs")));
  EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Логика.qvs")));
  EXPECT_EQ(entriesOf(target), sorted({"Ввод.qvs", "Логика.qvs"}));
  EXPECT_EQ(testsupport::readFile(QDir(target).filePath(QStringLiteral("Ввод.qvs"))), QByteArray("mine"));

  ui.messages.clear();
  ui.answers.push_back(Ui::mrYes);
  unpack(packed, target);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Архив был успешно распакован."));
  EXPECT_EQ(entriesOf(target), sorted(sampleSources));
  EXPECT_EQ(testsupport::readFile(QDir(target).filePath(QStringLiteral("Ввод.qvs"))),
            testsupport::readFile(projectFile(QStringLiteral("Ввод.qvs"))));
}

TEST_F(Archives, TheStatisticsShowTheLastTranslationsCounters)
{
  translate();
  const TProject& project = *frame().Project;
  ASSERT_GT(project.ElementCount, 0);
  QStringList labels, counts;
  for (int opening = 0; opening < 2; ++opening) {
    ui.dialogs.push_back([&](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Статистика проекта"));
      auto* grid = dialog.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
      EXPECT_NE(grid, nullptr);
      if (!grid)
        return dialog.reject();
      EXPECT_EQ(grid->rowCount(), 6);
      EXPECT_EQ(grid->columnCount(), 2);
      EXPECT_EQ(grid->columnWidth(0), 281);
      EXPECT_EQ(grid->columnWidth(1), 71);
      labels.clear();
      counts.clear();
      for (int row = 0; row < grid->rowCount(); ++row) {
        labels << grid->item(row, 0)->text();
        counts << grid->item(row, 1)->text();
      }
      dialog.accept();
    });
    activate();
    choose(frame().N72);
    EXPECT_EQ(labels, (QStringList{QStringLiteral(" Количество входных сигналов"),
                                   QStringLiteral(" Количество выходных сигналов "),
                                   QStringLiteral(" Количество переходных сигналов "),
                                   QStringLiteral(" Количество временных сигналов  "),
                                   QStringLiteral(" Количество элементов           "),
                                   QStringLiteral(" Количество таймеров  ")}));
    EXPECT_EQ(counts, (QStringList{QString::number(project.InputCount), QString::number(project.OutputCount),
                                   QString::number(project.TransitCount), QString::number(project.TemporaryCount),
                                   QString::number(project.ElementCount), QString::number(project.TimerCount)}));
  }
  // Without a project the command is not offered.
  choose(frame().CloseProjectAction);
  EXPECT_EQ(frame().Project, nullptr);
  EXPECT_FALSE(frame().N72->isEnabled());
}

TEST_F(Archives, DocumentsAreAddedInTheDialogsOrder)
{
  QStringList chosen;
  for (const char* name : {"Схема электрическая.docx", "readme.doc", "план.st"}) {
    chosen << dir.file(QString::fromUtf8(name));
    ASSERT_TRUE(testsupport::writeFile(chosen.last(), "doc"));
  }
  ui.fileLists.push_back(chosen);
  activate();
  choose(frame().InsertDocFileAction);
  EXPECT_EQ(ui.dialogTitles.last(), QStringLiteral("Добавить файлы в проект"));
  EXPECT_EQ(frame().Project->DopFiles, chosen);
  QStringList shown;
  for (int i = 0; i < frame().FileListBox1->topLevelItemCount(); ++i)
    shown << frame().FileListBox1->topLevelItem(i)->text(0);
  EXPECT_EQ(shown, (QStringList{"Схема электрическая.docx", "readme.doc", "план.st"}));

  // A missing document stops the translation with its name.
  ASSERT_TRUE(QFile::remove(chosen[1]));
  activate();
  ui.messages.clear();
  press(Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral(" Невозможно найти файл ") + chosen[1]});
}

// Pictures of the statistics and of the unpacking's folder form, written when
// run by hand:
//   VELKATOR_SCREENSHOTS=<folder> tests_e2e --gtest_also_run_disabled_tests
//     --gtest_filter='Archives.DISABLED_Screenshots'
TEST_F(Archives, DISABLED_Screenshots)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  auto grab = [&](const QString& name) {
    return [folder, name](QDialog& dialog) {
      dialog.show();
      settle(200);
      EXPECT_TRUE(dialog.grab().save(QDir(folder).filePath(name)));
      dialog.hide();
      dialog.reject();
    };
  };
  translate();
  ui.dialogs.push_back(grab(QStringLiteral("project-statistics.png")));
  activate();
  choose(frame().N72);

  ui.fileNames.push_back(projectFile(QStringLiteral("qvcaarc.dat")));
  ui.dialogs.push_back([&](QDialog& dialog) {
    dialog.findChild<QLineEdit*>(QStringLiteral("DirectoryEdit1"))->setText(QStringLiteral("/home/user/Проекты/Станок 2"));
    return grab(QStringLiteral("unzip-folder.png"))(dialog);
  });
  activate();
  choose(frame().UnZipAction);
}
