/*
 * Drives the real project dialog with key presses and clicks and checks what reaches a TProject,
 * the dialog's own texts and the timer settings. Where a test opens the dialog, it first queues a
 * lambda in ui.dialogs; the opening call hands the live dialog to that lambda, which acts as the
 * user and closes it, and only then does the test go on. Other tests skip the opening and call the
 * dialog's load, store and text methods directly. The settings object is shared state that a
 * device choice changes, and the global ProjectDlg must point at the dialog only while that dialog
 * exists.
 */
#include "support/RealDialogs.h"
#include "ProjectTestSupport.h"

#include "app/ProjectDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using apptest::ProjectFixture;
using testsupport::writeFile;

namespace {

// Looks a widget up by type and object name. A miss is recorded as a failure with the name, but
// null is still returned, because an ASSERT cannot be used in a function that returns a value. The
// names must therefore match the object names set in the dialog.
template <typename T>
T* child(QWidget& parent, const char* name)
{
  T* widget = parent.findChild<T*>(QLatin1String(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

using testsupport::typeInto;

// Picks an entry of a drop-down list as a user does: open it, go down, Enter.
void choose(QComboBox* box, int index)
{
  box->setFocus();
  // Home makes the count start at entry 0 whatever was selected before, so index Down presses end
  // exactly on index: for 3 the box passes 0, 1, 2, 3.
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < index; ++i)
    QTest::keyClick(box, Qt::Key_Down);
  // Keyboard moves emit "activated" as a selection by the user.
}

}  // namespace

class ProjectDialog : public ProjectFixture
{
protected:
  void SetUp() override
  {
    // The base fixture goes first, so the settings and the scripted user interface it provides are
    // ready before the test body builds a dialog.
    ProjectFixture::SetUp();
    lists = std::make_unique<testsupport::TempDir>();
  }
  // Folder given to the dialog for its device lists. Unless a test writes QVdevise.txt there, the
  // dialog works with its built-in device names, such as "QV4x" and "ORK PLC".
  std::unique_ptr<testsupport::TempDir> lists;
};

// One dialog object is opened three times, as new, as properties and then cancelled, so anything
// left over from one opening would show up in the next.
TEST_F(ProjectDialog, NewProjectThenItsPropertiesThroughTheRealWidgets)
{
  TProjectDlg dlg(nullptr, lists->path());
  // The dialog lives on the stack, so this global is reset to null at the end of the test;
  // otherwise it would dangle.
  ProjectDlg = &dlg;

  // First opening: a new project.
  dlg.Mode = TProjectDlg::ModeNew;
  // With no project attached, OK keeps the values in the dialog until ApplyToProject copies them.
  // The second opening attaches a project, and there OK writes to it directly.
  dlg.Project = nullptr;
  ui.dialogs.push_back([&](QDialog& d) {
    // Showing the dialog first matters for the visibility checks below: a child of a hidden window
    // reports isVisible() as false.
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Новый проект"));
    EXPECT_FALSE(child<QLineEdit>(d, "QvcaDirEdit")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(d, "BitTableFileName")->isEnabled());
    typeInto(child<QLineEdit>(d, "PathProjectNameEdit"), file(QStringLiteral("Фреза.qvp")));
    typeInto(child<QLineEdit>(d, "ProjectNameEdit"), QStringLiteral("Фреза"));
    auto* iterations = child<QSpinBox>(d, "NumIter");
    // Selecting the old number lets the typed digits replace it. From 31 the first Up gives 32,
    // and the other two leave it there because 32 is the maximum.
    iterations->selectAll();
    QTest::keyClicks(iterations, QStringLiteral("31"));
    for (int i = 0; i < 3; ++i)
      QTest::keyClick(iterations, Qt::Key_Up);  // stops at what the translation accepts
    EXPECT_EQ(iterations->maximum(), 32);
    // Choosing device 1 swaps the version controls: cboxSTMversion appears, cboxQVversion goes,
    // and the label changes to the timing caption.
    choose(child<QComboBox>(d, "cboxDeviceQV"), 1);
    EXPECT_EQ(child<QLabel>(d, "LabelVersion")->text(), QStringLiteral("Тайминг(мС):"));
    EXPECT_TRUE(child<QComboBox>(d, "cboxSTMversion")->isVisible());
    EXPECT_FALSE(child<QComboBox>(d, "cboxQVversion")->isVisible());
    choose(child<QComboBox>(d, "cboxSTMversion"), 3);
    QTest::mouseClick(child<QCheckBox>(d, "cbConvertToText"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
  });
  ASSERT_EQ(dlg.Execute(), QDialog::Accepted);
  // The main window creates the project and takes the dialog's values.
  TProject created;
  dlg.ApplyToProject(&created);
  EXPECT_EQ(created.FileName, file(QStringLiteral("Фреза.qvp")));
  EXPECT_EQ(created.Name, QStringLiteral("Фреза"));
  EXPECT_EQ(created.NumIterations, TProjectDlg::kMaxIterations);
  EXPECT_EQ(created.DeviceType, 1);
  EXPECT_EQ(created.DeviceVersion, 3);
  EXPECT_TRUE(created.ConvertToText);
  EXPECT_EQ(created.CreateArchieve, 1);
  EXPECT_EQ(created.Convert, 0);
  EXPECT_TRUE(created.Modified);
  // Version 3 of device 1 has a base of 10, which becomes the step, the increment and the minimum;
  // the maximum is the base times 1000000, so 10000000.
  EXPECT_EQ(settings->TimerMultiple, 10);
  EXPECT_EQ(settings->TimerIncrement, 10);
  EXPECT_EQ(settings->TimerMax, 10000000);
  EXPECT_EQ(settings->TimerMin, 10);
  // An argument of -1 asks for the device and version currently selected, not for a given list
  // entry.
  EXPECT_EQ(dlg.DeviceQV_GetText(-1), QStringLiteral(" [ORK PLC 10 мС]"));
  ASSERT_TRUE(created.Save());
  dlg.hide();

  // Second opening: the properties of the project, changed and confirmed.
  created.CreateTime = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
  dlg.Mode = TProjectDlg::ModeProperties;
  dlg.Project = &created;
  ui.dialogs.push_back([&](QDialog& d) {
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Свойства проекта"));
    EXPECT_FALSE(child<QLineEdit>(d, "PathProjectNameEdit")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(d, "BitTableFileName")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(d, "ProjectNameEdit")->text(), QStringLiteral("Фреза"));
    EXPECT_EQ(child<QSpinBox>(d, "NumIter")->value(), 32);
    EXPECT_EQ(child<QComboBox>(d, "cboxDeviceQV")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(d, "cboxSTMversion")->currentIndex(), 3);
    // Day and month are padded to two digits but the hour is not, so 3 o'clock shows as "3:04:05".
    EXPECT_EQ(child<QLabel>(d, "TimeCreateLabel")->text(), QStringLiteral("02.01.2020 3:04:05"));
    typeInto(child<QLineEdit>(d, "ProjectNameEdit"), QStringLiteral("Фреза-2"));
    choose(child<QComboBox>(d, "cboxDeviceQV"), 0);
    choose(child<QComboBox>(d, "cboxQVversion"), 1);
    QTest::mouseClick(child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
  });
  ASSERT_EQ(dlg.Execute(), QDialog::Accepted);
  // Execute drops its project pointer when it finishes, so the caller must set Project again
  // before each properties opening.
  EXPECT_EQ(dlg.Project, nullptr);
  EXPECT_EQ(created.Name, QStringLiteral("Фреза-2"));
  EXPECT_EQ(created.DeviceType, 0);
  EXPECT_EQ(created.DeviceVersion, 1);
  // Back on device 0 the timer base is 50, so confirming the properties updates the shared
  // settings as well as the project.
  EXPECT_EQ(settings->TimerMultiple, 50);
  EXPECT_EQ(dlg.DeviceQV_GetText(-1), QStringLiteral(" [QV4x v4.xx]"));

  // A third opening cancelled changes nothing.
  dlg.Project = &created;
  dlg.Mode = TProjectDlg::ModeProperties;
  ui.dialogs.push_back([&](QDialog& d) {
    typeInto(child<QLineEdit>(d, "ProjectNameEdit"), QStringLiteral("не то"));
    QTest::mouseClick(child<QPushButton>(d, "CancelBtn"), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.Execute(), QDialog::Rejected);
  EXPECT_EQ(created.Name, QStringLiteral("Фреза-2"));
  ProjectDlg = nullptr;
}

// A refused OK must leave the dialog open with the input still editable. Execute therefore returns
// Rejected here only through the final Cancel.
TEST_F(ProjectDialog, OkRefusesAnEmptyPathAndKeepsTheDialogOpen)
{
  TProjectDlg dlg(nullptr, lists->path());
  dlg.Mode = TProjectDlg::ModeNew;
  ui.dialogs.push_back([&](QDialog& d) {
    typeInto(child<QLineEdit>(d, "PathProjectNameEdit"), QString());
    testsupport::mouseClick(child<QPushButton>(d, "OKBtn"));
    EXPECT_EQ(ui.lastText(), QStringLiteral("Не задано имя файла проекта"));
    EXPECT_TRUE(d.isVisible());
    // This path has a file name but its folder does not exist, which is a separate check with its
    // own message.
    typeInto(child<QLineEdit>(d, "PathProjectNameEdit"), QStringLiteral("/нет такой папки/p.qvp"));
    testsupport::mouseClick(child<QPushButton>(d, "OKBtn"));
    EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("Папка ")));
    EXPECT_TRUE(d.isVisible());
    // The user gives up.
    testsupport::mouseClick(child<QPushButton>(d, "CancelBtn"));
  });
  EXPECT_EQ(dlg.Execute(), QDialog::Rejected);
}

TEST_F(ProjectDialog, BrowsingTheProjectFileSetsNameFolderAndTable)
{
  TProjectDlg dlg(nullptr, lists->path());
  // Queued as the answer of the file dialog that the browse button opens.
  ui.fileNames.push_back(QStringLiteral("/M/Lathe.v2.qvp"));
  ui.dialogs.push_back([&](QDialog& d) {
    QTest::mouseClick(child<QToolButton>(d, "PathProjectNameButton"), Qt::LeftButton);
    // Closing by reject does not undo the edits, so the fields can be read after Execute returns.
    d.reject();
  });
  dlg.Execute();
  EXPECT_EQ(ui.dialogTitles.back(), QStringLiteral("Открыть проект"));
  EXPECT_EQ(dlg.PathProjectNameEdit->text(), QStringLiteral("/M/Lathe.v2.qvp"));
  // The name ends at the first dot, not the last: "Lathe.v2.qvp" gives "Lathe", and the table
  // becomes "Lathe.btb" in the same folder.
  EXPECT_EQ(dlg.ProjectNameEdit->text(), QStringLiteral("Lathe"));
  EXPECT_EQ(dlg.QvcaDirEdit->text(), QStringLiteral("/M"));
  EXPECT_EQ(dlg.BitTableFileName->text(), QStringLiteral("/M/Lathe.btb"));

  // Called directly with a Windows path: the folder is cut at the last backslash, and the table
  // path keeps that separator.
  dlg.PathProjectNameEditAfterDialog(QStringLiteral("D:\\M\\Lathe.v2.qvp"), true);
  EXPECT_EQ(dlg.QvcaDirEdit->text(), QStringLiteral("D:\\M"));
  EXPECT_EQ(dlg.BitTableFileName->text(), QStringLiteral("D:\\M\\Lathe.btb"));
  dlg.PathProjectNameEditAfterDialog(QStringLiteral("/x/other.qvp"), false);  // cancelled: nothing
  EXPECT_EQ(dlg.ProjectNameEdit->text(), QStringLiteral("Lathe"));
}

TEST_F(ProjectDialog, DeviceTextsAndTimerBasesFollowTheLists)
{
  // Each line names one device in list order, so "Stand" becomes device 2.
  ASSERT_TRUE(writeFile(lists->file(QStringLiteral("QVdevise.txt")), "QV4x\r\nORK PLC\r\nStand\r\n"));
  TProjectDlg dlg(nullptr, lists->path());
  struct Case {
    int type;
    int version;
    const char* text;
    int timer;
  };
  // The last row has no version text, so a dash stands in its place, and the timer base is 50.
  const Case cases[] = {
    {0, 1, " [QV4x v4.xx]", 50},
    {1, 0, " [ORK PLC 2 мС]", 2},
    {1, 3, " [ORK PLC 10 мС]", 10},
    {2, 0, " [Stand -]", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TProject project;
    project.DeviceType = c.type;
    project.DeviceVersion = c.version;
    dlg.LoadDeviceChoice(project);
    EXPECT_EQ(dlg.DeviceQV_GetText(-1), QString::fromUtf8(c.text));
    EXPECT_EQ(settings->TimerMultiple, c.timer);
    EXPECT_EQ(settings->TimerMax, c.timer * 1000000);
  }
  EXPECT_TRUE(ui.messages.empty());
  // An explicit index names that list entry, so device 0 is described although "Stand" is still
  // the selected one.
  EXPECT_EQ(dlg.DeviceQV_GetText(0), QStringLiteral(" [QV4x -]"));
}

// Type 5 and version 9 match no list entry. Loading falls back to the first entries and tells the
// user, but the project itself is changed only by StoreDeviceChoice.
TEST_F(ProjectDialog, AnUnknownDeviceIsReportedAndKeptUntilTheNextApply)
{
  TProjectDlg dlg(nullptr, lists->path());
  TProject project;
  project.DeviceType = 5;
  project.DeviceVersion = 9;
  dlg.LoadDeviceChoice(project);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Устройство проекта установлено по умолчанию!\nQV4x"));
  EXPECT_EQ(project.DeviceType, 5);
  EXPECT_EQ(dlg.cboxDeviceQV->currentIndex(), 0);
  EXPECT_EQ(dlg.cboxQVversion->currentIndex(), 0);
  EXPECT_EQ(settings->TimerMultiple, 50);

  dlg.StoreDeviceChoice(project);
  EXPECT_EQ(project.DeviceType, 0);
  EXPECT_EQ(project.DeviceVersion, 0);

  // With nothing selected at all, storing also reports the default, this time asking the user to
  // check the project settings.
  dlg.cboxDeviceQV->setCurrentIndex(-1);
  dlg.StoreDeviceChoice(project);
  EXPECT_EQ(ui.lastText(), QStringLiteral("Устройство проекта установлено по умолчанию!\nПроверте настройки проекта!"));
}

TEST_F(ProjectDialog, LoadingAProjectTakesItsDeviceIntoTheDialog)
{
  TProjectDlg dlg(nullptr, lists->path());
  // Load reaches the dialog through this global, so it has to be set before the project is loaded.
  ProjectDlg = &dlg;
  // The literals are split after \xF1 because the following "e" is a hex digit and would otherwise
  // be taken into the escape.
  ASSERT_TRUE(writeFile(file(QStringLiteral("plc.qvp")), "[Project]\r\nDevi\xF1" "eType=1\r\nDevi\xF1" "eVersion=3\r\n"));
  TProject project;
  project.SetFileName(file(QStringLiteral("plc.qvp")));
  ASSERT_TRUE(project.Load());
  ProjectDlg = nullptr;
  EXPECT_EQ(dlg.DeviceQV_GetText(-1), QStringLiteral(" [ORK PLC 10 мС]"));
  EXPECT_EQ(settings->TimerMultiple, 10);
  EXPECT_EQ(settings->TimerIncrement, 10);
  EXPECT_EQ(settings->TimerMax, 10000000);
  EXPECT_EQ(settings->TimerMin, 10);
}

TEST_F(ProjectDialog, DoubleClickOnTheVersionLabelShowsTheTiming)
{
  TProjectDlg dlg(nullptr, lists->path());
  TProject project;
  project.DeviceType = 1;
  project.DeviceVersion = 7;
  dlg.Project = &project;
  ui.dialogs.push_back([&](QDialog& d) {
    testsupport::mouseDoubleClick(child<QLabel>(d, "LabelVersion"));
    EXPECT_EQ(ui.lastText(), QStringLiteral("STMtime=50"));
    testsupport::keyClick(Qt::Key_Escape);
  });
  // Runs the dialog without Execute, so the test attaches and detaches the project itself.
  EXPECT_EQ(Ui::execDialog(dlg), QDialog::Rejected);
  // The project is declared after the dialog and destroyed before it, so the pointer is cleared
  // while it is still valid.
  dlg.Project = nullptr;
}
