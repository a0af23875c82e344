#pragma once

#include "platform/WinColor.h"

#include <QDialog>
#include <QFont>

#include <memory>

class ClampSpinBox;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QImage;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TInitModule;

// "Изменение конфигурации": the one dialog in which the user changes the
// settings of InitModule. Long-lived: created once at start-up (OptionDlg),
// shown modally by ShowModal, hidden again when closed. A colour is written
// into the settings the moment it is chosen, so that the two previews show
// it; every other value is written by OK. Cancelling (the button, Esc or the
// window's close button) takes back every change made while it was open.
class TOptionDlg : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TOptionDlg)

public:
  explicit TOptionDlg(QWidget* owner = nullptr);
  ~TOptionDlg() override;

  // Fills the controls from InitModule and runs the dialog modally through
  // Ui::execDialog; QDialog::Accepted after OK, else Rejected (with every
  // setting as it was at the showing).
  int ShowModal();

  // Event handlers, called by the controls; public so that the owner and the
  // tests can drive them like the controls do.
  void FormShow();
  void OKBtnClick();
  void CancelBtnClick();
  void Button1Click();  // "Сброс"
  void CheckBox3Click();
  void RxSpinEdit4Change();

  // The two previews, painted into an RGB32 image of the paint box's size.
  void PaintBox1Paint(QImage& canvas) const;
  void PaintBox2Paint(QImage& canvas) const;

  // Esc and the window's close button come here as well as "Отмена".
  void reject() override;

private:
  QWidget* BuildSchemeColorsPage();
  QWidget* BuildOtherPage();
  QWidget* BuildFilesPage();
  QWidget* BuildFsmPage();
  void ColorButtonClick(int index);  // index into the table of colour buttons
  void BrowseArchiver();
  // Puts every shown setting into its control (the colours have none).
  void FillControls();
  // Copies the settings as they were at the showing back into InitModule.
  void TakeBack();

  QTabWidget* PageControl1;
  QWidget* PaintBox1;
  QWidget* PaintBox2;
  ClampSpinBox* RxSpinEdit1;  // grid step, read-only
  ClampSpinBox* RxSpinEdit2;  // sheet width
  ClampSpinBox* RxSpinEdit3;  // sheet height
  ClampSpinBox* RxSpinEdit4;  // state radius
  ClampSpinBox* SpinEditInkrName;
  ClampSpinBox* AutoInterval;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QCheckBox* cbCheckBit;
  QCheckBox* cbSortBits;
  QCheckBox* cbTextFile;
  QCheckBox* cbDrowLink;
  QCheckBox* cbSyncPinNameFSM;
  QGroupBox* SortDrDbag;
  QButtonGroup* SortDrDbagItems;  // item ids 0, 1, 2
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QLineEdit* Edit5;
  QLineEdit* Edit6;
  QLineEdit* Edit7;
  QLineEdit* Edit8;
  QLineEdit* Edit9;
  QLineEdit* JvFilenameEdit1;
  QPushButton* Button1;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  QFont m_previewFont;                   // the previews' texts, without antialiasing
  std::unique_ptr<TInitModule> m_saved;  // every setting as it was at the showing
  bool m_open = false;                   // m_saved belongs to the current showing
};

// The one options dialog, valid from its creation at start-up to the end.
extern TOptionDlg* OptionDlg;
