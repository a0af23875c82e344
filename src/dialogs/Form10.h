#pragma once

#include "dialogs/CaseDialogBase.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;

// "Свойства элемента" of the 16-input case elements (plain, masked and range
// tables): name, type, order number, pins, the correspondence table, and for
// a plain 16-input element the matrix generator, for a range element the range
// generator. Long-lived, reached through Form10.
class TForm10 : public CaseDialogBase
{
  Q_OBJECT

public:
  // What the table holds: 1 a 16-input table, 2 a masked table, 3 a range
  // table, 0 any other element (8 input bits).
  enum TableKind : int { OtherTable = 0, Plain16 = 1, Masked = 2, Ranges = 3 };

  explicit TForm10(QWidget* owner = nullptr);
  ~TForm10() override;

  int Kind() const { return m_kind; }
  // Lays the table page out for the kind; the generator page of a 16-input
  // table is reset only with fullReset.
  void LayoutForKind(int kind, bool fullReset);

  // Matrix generator page.
  void MatrixGenModeClick();
  void rxParam1Change();
  void rxParam2Change();
  void rxParam3Change();
  void StartMatrixGenClick();
  int MatrixGenModeIndex() const;
  void SetMatrixGenMode(int mode);

  // Range generator page.
  void GroupMatrixDiapClick();
  void StartMatrixDiapClick();

  void TabSheet3Show();
  // "Нарисовать логику": opens the window in which the element's logic is
  // drawn; the dialog closes with its edits applied, so that the window can
  // be worked in, and the window forms the element's table when applied.
  void Button5Click();

  void LoadFromElement(Entitys::TElement* element, bool fullReset);
  [[nodiscard]] bool ApplyToElement(Entitys::TElement* element);

  QWidget* TabMatrixGen = nullptr;
  QWidget* TabMatrixDiap = nullptr;
  QGroupBox* MatrixGenMode = nullptr;
  QButtonGroup* MatrixGenButtons = nullptr;
  QLabel* LbParam1 = nullptr;
  QLabel* LbParam2 = nullptr;
  QLabel* LbParam3 = nullptr;
  ClampSpinBox* rxParam1 = nullptr;
  ClampSpinBox* rxParam2 = nullptr;
  ClampSpinBox* rxParam3 = nullptr;
  QLabel* JvIm[6] = {};  // JvIm1 … JvIm6
  QPushButton* StartMatrixGen = nullptr;
  QLabel* LbInfo = nullptr;
  QGroupBox* GroupMatrixDiap = nullptr;
  QButtonGroup* DiapButtons = nullptr;
  QLabel* LbDparam1 = nullptr;
  QLabel* LbDparam2 = nullptr;
  QLabel* LbDparam3 = nullptr;
  ClampSpinBox* StartDiap = nullptr;
  ClampSpinBox* FinishDiap = nullptr;
  ClampSpinBox* SegmentDiap = nullptr;
  QPushButton* StartMatrixDiap = nullptr;
  QPushButton* Button8 = nullptr;  // a second add-output button, never shown
  QPushButton* Button5 = nullptr;  // "Нарисовать логику", for 16-input and masked tables

protected:
  void EnterStepMode() override;
  void LeaveStepMode() override;
  void Reload() override;

private:
  QWidget* BuildMatrixPage();
  QWidget* BuildRangePage();
  void SetLabels(const QString& def, const QString& in, const QString& out);
  void ShowPicture(int index);  // 1..6; 0 hides all
  void RenamePins(MatrixMode mode);
  void SetParam(ClampSpinBox* spin, int value);
  void KeepResetInRange();
  void KeepShiftInSpan();
  void SetRangeLabels(const QString& parts);  // the third caption; the first two are fixed

  int m_kind = OtherTable;
  int m_mode = 0;  // the generator mode whose rules are in force
};

extern TForm10* Form10;
