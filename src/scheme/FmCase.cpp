/*
 * Turns the logic drawn in a CASE window into the value table of a CASE element. Applying it runs
 * ExportCaseOf, which asks the installed host for a truth table. The window copies that table into
 * CaseValues and CaseRows, FormDefault takes out the most frequent output, and the remaining rows
 * go into the element's options. The element is found again by window and id on each use, since it
 * can vanish while the window is open. CaseTableOf does the debugger's share of an export, and
 * OpenCaseWindow creates the window for an element.
 */
#include "scheme/FmCase.h"

#include "model/CaseElements.h"
#include "model/Entity.h"
#include "model/OptionsList.h"
#include "platform/Ui.h"
#include "platform/WinPath.h"
#include "scheme/EditorHost.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeDebugServices.h"
#include "settings/InitApp.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

using Entitys::TCaseElement;
using Entitys::TElement;

namespace {

const QString kNoActiveScheme =
    QStringLiteral(" Нет активной схемы \n F8 - трансляция только активной схемы !\n Трансляция проекта - Ctrl+F9");

QToolButton* addButton(QToolBar* bar, const char* name, const QString& caption)
{
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->addWidget(button);
  return button;
}

TCaseExportHost* g_exportHost = nullptr;

// Common beginning of the export failure messages; each place appends its own reason.
const QString kNotFormed = QStringLiteral("Таблица элемента CASE не сформирована");

}  // namespace

// Both tables get their full size here, so ToolbarButton972Click can write every row by index.
TfmCase::TfmCase(QWidget* owner) : TMDIChild(owner), CaseValues(kRows, 0), CaseRows(kRows, 0)
{
  setObjectName(QStringLiteral("fmCase"));
  setWindowTitle(QStringLiteral("Формирование элемента CASE"));

  Dock971 = new QWidget(this);
  Dock971->setObjectName(QStringLiteral("Dock971"));
  auto* dockLayout = new QHBoxLayout(Dock971);
  dockLayout->setContentsMargins(0, 0, 0, 0);
  Toolbar971 = new QToolBar(Dock971);
  Toolbar971->setObjectName(QStringLiteral("Toolbar971"));
  dockLayout->addWidget(Toolbar971);
  ToolbarButton971 = addButton(Toolbar971, "ToolbarButton971", QStringLiteral("Проверить"));
  Toolbar971->addSeparator();
  ToolbarButton972 = addButton(Toolbar971, "ToolbarButton972", QStringLiteral("Применить"));
  Toolbar971->addSeparator();
  ToolbarButton973 = addButton(Toolbar971, "ToolbarButton973", QStringLiteral("Выход"));
  connect(ToolbarButton972, &QToolButton::clicked, this, [this] { ToolbarButton972Click(); });
  connect(ToolbarButton973, &QToolButton::clicked, this, [this] { ToolbarButton973Click(); });
  // The scroll box starts below the dock.
  if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
    box->insertWidget(0, Dock971);
}

TfmCase::~TfmCase() = default;

// An owner that is not a TMDIChild leaves the window pointer null, and GetElement then reports the
// element as gone.
void TfmCase::SetElement(TCaseElement* element)
{
  m_elementWindow = nullptr;
  m_elementId = -1;
  if (!element)
    return;
  m_elementWindow = dynamic_cast<TMDIChild*>(element->Owner);
  m_elementId = element->Id;
}

// The QPointer turns null when the editor window is destroyed. The final cast also gives null if
// the id belongs to an entity of another kind.
TCaseElement* TfmCase::GetElement() const
{
  if (!m_elementWindow || !m_elementWindow->Scheme || m_elementId < 0)
    return nullptr;
  return dynamic_cast<TCaseElement*>(m_elementWindow->Scheme->FindEntityById(m_elementId, false));
}

int TfmCase::CountInputs()
{
  // A connector name drawn at several places is one input of the logic:
  // counting each place would double the analysed rows for every repeat.
  QSet<QString> names;
  int direction = 0;
  // The walk starts with true and continues with false. Only connectors met with direction 0
  // count, and names are compared in lower case, so "Start" and "START" are one input.
  for (TElement* c = Scheme->NextVarDriverInOrder(direction, true); c;
       c = Scheme->NextVarDriverInOrder(direction, false)) {
    if (direction == 0)
      names.insert(c->Name.toLower());
  }
  return int(names.size());
}

// Three inputs give 1 << 3 = 8 rows. Sixteen give 65536, which is exactly kRows, so the cap starts
// there and also keeps larger counts out of the shift.
int TfmCase::AnalysedRows(int inputs)
{
  if (inputs <= 0)
    return 1;
  return inputs >= 16 ? kRows : (1 << inputs);
}

int TfmCase::FormDefault(std::vector<qint32>& values, std::vector<qint32>& rows, int analysed, qint32& def)
{
  // The row count is held within both tables, so a negative or too large argument cannot index
  // outside them.
  const int n = std::clamp(analysed, 0, int(std::min(values.size(), rows.size())));
  // The most frequent value: f(i) counts the earlier rows of the same value,
  // and the first row to beat the best count so far wins.
  std::unordered_map<qint32, int> seen;
  seen.reserve(std::size_t(n));
  // A first occurrence has f = 0 and cannot beat best, so without a repeat def stays 0. A single
  // row with value 5 is therefore kept, with 0 as the default.
  def = 0;
  int best = 0;
  for (int i = 0; i < n; ++i) {
    // The post-increment yields the count before this row. For the values 4, 9, 9, 4 the counts
    // are 0, 0, 1, 1: the second 9 raises best to 1, the last 4 only equals it, and def is 9.
    const int f = seen[values[std::size_t(i)]]++;
    if (f > best) {
      best = f;
      def = values[std::size_t(i)];
    }
  }
  // The rows of the default value leave both tables; the others keep their
  // order.
  int kept = 0;
  // Compaction in place works because kept never exceeds i, so no unread row is overwritten. In
  // the example above rows 0 and 3 move to the front and 2 is returned; entries from kept onwards
  // are leftovers.
  for (int i = 0; i < n; ++i) {
    if (values[std::size_t(i)] == def)
      continue;
    values[std::size_t(kept)] = values[std::size_t(i)];
    rows[std::size_t(kept)] = rows[std::size_t(i)];
    ++kept;
  }
  return kept;
}

// Works on m_analysed rows and shortens the tables in place, so they have to be refilled before
// another analysis.
int TfmCase::BuildDefault()
{
  return FormDefault(CaseValues, CaseRows, m_analysed, CaseDefault);
}

void TfmCase::ToolbarButton972Click()
{
  // Looked up before the export as well, so that no translation is started for an element that is
  // already gone.
  TCaseElement* element = GetElement();
  if (!element) {
    Ui::showMessage(QStringLiteral("Элемент CASE, для которого открыто окно, больше не существует."));
    return;
  }
  std::vector<quint32> truth;
  if (!ExportCaseOf(*this, truth))
    return;  // the message is out; the element keeps its table
  // The export may have run the event loop: look the element up again.
  element = GetElement();
  if (!element) {
    Ui::showMessage(QStringLiteral("Элемент CASE, для которого открыто окно, больше не существует."));
    return;
  }
  // All rows are written afresh because an earlier analysis may have moved them. The loop relies
  // on the export delivering kRows entries, one per combination of the 16 simulator inputs.
  for (int r = 0; r < kRows; ++r) {
    CaseRows[std::size_t(r)] = r;
    CaseValues[std::size_t(r)] = qint32(truth[std::size_t(r)]);
  }
  // Only the combinations of the inputs really drawn are analysed: with two connector names that
  // is rows 0 to 3 of the 65536.
  m_analysed = AnalysedRows(CountInputs());
  const int kept = BuildDefault();

  Entitys::TOptionsList& options = element->Options();
  if (kept > 0) {
    // The options are written through a cursor: the count is set first, First goes to the start,
    // and each pair is followed by Next.
    options.SetCount(kept);
    options.First();
    for (int i = 0; i < kept; ++i) {
      options.SetValue(CaseRows[std::size_t(i)]);
      options.SetOutput(CaseValues[std::size_t(i)]);
      options.Next();
    }
  } else {
    // Every combination gives the default: one entry that says the same.
    options.SetCount(1);
    options.First();
    options.SetValue(0);
    options.SetOutput(CaseDefault);
  }
  options.DefaultOutput = CaseDefault;
  // The writing loop has moved the cursor along; it is put back on the first entry.
  options.First();
  // The scheme marked as modified is the one that holds the element, not the logic scheme drawn in
  // this window.
  if (m_elementWindow && m_elementWindow->Scheme)
    m_elementWindow->Scheme->SetModified(true);
  CloseWindow();
}

void TfmCase::ToolbarButton973Click()
{
  CloseWindow();
}

void TfmCase::CloseWindow()
{
  // Closing only this widget would leave an empty sub-window in the frame,
  // active and holding no scheme.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

TCaseExportHost* SetCaseExportHost(TCaseExportHost* host)
{
  TCaseExportHost* previous = g_exportHost;
  g_exportHost = host;
  return previous;
}

TCaseExportHost* CaseExportHost()
{
  return g_exportHost;
}

bool CaseTableOf(const TScheme& scheme, const QString& folder, std::vector<quint32>& table)
{
  QString base = scheme.GetShortName();
  // Only the part after the last dot is cut: "a.b.qvc" gives "a.b", and a name without a dot stays
  // whole.
  if (const qsizetype dot = base.lastIndexOf(QLatin1Char('.')); dot >= 0)
    base = base.left(dot);
  const TInitModule& s = Entitys::Settings();
  const QString data = WinPath::join(folder, QStringLiteral("Debu") + base + s.DataFile);
  const QString signalFile = WinPath::join(folder, base + s.SignalFile);
  const QString dataFound = WinPath::resolveExisting(data);
  const QString signalFound = WinPath::resolveExisting(signalFile);
  // Both files must exist before the debugger is involved. When both are missing, the message
  // names only the data file.
  if (!QFileInfo(dataFound).isFile() || !QFileInfo(signalFound).isFile()) {
    Ui::showMessage(kNotFormed + QStringLiteral(":\n нет файла ") +
                    QDir::toNativeSeparators(QFileInfo(dataFound).isFile() ? signalFile : data));
    return false;
  }
  TSchemeDebugServices* debugger = SchemeDebugServices();
  if (debugger)
    debugger->SetDebugDataFile(dataFound, signalFound, true);
  // The debugger is given the files before it is asked for the table. A missing debugger and a
  // failed build end in the same message.
  if (!debugger || !debugger->BuildCaseTable(dataFound, signalFound, 1, table)) {
    Ui::showMessage(kNotFormed + QStringLiteral(":\n отладчик не построил таблицу истинности."));
    return false;
  }
  return true;
}

bool ExportCaseOf(TMDIChild& window, std::vector<quint32>& table)
{
  if (!g_exportHost) {
    Ui::showMessage(kNotFormed + QStringLiteral(": трансляция схемы недоступна."));
    return false;
  }
  return g_exportHost->ExportCase(window, table);
}

bool ExportCase(std::vector<quint32>& table)
{
  // A missing editor host and a host without an active window are treated alike: the warning is
  // shown and nothing is exported.
  TEditorHost* host = EditorHost();
  TMDIChild* active = host ? host->ActiveChild() : nullptr;
  if (!active) {
    Ui::messageDlg(kNoActiveScheme, Ui::MsgType::Warning, Ui::Yes);
    return false;
  }
  return ExportCaseOf(*active, table);
}

namespace {

// A name that stays inside the folder: no separators, no drive, not "." or "..".
bool usableFileName(const QString& name)
{
  static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
  if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return false;
  // One forbidden or control character is enough to refuse the name: "A/B" fails, while "Pump 1"
  // passes.
  for (QChar c : name) {
    if (kForbidden.contains(c) || c.unicode() < 0x20)
      return false;
  }
  return true;
}

}  // namespace

TfmCase* OpenCaseWindow(const QString& folder, const QString& elementName, TCaseElement* element)
{
  if (!usableFileName(elementName)) {
    Ui::showMessage(QStringLiteral("Имя элемента CASE \"") + elementName +
                    QStringLiteral("\" не годится для имени файла схемы логики."));
    return nullptr;
  }
  const QString dir = folder.isEmpty() ? QDir::currentPath() : folder;
  auto* window = new TfmCase();
  window->Scheme->SetFileName(WinPath::join(dir, elementName + QStringLiteral(".qvc")));
  // Only Refused discards the window; with any other result it goes to the caller, who receives it
  // without a parent.
  if (window->Scheme->LoadFromFile() == TScheme::LoadResult::Refused) {
    delete window;
    return nullptr;
  }
  window->SetElement(element);
  return window;
}
