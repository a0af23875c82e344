#pragma once

#include "app/DeviceLists.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ClampSpinBox;
class QToolButton;
class TProject;

// "Проект": the modal dialog in which a new project gets its file, name,
// drivers-table file, iteration count, translation options and device, and
// in which an open project's properties change. Created once at start-up;
// owns the three device lists and turns a project's device into the text
// shown after the project's name and into the timer settings.
class TProjectDlg : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TProjectDlg)

public:
  enum { ModeNew = 0, ModeOpen = 1, ModeProperties = 2 };
  // The translation accepts 1 to 32 iterations: the spin offers no more.
  static constexpr int kMinIterations = 1;
  static constexpr int kMaxIterations = 32;

  // listFolder empty: the device lists beside the program (see DeviceLists).
  explicit TProjectDlg(QWidget* parent = nullptr, const QString& listFolder = QString());
  ~TProjectDlg() override;

  int Mode = ModeNew;
  // The project OK writes into (properties); nullptr for a new project, whose
  // values the caller takes with ApplyToProject after OK. Borrowed for one
  // Execute only.
  TProject* Project = nullptr;

  QLineEdit* PathProjectNameEdit;
  QToolButton* PathProjectNameButton;
  QLineEdit* ProjectNameEdit;
  QLineEdit* QvcaDirEdit;
  QLineEdit* BitTableFileName;
  QToolButton* BitTableFileButton;
  ClampSpinBox* NumIter;
  QCheckBox* cbCreateArchieve;
  QCheckBox* cbConvert;
  QCheckBox* cbConvertToText;
  QComboBox* cboxDeviceQV;
  QLabel* LabelVersion;
  QComboBox* cboxQVversion;
  QComboBox* cboxSTMversion;
  QLabel* TimeCreateLabel;
  QLabel* TimeModifyLabel;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  // Lays the dialog out for Mode, fills it from Project and shows it modally
  // through the Ui seam; Project is cleared afterwards.
  int Execute();

  void FormCreate();
  void FormShow();
  void OKBtnClick();
  // Writes the dialog's values into project (nullptr does nothing).
  void ApplyToProject(TProject* project);
  void PathProjectNameEditAfterDialog(const QString& chosen, bool accepted);
  void cboxDeviceQVSelect();
  void UpdateVersionControls();
  // The device choice of the dialog into project, and the project's choice
  // into the dialog; both apply the device's timer base to the settings.
  void StoreDeviceChoice(TProject& project);
  void LoadDeviceChoice(TProject& project);
  void ApplyTimerBase(const TProject& project);
  // " [device version]"; index < 0 takes the selected device.
  QString DeviceQV_GetText(int index) const;
  void LabelVersionDblClick();
  void LoadDeviceLists();

  const DeviceLists& Lists() const { return m_lists; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  [[nodiscard]] bool Validate();
  void BrowseProjectFile();
  // A path the user typed into the path field places the project's files
  // as a browsed one does; run when the field is left and before OK.
  void TakeTypedPath();
  void BrowseBitTable();
  void SetNameEditLook(bool enabled);

  // What the dialog showed when a new project's showing last closed, at
  // first what FormCreate sets: a new project starts from there, never from
  // the project whose properties were shown in between.
  struct NewProjectValues {
    QString path, name, folder, table;
    int iterations = 0;
    bool archive = false, convert = false, toText = false;
  };
  void KeepNewProjectValues();
  void ShowNewProjectValues();

  QString m_listFolder;
  bool m_pathTyped = false;  // the path field holds keys not yet taken
  NewProjectValues m_newValues;
  DeviceLists m_lists;
};

// The one project dialog, created at start-up.
extern TProjectDlg* ProjectDlg;
