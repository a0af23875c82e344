#pragma once

#include "dialogs/CaseGenerators.h"
#include "dialogs/ElementDialogBase.h"

class CaseTableModel;
class QLabel;
class QListWidget;
class QTableView;

namespace Entitys {
class TOptionsList;
class TOptionsMaskList;
}  // namespace Entitys

// The case-table dialogs' common part: the page "Таблица соответствия" with
// the table Tabl (a working copy, written into the element only on apply),
// the current row's input and output values with their bits, the default
// output, the row buttons and the step fill. The step of the step fill has a
// field of its own (rxStep), shown in the default output's place, whose bits
// the default output's bit list shows and sets meanwhile; so filling by step
// never touches the default output.
class CaseDialogBase : public ElementDialogBase
{
  Q_OBJECT

public:
  ~CaseDialogBase() override;

  // Handlers, driven by the controls (and by the tests as the controls do).
  void TablClick();
  void RxInChange();
  void RxOutChange();
  void RxOutDefChange();
  void RxCheckListBox1ClickCheck();
  void RxCheckListBox2ClickCheck();
  void RxCheckListBox3ClickCheck();
  void btInv1Click();
  void btInv2Click();
  void btInv3Click();
  void Button6Click();
  void Button7Click();
  void sbCouClick();
  void UpdateBitLists(int which);
  // Adds one output to the loaded element, named by its number ("Добавить");
  // removes the last one ("Удалить"). Both act on the element at once.
  void AddOutput();
  void Button4Click();
  // The outputs of the loaded element; -1 when none is loaded.
  int ElementOutputs() const;
  void FormActivate() override;

  CaseTableModel& Table() { return *m_table; }
  int CurrentTableRow() const;
  void SetCurrentTableRow(int row);
  qint32 DefaultOutput() const { return m_defaultOutput; }

  // The table from the element's lists: the pairs as plain rows, then (when
  // masks are given) the triples with their masks. An empty table shows the
  // values at the head of the pair list.
  void LoadTable(Entitys::TOptionsList& list, Entitys::TOptionsMaskList* masks);
  // Writes the table back: rows with a mask other than 0xFFFF into masks
  // (when given), every other row into list; then the default output.
  void ApplyTable(Entitys::TOptionsList& list, Entitys::TOptionsMaskList* masks) const;

protected:
  explicit CaseDialogBase(QWidget* owner);

  // The table page; the input bits stand in one column of eight or two.
  QWidget* BuildTablePage(int inputColumns);
  // Replaces the table's rows and makes row 0 current.
  void SetTableRows(CaseRows rows);
  void SetDefaultOutput(qint32 value);
  void SetInputBits(int bits, bool greyAllowed);
  int InputBits() const { return m_inputBits; }

  // How the captions of the step fill look in each dialog.
  virtual void EnterStepMode() = 0;
  virtual void LeaveStepMode() = 0;
  // Back from the step fill, or out of one left half-way: the captions, the
  // button and the default output's bits as they were.
  void EndStepFill();

public:
  QWidget* TabSheet3 = nullptr;
  QTableView* Tabl = nullptr;
  QPushButton* Button6 = nullptr;  // "Добавить" a row
  QPushButton* Button7 = nullptr;  // "Удалить" a row
  ClampSpinBox* RxIn = nullptr;
  ClampSpinBox* RxOut = nullptr;
  ClampSpinBox* RxOutDef = nullptr;
  ClampSpinBox* rxStep = nullptr;  // the step of the step fill
  QListWidget* RxCheckListBox1 = nullptr;
  QListWidget* RxCheckListBox2 = nullptr;
  QListWidget* RxCheckListBox3 = nullptr;
  QLabel* rxlb1 = nullptr;
  QLabel* rxlb2 = nullptr;
  QLabel* rxlb3 = nullptr;
  QLabel* rxlbStep = nullptr;      // over rxStep
  QLabel* rxlb4 = nullptr;         // over RxIn in the step fill, where a dialog uses it
  QLabel* rxlb5 = nullptr;         // over RxOut likewise
  QPushButton* btInv1 = nullptr;
  QPushButton* btInv2 = nullptr;
  QPushButton* btInv3 = nullptr;
  QPushButton* sbCou = nullptr;

private:
  void SetSpin(ClampSpinBox* spin, qint32 value);  // without writing back to the table
  static qint32 TickedValue(const QListWidget* list);  // the value of the 16 ticked items
  void FlipBitList(QListWidget* list, int count);
  void ShowBits(QListWidget* list, int count, qint64 value, quint16 greyMask);

  CaseTableModel* m_table;
  int m_inputBits = 16;
  bool m_greyAllowed = false;   // input bits may be left open (masked table)
  qint32 m_defaultOutput = 0;   // the exact value; RxOutDef shows it within its range
  bool m_updating = false;      // the controls are being filled: no write-back
  bool m_stepMode = false;      // "заполнить" awaited: rxStep stands in RxOutDef's place
};
