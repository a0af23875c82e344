/*
 * Edits a label's pattern as text and as a list of boxes that follow each other. The last
 * character belongs to the first box. The label of a transition lists the window's inputs with
 * three states, other labels list the outputs with two. LoadFromCond has to fill the form before
 * it is run, and ApplyToCond takes the text after OK. While one side is being set from the other,
 * m_guard keeps the change signals from starting the opposite update.
 */
#include "fsm/fmFSMCond.h"

#include "fsm/FSMChild.h"
#include "fsm/FSMEntity.h"
#include "fsm/FormPlacement.h"
#include "fsm/fsmScheme.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

TfmFSMCond* fmFSMCond = nullptr;

namespace {

// A condition's box goes unchecked, ticked ("1"), grey ("X") and round
// again, so that one click asks for "1". Qt's own tristate round puts grey
// first, and a tick took two clicks. A state's two-state boxes are left to
// Qt.
class ConditionBoxDelegate final : public QStyledItemDelegate
{
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  // Two-state boxes and events that turn nothing go on to Qt. For the rest the new state is set
  // here and Qt's handler is not called, or the box would turn twice. Setting it raises
  // itemChanged, which rewrites the text.
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
  {
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!(model->flags(index) & Qt::ItemIsUserTristate) || !state.isValid() || !Turns(*event, option, index))
      return QStyledItemDelegate::editorEvent(event, model, option, index);
    return model->setData(index, Next(Qt::CheckState(state.toInt())), Qt::CheckStateRole);
  }

private:
  static Qt::CheckState Next(Qt::CheckState state)
  {
    switch (state) {
      case Qt::Unchecked:
        return Qt::Checked;
      case Qt::Checked:
        return Qt::PartiallyChecked;
      default:
        return Qt::Unchecked;
    }
  }

  // The events on which Qt turns a box: Space or Select on the current
  // item, or the left button let go over the box of an enabled item.
  bool Turns(const QEvent& event, const QStyleOptionViewItem& option, const QModelIndex& index) const
  {
    if (!(option.state & QStyle::State_Enabled) || !(index.flags() & Qt::ItemIsEnabled)) return false;
    if (event.type() == QEvent::KeyPress) {
      const int key = static_cast<const QKeyEvent&>(event).key();
      return key == Qt::Key_Space || key == Qt::Key_Select;
    }
    if (event.type() != QEvent::MouseButtonRelease) return false;
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    QStyleOptionViewItem box(option);
    // The style works out the box's place from the item's contents, so the option must be filled
    // from the index before asking for the rectangle.
    initStyleOption(&box, index);
    const QWidget* view = option.widget;
    const QStyle* style = view ? view->style() : QApplication::style();
    const QRect rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, view);
    return mouse.button() == Qt::LeftButton && rect.contains(mouse.position().toPoint());
  }
};

}  // namespace

TfmFSMCond::TfmFSMCond(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmFSMCond"));
  setWindowTitle(QStringLiteral("Настройка машины состояний"));
  auto* layout = new QVBoxLayout(this);
  CondEd = new QLineEdit(this);
  CondEd->setObjectName(QStringLiteral("CondEd"));
  layout->addWidget(CondEd);
  ioBox = new QListWidget(this);
  ioBox->setObjectName(QStringLiteral("ioBox"));
  // A view does not own its delegate; the list as parent deletes it.
  ioBox->setItemDelegate(new ConditionBoxDelegate(ioBox));
  layout->addWidget(ioBox, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setDefault(true);
  BitBtn1 = new QPushButton(QStringLiteral("Отмена"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  buttons->addStretch();
  buttons->addWidget(BitBtn2);
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  resize(260, 300);
  // OK goes through a check instead of straight to accept, so a wrong pattern keeps the dialog
  // open.
  connect(BitBtn2, &QPushButton::clicked, this, &TfmFSMCond::BitBtn2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  connect(CondEd, &QLineEdit::textChanged, this, &TfmFSMCond::CondEdChange);
  connect(ioBox, &QListWidget::itemChanged, this, [this] {
    if (!m_guard)
      ioBoxClickCheck();
  });
}

// The pointer is cleared only when it names this form, so callers that test it for null do not
// reach a destroyed form.
TfmFSMCond::~TfmFSMCond()
{
  if (fmFSMCond == this)
    fmFSMCond = nullptr;
}

void TfmFSMCond::showEvent(QShowEvent* event)
{
  FormPlacement::Restore(*this);
  QDialog::showEvent(event);
}

void TfmFSMCond::hideEvent(QHideEvent* event)
{
  FormPlacement::Store(*this);
  QDialog::hideEvent(event);
}

bool TfmFSMCond::LoadFromCond(const FSMEntitys::TfsmCond& label)
{
  // Clearing the text raises textChanged, which must not reach the boxes while the form is being
  // emptied.
  m_guard = true;
  ioBox->clear();
  CondEd->clear();
  m_guard = false;
  TFSMScheme* document = label.GetDocument();
  auto* window = document ? dynamic_cast<TFSMChild*>(document->Window()) : nullptr;
  if (!window) {
    Ui::showMessage(QStringLiteral(" Ошибка в программе !"));
    return false;
  }
  // A label without an owner is treated like a state's label and lists the outputs.
  m_condition = label.GetOwner() && label.GetOwner()->IsTransition();
  QListWidget* source = m_condition ? window->inBox : window->outBox;
  m_guard = true;
  for (int i = 0; i < source->count(); ++i) {
    // The constructor puts the item into the list at once, so setting its flags and box below
    // already raises itemChanged; the guard holds that back.
    auto* item = new QListWidgetItem(source->item(i)->text(), ioBox);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    if (m_condition)
      flags |= Qt::ItemIsUserTristate;
    item->setFlags(flags);
    item->setCheckState(Qt::Unchecked);
  }
  QString pattern = label.GetPattern();
  // Zeros are added on the right: with three signals "1" becomes "100", which ticks the third box
  // and not the first.
  while (pattern.size() < ioBox->count())
    pattern += QLatin1Char('0');
  CondEd->setText(pattern);
  m_guard = false;
  SyncPatternFromChecks(true);
  return true;
}

// With toChecks the text sets the boxes, without it the boxes set the text. "1X0" leaves box 0
// unchecked, makes box 1 grey and ticks box 2. The guard's earlier value is put back at the end,
// so a caller that had set it keeps it.
void TfmFSMCond::SyncPatternFromChecks(bool toChecks)
{
  const int count = ioBox->count();
  const bool wasGuarded = m_guard;
  m_guard = true;
  if (toChecks) {
    const QString pattern = CondEd->text();
    for (int i = 0; i < count; ++i) {
      const int at = int(pattern.size()) - 1 - i;
      // While the text is short, the boxes it does not reach keep their state.
      if (at < 0)
        continue;
      switch (pattern[at].unicode()) {
      case '0': ioBox->item(i)->setCheckState(Qt::Unchecked); break;
      case '1': ioBox->item(i)->setCheckState(Qt::Checked); break;
      case 'X': ioBox->item(i)->setCheckState(Qt::PartiallyChecked); break;
      // Any other character, a lower-case "x" included, leaves its box unchanged.
      default: break;
      }
    }
  } else {
    // A text shortened below the number of signals is completed with "0"
    // first: each box has its own character to set.
    QString pattern = CondEd->text();
    while (pattern.size() < count)
      pattern += QLatin1Char('0');
    for (int i = 0; i < count; ++i) {
      const int at = count - 1 - i;
      QChar c = QLatin1Char('0');
      switch (ioBox->item(i)->checkState()) {
      case Qt::Checked: c = QLatin1Char('1'); break;
      case Qt::PartiallyChecked: c = QLatin1Char('X'); break;
      default: break;
      }
      if (pattern[at] != c)
        pattern[at] = c;
    }
    CondEd->setText(pattern);
  }
  m_guard = wasGuarded;
}

// Text beyond the number of signals is cut at the end: with three signals "10X1" becomes "10X".
// The guard keeps this setText from calling the slot again.
void TfmFSMCond::CondEdChange()
{
  if (m_guard)
    return;
  const int count = ioBox->count();
  if (CondEd->text().size() > count) {
    m_guard = true;
    CondEd->setText(CondEd->text().left(count));
    m_guard = false;
  }
  SyncPatternFromChecks(true);
}

void TfmFSMCond::ioBoxClickCheck()
{
  SyncPatternFromChecks(false);
}

// Only the characters are checked, not the length, so an empty text passes. The text is put in
// upper case first, so "x" is accepted in a condition; outputs take only "0" and "1".
bool TfmFSMCond::ValidatePattern() const
{
  const QString pattern = CondEd->text().toUpper();
  const QString alphabet = m_condition ? QStringLiteral("01X") : QStringLiteral("01");
  for (const QChar c : pattern)
    if (!alphabet.contains(c))
      return false;
  return true;
}

void TfmFSMCond::BitBtn2Click()
{
  if (!ValidatePattern()) {
    Ui::showMessage(QStringLiteral(" неправильно введены условия !"));
    return;
  }
  accept();
}

// The text is taken without another check, so this belongs after an OK that passed
// ValidatePattern.
void TfmFSMCond::ApplyToCond(FSMEntitys::TfsmCond& label) const
{
  // The simulation and the translator match only an upper-case "X".
  label.SetPattern(CondEd->text().toUpper());
}
