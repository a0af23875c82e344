/*
 * Lists the active scheme's entities by name and acts on those behind the selected entries. Window
 * activation and the combo box both run FormActivate, which picks FillElements or FillDriverPins;
 * each hands a lister to Refill, which rebuilds the list and restores the selection. From there
 * SelectedEntries supplies the chosen names to the click handlers, and matching() turns each name
 * back into entities of the document. What passes between these steps is kept in the data roles of
 * the list items, so each item needs both its name and its kind.
 */
#include "scheme/ListElementDlg.h"

#include "model/Driver.h"
#include "platform/Printing.h"
#include "platform/Ui.h"
#include "scheme/ChildWin.h"
#include "scheme/EditorHelpers.h"
#include "scheme/EditorHost.h"
#include "scheme/ReportPrint.h"
#include "scheme/Scheme.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Entitys;

// Null until it is set to an instance, and null again once that instance is destroyed, so it needs
// a null check before use.
TListElementDlg* ListElementDlg = nullptr;

namespace {

// Lower bound of the grid's row height in pixels. The constructor takes the font height plus 2
// when that is larger: a font 18 high gives rows of 20.
constexpr int kRowHeight = 15;

// Every live entity of the entry's kind that carries its name.
QList<TEntity*> matching(TScheme& doc, const QString& name, TListElementDlg::EntryKind kind)
{
  // Names need not be unique, so the result may hold several entities; it is empty when the name
  // has gone since the list was filled.
  QList<TEntity*> found;
  if (kind == TListElementDlg::ElementEntry) {
    for (TElement* e : doc.ElementList())
      if (e->Name == name)
        found << e;
    return found;
  }
  // Driver pins are sifted out of the full entity list. Without the IsDriverPin test an entity of
  // another kind with the same name would be returned as well.
  for (TEntity* e : doc.EntityList())
    if (TScheme::IsDriverPin(e) && e->Name == name)
      found << e;
  return found;
}

// Fills a row from column 0 with one new item per text; the grid takes ownership of the items. The
// row and its columns must exist already, which is why both callers set the counts first.
void setRow(QTableWidget* grid, int row, const QStringList& texts)
{
  for (int c = 0; c < texts.size(); ++c) {
    auto* item = new QTableWidgetItem(texts[c]);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, c, item);
  }
}

// The driver pin whose signal a pin reaches over its net: the last one the
// walk finds; null when the net reaches no driver pin.
const TDriver* reachedDriver(const QList<TInOut*>& reached)
{
  // There is no early exit: a later driver pin replaces an earlier one, so a net that yields pins
  // of drivers A and then B gives B. Connected pins whose parent is not a TDriver are passed over.
  const TDriver* driver = nullptr;
  for (const TInOut* r : reached)
    if (auto* d = dynamic_cast<const TDriver*>(r->Parent))
      driver = d;
  return driver;
}

void showDriverPin(QTableWidget* grid, const TDriver& pin)
{
  // clear() drops the header labels with the cells but keeps the dimensions. The grid may still
  // have the seven columns of an element, so the column count and the labels are both set anew.
  grid->clear();
  grid->setColumnCount(4);
  grid->setHorizontalHeaderLabels(
      {QStringLiteral("Имя"), QStringLiteral("Тип"), QStringLiteral("Бит"), QStringLiteral("Комент.")});
  grid->setRowCount(1);
  setRow(grid, 0, {pin.Name, pin.GetDriverName(), QString::number(pin.GetBitNumber()), pin.GetComment()});
  grid->resizeColumnsToContents();
}

void showElementPins(QTableWidget* grid, const TElement& element)
{
  grid->clear();
  grid->setColumnCount(7);
  grid->setHorizontalHeaderLabels({QStringLiteral("Имя эл-та"), QStringLiteral("Тип пина"),
                                   QStringLiteral("Инверсия"), QStringLiteral("Имя дрв."),
                                   QStringLiteral("Тип дрв."), QStringLiteral("Бит дрв."),
                                   QStringLiteral("Комент дрв.")});
  // The rows must exist before setRow fills them; an element without pins leaves just the headers.
  grid->setRowCount(int(element.Pins.size()));
  int row = 0;
  for (TInOut* pin : element.Pins) {
    QStringList texts{pin->Name, pin->Direction == 0 ? QStringLiteral("Вход") : QStringLiteral("Выход"),
                      pin->Inverse ? QStringLiteral("Да") : QStringLiteral("Нет")};
    // The first three texts describe the pin itself, and the branches below add four about its
    // driver, so each branch must append exactly four to fill the seven columns. A pin connected
    // to nothing shows "Нет" for the driver's name, type and bit; a net with a driver pin shows
    // that driver's data; a net without one shows an empty name and the type "var".
    QList<TInOut*> reached;
    pin->CollectConnectedPins(reached);
    if (reached.isEmpty())
      texts << QStringLiteral("Нет") << QStringLiteral("Нет") << QStringLiteral("Нет") << QString();
    else if (const TDriver* d = reachedDriver(reached))
      texts << d->Name << d->GetDriverName() << QString::number(d->GetBitNumber()) << d->GetComment();
    else
      texts << QString() << QStringLiteral("var") << QStringLiteral("Нет") << QString();
    setRow(grid, row++, texts);
  }
  grid->resizeColumnsToContents();
}

// Brings the scheme window to the front of the frame.
void showWindow(TMDIChild& child)
{
  // Inside the MDI area the child is wrapped in a subwindow, and that wrapper has to be shown and
  // raised. A child with any other parent, or none, is just shown.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(child.parentWidget())) {
    sub->show();
    sub->raise();
  }
  child.show();
}

// The listing of every open scheme window, copies times, each copy from a
// new page; false, after a message, when the job could not start or failed.
bool printListing(QPrinter& printer, const QList<TMDIChild*>& windows, int copies)
{
  QPainter painter;
  if (!painter.begin(&printer)) {
    Printing::ReportStartFailure(printer.docName());
    return false;
  }
  // Width unit handed to the footer and the listing: a viewport 4900 units wide gives 700. The
  // division drops the remainder.
  const int w = painter.viewport().width() / 7;
  int y = 200;
  for (int copy = 0; copy < copies; ++copy) {
    // The painter starts on a first page by itself, so a new page is asked for from the second
    // copy on; otherwise the job would begin with a blank sheet.
    if (copy > 0)
      printer.newPage();
    SetFontSize(painter, 10);
    PrintFooter(painter, y, w);
    // The windows follow one another without a page break made here; PrintElements gets the footer
    // as a callback.
    for (TMDIChild* window : windows)
      TMDIChild::PrintElements(printer, painter, *window->Scheme, y, w,
                               [](QPainter& p, int& yy, int ww) { PrintFooter(p, yy, ww); });
  }
  // A job that started may still fail to finish, so the end is checked and reported separately
  // from the start.
  if (!painter.end()) {
    Printing::ReportEndFailure(printer.docName());
    return false;
  }
  return true;
}

}  // namespace

TListElementDlg::TListElementDlg(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("ListElementDlg"));
  setWindowTitle(QStringLiteral("Список элементов и драйверов в схеме."));
  // Qt::Window makes this a separate top-level window although it has a parent. The hints name the
  // title bar buttons one by one, and minimizing is not among them.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setModal(false);
  resize(640, 460);

  GroupBox1 = new QGroupBox(QStringLiteral("Элементы"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  ComboBox1 = new QComboBox(GroupBox1);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems({QStringLiteral("Элементы"), QStringLiteral("Выводы драйверов")});
  ListElementBox = new QListWidget(GroupBox1);
  ListElementBox->setObjectName(QStringLiteral("ListElementBox"));
  ListElementBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* listColumn = new QVBoxLayout(GroupBox1);
  listColumn->addWidget(ComboBox1);
  listColumn->addWidget(ListElementBox);

  auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    // With auto-default off, Enter pressed in the list or the grid does not trigger one of these
    // buttons.
    b->setAutoDefault(false);
    return b;
  };
  Button1 = button("Button1", QStringLiteral("Выделить"));
  Button2 = button("Button2", QStringLiteral("Свойства"));
  Sortir = button("Sortir", QStringLiteral("Сортировать"));
  Sortir->setToolTip(QStringLiteral("Сортировка элементов по именам"));
  Button4 = button("Button4", QStringLiteral("Печать"));
  Button3 = button("Button3", QStringLiteral("Удалить"));
  Button3->hide();
  OKBtn = button("OKBtn", QStringLiteral("Закрыть"));
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {Button1, Button2, Sortir, Button4, Button3})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(OKBtn);

  GroupBox2 = new QGroupBox(QStringLiteral("Список выводов"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  SG = new QTableWidget(0, 0, GroupBox2);
  SG->setObjectName(QStringLiteral("SG"));
  SG->setTabKeyNavigation(false);  // Tab moves on to the next control; the arrows move in the grid
  SG->verticalHeader()->hide();
  // The style's own minimum section size could be larger than the wanted row height and would then
  // win, so it is lowered before the default size is set.
  SG->verticalHeader()->setMinimumSectionSize(1);
  SG->verticalHeader()->setDefaultSectionSize(std::max(kRowHeight, SG->fontMetrics().height() + 2));
  SG->setSelectionBehavior(QAbstractItemView::SelectRows);
  SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* pinsColumn = new QVBoxLayout(GroupBox2);
  pinsColumn->addWidget(SG);

  auto* top = new QHBoxLayout;
  top->addWidget(GroupBox1, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 3);
  layout->addWidget(GroupBox2, 2);

  // Connected after the combo box has its items and all widgets exist. Adding the first item
  // selects it, and with the connection already made that would run FormActivate while the list
  // and the grid are still null.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { FormActivate(); });
  connect(ListElementBox, &QListWidget::itemSelectionChanged, this, &TListElementDlg::ListElementBoxClick);
  connect(ListElementBox, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
  connect(Button1, &QPushButton::clicked, this, &TListElementDlg::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TListElementDlg::Button2Click);
  connect(Sortir, &QPushButton::clicked, this, &TListElementDlg::SortirClick);
  connect(Button4, &QPushButton::clicked, this, &TListElementDlg::Button4Click);
  connect(OKBtn, &QPushButton::clicked, this, &TListElementDlg::OKBtnClick);
  FormCreate();
}

TListElementDlg::~TListElementDlg()
{
  // The global is cleared only if it refers to this dialog, so destroying one instance does not
  // lose another.
  if (ListElementDlg == this)
    ListElementDlg = nullptr;
}

bool TListElementDlg::event(QEvent* event)
{
  // The base class handles the event first, so the list is refilled, or the window hidden, after
  // Qt's own activation work. Refilling here picks up changes made to the scheme while another
  // window was active.
  const bool handled = QDialog::event(event);
  if (event->type() == QEvent::WindowActivate)
    FormActivate();
  else if (event->type() == QEvent::WindowDeactivate)
    FormDeactivate();
  return handled;
}

TMDIChild* TListElementDlg::ActiveSchemeWindow()
{
  TEditorHost* host = EditorHost();
  // Null covers both cases, no editor host and no active child, so callers need a single check.
  return host ? host->ActiveChild() : nullptr;
}

void TListElementDlg::ShowList()
{
  // Centring happens once, so a place the user has moved the window to survives later calls. With
  // the frame's centre at 500, 400 and a size of 640 by 460 the window goes to 180, 170.
  if (!m_placed && parentWidget()) {
    m_placed = true;
    const QRect frame = parentWidget()->window()->geometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
  }
  show();
  raise();
  activateWindow();
  // A window that is already active gets no new activation event, so the refresh is called
  // directly. It hides the window again when no scheme is open.
  FormActivate();
}

void TListElementDlg::FormCreate()
{
  // The index is already 0 after the items were added, so this emits no change signal and the list
  // stays empty until the first activation.
  ComboBox1->setCurrentIndex(0);
}

void TListElementDlg::FormActivate()
{
  // Without an active scheme the names in the list refer to nothing, so the list is emptied and
  // the window hidden.
  if (!ActiveSchemeWindow()) {
    ListElementBox->clear();
    hide();
    return;
  }
  // Refill redraws the grid only if it could restore a selection. Emptying it first keeps the pins
  // of an entry that is no longer selected from staying on show.
  SG->setRowCount(0);
  if (ComboBox1->currentIndex() == 0) {
    FillElements();
    // Sorting numbers elements and then refills the list with elements, so its button is offered
    // in that mode alone.
    Sortir->show();
  } else {
    FillDriverPins();
    Sortir->hide();
  }
}

void TListElementDlg::AddEntry(const QString& text, const QString& name, EntryKind kind)
{
  // Constructing the item with the list as parent appends it and hands over ownership. The text is
  // only for display: an entry shown as "D1 - 3" stores "D1", and lookups use the stored name.
  auto* item = new QListWidgetItem(text, ListElementBox);
  item->setData(NameRole, name);
  item->setData(KindRole, int(kind));
}

void TListElementDlg::FillElements()
{
  Refill(ElementEntry, [this](TScheme& doc) {
    auto add = [this](const TElement* e) { AddEntry(e->Name + QStringLiteral(" - ") + QString::number(e->Number), e->Name, ElementEntry); };
    // A result of 0 lets the list follow the element order; any other result falls back to the
    // document's plain walk. The position of either walk is held by the document, so the loop body
    // must not start another one.
    if (doc.CheckOrder(0) == 0) {
      for (TElement* e = doc.NextInOrder(true); e; e = doc.NextInOrder(false))
        add(e);
    } else {
      for (TElement* e = doc.FirstElement(); e; e = doc.NextElement())
        add(e);
    }
  });
}

void TListElementDlg::FillDriverPins()
{
  Refill(DriverPinEntry, [this](TScheme& doc) {
    // Pins that share a name get one entry: A, B, A lists A and B. Nothing is lost by this, since
    // matching() finds both A pins when the entry is chosen.
    QSet<QString> listed;
    for (TElement* pin = doc.FirstDriver(); pin; pin = doc.NextDriver()) {
      if (listed.contains(pin->Name))
        continue;
      listed.insert(pin->Name);
      AddEntry(pin->Name, pin->Name, DriverPinEntry);
    }
  });
}

void TListElementDlg::Refill(EntryKind kind, const std::function<void(TScheme&)>& list)
{
  // The selection and the current entry are copied out before clear(), which deletes the items;
  // the current pointer must not be used after that.
  const QList<Entry> kept = SelectedEntries();
  const QListWidgetItem* current = ListElementBox->currentItem();
  const QString currentName = current ? current->data(NameRole).toString() : QString();
  const bool currentKept = current && current->data(KindRole).toInt() == kind;
  {
    // Without the blocker every setSelected below would emit a selection change and redraw the
    // grid. The scope ends before the single call that follows it.
    const QSignalBlocker quiet(ListElementBox);
    ListElementBox->clear();
    TMDIChild* child = ActiveSchemeWindow();
    if (!child)
      return;
    list(*child->Scheme);
    // Coming back to the window keeps what was chosen in it, and the entry
    // the arrow keys move on from.
    for (int row = 0; row < ListElementBox->count(); ++row) {
      // Restoring goes by name, so when two elements share a name and one was selected, both come
      // back selected.
      QListWidgetItem* item = ListElementBox->item(row);
      const QString name = item->data(NameRole).toString();
      for (const Entry& entry : kept)
        if (entry.kind == kind && name == entry.name)
          item->setSelected(true);
      // NoUpdate moves the keyboard position without touching the selection just restored. Of
      // several items with the name, the first becomes current.
      if (currentKept && name == currentName && !ListElementBox->currentItem())
        ListElementBox->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    }
  }
  // Signals are on again, but the changes made under the blocker were not announced, so the grid
  // is brought up to date by hand, once.
  if (!ListElementBox->selectedItems().isEmpty())
    ListElementBoxClick();
}

QList<TListElementDlg::Entry> TListElementDlg::SelectedEntries() const
{
  QList<Entry> entries;
  // Walking the rows gives the entries in list order, whatever order they were clicked in.
  for (int row = 0; row < ListElementBox->count(); ++row) {
    const QListWidgetItem* item = ListElementBox->item(row);
    if (item->isSelected())
      entries.append({item->data(NameRole).toString(), EntryKind(item->data(KindRole).toInt())});
  }
  return entries;
}

void TListElementDlg::ListElementBoxClick()
{
  TMDIChild* child = ActiveSchemeWindow();
  if (!child)
    return;
  // The last selected entry that still exists decides what the grid shows: with A, B and C
  // selected and C gone, it is B. If none is found the grid stays as it was.
  TEntity* shown = nullptr;
  for (const Entry& entry : SelectedEntries()) {
    const QList<TEntity*> found = matching(*child->Scheme, entry.name, entry.kind);
    if (!found.isEmpty())
      shown = found.first();
  }
  // A TDriver is also a TElement, so it has to be tested first; the other way round a driver pin
  // would be shown with the element columns.
  if (auto* pin = dynamic_cast<TDriver*>(shown))
    showDriverPin(SG, *pin);
  else if (auto* element = dynamic_cast<TElement*>(shown))
    showElementPins(SG, *element);
}

void TListElementDlg::Button1Click()
{
  QPointer<TMDIChild> child = ActiveSchemeWindow();
  if (!child)
    return;
  TScheme& doc = *child->Scheme;
  // Starts from an empty selection, then adds the entities of each entry. Centring runs after
  // every entry on what has been gathered so far, so the last pass covers them all.
  doc.ClearSelection();
  for (const Entry& entry : SelectedEntries()) {
    for (TEntity* e : matching(doc, entry.name, entry.kind))
      doc.AddToSelection(e, true);
    showWindow(*child);
    child->CenterSelectedActionExecute();
  }
  // Redrawn even when no entry is selected, because the earlier selection has been cleared.
  child->RedrawActionExecute();
}

void TListElementDlg::Button2Click()
{
  QPointer<TMDIChild> child = ActiveSchemeWindow();
  if (!child)
    return;
  child->Scheme->ClearSelection();
  // Taken once before the loop: opening and closing property dialogs can reactivate this window
  // and refill the list while the loop is running.
  const QList<Entry> entries = SelectedEntries();
  for (const Entry& entry : entries) {
    // References are kept instead of bare pointers, because Alive() can tell whether a reference's
    // entity still exists, while a pointer to a deleted one could not be tested.
    std::vector<TScheme::Ref> targets;
    for (TEntity* e : matching(*child->Scheme, entry.name, entry.kind))
      targets.push_back(TScheme::RefTo(e));
    for (const TScheme::Ref& target : targets) {
      // A dialog confirmed before may have joined or removed what follows,
      // and the window may have gone while a dialog was open.
      if (!child)
        return;
      if (!child->Scheme->Alive(target))
        continue;
      // Only the entity whose dialog is open is selected: the editor's
      // property command then edits that one alone, marks the document
      // modified and joins it to coinciding pins and links.
      child->Scheme->ClearSelection();
      child->Scheme->AddToSelection(target.Entity, true);
      showWindow(*child);
      child->EditPropertyActionExecute();
    }
  }
  // The dialogs may have changed names, bits or connections, so the grid is read again.
  ListElementBoxClick();
}

void TListElementDlg::SortirClick()
{
  TMDIChild* child = ActiveSchemeWindow();
  if (!child)
    return;
  TScheme& doc = *child->Scheme;
  // A result of 0 means no order was set: the user is told, and the document is not marked
  // modified.
  if (doc.SetOrderByNames() == 0)
    Ui::showMessage(QStringLiteral(" Схема ") + doc.GetShortName() + QStringLiteral(" не упорядочена"));
  else
    doc.SetModified(true);  // the new numbers are kept only when the scheme is saved
  child->RedrawActionExecute();
  // The entry texts contain the element numbers, so they are rebuilt after the sort.
  FillElements();
}

void TListElementDlg::Button4Click()
{
  TEditorHost* host = EditorHost();
  QPrinter* printer = host ? host->Printer() : nullptr;
  // A non-null printer implies a non-null host, which makes the second test valid. Cancelling the
  // print dialog ends here, before the printer's document name is touched.
  if (!printer || !host->ExecPrintDialog())
    return;
  // The copies are made here, each from a new page.
  const ReportPrint::CopiesTaken copies(*printer);
  // Set before painting begins, because the job takes its name from the printer and the failure
  // messages quote it. All open scheme windows are printed, whichever kind the list is showing.
  printer->setDocName(QStringLiteral("Проект ") + host->ProjectName() + QStringLiteral(". Элементы схемы."));
  (void)printListing(*printer, host->Children(), copies.count());
}

void TListElementDlg::OKBtnClick()
{
  // This class sets no delete-on-close attribute, so closing hides the window and ShowList can
  // bring it back.
  close();
}
