#include "scheme/CheckConnectivityDialog.h"

#include "platform/Registry.h"
#include "scheme/ChainNavigator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TCheckConnectivityDialog* CheckConnectivityDialog = nullptr;

namespace {

TChainNavigator* g_navigator = nullptr;

const QString kFormKey = QStringLiteral("CheckConnectivityDialog");
const QString kSplitterKey = QStringLiteral("Splitter1.Left");
constexpr int kColumnWidth = 100;

QString cellText(const QTableWidget* grid, int row, int column)
{
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

void setCell(QTableWidget* grid, int row, int column, const QString& text)
{
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  grid->setItem(row, column, item);
}

// Head row and one empty row.
void resetGrid(QTableWidget* grid)
{
  grid->clearContents();
  grid->setRowCount(1);
  setCell(grid, 0, 0, QString());
  setCell(grid, 0, 1, QString());
}

// The first row to write: the empty row of a reset grid, else after the last.
int firstFreeRow(const QTableWidget* grid)
{
  return grid->rowCount() == 1 && cellText(grid, 0, 0).isEmpty() ? 0 : grid->rowCount();
}

// A grid with members of one chain: "name=type" lines, name and type in a row.
void fillMembers(QTableWidget* grid, const QStringList& lines)
{
  resetGrid(grid);
  grid->setRowCount(std::max<int>(1, int(lines.size())));
  for (int i = 0; i < lines.size(); ++i) {
    setCell(grid, i, 0, lines[i].section(u'=', 0, 0));
    setCell(grid, i, 1, lines[i].section(u'=', 1));
  }
}

// Appends the lines' names with the scheme's name. The search walks the
// project again for every connector it learns, so the same member comes
// back; it is listed once per scheme. Members of different schemes may share
// a name and each keeps its row, so that each can be shown.
void appendOtherMembers(QTableWidget* grid, const QStringList& lines, const QString& scheme)
{
  int row = firstFreeRow(grid);
  for (const QString& line : lines) {
    const QString name = line.section(u'=', 0, 0);
    bool listed = false;
    for (int r = 0; r < row && !listed; ++r)
      listed = cellText(grid, r, 0) == name && cellText(grid, r, 1) == scheme;
    if (listed)
      continue;
    grid->setRowCount(std::max(grid->rowCount(), row + 1));
    setCell(grid, row, 0, name);
    setCell(grid, row, 1, scheme);
    ++row;
  }
}

// The buttons stay off while a search runs, whatever ends it.
class ButtonsOff
{
public:
  explicit ButtonsOff(TCheckConnectivityDialog& dialog) : m_dialog(dialog) { m_dialog.EnableButtons(false); }
  ~ButtonsOff() { m_dialog.EnableButtons(true); }
  ButtonsOff(const ButtonsOff&) = delete;
  ButtonsOff& operator=(const ButtonsOff&) = delete;

private:
  TCheckConnectivityDialog& m_dialog;
};

QWidget* labelledPane(QWidget* parent, const QList<QPair<QString, QTableWidget*>>& grids)
{
  auto* pane = new QWidget(parent);
  auto* column = new QVBoxLayout(pane);
  column->setContentsMargins(0, 0, 0, 0);
  if (grids.size() == 1) {
    column->addWidget(new QLabel(grids[0].first, pane));
    column->addWidget(grids[0].second);
    return pane;
  }
  auto* split = new QSplitter(Qt::Vertical, pane);
  for (const auto& [label, grid] : grids) {
    auto* box = new QWidget(split);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(new QLabel(label, box));
    inner->addWidget(grid);
    split->addWidget(box);
  }
  column->addWidget(split);
  return pane;
}

}  // namespace

TChainNavigator* SetChainNavigator(TChainNavigator* navigator)
{
  TChainNavigator* previous = g_navigator;
  g_navigator = navigator;
  return previous;
}

TChainNavigator* ChainNavigator()
{
  return g_navigator;
}

TCheckConnectivityDialog::TCheckConnectivityDialog(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("CheckConnectivityDialog"));
  setWindowTitle(QStringLiteral("Список цепей по всем схемам"));
  setSizeGripEnabled(true);
  resize(760, 420);

  grChains = NewGrid("grChains", QStringLiteral("Цепь"), QStringLiteral("Схема"));
  grthisElems = NewGrid("grthisElems", QStringLiteral("Элемент"), QStringLiteral("Тип"));
  grthisDrivers = NewGrid("grthisDrivers", QStringLiteral("Выход"), QStringLiteral("Тип"));
  granotherElems = NewGrid("granotherElems", QStringLiteral("Элемент"), QStringLiteral("Цепь"));
  granotherDrivers = NewGrid("granotherDrivers", QStringLiteral("Выход"), QStringLiteral("Цепь"));

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(labelledPane(Splitter1, {{QStringLiteral("Цепи на всех схемах"), grChains}}));
  Splitter1->addWidget(labelledPane(Splitter1, {{QStringLiteral("Элементы выделенной цепи"), grthisElems},
                                                {QStringLiteral("Выходы выделенной цепи"), grthisDrivers}}));
  Splitter1->addWidget(labelledPane(Splitter1, {{QStringLiteral("Элементы на остальных схемах"), granotherElems},
                                                {QStringLiteral("Выходы на остальных схемах"), granotherDrivers}}));

  auto button = [this](const char* name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (!hint.isEmpty())
      b->setToolTip(hint);
    return b;
  };
  const QString neighbours = QStringLiteral("Искать элементы на соседних схемах, соединяющиеся с данной цепью");
  Button1 = button("Button1", QStringLiteral("Выделить цепь"), QStringLiteral("Выделить цепь"));
  Button4 = button("Button4", QStringLiteral("Отменить выделение"), neighbours);
  Button2 = button("Button2", QStringLiteral("Выделить цепи"),
                   QStringLiteral("Выделить цепи на соседних схемах, соединяющиеся с данной цепью"));
  Button3 = button("Button3", QStringLiteral("Искать соседние"), neighbours);
  BitBtn1 = button("BitBtn1", QStringLiteral("Помощь"), QString());
  BitBtn1->hide();
  BitBtn2 = button("BitBtn2", QStringLiteral("OK"), QString());
  BitBtn2->setDefault(true);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Button1, Button4, Button2, Button3})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Splitter1, 1);
  layout->addLayout(buttons);

  connect(Button1, &QPushButton::clicked, this, &TCheckConnectivityDialog::Button1Click);
  connect(Button4, &QPushButton::clicked, this, &TCheckConnectivityDialog::Button4Click);
  connect(Button2, &QPushButton::clicked, this, &TCheckConnectivityDialog::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TCheckConnectivityDialog::Button3Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
  // A chain is chosen by a click or a key that selects its row. The current
  // cell Qt gives the list when it first takes the focus selects nothing and
  // is no choice: the member grids stay empty until the user chooses.
  connect(grChains, &QTableWidget::itemSelectionChanged, this, [this] {
    if (!grChains->selectionModel()->selectedRows().isEmpty())
      grChainsClick();
  });
  connect(grthisElems, &QTableWidget::cellClicked, this, [this](int row) { grthisElemsClick(row); });
  connect(grthisDrivers, &QTableWidget::cellClicked, this, [this](int row) { grthisDriversClick(row); });
  connect(granotherElems, &QTableWidget::cellDoubleClicked, this, [this](int row) { granotherElemsDblClick(row); });
  connect(granotherDrivers, &QTableWidget::cellDoubleClicked, this,
          [this](int row) { granotherDriversDblClick(row); });
  ClearGrids(0);
}

TCheckConnectivityDialog::~TCheckConnectivityDialog()
{
  if (CheckConnectivityDialog == this)
    CheckConnectivityDialog = nullptr;
}

QTableWidget* TCheckConnectivityDialog::NewGrid(const char* name, const QString& head0, const QString& head1)
{
  auto* grid = new QTableWidget(1, 2, this);
  grid->setObjectName(QLatin1String(name));
  grid->setTabKeyNavigation(false);  // Tab moves on to the next control; the arrows move in the grid
  grid->setHorizontalHeaderLabels({head0, head1});
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  return grid;
}

void TCheckConnectivityDialog::showEvent(QShowEvent* event)
{
  // The layout has sized the splitter by now. The handle goes back where it
  // was left, as a drag puts it: the pane right of it takes the difference,
  // and the last pane only what that one cannot give up. Splitting the rest
  // anew would squeeze a pane below its least width, which the splitter
  // takes back from the chain list, a little more on every opening.
  const int width = Registry::readInteger(kFormKey, kSplitterKey, -1);
  QList<int> sizes = Splitter1->sizes();
  if (width > 0 && sizes.size() == 3 && width < sizes[0] + sizes[1] + sizes[2]) {
    sizes[1] += sizes[0] - width;
    sizes[0] = width;
    const QWidget* middle = Splitter1->widget(1);
    const int least = std::max(middle->minimumWidth(), middle->minimumSizeHint().width());
    if (sizes[1] < least) {
      sizes[2] -= least - sizes[1];
      sizes[1] = least;
    }
    Splitter1->setSizes(sizes);
  }
  QDialog::showEvent(event);
  FormShow();
}

void TCheckConnectivityDialog::hideEvent(QHideEvent* event)
{
  Registry::writeInteger(kFormKey, kSplitterKey, Splitter1->sizes().value(0));
  QDialog::hideEvent(event);
}

void TCheckConnectivityDialog::ClearGrids(int level)
{
  if (level <= 0)
    resetGrid(grChains);
  if (level <= 1) {
    resetGrid(grthisElems);
    resetGrid(grthisDrivers);
    m_memberScheme.clear();
  }
  resetGrid(granotherElems);
  resetGrid(granotherDrivers);
}

void TCheckConnectivityDialog::AddChains(const QStringList& names, const QString& scheme)
{
  if (names.isEmpty())
    return;  // the grid keeps its empty row
  const int first = firstFreeRow(grChains);
  grChains->setRowCount(first + int(names.size()));
  for (int i = 0; i < names.size(); ++i) {
    setCell(grChains, first + i, 0, names[i]);
    setCell(grChains, first + i, 1, scheme);
  }
}

void TCheckConnectivityDialog::AddConnections(const QStringList& elements, const QStringList& outputs,
                                              const QString& scheme)
{
  appendOtherMembers(granotherElems, elements, scheme);
  appendOtherMembers(granotherDrivers, outputs, scheme);
}

void TCheckConnectivityDialog::EnableButtons(bool on)
{
  for (QPushButton* b : {Button1, Button2, Button3, Button4, BitBtn1, BitBtn2})
    b->setEnabled(on);
}

bool TCheckConnectivityDialog::CurrentChain(QString& chain, QString& scheme) const
{
  const int row = grChains->currentRow();
  if (row < 0)
    return false;
  chain = cellText(grChains, row, 0);
  scheme = cellText(grChains, row, 1);
  // The empty row of a grid without chains names nothing to search for.
  return !chain.isEmpty() && !scheme.isEmpty();
}

void TCheckConnectivityDialog::grChainsClick()
{
  ButtonsOff off(*this);
  if (grChains->currentRow() < 0)
    return;
  QString chain, scheme;
  QStringList elements, drivers;
  const bool chosen = CurrentChain(chain, scheme);
  if (chosen && g_navigator)
    g_navigator->ListChainMembers(elements, drivers, scheme, chain);
  ClearGrids(1);
  fillMembers(grthisElems, elements);
  fillMembers(grthisDrivers, drivers);
  if (chosen)
    m_memberScheme = scheme;
}

void TCheckConnectivityDialog::Button1Click()
{
  QString chain, scheme;
  if (CurrentChain(chain, scheme) && g_navigator)
    g_navigator->HighlightChain(chain, scheme, false);
}

void TCheckConnectivityDialog::Button4Click()
{
  QString chain, scheme;
  if (CurrentChain(chain, scheme) && g_navigator)
    g_navigator->HighlightChain(chain, scheme, true);
}

void TCheckConnectivityDialog::Button2Click()
{
  QString chain, scheme;
  if (!CurrentChain(chain, scheme) || !g_navigator)
    return;
  ButtonsOff off(*this);
  g_navigator->HighlightLinkedChains(chain, scheme);
}

void TCheckConnectivityDialog::Button3Click()
{
  QString chain, scheme;
  if (!CurrentChain(chain, scheme))
    return;
  ButtonsOff off(*this);
  ClearGrids(2);
  if (!g_navigator)
    return;
  g_navigator->ListLinkedChainsInOtherSchemes(
      scheme, chain, [this](const QStringList& elements, const QStringList& outputs, const QString& other) {
        AddConnections(elements, outputs, other);
      });
}

void TCheckConnectivityDialog::ShowEntity(QTableWidget* grid, int row, const QString& scheme, bool element)
{
  // A grid without members, a row past its end or an empty row shows nothing.
  if (cellText(grid, 0, 1).isEmpty() || row < 0 || row >= grid->rowCount())
    return;
  const QString name = cellText(grid, row, 0);
  if (name.isEmpty() || scheme.isEmpty() || !g_navigator)
    return;
  g_navigator->ShowEntityInScheme(scheme, name, element);
}

void TCheckConnectivityDialog::grthisElemsClick(int row)
{
  ShowEntity(grthisElems, row, m_memberScheme, true);
}

void TCheckConnectivityDialog::grthisDriversClick(int row)
{
  ShowEntity(grthisDrivers, row, m_memberScheme, false);
}

void TCheckConnectivityDialog::granotherElemsDblClick(int row)
{
  ShowEntity(granotherElems, row, cellText(granotherElems, row, 1), true);
}

void TCheckConnectivityDialog::granotherDriversDblClick(int row)
{
  ShowEntity(granotherDrivers, row, cellText(granotherDrivers, row, 1), false);
}
