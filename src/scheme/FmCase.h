#pragma once

#include "scheme/ChildWin.h"

#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <vector>

class QToolBar;
class TScheme;
class QToolButton;
class QWidget;

namespace Entitys {
class TCaseElement;
}

// The CASE-forming window: a scheme editor window in which the logic of a
// CASE element is drawn as an ordinary scheme. "Применить" translates the
// drawn scheme, runs its truth table in the debugger and turns the result
// into the element's table of (input combination, output) pairs with a
// default output. The window's document is a scheme file named after the
// element with the extension ".qvc".
class TfmCase : public TMDIChild
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmCase)

public:
  static constexpr int kRows = 65536;

  explicit TfmCase(QWidget* owner = nullptr);
  ~TfmCase() override;

  QWidget* Dock971 = nullptr;
  QToolBar* Toolbar971 = nullptr;
  QToolButton* ToolbarButton971 = nullptr;  // "Проверить"
  QToolButton* ToolbarButton972 = nullptr;  // "Применить"
  QToolButton* ToolbarButton973 = nullptr;  // "Выход"

  // The element is remembered by its editor window and its id, so that a
  // deleted element or a closed window is noticed instead of written into.
  void SetElement(Entitys::TCaseElement* element);
  // The element, or null when it (or its window) is gone.
  Entitys::TCaseElement* GetElement() const;

  // The connectors of the document that feed only element inputs: the
  // inputs of the drawn logic, one per connector name.
  int CountInputs();
  // The default analysis over the analysed rows of CaseValues / CaseRows:
  // the default output is the most frequent value (of equally frequent
  // values, the one whose last occurrence comes first; 0 when no value
  // repeats) and the analysed rows with that value are removed. Returns the
  // number of rows kept.
  int BuildDefault();

  void ToolbarButton972Click();  // "Применить"
  void ToolbarButton973Click();  // "Выход"

  // The analysis itself, on the first `analysed` rows of values and rows;
  // the kept rows move to the front. Returns their number and sets def.
  static int FormDefault(std::vector<qint32>& values, std::vector<qint32>& rows, int analysed, qint32& def);
  // The number of rows analysed for that many inputs: one per combination
  // of the inputs (one row without inputs), at most kRows.
  static int AnalysedRows(int inputs);

  qint32 DefaultValue() const { return CaseDefault; }

private:
  // Closes the window as its frame's close button does: inside the frame
  // the sub-window that holds it goes with it.
  void CloseWindow();

  qint32 CaseDefault = 0;
  QPointer<TMDIChild> m_elementWindow;  // the window whose document holds the element
  int m_elementId = -1;
  std::vector<qint32> CaseValues;  // output of row r
  std::vector<qint32> CaseRows;    // input combination of row r
  int m_analysed = 1;
};

// What the CASE-forming window asks of the frame: the debug translation of
// a scheme window's document (the frame's CASE export). The frame installs
// it at start-up; without one the window says the table cannot be formed.
class TCaseExportHost
{
public:
  virtual ~TCaseExportHost() = default;
  // Translates the window's document for debugging and, when that gives the
  // data file and the signal list, fills table through CaseTableOf. False,
  // with the table untouched and the reason shown, otherwise.
  [[nodiscard]] virtual bool ExportCase(TMDIChild& window, std::vector<quint32>& table) = 0;
};

// Installs the host (not owned; nullptr removes) and returns the previous one.
TCaseExportHost* SetCaseExportHost(TCaseExportHost* host);
TCaseExportHost* CaseExportHost();

// The debugger's half of the export, for the frame: hands the debug data
// file "Debu" + B + data-file name and the signal list B + signal-list name
// (B: the document's file name without folder and extension) in folder to
// the debugger through its services and fills table with the truth table of
// the program (one entry per combination of the 16 simulator inputs, bit k =
// output k after one cycle). Says why and returns false when a file is
// missing or no table was produced (also when no debugger is installed).
[[nodiscard]] bool CaseTableOf(const TScheme& scheme, const QString& folder, std::vector<quint32>& table);

// The export of the active scheme window: without one, the warning of the
// frame's translate command and false.
[[nodiscard]] bool ExportCase(std::vector<quint32>& table);
// The export of a given scheme window (the CASE-forming window exports its
// own document, whichever window is active).
[[nodiscard]] bool ExportCaseOf(TMDIChild& window, std::vector<quint32>& table);

// Opens the CASE-forming window for an element: its document is the
// element's name + ".qvc" in folder (the current folder when empty), loaded
// when the file exists. Null, after a message, for a name that cannot be a
// file name or a file that is refused.
TfmCase* OpenCaseWindow(const QString& folder, const QString& elementName, Entitys::TCaseElement* element);
