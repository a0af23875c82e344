#pragma once

#include "drivers/DriversInfo.h"

#include <QDialog>

#include <memory>
#include <vector>

class DriversGridModel;
class QAction;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTableView;
class TKXMsgDlg;
class TKXStrList;

// "Настройка сигналов станка": the long-lived modal dialog in which the user
// edits the project's drivers-and-signals table. It owns the master table,
// which every other part reaches through it, and the edit copy that its
// grids show and its commands change; OK (or "Yes" to " Применить? ") copies
// the edit copy into the master.
class TPinDriverDlg final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TPinDriverDlg)

public:
  explicit TPinDriverDlg(QWidget* parent = nullptr);
  ~TPinDriverDlg() override;

  std::unique_ptr<TDriversInfo> MasterInfo;  // owns; the project's table
  std::unique_ptr<TDriversInfo> EditInfo;    // owns; freed before the master
  QString CurrentSignal;                     // re-selected after each refresh
  qint32 SelectIndex = -1;                   // signal index to select on activation

  TKXStrList* SectionBtb;  // the five section names of the table file
  TKXStrList* StrList;     // the 26 captions and messages
  TKXMsgDlg* Msg;          // error box, one OK button
  TKXMsgDlg* DelMsg;       // "Удалить?"

  // Services for the other parts (on the master unless stated).
  void FillDriverTypeList(QStringList& list) const;
  void FillDriverList(QStringList& list) const;
  bool FindBit(const QString& name, QString& driverName, int& bitNumber) const;
  // Writes the master to its file when that file exists; false when that
  // write failed (reported).
  bool SaveMasterTable();
  void SelectSignal(const QString& name);
  void SetCurrentSignal(const QString& name) { CurrentSignal = name; }
  QString GetCurrentSignal() const { return CurrentSignal; }
  void RefreshGrids();
  // On the edit copy: first bit number from start on that the driver offers
  // and no bit of it uses; -3 once the number reaches its bit count.
  int FindFreeBit(int driverIndex, int start) const;
  void ShowBitError(int code);

  // Commands.
  void AddTypeDrvExecute();
  void DelTypeDrvExecute();
  void EditTypeDrvExecute();
  void PrintTypeDrvExecute();
  void AddDriverExecute();
  void DelDriverExecute();
  void EditDriverExecute();
  void PrintDriverExecute();
  void AddPinExecute();             // Shift pre-fills from the selected row
  void AddPin(bool prefill);
  void DelPinExecute();
  void EditPinExecute();
  void MoveUpPinExecute();
  void MoveDownPinExecute();
  void PrintPinExecute();
  void Button6Click();  // "Открыть" / "Добавить"
  void CheckBox1Click();
  void Button7Click();  // "Сохранить"
  void HelpClick();
  void ButtonOkClick();
  void ButtonAddMClick();
  void ButtonAddErrClick(int kind);  // 0 ERR, 1 WRN, 2 MSG, 3 PBL
  void ButtonAddParamClick();

  // Life cycle.
  void ShowExecute();
  void FormActivate();
  // The close question; false keeps the dialog open.
  bool FormCloseQuery();

  void AutoSizeColumns();

  // The grids, for the other parts and the tests.
  QTableView* TypeDriverGrid() const { return m_typeView; }
  QTableView* DriverGrid() const { return m_driverView; }
  QTableView* SignalGrid() const { return m_signalView; }
  DriversGridModel* SignalModel() const { return m_signalModel; }
  QListWidget* DriverFilter() const { return m_cb; }

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void BuildGrids();
  void BuildActions();
  void BuildRightPanel();
  QAction* MakeAction(const char* name, const QString& text, void (TPinDriverDlg::*handler)());
  void RefreshTypes();
  void RefreshDrivers();
  void RefreshSignals();
  void UpdateActions();
  QString SelectedName(QTableView* view) const;
  int CurrentRow(QTableView* view) const;  // 0-based data row, -1 none
  void SelectRows(int top, int bottom);
  // A bit that a generator adds to the edit copy.
  struct GeneratedBit {
    QString name;
    QString driver;
    int number;
    QString comment;
  };
  void AddGeneratedBits(const std::vector<GeneratedBit>& bits, bool nameTheRefused);
  void FinishGenerator();
  bool HasRoom(int bits);
  void ShowText(int item);
  void MoveSelectedBits(bool up);

  DriversGridModel* m_typeModel;
  DriversGridModel* m_driverModel;
  DriversGridModel* m_signalModel;
  QTabWidget* m_pages;
  QTableView* m_typeView;
  QTableView* m_driverView;
  QTableView* m_signalView;
  QListWidget* m_cb;
  QCheckBox* m_addCheck;
  QListWidget* m_sections;
  QPushButton* m_openButton;
  bool m_filling = false;  // the filter list is being rebuilt
  bool m_signalFound = false;  // the last refresh selected CurrentSignal's row
};

extern TPinDriverDlg* PinDriverDlg;
