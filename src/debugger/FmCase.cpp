/*
 * Turns the scheme drawn in a window into the table of a CASE element. On ToolbarButton972 the
 * scheme is translated into debug files, a truth table is built from them, the most frequent
 * output becomes the default, and the remaining rows are written to the element's options. The
 * element is remembered by its window and id and looked up when needed, because it may disappear
 * while this window is open. ExportCaseOf and ExportCase run the same export without touching an
 * element; on failure they show a message and return false.
 */
#include "debugger/FmCase.h"

#include "debugger/DebugServices.h"
#include "model/CaseElements.h"
#include "model/Entity.h"
#include "model/OptionsList.h"
#include "platform/Ui.h"
#include "scheme/EditorHost.h"
#include "scheme/Scheme.h"
#include "settings/InitApp.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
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

// The translation and the truth table of one scheme window's document.
bool exportWindow(TMDIChild& window, std::vector<quint32>& table)
{
  TEditorHost* host = EditorHost();
  if (!host) {
    Ui::showMessage(QStringLiteral("Таблица элемента CASE не сформирована: трансляция схемы недоступна."));
    return false;
  }
  const QString dir = host->ProjectDir();
  QString log = host->ErrorFilePath();
  const qsizetype cut = std::max(log.lastIndexOf(QLatin1Char('\\')), log.lastIndexOf(QLatin1Char('/')));
  // Puts "Debu" in front of the file name, after the last separator of either kind: "p/err.txt"
  // becomes "p/Debuerr.txt". Without a separator both searches give -1, so the insertion lands at
  // position 0.
  log.insert(cut + 1, QStringLiteral("Debu"));
  if (!host->TranslateSchemeForDebug(dir, log, *window.Scheme)) {
    Ui::showMessage(QStringLiteral("Таблица элемента CASE не сформирована:\n схема оттранслирована с ошибками."));
    return false;
  }
  QString base = window.Scheme->GetShortName();
  if (const qsizetype dot = base.lastIndexOf(QLatin1Char('.')); dot >= 0)
    base = base.left(dot);
  const TInitModule& s = Entitys::Settings();
  // Only the data file carries the "Debu" prefix; the signal file is looked up under the plain
  // scheme name. The parts are joined as they are, so dir must already end with a separator.
  const QString data = dir + QStringLiteral("Debu") + base + s.DataFile;
  const QString signalFile = dir + base + s.SignalFile;
  if (!QFileInfo::exists(data) || !QFileInfo::exists(signalFile)) {
    // When both files are absent the message names the data file.
    Ui::showMessage(QStringLiteral("Таблица элемента CASE не сформирована:\n нет файла ") +
                    QDir::toNativeSeparators(QFileInfo::exists(data) ? signalFile : data));
    return false;
  }
  SetDebugDataFile(data, signalFile, true);
  if (!BuildCaseTable(data, signalFile, 1, table)) {
    Ui::showMessage(QStringLiteral("Таблица элемента CASE не сформирована:\n отладчик не построил таблицу истинности."));
    return false;
  }
  return true;
}

}  // namespace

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

// Keeps the owning window and the id instead of the pointer, which would dangle once the element
// is deleted. Both are cleared first, so a null element leaves the window bound to nothing.
void TfmCase::SetElement(TCaseElement* element)
{
  m_elementWindow = nullptr;
  m_elementId = -1;
  if (!element)
    return;
  m_elementWindow = dynamic_cast<TMDIChild*>(element->Owner);
  m_elementId = element->Id;
}

// Searches the scheme afresh on each call. Returns nullptr when nothing is bound, the window or
// its scheme is gone, or the id no longer belongs to a CASE element; callers must check.
TCaseElement* TfmCase::GetElement() const
{
  if (!m_elementWindow || !m_elementWindow->Scheme || m_elementId < 0)
    return nullptr;
  return dynamic_cast<TCaseElement*>(m_elementWindow->Scheme->FindEntityById(m_elementId, false));
}

// The walk reports each driver's direction through the reference argument; drivers with direction
// 0 are counted.
int TfmCase::CountInputs()
{
  int count = 0;
  int direction = 0;
  for (TElement* c = Scheme->NextVarDriverInOrder(direction, true); c;
       c = Scheme->NextVarDriverInOrder(direction, false)) {
    if (direction == 0)
      ++count;
  }
  return count;
}

// Number of truth-table rows that the inputs can tell apart: 3 inputs give 1 << 3 = 8 rows, none
// gives 1. From 16 inputs on the result stays at kRows, which also keeps the shift small.
int TfmCase::AnalysedRows(int inputs)
{
  if (inputs <= 0)
    return 1;
  return inputs >= 16 ? kRows : (1 << inputs);
}

// Works in place on the first analysed rows and returns how many remain; entries past that count
// are leftovers. Values 5, 7, 7, 5 give the default 7, as its second occurrence comes first, and
// leave rows 0 and 3 with value 5. When no value repeats, def stays 0 and just a row holding 0 is
// dropped.
int TfmCase::FormDefault(std::vector<qint32>& values, std::vector<qint32>& rows, int analysed, qint32& def)
{
  const int n = std::clamp(analysed, 0, int(std::min(values.size(), rows.size())));
  // The most frequent value: f(i) counts the earlier rows of the same value,
  // and the first row to beat the best count so far wins.
  std::unordered_map<qint32, int> seen;
  seen.reserve(std::size_t(n));
  def = 0;
  int best = 0;
  for (int i = 0; i < n; ++i) {
    const int f = seen[values[std::size_t(i)]]++;
    if (f > best) {
      best = f;
      def = values[std::size_t(i)];
    }
  }
  // The rows of the default value leave both tables; the others keep their
  // order.
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (values[std::size_t(i)] == def)
      continue;
    values[std::size_t(kept)] = values[std::size_t(i)];
    rows[std::size_t(kept)] = rows[std::size_t(i)];
    ++kept;
  }
  return kept;
}

int TfmCase::BuildDefault()
{
  return FormDefault(CaseValues, CaseRows, m_analysed, CaseDefault);
}

void TfmCase::ToolbarButton972Click()
{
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
  // Refilled on each run because FormDefault compacts both arrays in place, so an earlier run
  // leaves them without their row numbering. The loop reads kRows entries of truth, so the export
  // must deliver at least that many.
  for (int r = 0; r < kRows; ++r) {
    CaseRows[std::size_t(r)] = r;
    CaseValues[std::size_t(r)] = qint32(truth[std::size_t(r)]);
  }
  m_analysed = AnalysedRows(CountInputs());
  const int kept = BuildDefault();

  Entitys::TOptionsList& options = element->Options();
  if (kept > 0) {
    // The entry count is set before the cursor walks the list. Each entry pairs a row number,
    // which is the input combination, with its output.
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
  // Combinations that have no entry of their own take this output, which is why their rows could
  // be dropped.
  options.DefaultOutput = CaseDefault;
  options.First();
  if (m_elementWindow && m_elementWindow->Scheme)
    m_elementWindow->Scheme->SetModified(true);
  close();
}

void TfmCase::ToolbarButton973Click()
{
  close();
}

bool ExportCaseOf(TMDIChild& window, std::vector<quint32>& table)
{
  return exportWindow(window, table);
}

bool ExportCase(std::vector<quint32>& table)
{
  // A missing host is treated like a missing active window: both end in the same warning.
  TEditorHost* host = EditorHost();
  TMDIChild* active = host ? host->ActiveChild() : nullptr;
  if (!active) {
    Ui::messageDlg(kNoActiveScheme, Ui::MsgType::Warning, Ui::Yes);
    return false;
  }
  return exportWindow(*active, table);
}

// Opens the scheme file named after the element, from the project folder or, without one, the
// current directory. Returns nullptr, with the new window already deleted, when the load is
// refused; otherwise the window is bound to the element and handed to the caller.
TfmCase* OpenCaseWindow(const QString& elementName, TCaseElement* element)
{
  auto* window = new TfmCase();
  QString dir;
  if (TEditorHost* host = EditorHost())
    dir = host->ProjectDir();
  if (dir.isEmpty())
    dir = QDir::currentPath() + QLatin1Char('/');
  window->Scheme->SetFileName(dir + elementName + QStringLiteral(".qvc"));
  if (window->Scheme->LoadFromFile() == TScheme::LoadResult::Refused) {
    delete window;
    return nullptr;
  }
  window->SetElement(element);
  return window;
}
