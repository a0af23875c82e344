// FTP configurations, uploads to the CNC and the update check as users run
// them: the settings dialog and the submenu of "Выбрать FTP", the uploads
// from the menu and after a translation, the update check from the menu,
// against a real FTP server on the loopback.
#include "support/FtpTestServer.h"
#include "support/ProgramFixture.h"
#include "support/RealDialogs.h"

#include "app/FtpConfig.h"
#include "app/FtpSite.h"
#include "app/Main.h"
#include "app/MainTranslate.h"
#include "app/MenuItem.h"
#include "app/Project.h"
#include "app/ProjectProgressForm.h"
#include "app/RecentFileList.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "settings/InitApp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

using testsupport::FtpTestServer;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kWeb = QString::fromUtf16(FtpSite::kWebSite);

QString reboot(const QString& name)
{
  return QStringLiteral("Файл qvca.dat загружен в ЧПУ ") + name + QStringLiteral(" HOST [ 127.0.0.1 ]") +
         QStringLiteral("\nПерегрузите ЧПУ чтобы изменения вступили в силу !");
}

// The test server's accounts: the controller's two and the update server's.
struct ServerOptions {
  QStringList accounts = {QStringLiteral("root::"), QStringLiteral("plc:tovel"), QStringLiteral("velkator:Mabtex93")};
  QStringList readOnly;
  QStringList noCreate;
  bool keepOnRename = false;
  qint64 dropAfter = -1;
  double replyDelay = 0;
  QString lateReply;
  QString mode;
  QString commandLog;
};

const QString kFtpFailure = QStringLiteral("Ошибка в FTP передаче файла!\n");

class FtpSession : public testsupport::ProgramFixture
{
protected:
  void SetUp() override
  {
    VELKATOR_REQUIRE_FTP_SERVER();
    ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
    m_started = true;
    serverRoot = dir.file(QStringLiteral("сервер ЧПУ"));
    for (const char* folder : {"home", "root", "plc", "readonly"})
      ASSERT_TRUE(QDir().mkpath(serverRoot + u'/' + QLatin1String(folder)));
    m_savedTargets = FtpSite::targets();
    FtpSite::Targets& targets = FtpSite::targets();
    targets.updateHost = kLoopback;
    // The downloads of the update check go below the user's data folder.
    m_savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.file(QStringLiteral("данные")).toUtf8());
    Shell::setRecorder([this](Shell::Verb verb, const QString& target) {
      shell << QStringLiteral("%1 %2").arg(int(verb)).arg(target);
      return true;
    });
  }

  void TearDown() override
  {
    if (!m_started)
      return;
    server.stop();
    ProgramFixture::TearDown();
    Shell::setRecorder({});
    FtpSite::targets() = m_savedTargets;
    if (m_savedDataHome.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", m_savedDataHome);
  }

  void startServer(const ServerOptions& options = ServerOptions())
  {
    FtpTestServer::Options o;
    o.root = serverRoot;
    o.accounts = options.accounts;
    o.readOnly = options.readOnly;
    o.noCreate = options.noCreate;
    o.keepOnRename = options.keepOnRename;
    o.dropAfter = options.dropAfter;
    o.replyDelay = options.replyDelay;
    o.lateReply = options.lateReply;
    o.mode = options.mode;
    o.commandLog = options.commandLog;
    ASSERT_TRUE(server.start(o)) << server.error().toStdString();
    FtpSite::targets().cncPort = server.port();
    FtpSite::targets().updatePort = server.port();
  }

  QString onServer(const QString& path) const { return serverRoot + path; }
  QStringList serverFiles(const QString& folder) const
  {
    return QDir(serverRoot + folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // The project's device, chosen in the project's properties.
  void setDevice(int type, int version)
  {
    answerNext([&](QDialog& d) {
      pickItem(d.findChild<QComboBox*>(QStringLiteral("cboxDeviceQV")), type);
      pickItem(d.findChild<QComboBox*>(type == 0 ? QStringLiteral("cboxQVversion") : QStringLiteral("cboxSTMversion")),
               version);
      clickButton(d, "OKBtn");
    });
    choose(frame().OptionProjectAction);
    ASSERT_EQ(frame().Project->DeviceType, type);
    ASSERT_EQ(frame().Project->DeviceVersion, version);
    ui.messages.clear();
  }

  // "Настройка FTP": the dialog shows what is checked by seen (when given),
  // the fields are typed anew and the button is pressed.
  void configure(const FtpConfig& config, const char* button,
                 const std::function<void(const FtpConfig& shown)>& seen = nullptr)
  {
    answerNext([=](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Настройки FTP"));
      auto field = [&](const char* name) { return d.findChild<QLineEdit*>(QLatin1String(name)); };
      if (seen)
        seen({field("EditName")->text(), field("EditHost")->text(), field("EditUser")->text(),
              field("EditPass")->text()});
      retype(field("EditName"), config.Name);
      retype(field("EditHost"), config.Host);
      retype(field("EditUser"), config.User);
      retype(field("EditPass"), config.Password);
      clickButton(d, button);
    });
    choose(frame().SettingFTP);
  }

  QStringList entries()
  {
    QStringList captions;
    for (QAction* entry : frame().SelectFTP->actions())
      captions << entry->text();
    return captions;
  }

  // With BBB and AAA in the list, AAA picked and deleted in "Настройки FTP"
  // after the user's first act there; then BBB picked, the dialog shown
  // again and one Enter pressed: it starts in the name and deletes nothing.
  void deleteTheSecondThenEnterOnTheFirst(const std::function<void(QDialog&)>& firstAct)
  {
    const QStringList both{QStringLiteral("BBB HOST: [10.0.0.2]"), QStringLiteral("AAA HOST: [10.0.0.1]")};
    ASSERT_EQ(entries(), both);
    pick(1);
    answerNext([&](QDialog& d) {
      firstAct(d);
      settle();
      clickButton(d, "BtnDel");
    });
    choose(frame().SettingFTP);
    ASSERT_EQ(entries(), both.mid(0, 1));

    pick(0);
    QString startedIn;
    answerNext([&](QDialog& d) {
      const QWidget* focus = QApplication::focusWidget();
      startedIn = focus ? focus->objectName() : QString();
      testsupport::keyClick(Qt::Key_Return);
      settle();
      if (d.isVisible())
        testsupport::keyClick(Qt::Key_Escape);
    });
    choose(frame().SettingFTP);
    EXPECT_EQ(startedIn.toStdString(), "EditName");
    EXPECT_EQ(entries(), both.mid(0, 1)) << "one Enter deleted BBB";
  }

  QStringList stored() const { return Registry::readStringList(QStringLiteral("MainForm"), QStringLiteral("MRUManFTP1")); }

  void pick(int row)
  {
    const QList<QAction*> list = frame().SelectFTP->actions();
    ASSERT_LT(row, list.size());
    choose(list[row]);
  }

  // A configuration of the test server, stored and picked.
  void selectServer(const QString& user = QStringLiteral("root"), const QString& password = QStringLiteral(" "),
                    const QString& name = QStringLiteral("IP62"))
  {
    configure({name, kLoopback, user, password}, "BtnOK");
    pick(0);
    ASSERT_TRUE(frame().FtpSelected);
    ui.messages.clear();
  }

  // A server started, the data file of the project made and a configuration
  // picked: ready for "upload", whose progress form start-up made.
  void readyToUpload(const QString& password, const QString& name = QStringLiteral("IP62"),
                     const ServerOptions& options = ServerOptions())
  {
    ASSERT_NO_FATAL_FAILURE(startServer(options));
    ASSERT_TRUE(writeFile(projectFile(QStringLiteral("qvca.dat")), "data"));
    ASSERT_NO_FATAL_FAILURE(selectServer(QStringLiteral("root"), password, name));
    ASSERT_NE(ProjectProgressForm, nullptr);
  }

  bool progressShown() const { return ProjectProgressForm && ProjectProgressForm->isVisible(); }

  QString serverRoot;
  FtpTestServer server;
  QStringList shell;  // what the desktop was asked to do: "verb target"

private:
  bool m_started = false;
  FtpSite::Targets m_savedTargets;
  QByteArray m_savedDataHome;
};

struct FirstUseCase {
  const char* what;
  int type;
  int version;
  const char* user;
  const char* password;
};

// What a widget showed over an upload: a reading of it at each of its
// events of one kind (a painting, a change of title), with the time of each
// on the clock of the server's command log. A step of the upload holds the
// program until the server answers: what the widget showed last before the
// step's command came to the server is on the screen while the step runs.
template <class Reading>
class ShownOverTime final : public QObject
{
public:
  struct Seen {
    qint64 at;
    Reading reading;
  };

  ShownOverTime(QWidget* widget, QEvent::Type showing, std::function<Reading()> read)
      : m_widget(widget), m_showing(showing), m_read(std::move(read))
  {
    widget->installEventFilter(this);
  }
  ~ShownOverTime() override
  {
    if (m_widget)
      m_widget->removeEventFilter(this);
  }
  ShownOverTime(const ShownOverTime&) = delete;
  ShownOverTime& operator=(const ShownOverTime&) = delete;

  const QList<Seen>& seen() const { return m_seen; }
  // The last reading before the time at; none where there was none yet.
  Reading lastBefore(qint64 at, Reading none) const
  {
    for (const Seen& s : m_seen) {
      if (s.at < at)
        none = s.reading;
    }
    return none;
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == m_widget && event->type() == m_showing)
      m_seen.append({FtpTestServer::now(), m_read()});
    return false;
  }

private:
  QPointer<QWidget> m_widget;
  QEvent::Type m_showing;
  std::function<Reading()> m_read;
  QList<Seen> m_seen;
};

// A label as it was painted, and whether it fitted: the lines its text takes
// at the label's width inside the label's box, and the box inside its window.
struct LabelPainted {
  QString text;
  QRect lines;  // the text as drawn, in the label's coordinates
  QRect box;    // the label's contents
  bool inWindow;
};

LabelPainted labelAsPainted(const QLabel& label)
{
  const QRect box = label.contentsRect();
  return {label.text(), label.fontMetrics().boundingRect(box, int(label.alignment()) | Qt::TextWordWrap, label.text()),
          box, label.window()->rect().contains(QRect(label.mapTo(label.window(), QPoint()), label.size()))};
}

class FtpFirstUse : public FtpSession, public ::testing::WithParamInterface<FirstUseCase>
{
};

}  // namespace

TEST_P(FtpFirstUse, ProposesTheAccountOfTheProjectsDevice)
{
  const FirstUseCase& c = GetParam();
  setDevice(c.type, c.version);
  const FtpConfig expected{QStringLiteral("IP62"), QString::fromUtf16(FtpSite::kDefaultCncHost),
                           QLatin1String(c.user), QLatin1String(c.password)};
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    answerNext([&](QDialog& d) {
      EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EditName"))->text(), expected.Name);
      EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EditHost"))->text(), expected.Host);
      EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EditUser"))->text(), expected.User);
      EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("EditPass"))->text(), expected.Password);
      clickButton(d, "BtnCansl");
    });
    choose(frame().SettingFTP);
    EXPECT_TRUE(entries().isEmpty()) << "cancelled: nothing stored";
  }
  EXPECT_FALSE(frame().FtpSelected);
}

INSTANTIATE_TEST_SUITE_P(Devices, FtpFirstUse,
                         ::testing::Values(FirstUseCase{"CncV3", 0, 0, "root", " "},
                                           FirstUseCase{"CncV4", 0, 1, "plc", "tovel"},
                                           FirstUseCase{"Plc", 1, 0, "root", " "}),
                         [](const ::testing::TestParamInfo<FirstUseCase>& info) { return std::string(info.param.what); });

TEST_F(FtpSession, TheDialogAppliesAddsAndDeletesConfigurations)
{
  const QString host = QString::fromUtf16(FtpSite::kDefaultCncHost);
  // "Применить" with the name unchanged: the entry on top, nothing selected.
  configure({QStringLiteral("IP62"), host, QStringLiteral("root"), QStringLiteral(" ")}, "BtnOK");
  EXPECT_EQ(entries(), QStringList{QStringLiteral("IP62 HOST: [") + host + u']'});
  EXPECT_EQ(stored(), QStringList{QStringLiteral("IP62;") + host + QStringLiteral(";root; ;")});
  EXPECT_FALSE(frame().FtpSelected);
  EXPECT_EQ(frame().SelectFTP->menuAction()->text(), QStringLiteral("Выберите ЧПУ"));
  EXPECT_FALSE(frame().LoadQVCAtoQV->isEnabled());
  EXPECT_FALSE(frame().LoadArchToQV->isEnabled());

  pick(0);
  EXPECT_TRUE(frame().FtpSelected);
  EXPECT_EQ(frame().SelectFTP->menuAction()->text(), QStringLiteral("Выбрано ЧПУ [IP62]"));
  EXPECT_TRUE(frame().SelectFTP->menuAction()->isChecked());
  EXPECT_EQ(frame().LoadQVCAtoQV->text(), QStringLiteral("Загрузить ПЛК в ЧПУ [IP62]"));
  EXPECT_TRUE(frame().LoadQVCAtoQV->isEnabled());
  EXPECT_TRUE(frame().LoadArchToQV->isEnabled());
  EXPECT_EQ(frame().SettingFTP->text(), QStringLiteral("Настроить FTP [IP62]"));
  EXPECT_EQ(frame().CurrentFtp.Password, QString()) << "the one-blank password is none";

  // "Добавить": a second entry on top, the first stays; the selection ends.
  configure({QStringLiteral("CNC 2"), QStringLiteral("10.0.0.2"), QStringLiteral("plc"), QStringLiteral("to vel")},
            "BtnAdd", [&](const FtpConfig& shown) { EXPECT_EQ(shown.Name, QStringLiteral("IP62")); });
  EXPECT_EQ(entries(), (QStringList{QStringLiteral("CNC 2 HOST: [10.0.0.2]"), QStringLiteral("IP62 HOST: [") + host + u']'}));
  EXPECT_FALSE(frame().FtpSelected);
  EXPECT_FALSE(frame().LoadQVCAtoQV->isEnabled());

  // A name with a blank selects (it is stored quoted).
  pick(0);
  EXPECT_TRUE(frame().FtpSelected);
  EXPECT_EQ(frame().CurrentFtp.Password, QStringLiteral("to vel"));
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();

  // "Применить" replaces the configuration last picked.
  configure({QStringLiteral("CNC 3"), QStringLiteral("10.0.0.3"), QStringLiteral("plc"), QStringLiteral("tovel")},
            "BtnOK");
  EXPECT_EQ(entries(), (QStringList{QStringLiteral("CNC 3 HOST: [10.0.0.3]"), QStringLiteral("IP62 HOST: [") + host + u']'}));

  // "Отменить" changes nothing; "Удалить" takes the last stored one away
  // and the dialog still shows its values.
  configure({QStringLiteral("X"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")}, "BtnCansl");
  EXPECT_EQ(entries().size(), 2);
  configure({QStringLiteral("X"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")}, "BtnDel",
            [](const FtpConfig& shown) { EXPECT_EQ(shown.Name, QStringLiteral("CNC 3")); });
  EXPECT_EQ(entries(), QStringList{QStringLiteral("IP62 HOST: [") + host + u']'});
  EXPECT_EQ(frame().CurrentFtp.Name, QStringLiteral("CNC 3"));
  EXPECT_FALSE(frame().FtpSelected);

  // The list lives in the registry file, which only its owner may read.
  EXPECT_EQ(stored().size(), 1);
  const QFile::Permissions mode = QFileInfo(dir.file(QStringLiteral("registry.ini"))).permissions();
  EXPECT_TRUE(mode.testFlag(QFile::ReadOwner) && mode.testFlag(QFile::WriteOwner));
  EXPECT_FALSE(mode & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                       QFile::WriteOther | QFile::ExeOther));
}

// The dialog is kept and shown again. Shown again, it starts in its first
// field, not on the button the last showing left focused, which would show
// no focus frame yet take the next Enter: "Удалить" pressed again unseen.
TEST_F(FtpSession, EnterInTheDialogShownAgainAfterADeletionDeletesNothing)
{
  configure({QStringLiteral("AAA"), QStringLiteral("10.0.0.1"), QStringLiteral("root"), QStringLiteral(" ")}, "BtnOK");
  configure({QStringLiteral("BBB"), QStringLiteral("10.0.0.2"), QStringLiteral("root"), QStringLiteral(" ")}, "BtnAdd");
  ASSERT_NO_FATAL_FAILURE(deleteTheSecondThenEnterOnTheFirst([](QDialog&) {}));
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}

// Two configurations stored before the dialog was ever shown; in its first
// showing the user deletes the one picked, whatever the first act there is.
// Shown again for the other, the dialog starts in its first field, and one
// Enter deletes nothing: a press gives the clicked button the focus before
// anything else sees the press, and that button must not become the start.
namespace {

struct FirstAct {
  const char* name;
  void (*before)(QDialog&);  // what the user does before the click on "Удалить"
};

const FirstAct kFirstActs[] = {
    {"ClickOnDelete", [](QDialog&) {}},
    {"EndInTheNameBox", [](QDialog&) { testsupport::keyClick(Qt::Key_End); }},
    {"ClickInTheHostBox",
     [](QDialog& d) { testsupport::mouseClick(d.findChild<QLineEdit*>(QStringLiteral("EditHost"))); }},
};

void PrintTo(const FirstAct& act, std::ostream* out)
{
  *out << act.name;
}

class FtpShownAgain : public FtpSession, public ::testing::WithParamInterface<FirstAct>
{
};

}  // namespace

TEST_P(FtpShownAgain, EnterDeletesNothingWhateverTheFirstActOfTheFirstShowingWas)
{
  const FtpConfig aaa{QStringLiteral("AAA"), QStringLiteral("10.0.0.1"), QStringLiteral("root"), QStringLiteral(" ")};
  const FtpConfig bbb{QStringLiteral("BBB"), QStringLiteral("10.0.0.2"), QStringLiteral("root"), QStringLiteral(" ")};
  Registry::writeStringList(QStringLiteral("MainForm"), QStringLiteral("MRUManFTP1"),
                            {FtpEntry::Compose(bbb), FtpEntry::Compose(aaa)});
  frame().MRUManFTP1->Load();
  ASSERT_NO_FATAL_FAILURE(deleteTheSecondThenEnterOnTheFirst(GetParam().before));
  EXPECT_EQ(stored().size(), 1);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(FirstShowing, FtpShownAgain, ::testing::ValuesIn(kFirstActs),
                         [](const ::testing::TestParamInfo<FirstAct>& info) { return std::string(info.param.name); });

TEST_F(FtpSession, AnEntryThatDoesNotReadIsOfferedForDeletion)
{
  // A list written before names with blanks were quoted.
  Registry::writeStringList(QStringLiteral("MainForm"), QStringLiteral("MRUManFTP1"),
                            {QStringLiteral("CNC 2;10.0.0.2;plc;secret;")});
  frame().MRUManFTP1->Load();
  EXPECT_EQ(entries(), QStringList{QStringLiteral("CNC 2")}) << "never the password";
  const QString question = QStringLiteral("Не удалось загрузить конфигурацию FTP !\nУдалить конфигурацию?");
  ui.answers.push_back(Ui::mrNo);
  pick(0);
  EXPECT_EQ(ui.texts(), QStringList{question});
  EXPECT_EQ(ui.messages.back().type, Ui::MsgType::Information);
  EXPECT_EQ(entries().size(), 1);
  EXPECT_FALSE(frame().FtpSelected);
  EXPECT_FALSE(frame().LoadQVCAtoQV->isEnabled());
  ui.answers.push_back(Ui::mrYes);
  pick(0);
  EXPECT_TRUE(entries().isEmpty());
  EXPECT_TRUE(stored().isEmpty());
}

TEST_F(FtpSession, UploadsTheDataFileIntoTheFolderOfTheCncVersion)
{
  startServer();
  struct Case {
    int version;
    const char* folder;
    const char* user;
    const char* password;
  };
  const Case cases[] = {{0, "/home/", "root", " "}, {1, "/", "plc", "tovel"}};
  char seed = 'a';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    setDevice(0, c.version);
    selectServer(QLatin1String(c.user), QLatin1String(c.password));
    const QByteArray bytes = QByteArray(70000, ++seed) + QByteArray("\r\n\0\n", 4);
    ASSERT_TRUE(writeFile(projectFile(QStringLiteral("qvca.dat")), bytes));
    choose(frame().LoadQVCAtoQV);
    EXPECT_EQ(readFile(onServer(QLatin1String(c.folder) + QStringLiteral("qvca.dat"))), bytes);
    EXPECT_EQ(ui.texts(), QStringList{reboot(QStringLiteral("IP62"))});
    EXPECT_EQ(frame().StatusText(1), QStringLiteral("Файл загружен в IP62 ."));
    EXPECT_FALSE(progressShown());
  }
}

TEST_F(FtpSession, UploadsWhatTheTranslationWroteAfterItsQuestion)
{
  startServer();
  // The data file named otherwise in the settings reaches the controller
  // under the name it reads.
  InitModule->DataFile = QStringLiteral("станок.dat");
  selectServer();
  ASSERT_TRUE(testsupport::activateAsUser(&frame()));
  ui.answers.push_back(Ui::mrYes);
  press(Qt::Key_F9, Qt::ControlModifier);
  const QStringList texts = ui.texts();
  ASSERT_GE(texts.size(), 2) << texts.join(u'\n').toStdString();
  EXPECT_EQ(texts[0], QStringLiteral("Трансляция прошла успешно.\n\nЗагрузить в ЧПУ?"));
  EXPECT_EQ(ui.messages[0].buttons, Ui::Yes | Ui::No);
  EXPECT_EQ(texts[1], reboot(QStringLiteral("IP62")));
  const QByteArray written = readFile(projectFile(QStringLiteral("станок.dat")));
  ASSERT_FALSE(written.isEmpty());
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), written);
}

TEST_F(FtpSession, ATranslationOffersNoUploadWithoutASelectedConfiguration)
{
  startServer();
  frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
  press(Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Трансляция прошла успешно.")});
  EXPECT_FALSE(progressShown());
  EXPECT_TRUE(serverFiles(QStringLiteral("/home")).isEmpty());
}

TEST_F(FtpSession, UploadsTheSourcesIntoTheFolderOfTheCncVersion)
{
  startServer();
  // A project name with a blank, "#" and Cyrillic letters names the archive.
  const QString name = QStringLiteral("Станок #2 копия");
  answerNext([&](QDialog& d) {
    retype(d.findChild<QLineEdit*>(QStringLiteral("ProjectNameEdit")), name);
    clickButton(d, "OKBtn");
  });
  choose(frame().OptionProjectAction);
  ASSERT_EQ(frame().Project->Name, name);
  ui.messages.clear();
  struct Case {
    int version;
    const char* folder;
    const char* user;
    const char* password;
  };
  for (const Case& c : {Case{0, "/root/", "root", " "}, Case{1, "/plc/", "plc", "tovel"}}) {
    SCOPED_TRACE(c.folder);
    setDevice(0, c.version);
    selectServer(QLatin1String(c.user), QLatin1String(c.password));
    choose(frame().LoadArchToQV);
    const QString archive = name + QStringLiteral(".zip");
    const QByteArray local = readFile(projectFile(archive));
    ASSERT_FALSE(local.isEmpty());
    EXPECT_EQ(readFile(onServer(QLatin1String(c.folder) + archive)), local);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Для скачивания ZIP-Архива из ЧПУ-папки ") + QLatin1String(c.folder) +
                                      QStringLiteral("\nвоспользуйтесь TotalComanderom или другим FTP-клиентом.")});
  }
}

TEST_F(FtpSession, RefusalsTransferNothing)
{
  startServer();
  selectServer();
  ASSERT_TRUE(writeFile(projectFile(QStringLiteral("qvca.dat")), "data"));
  struct Case {
    const char* what;
    std::function<void()> arrange;
    QAction* command;
    QStringList messages;
  };
  const QString folder = frame().Project->GetProjectDir();
  const Case cases[] = {
      {"a PLC project", [&] { setDevice(1, 0); }, frame().LoadQVCAtoQV,
       {QStringLiteral("Выберите в настройках проекта устройство -QV4- !")}},
      {"sources of a PLC project", [] {}, frame().LoadArchToQV,
       {QStringLiteral("Выберите тип устройства -ЧПУ QV4- !\n ")}},
      // A version past the device list, as a project file may hold it.
      {"a version without a folder", [&] { setDevice(0, 0), frame().Project->DeviceVersion = 2; },
       frame().LoadQVCAtoQV, {QStringLiteral("Выберите в настройках проекта версию устройства -v3.x- или -v4.x- !")}},
      {"no data file", [&] { setDevice(0, 0), QFile::remove(projectFile(QStringLiteral("qvca.dat"))); },
       frame().LoadQVCAtoQV, {QStringLiteral("Файл qvca.dat отсутствует в папке:\n ") + folder}},
      {"nothing packed", [&] { InitModule->ArchiverFile = dir.file(QStringLiteral("no such 7za")); },
       frame().LoadArchToQV,
       {QStringLiteral("Не найден файл архиватора 7za.exe. Выберите путь к файлу в настройках Велкатора"),
        QStringLiteral("ZIP-Архив не найден! ")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    ui.messages.clear();
    choose(c.command);
    EXPECT_EQ(ui.texts(), c.messages);
    EXPECT_FALSE(progressShown());
  }
  for (const char* f : {"/", "/home", "/root", "/plc"})
    EXPECT_TRUE(serverFiles(QLatin1String(f)).isEmpty()) << f;
}

TEST_F(FtpSession, ARefusedLoginNamesTheDefaultAccountOfTheVersion)
{
  startServer();
  ASSERT_TRUE(writeFile(projectFile(QStringLiteral("qvca.dat")), "data"));
  struct Case {
    int version;
    QAction* command;
    QString lines;
  };
  const Case cases[] = {
      {0, frame().LoadQVCAtoQV, QStringLiteral("\nПользователь по умолчанию root\nПароль по умолчанию -ПРОБЕЛ-")},
      {1, frame().LoadQVCAtoQV, QStringLiteral("\nПользователь по умолчанию plc\nПароль по умолчанию tovel")},
      {2, frame().LoadArchToQV,
       QStringLiteral("\nПользователь по умолчанию v3.x=root v4.x=plc\nПароль по умолчанию v3.x=-ПРОБЕЛ- v4.x=tovel")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    setDevice(0, qMin(c.version, 1));
    frame().Project->DeviceVersion = c.version;  // a version past the device list, as a project file may hold it
    selectServer(QStringLiteral("root"), QStringLiteral("wrong"));
    choose(c.command);
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Ошибка: Login incorrect.") + c.lines});
    EXPECT_EQ(frame().StatusText(1), QString());
    EXPECT_FALSE(progressShown());
  }
}

TEST_F(FtpSession, AFolderClosedForWritingIsNamed)
{
  ServerOptions options;
  options.readOnly = QStringList{QStringLiteral("home")};
  startServer(options);
  selectServer();
  ASSERT_TRUE(writeFile(projectFile(QStringLiteral("qvca.dat")), "data"));
  choose(frame().LoadQVCAtoQV);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Ошибка: Could not create file.\nОткройте папку /home/ в ЧПУ для записи !!!")});
  EXPECT_TRUE(serverFiles(QStringLiteral("/home")).isEmpty());
}

TEST_F(FtpSession, AServerThatNeverAnswersEndsTheUploadInTime)
{
  FtpSite::targets().timeouts = {1000, 1000, 1000};
  ASSERT_TRUE(writeFile(projectFile(QStringLiteral("qvca.dat")), "data"));
  for (const char* mode : {"silent", "backlog"}) {
    SCOPED_TRACE(mode);
    server.stop();
    ServerOptions options;
    options.mode = QLatin1String(mode);
    startServer(options);
    selectServer();
    choose(frame().LoadQVCAtoQV);
    ASSERT_EQ(ui.texts().size(), 1);
    EXPECT_TRUE(ui.texts()[0].startsWith(kFtpFailure + QStringLiteral("Не удалось подключиться к FTP-серверу 127.0.0.1: ")))
        << ui.texts()[0].toStdString();
    EXPECT_EQ(frame().StatusText(1), QString());
    EXPECT_FALSE(progressShown());
    EXPECT_TRUE(frame().isEnabled());
  }
}

TEST_F(FtpSession, ASlowControllerIsWaitedForReplyByReply)
{
  // Each reply takes 3 s, the greeting and the login's too: well within the
  // 10 s each wait may take, though the login alone takes 12 s.
  ServerOptions slow;
  slow.replyDelay = 3;
  startServer(slow);
  selectServer();
  const QByteArray bytes(70000, 's');
  ASSERT_TRUE(writeFile(projectFile(QStringLiteral("qvca.dat")), bytes));
  choose(frame().LoadQVCAtoQV);
  EXPECT_EQ(ui.texts(), QStringList{reboot(QStringLiteral("IP62"))});
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), bytes);

  // One reply 12 s late: the wait for it ends after its 10 s, and the
  // message says where.
  server.stop();
  ServerOptions late;
  late.lateReply = QStringLiteral("PASS:12");
  startServer(late);
  ui.messages.clear();
  choose(frame().LoadQVCAtoQV);
  ASSERT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(ui.texts()[0].startsWith(kFtpFailure +
                                       QStringLiteral("Не удалось войти на FTP-сервер 127.0.0.1: сервер не ответил "
                                                      "вовремя.\nПоследний ответ сервера: 331 Username ok, send "
                                                      "password.\n(")))
      << ui.texts()[0].toStdString();
  EXPECT_EQ(frame().StatusText(1), QString());
  EXPECT_FALSE(progressShown());
}

TEST_F(FtpSession, TheUpdateCheckWaitsForAGreetingThatTakesItsTime)
{
  // The server looks its client's name up before it greets: longer than the
  // TCP connect may take, shorter than a reply may.
  FtpSite::targets().timeouts = {1000, 3000, 3000};
  ServerOptions slow;
  slow.lateReply = QStringLiteral("greeting:1.5");
  startServer(slow);
  frame().FileVersionMS = 0x00010005;
  frame().FileVersionLS = 11;
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/UpDateQV.ini")), "[Velkator]\r\nVersion=65541\r\nBuild=11\r\n"));
  choose(frame().N78);
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("Поздравляем у Вас последняя версия.\nПроверте последние новости на сайте ") + kWeb});
}

TEST_F(FtpSession, AFolderClosedForNewFilesTakesTheUploadOverTheOldFile)
{
  // A v4.x controller: its root, where the data file goes, belongs to
  // another user, as does the sources' folder; the files in them are open
  // for writing.
  ServerOptions options;
  options.noCreate = QStringList{QStringLiteral("/"), QStringLiteral("plc")};
  startServer(options);
  setDevice(0, 1);
  selectServer(QStringLiteral("plc"), QStringLiteral("tovel"));
  const QString archive = frame().Project->Name + QStringLiteral(".zip");
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/qvca.dat")), "the previous data file"));
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/plc/")) + archive, "the previous sources"));

  const QByteArray bytes(70000, 'd');
  ASSERT_TRUE(writeFile(projectFile(QStringLiteral("qvca.dat")), bytes));
  choose(frame().LoadQVCAtoQV);
  EXPECT_EQ(ui.texts(), QStringList{reboot(QStringLiteral("IP62"))});
  EXPECT_EQ(readFile(onServer(QStringLiteral("/qvca.dat"))), bytes);

  ui.messages.clear();
  choose(frame().LoadArchToQV);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Для скачивания ZIP-Архива из ЧПУ-папки /plc/") +
                                    QStringLiteral("\nвоспользуйтесь TotalComanderom или другим FTP-клиентом.")});
  EXPECT_EQ(readFile(onServer(QStringLiteral("/plc/")) + archive), readFile(projectFile(archive)));
  EXPECT_EQ(serverFiles(QStringLiteral("/")), QStringList{QStringLiteral("qvca.dat")});
  EXPECT_EQ(serverFiles(QStringLiteral("/plc")), QStringList{archive});
}

TEST_F(FtpSession, AServerThatRenamesNothingOntoAnExistingFileTakesEveryUpload)
{
  // A v4.x controller whose file system keeps a file that a rename would
  // replace ("550 File exists.").
  ServerOptions options;
  options.keepOnRename = true;
  startServer(options);
  setDevice(0, 1);
  selectServer(QStringLiteral("plc"), QStringLiteral("tovel"));
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/qvca.dat")), "the previous data file"));
  for (char fill : {'1', '2'}) {
    SCOPED_TRACE(fill);
    const QByteArray bytes(70000, fill);
    ASSERT_TRUE(writeFile(projectFile(QStringLiteral("qvca.dat")), bytes));
    ui.messages.clear();
    choose(frame().LoadQVCAtoQV);
    EXPECT_EQ(ui.texts(), QStringList{reboot(QStringLiteral("IP62"))});
    EXPECT_EQ(readFile(onServer(QStringLiteral("/qvca.dat"))), bytes);
    EXPECT_EQ(serverFiles(QStringLiteral("/")), QStringList{QStringLiteral("qvca.dat")});
  }
}

TEST_F(FtpSession, ATransferBrokenOffKeepsTheOldFileAndSaysWhatBroke)
{
  // The server drops the connection when a third of the file has come.
  ServerOptions dropping;
  dropping.dropAfter = 24 * 1024;
  startServer(dropping);
  selectServer();
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/home/qvca.dat")), "the previous data file"));
  ASSERT_TRUE(writeFile(projectFile(QStringLiteral("qvca.dat")), QByteArray(70000, 'n')));
  choose(frame().LoadQVCAtoQV);
  ASSERT_EQ(ui.texts().size(), 1);
  const QStringList lines = ui.texts()[0].split(u'\n');
  ASSERT_EQ(lines.size(), 4) << ui.texts()[0].toStdString();
  EXPECT_EQ(lines[0].toStdString(), "Ошибка в FTP передаче файла!");
  EXPECT_EQ(lines[1].toStdString(), "Не удалось передать файл qvca.dat: связь с сервером оборвалась.");
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Последний ответ сервера: 1"))) << lines[2].toStdString();
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), QByteArray("the previous data file"));
  EXPECT_EQ(serverFiles(QStringLiteral("/home")), QStringList{QStringLiteral("qvca.dat")});
  EXPECT_EQ(frame().StatusText(1), QString());
  EXPECT_FALSE(progressShown());
}

TEST_F(FtpSession, ADoubleClickOnTheStatusBarSwitchesTheDebugMenu)
{
  QStatusBar* bar = frame().statusBar();
  doubleClick(bar, QPoint(20, bar->height() / 2));
  EXPECT_TRUE(frame().DebugMode);
  EXPECT_TRUE(frame().DEBUGMENU1->menuAction()->isVisible());
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Включен DEBUG_mod!")});
  doubleClick(bar, QPoint(20, bar->height() / 2));
  EXPECT_FALSE(frame().DebugMode);
  EXPECT_FALSE(frame().DEBUGMENU1->menuAction()->isVisible());
  EXPECT_EQ(ui.texts().size(), 1);
}

TEST_F(FtpSession, TheUpdateCheckComparesSignedVersions)
{
  startServer();
  struct Case {
    const char* what;
    quint32 ownMs, ownLs;
    QByteArray ini;
    QString message;
  };
  const QString latest = QStringLiteral("Поздравляем у Вас последняя версия.\nПроверте последние новости на сайте ") + kWeb;
  const QString scriptError = QStringLiteral("Ошибка в скрипте обновления!\nПроверте обновлнеия на сайте ") + kWeb;
  auto newer = [](const char* version) {
    return QStringLiteral("Доступна новая версия ") + QLatin1String(version) +
           QStringLiteral("\nИзменения: <b>bold</b> news\n\nСкачать новую версию?");
  };
  const Case cases[] = {
      {"one build newer", 0x00010005, 0x0000000A,
       "[Velkator]\r\nVersion=65541\r\nBuild=11\r\nNews=<b>bold</b> news\r\n", newer("1.5.0.11")},
      {"older minor, any build", 0x00010006, 0x00000000,
       "[Velkator]\r\nVersion=65541\r\nBuild=589833\r\nNews=x\r\n", latest},
      {"build 300 shown as 44, compared whole", 0x00010005, 0x00000120,
       "[Velkator]\r\nVersion=65541\r\nBuild=300\r\nNews=<b>bold</b> news\r\n", newer("1.5.0.44")},
      {"the same version", 0x00010005, 0x0000000B, "[Velkator]\r\nVersion=65541\r\nBuild=11\r\n", latest},
      {"a build below 0", 0x00010005, 0x00000000, "[Velkator]\r\nVersion=65541\r\nBuild=-1\r\n", latest},
      {"an own major past 32767 is below 0", 0x80000000, 0x00000000,
       "[Velkator]\r\nVersion=65541\r\nBuild=11\r\nNews=<b>bold</b> news\r\n", newer("1.5.0.11")},
      {"a version below 1", 0x00010005, 0x00000000, "[Velkator]\r\nVersion=-1\r\nBuild=0\r\n", scriptError},
      {"a version of 32 bits below 0", 0x00010005, 0x00000000, "[Velkator]\r\nVersion=$FFFF0000\r\n", scriptError},
      {"a version past 32 signed bits", 0x00010005, 0x00000000, "[Velkator]\r\nVersion=2147483648\r\n", scriptError},
      {"no section", 0x00010005, 0x00000000, "[Other]\r\nVersion=65541\r\n", scriptError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeFile(onServer(QStringLiteral("/UpDateQV.ini")), c.ini));
    frame().FileVersionMS = c.ownMs;
    frame().FileVersionLS = c.ownLs;
    ui.messages.clear();
    ui.answers = {Ui::mrNo};
    choose(frame().N78);
    EXPECT_EQ(ui.texts(), QStringList{c.message});
  }
  EXPECT_TRUE(shell.isEmpty());
}

TEST_F(FtpSession, TheUpdateCheckDownloadsTheInstallerByItsBaseName)
{
  startServer();
  frame().FileVersionMS = 0x00010005;
  frame().FileVersionLS = 0;
  const QString folder = dir.file(QStringLiteral("данные")) + QStringLiteral("/Marvesund/");
  const QByteArray installer("MZ installer bytes\r\n\0", 21);
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/Setup 1.6.exe")), installer));
  struct Case {
    const char* what;
    const char* fileName;
    bool fetched;
  };
  const Case cases[] = {
      {"a plain name", "Setup 1.6.exe", true},
      {"a path up and out", "../../../Setup 1.6.exe", true},
      {"a Windows path", "C:\\temp\\Setup 1.6.exe", true},
      {"dot dot", "..", false},
      {"a folder only", "dir/", false},
      {"missing on the server", "Setup 9.exe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(folder).removeRecursively();
    ASSERT_TRUE(writeFile(onServer(QStringLiteral("/UpDateQV.ini")),
                          QByteArray("[Velkator]\r\nVersion=65542\r\nBuild=0\r\nFileName=") + c.fileName + "\r\n"));
    ui.messages.clear();
    shell.clear();
    ui.answers = {Ui::mrYes, Ui::mrYes};
    choose(frame().N78);
    const QStringList texts = ui.texts();
    ASSERT_GE(texts.size(), 2);
    if (c.fetched) {
      EXPECT_EQ(readFile(folder + QStringLiteral("Setup 1.6.exe")), installer);
      EXPECT_EQ(texts.last(), QStringLiteral("Файл скачан в ") + QDir::toNativeSeparators(folder) +
                                  QStringLiteral("\n\nОткрыть папку?"));
      EXPECT_EQ(shell, QStringList{QStringLiteral("1 ") + folder + QStringLiteral("Setup 1.6.exe")});
    } else {
      EXPECT_EQ(texts.last(), QStringLiteral("Ошибка скачивания файла обновления!\nПроверте обновлнеия на сайте ") + kWeb);
      EXPECT_TRUE(shell.isEmpty());
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              c.fetched ? (QStringList{QStringLiteral("Setup 1.6.exe"), QStringLiteral("UpDateQV.ini")})
                        : QStringList{QStringLiteral("UpDateQV.ini")});
  }
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("Setup 1.6.exe"))));
}

TEST_F(FtpSession, AFailedDownloadLeavesTheEarlierFileAndReportsTheFailure)
{
  startServer();
  frame().FileVersionMS = 0x00010005;
  const QString folder = dir.file(QStringLiteral("данные")) + QStringLiteral("/Marvesund/");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(writeFile(folder + QStringLiteral("Setup 9.exe"), "an earlier download"));
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/UpDateQV.ini")),
                        "[Velkator]\r\nVersion=65542\r\nBuild=0\r\nFileName=Setup 9.exe\r\n"));
  ui.answers = {Ui::mrYes, Ui::mrYes};
  choose(frame().N78);
  const QStringList texts = ui.texts();
  ASSERT_EQ(texts.size(), 3) << texts.join(u'\n').toStdString();
  EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Ошибка загруки файла Setup 9.exe с FTP-сервера 127.0.0.1!\n")));
  EXPECT_TRUE(texts[1].endsWith(QStringLiteral("\nПроверте обновлнеия на сайте ") + kWeb));
  EXPECT_EQ(texts[2], QStringLiteral("Ошибка скачивания файла обновления!\nПроверте обновлнеия на сайте ") + kWeb);
  EXPECT_EQ(readFile(folder + QStringLiteral("Setup 9.exe")), QByteArray("an earlier download"));
  EXPECT_TRUE(shell.isEmpty());

  // A description past 64 KB is not read.
  ui.messages.clear();
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/UpDateQV.ini")),
                        QByteArray("[Velkator]\r\nVersion=65542\r\nNews=") + QByteArray(70000, 'n') + "\r\n"));
  choose(frame().N78);
  ASSERT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(ui.texts()[0].contains(QStringLiteral("Файл UpDateQV.ini длиннее 65536 байт"))) << ui.texts()[0].toStdString();
}

TEST_F(FtpSession, TheDebugModeLogsIntoTheTestReleasesAndPublishesTheDescription)
{
  // Only the account of the test releases exists on this server.
  ServerOptions options;
  options.accounts = QStringList{QStringLiteral("velkator-test:Mabtex93")};
  startServer(options);
  ASSERT_TRUE(writeFile(onServer(QStringLiteral("/UpDateQV.ini")), "[Velkator]\r\nVersion=1\r\n"));
  choose(frame().N78);
  ASSERT_EQ(ui.texts().size(), 1);
  EXPECT_TRUE(ui.texts()[0].contains(QLatin1String("Login incorrect."))) << ui.texts()[0].toStdString();

  QStatusBar* bar = frame().statusBar();
  doubleClick(bar, QPoint(20, bar->height() / 2));
  ASSERT_TRUE(frame().DEBUGMENU1->menuAction()->isVisible());
  ui.messages.clear();
  const QString published = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("UpDateQV.ini"));
  QFile::remove(published);
  choose(frame().INI1);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Cоздан скрипт обновления! ") + published});
  const IniFile ini(published);
  EXPECT_EQ(quint32(ini.readInteger(QStringLiteral("Velkator"), QStringLiteral("Version"), 0)), frame().FileVersionMS);
  EXPECT_EQ(ini.readString(QStringLiteral("Velkator"), QStringLiteral("FileName"), QString()),
            QStringLiteral("Install_VelkatorV") + frame().VersionText + QStringLiteral(".exe"));
  EXPECT_EQ(ini.readString(QStringLiteral("Velkator"), QStringLiteral("News"), QString()),
            QStringLiteral("Мелкие графические исправления"));

  // Published, it tells the same version that it is the latest.
  ASSERT_TRUE(QFile::copy(published, onServer(QStringLiteral("/UpDateQV.ini.new"))));
  QFile::remove(published);
  ASSERT_TRUE(QFile::remove(onServer(QStringLiteral("/UpDateQV.ini"))));
  ASSERT_TRUE(QFile::rename(onServer(QStringLiteral("/UpDateQV.ini.new")), onServer(QStringLiteral("/UpDateQV.ini"))));
  ui.messages.clear();
  choose(frame().N78);
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral("Поздравляем у Вас последняя версия.\nПроверте последние новости на сайте ") + kWeb});
}

TEST_F(FtpSession, HelpPlcOpensTheHelpFileAsTheHelpCommandDoes)
{
  QStatusBar* bar = frame().statusBar();
  doubleClick(bar, QPoint(20, bar->height() / 2));
  ui.messages.clear();
  choose(frame().HelpPLC1);
  const QStringList byHelpPlc = ui.texts() + shell;
  ui.messages.clear();
  shell.clear();
  ASSERT_TRUE(testsupport::activateAsUser(&frame()));
  press(Qt::Key_F1);
  EXPECT_EQ(ui.texts() + shell, byHelpPlc);
  EXPECT_FALSE(byHelpPlc.isEmpty());
}

// Pictures of the settings dialog and of the menu with a CNC selected,
// written when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> tests_e2e --gtest_also_run_disabled_tests
//     --gtest_filter='FtpSession.DISABLED_Screenshots'
TEST_F(FtpSession, DISABLED_Screenshots)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  configure({QStringLiteral("IP62"), QStringLiteral("192.168.1.62"), QStringLiteral("root"), QStringLiteral(" ")},
            "BtnAdd");
  configure({QStringLiteral("Станок 2"), QStringLiteral("192.168.1.70"), QStringLiteral("plc"), QStringLiteral("tovel")},
            "BtnAdd");
  pick(0);
  answerNext([&](QDialog& d) {
    settle();
    EXPECT_TRUE(d.grab().save(QDir(folder).filePath(QStringLiteral("ftp-settings.png"))));
    clickButton(d, "BtnCansl");
  });
  choose(frame().SettingFTP);

  QMenu* tools = frame().N59;
  tools->popup(frame().mapToGlobal(QPoint(300, 40)));
  settle(200);
  QMenu* list = frame().SelectFTP;
  list->popup(tools->geometry().topRight());
  settle(200);
  const QPixmap left = tools->grab();
  const QPixmap right = list->grab();
  QPixmap both(left.width() + right.width(), qMax(left.height(), right.height()));
  both.fill(Qt::white);
  QPainter painter(&both);
  painter.drawPixmap(0, 0, left);
  painter.drawPixmap(left.width(), 0, right);
  painter.end();
  EXPECT_TRUE(both.save(QDir(folder).filePath(QStringLiteral("ftp-menu.png"))));
  list->hide();
  tools->hide();
}

// Pictures of the real message boxes of a refused login and of a transfer
// the server broke off, written when run by hand:
//   VELKATOR_SCREENSHOTS=<folder> tests_e2e --gtest_also_run_disabled_tests
//     --gtest_filter='FtpSession.DISABLED_FailureMessages'
TEST_F(FtpSession, DISABLED_FailureMessages)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  ASSERT_TRUE(writeFile(projectFile(QStringLiteral("qvca.dat")), QByteArray(70000, 'm')));
  struct Case {
    const char* picture;
    qint64 dropAfter;
    const char* password;
  };
  for (const Case& c : {Case{"ftp-login-refused.png", -1, "wrong"}, Case{"ftp-transfer-broken.png", 24 * 1024, " "}}) {
    SCOPED_TRACE(c.picture);
    server.stop();
    ServerOptions options;
    options.dropAfter = c.dropAfter;
    startServer(options);
    selectServer(QStringLiteral("root"), QLatin1String(c.password));
    // The real box this time, closed with Enter once it is pictured.
    const testsupport::RealDialogs real;
    bool pictured = false;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || pictured)
        return;
      settle(200);
      pictured = box->grab().save(QDir(folder).filePath(QLatin1String(c.picture)));
      QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    choose(frame().LoadQVCAtoQV);
    poll.stop();
    EXPECT_TRUE(pictured);
  }
}

// The box of a refused login comes while the progress form, which stays on
// top, is still up with its caption of the failure; a window manager keeps
// such a window above every other, so while the box is up no other window
// of the program may stay on top. The form does again for the next upload.
TEST_F(FtpSession, TheBoxOfAFailedUploadIsAboveEveryOtherWindow)
{
  ASSERT_NO_FATAL_FAILURE(readyToUpload(QStringLiteral("wrong")));
  const testsupport::RealDialogs real;
  QStringList texts;
  QStringList onTop;
  testsupport::EscapeEveryModal escape([&](QWidget& box) {
    if (const auto* message = qobject_cast<QMessageBox*>(&box))
      texts << message->text();
    if (ProjectProgressForm->isVisible()) {
      EXPECT_EQ(ProjectProgressForm->windowTitle(), QStringLiteral("Ошибка передачи по FTP"));
    }
    for (const QWidget* window : QApplication::topLevelWidgets()) {
      if (window == &box || !window->isVisible())
        continue;
      const QWindow* handle = window->windowHandle();
      if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
          (handle && handle->flags().testFlag(Qt::WindowStaysOnTopHint)))
        onTop << window->windowTitle();
    }
  });
  for (int upload = 1; upload <= 2; ++upload) {
    SCOPED_TRACE(upload);
    choose(frame().LoadQVCAtoQV);
    ASSERT_EQ(texts.size(), upload);
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Ошибка: Login incorrect.\nПользователь по умолчанию root")))
        << texts.last().toStdString();
    EXPECT_TRUE(onTop.isEmpty()) << "over the box: " << onTop.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(progressShown());
    EXPECT_TRUE(ProjectProgressForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(ProjectProgressForm->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  }
}

// The progress form of an upload names the controller and its host in its
// title, which a window manager cuts in the middle where the form is too
// narrow: at every painting the form is wide enough for the title it shows.
TEST_F(FtpSession, TheProgressFormShowsItsWholeTitleThroughoutTheUpload)
{
  const QString name = QStringLiteral("LOC токарный центр");
  ASSERT_NO_FATAL_FAILURE(readyToUpload(QStringLiteral(" "), name));
  const ShownOverTime<QPair<QString, int>> painted(ProjectProgressForm, QEvent::Paint, [] {
    return qMakePair(ProjectProgressForm->windowTitle(), ProjectProgressForm->width());
  });
  choose(frame().LoadQVCAtoQV);
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), "data");
  QMap<QString, int> narrowest;  // by title
  for (const auto& seen : painted.seen()) {
    const auto& [title, width] = seen.reading;
    narrowest[title] = narrowest.contains(title) ? std::min(narrowest[title], width) : width;
  }
  for (auto at = narrowest.cbegin(); at != narrowest.cend(); ++at) {
    SCOPED_TRACE(at.key().toStdString());
    EXPECT_GE(at.value(), testsupport::wholeTitleWidth(at.key()));
  }
  const QString cnc = name + QStringLiteral(" HOST [ 127.0.0.1 ]");
  const QStringList titles = narrowest.keys();
  EXPECT_TRUE(titles.contains(QStringLiteral("Подключение к ЧПУ ") + cnc)) << titles.join(u'|').toStdString();
  EXPECT_TRUE(titles.contains(QStringLiteral("Передача файла в ЧПУ ") + cnc)) << titles.join(u'|').toStdString();
}

// A step of the upload holds the program while the controller answers; the
// status bar says which step it is. By the time a step's command reaches the
// server, the step's text is on the screen, painted, while the progress
// form's title is the step's (the goodbye names itself in the form's label,
// under the transfer's title).
TEST_F(FtpSession, TheStatusBarShowsEachStepWhileItRuns)
{
  ServerOptions options;
  options.commandLog = dir.file(QStringLiteral("команды сервера.log"));
  ASSERT_NO_FATAL_FAILURE(readyToUpload(QStringLiteral(" "), QStringLiteral("IP62"), options));
  auto* panel = frame().findChild<QLabel*>(QStringLiteral("StatusPanel1"));
  ASSERT_NE(panel, nullptr);
  {
    const ShownOverTime<QString> title(ProjectProgressForm, QEvent::WindowTitleChange,
                                       [] { return ProjectProgressForm->windowTitle(); });
    const ShownOverTime<QString> status(panel, QEvent::Paint, [panel] { return panel->text(); });
    choose(frame().LoadQVCAtoQV);
    EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), "data");
    EXPECT_EQ(ui.texts(), QStringList{reboot(QStringLiteral("IP62"))});

    const QString cnc = QStringLiteral("IP62 HOST [ 127.0.0.1 ]");
    struct Step {
      const char* command;
      QString title;
      QString status;
    };
    const Step steps[] = {
        {"PASS", QStringLiteral("Подключение к ЧПУ ") + cnc, QStringLiteral("Подключение к ЧПУ по FTPIP62")},
        {"STOR", QStringLiteral("Передача файла в ЧПУ ") + cnc, QStringLiteral("Передача файла в ЧПУ по FTP")},
        {"QUIT", QStringLiteral("Передача файла в ЧПУ ") + cnc, QStringLiteral("Отключение от ЧПУ")},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.command);
      const std::optional<qint64> came = server.firstCame(QLatin1String(step.command));
      ASSERT_TRUE(came);
      const QString none = QStringLiteral("(nothing yet)");
      EXPECT_EQ(title.lastBefore(*came, none).toStdString(), step.title.toStdString());
      EXPECT_EQ(status.lastBefore(*came, none).toStdString(), step.status.toStdString());
    }
  }
  EXPECT_EQ(frame().StatusText(1), QStringLiteral("Файл загружен в IP62 ."));
}

// The label of the progress form names the controller and its host as the
// title does: at every painting its text takes the lines it needs inside the
// label, and the label lies inside the form.
TEST_F(FtpSession, TheProgressFormShowsItsWholeLabelThroughoutTheUpload)
{
  const QString name = QStringLiteral("Milling_machine_shop3_assembly_line_units");
  ASSERT_NO_FATAL_FAILURE(readyToUpload(QStringLiteral(" "), name));
  auto* label = ProjectProgressForm->findChild<QLabel*>(QStringLiteral("Label1"));
  ASSERT_NE(label, nullptr);
  const ShownOverTime<LabelPainted> painted(label, QEvent::Paint, [label] { return labelAsPainted(*label); });
  choose(frame().LoadQVCAtoQV);
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), "data");
  QStringList texts;
  QStringList cut;  // each reported once, at its first painting that did not fit
  for (const auto& [at, seen] : painted.seen()) {
    if (!texts.contains(seen.text))
      texts << seen.text;
    if ((seen.box.contains(seen.lines) && seen.inWindow) || cut.contains(seen.text))
      continue;
    cut << seen.text;
    ADD_FAILURE() << "\"" << seen.text.toStdString() << "\": lines of " << seen.lines.width() << "x"
                  << seen.lines.height() << " from y " << seen.lines.y() << " in a label of " << seen.box.width() << "x"
                  << seen.box.height() << (seen.inWindow ? "" : ", the label partly outside the form");
  }
  const QString disconnecting = QStringLiteral("Отключение от ЧПУ ") + name + QStringLiteral(" HOST [ 127.0.0.1 ]");
  EXPECT_TRUE(texts.contains(disconnecting)) << texts.join(u'|').toStdString();
}

// The upload and the project save show the same progress form: the save's
// showing starts with the save's label, not with the upload's goodbye.
TEST_F(FtpSession, TheProjectSaveAfterAnUploadShowsItsOwnLabel)
{
  ASSERT_NO_FATAL_FAILURE(readyToUpload(QStringLiteral(" ")));
  choose(frame().LoadQVCAtoQV);
  ASSERT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), "data");
  auto* label = ProjectProgressForm->findChild<QLabel*>(QStringLiteral("Label1"));
  ASSERT_NE(label, nullptr);
  QStringList texts;  // each once, in the order painted
  {
    const ShownOverTime<QString> painted(label, QEvent::Paint, [label] { return label->text(); });
    ASSERT_TRUE(testsupport::activateAsUser(&frame()));
    press(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    for (const auto& seen : painted.seen()) {
      if (!texts.contains(seen.reading))
        texts << seen.reading;
    }
  }
  EXPECT_EQ(texts.join(u'|').toStdString(), "Сохранение проекта");
  EXPECT_FALSE(progressShown());
}

// The room a one-line label leaves its text: its contents less the margins
// and the indent that a framed label takes on its left.
int textRoom(const QLabel& label)
{
  int indent = label.indent();
  if (indent < 0)
    indent = label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
  return label.contentsRect().width() - 2 * label.margin() - indent;
}

// The status bar names the configuration that the upload connects to: at
// every painting its panel has room for the whole text, a long name
// included, while the panels beside it keep their widths.
TEST_F(FtpSession, TheStatusBarShowsALongConfigurationNameWhole)
{
  const QString name = QStringLiteral("Milling_machine_shop3_assembly_line_units");
  ServerOptions options;
  options.commandLog = dir.file(QStringLiteral("команды сервера.log"));
  ASSERT_NO_FATAL_FAILURE(readyToUpload(QStringLiteral(" "), name, options));
  auto* panel = frame().findChild<QLabel*>(QStringLiteral("StatusPanel1"));
  ASSERT_NE(panel, nullptr);
  struct PanelPainted {
    QString text;
    int room;    // pixels the panel leaves its text
    int needed;  // pixels the text advances
  };
  const ShownOverTime<PanelPainted> painted(panel, QEvent::Paint, [panel] {
    return PanelPainted{panel->text(), textRoom(*panel), panel->fontMetrics().horizontalAdvance(panel->text())};
  });
  choose(frame().LoadQVCAtoQV);
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), "data");

  QStringList cut;  // each reported once
  for (const auto& [at, seen] : painted.seen()) {
    if (seen.room >= seen.needed || cut.contains(seen.text))
      continue;
    cut << seen.text;
    ADD_FAILURE() << "\"" << seen.text.toStdString() << "\" needs " << seen.needed << " px, painted in " << seen.room;
  }
  const std::optional<qint64> login = server.firstCame(QStringLiteral("USER"));
  ASSERT_TRUE(login);
  EXPECT_EQ(painted.lastBefore(*login, {}).text.toStdString(),
            (QStringLiteral("Подключение к ЧПУ по FTP") + name).toStdString());
  EXPECT_EQ(frame().findChild<QLabel*>(QStringLiteral("StatusPanel0"))->width(), 400);
  EXPECT_EQ(frame().findChild<QLabel*>(QStringLiteral("StatusPanel2"))->width(), 50);
}

// A watcher that stops the window manager of the X stage (by its id) and
// lets it go on: whatever happens in the test, the watcher stops and the
// manager goes on at the end.
struct ManagerGoesOn {
  explicit ManagerGoesOn(const QString& id) : manager(id) {}
  ~ManagerGoesOn()
  {
    watcher.kill();
    watcher.waitForFinished();
    QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-CONT"), manager});
  }
  ManagerGoesOn(const ManagerGoesOn&) = delete;
  ManagerGoesOn& operator=(const ManagerGoesOn&) = delete;

  QString manager;
  QProcess watcher;
};

// A part of the progress form as it was painted: its box in the form, and
// the form's width then.
struct PartPainted {
  QRect box;
  int formWidth;
  int gauge;  // the gauge's position
};

// A step holds the program while the controller answers, the progress form
// up: by the time the server has the login, and the file, the form's gauge
// and label are painted at the step's position and span the form as its
// layout puts them, its title having widened it. (How the form gets on the
// screen before that is pictured in the X stage, below.)
TEST_F(FtpSession, TheProgressFormIsPaintedWholeBeforeEachStep)
{
  ServerOptions options;
  options.commandLog = dir.file(QStringLiteral("команды сервера.log"));
  ASSERT_NO_FATAL_FAILURE(readyToUpload(QStringLiteral(" "), QStringLiteral("LOC токарный центр"), options));
  QWidget* const parts[] = {ProjectProgressForm->CGauge1, ProjectProgressForm->Label1};
  std::vector<std::unique_ptr<ShownOverTime<PartPainted>>> painted;
  for (QWidget* part : parts) {
    painted.push_back(std::make_unique<ShownOverTime<PartPainted>>(part, QEvent::Paint, [part] {
      return PartPainted{QRect(part->mapTo(ProjectProgressForm, QPoint()), part->size()), ProjectProgressForm->width(),
                         ProjectProgressForm->CGauge1->value()};
    }));
  }
  choose(frame().LoadQVCAtoQV);
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), "data");

  const struct {
    const char* command;
    int gauge;
  } steps[] = {{"USER", 1}, {"STOR", 2}};
  for (const auto& step : steps) {
    const std::optional<qint64> came = server.firstCame(QLatin1String(step.command));
    ASSERT_TRUE(came);
    for (std::size_t i = 0; i < painted.size(); ++i) {
      SCOPED_TRACE(std::string(step.command) + " " + parts[i]->objectName().toStdString());
      const PartPainted last = painted[i]->lastBefore(*came, {QRect(), 0, -1});
      ASSERT_TRUE(last.box.isValid()) << "never painted";
      EXPECT_EQ(last.gauge, step.gauge);
      EXPECT_EQ(last.formWidth - last.box.right() - 1, last.box.left())
          << "a box of " << last.box.width() << " px from " << last.box.left() << " in a form of " << last.formWidth;
    }
  }
}

// Pictures of the whole screen while the box of a refused login is up, for
// two uploads in a row, written when run by hand on an X server with a
// window manager:
//   xvfb-run -a -s "-screen 0 1280x800x24" sh -c 'openbox & sleep 1;
//     VELKATOR_SCREENSHOTS=<folder> QT_QPA_PLATFORM=xcb tests_e2e
//     --gtest_also_run_disabled_tests --gtest_filter=FtpSession.DISABLED_RefusedLoginsOnScreen'
// The progress form is shown without taking the focus, as a window manager
// that keeps it where it was does: the box then belongs to the main window,
// not to the form.
TEST_F(FtpSession, DISABLED_RefusedLoginsOnScreen)
{
  const QString folder = qEnvironmentVariable("VELKATOR_SCREENSHOTS");
  ASSERT_FALSE(folder.isEmpty());
  ASSERT_NO_FATAL_FAILURE(readyToUpload(QStringLiteral("wrong")));
  ProjectProgressForm->setAttribute(Qt::WA_ShowWithoutActivating);
  const testsupport::RealDialogs real;
  QStringList written;
  testsupport::EscapeEveryModal escape([&](QWidget&) {
    QTest::qWait(1000);
    const QString path = QDir(folder).filePath(QStringLiteral("ftp-refused-%1.png").arg(written.size() + 1));
    if (QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}) == 0)
      written << path;
  });
  for (int upload = 0; upload < 2; ++upload)
    choose(frame().LoadQVCAtoQV);
  EXPECT_EQ(written.size(), 2);
}

// The progress form on the screen while a controller slow to answer the
// login holds the program, after a window manager busy elsewhere has been
// slow to put the form up: the screen, pictured from outside the program
// once the server has the password, shows the form's gauge painted. Runs in
// the X stage, which names its window manager: the manager is stopped, and
// a watcher lets it go on half a second after the form's window appears,
// then takes the picture.
TEST_F(FtpSession, TheProgressFormIsOnTheScreenWhileASlowLoginHoldsTheProgram)
{
  const QString manager = qEnvironmentVariable("VELKATOR_WM_PID");
  if (QGuiApplication::platformName() != u"xcb" || manager.isEmpty())
    GTEST_SKIP() << "needs an X server and the id of its window manager (the X stage)";
  ServerOptions options;
  options.lateReply = QStringLiteral("PASS:3");
  options.commandLog = dir.file(QStringLiteral("команды сервера.log"));
  ASSERT_NO_FATAL_FAILURE(readyToUpload(QStringLiteral(" "), QStringLiteral("IP62"), options));
  const QString path = dir.file(QStringLiteral("экран.png"));
  ASSERT_EQ(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-STOP"), manager}), 0);
  // Whatever happens below, the manager goes on and the watcher stops.
  ManagerGoesOn goOn(manager);
  goOn.watcher.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("until xwininfo -root -tree | grep -q 'HOST \\[ 127.0.0.1 \\]'; do sleep 0.02; done; "
                                     "sleep 0.5; kill -CONT \"$1\"; "
                                     "until grep -q ' PASS$' \"$2\" 2>/dev/null; do sleep 0.02; done; "
                                     "import -window root \"$3\""),
                      QStringLiteral("watcher"), manager, options.commandLog, path});
  ASSERT_TRUE(goOn.watcher.waitForStarted());
  choose(frame().LoadQVCAtoQV);
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), "data");
  ASSERT_TRUE(QTest::qWaitFor([&] { return goOn.watcher.state() == QProcess::NotRunning; }, 10000))
      << "no picture was taken";
  ASSERT_EQ(goOn.watcher.exitCode(), 0) << goOn.watcher.readAllStandardError().toStdString();
  QImage screen;
  ASSERT_TRUE(screen.load(path));
  QProgressBar* gauge = ProjectProgressForm->CGauge1;
  const QRect box(gauge->mapToGlobal(QPoint()), gauge->size());
  QSet<QRgb> colours;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      colours.insert(screen.pixel(x, y));
  EXPECT_GT(colours.size(), 2) << "the gauge's box on the screen is blank";
}

// The transfer's title widens the progress form, and the transfer holds the
// program while the controller takes its time over the file: the screen,
// pictured from outside the program meanwhile, shows the form painted whole
// at its new width, the gauge's right end and the form's ground beside it,
// not a blank strip. Runs in the X stage, which names its window manager:
// the manager is stopped while the controller answers the login, so that it
// takes its time over the widening, and goes on half a second later.
TEST_F(FtpSession, TheWidenedProgressFormIsPaintedWholeWhileTheTransferHoldsTheProgram)
{
  const QString manager = qEnvironmentVariable("VELKATOR_WM_PID");
  if (QGuiApplication::platformName() != u"xcb" || manager.isEmpty())
    GTEST_SKIP() << "needs an X server and the id of its window manager (the X stage)";
  const QString name = QStringLiteral("Milling_machine_shop3_assembly_line_units");
  ServerOptions options;
  options.replyDelay = 0.2;  // time to stop the manager before the login's answer
  options.lateReply = QStringLiteral("STOR:3");
  options.commandLog = dir.file(QStringLiteral("команды сервера.log"));
  ASSERT_NO_FATAL_FAILURE(readyToUpload(QStringLiteral(" "), name, options));
  const QString path = dir.file(QStringLiteral("экран.png"));
  // Whatever happens below, the manager goes on and the watcher stops.
  ManagerGoesOn goOn(manager);
  goOn.watcher.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"),
                      QStringLiteral("until grep -q ' PASS$' \"$2\" 2>/dev/null; do sleep 0.01; done; "
                                     "kill -STOP \"$1\"; sleep 0.5; kill -CONT \"$1\"; "
                                     "until grep -q ' STOR$' \"$2\"; do sleep 0.02; done; "
                                     "sleep 0.5; import -window root \"$3\""),
                      QStringLiteral("watcher"), manager, options.commandLog, path});
  ASSERT_TRUE(goOn.watcher.waitForStarted());
  choose(frame().LoadQVCAtoQV);
  EXPECT_EQ(readFile(onServer(QStringLiteral("/home/qvca.dat"))), "data");
  ASSERT_TRUE(QTest::qWaitFor([&] { return goOn.watcher.state() == QProcess::NotRunning; }, 10000))
      << "no picture was taken";
  ASSERT_EQ(goOn.watcher.exitCode(), 0) << goOn.watcher.readAllStandardError().toStdString();
  QImage screen;
  ASSERT_TRUE(screen.load(path));

  const QString title = QStringLiteral("Передача файла в ЧПУ ") + name + QStringLiteral(" HOST [ 127.0.0.1 ]");
  const QWidget* form = ProjectProgressForm;
  ASSERT_GE(form->width(), testsupport::wholeTitleWidth(title));
  const QProgressBar* gauge = ProjectProgressForm->CGauge1;
  const QRect box(gauge->mapToGlobal(QPoint()), gauge->size());
  const QRect whole(form->mapToGlobal(QPoint()), form->size());
  ASSERT_TRUE(screen.rect().contains(whole));
  // Along the gauge's middle: its frame at its right end, darker than the
  // form's ground, then the ground up to the form's right edge.
  const QRgb ground = form->palette().color(QPalette::Window).rgb();
  const int y = box.center().y();
  bool frame = false;
  for (int x = box.right() - 2; x <= box.right(); ++x)
    frame = frame || qGray(screen.pixel(x, y)) < qGray(ground) - 40;
  EXPECT_TRUE(frame) << "no frame at the gauge's right end, x " << box.right() << ", in a form from x "
                     << whole.left() << ", " << whole.width() << " px wide";
  int other = 0;  // pixels beside the gauge that are not the ground
  for (int x = box.right() + 2; x < whole.right() - 1; ++x)
    other += screen.pixel(x, y) != ground ? 1 : 0;
  EXPECT_EQ(other, 0) << "beside the gauge, from x " << box.right() + 2 << " to the form's right edge at "
                      << whole.right();
}
