/*
 * Shows six project counters in a read-only, two-column grid. The constructor lays out an empty
 * grid of fixed size; ShowModal then fills it through FormShow, places the dialog and runs it. The
 * counters are copied into text at that moment, so later changes in the project appear at the next
 * showing.
 */
#include "app/fmStat.h"

#include "app/Project.h"
#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfmStat* fmStat = nullptr;

namespace {

// Sizes the grid, the labels and the counters alike; a new counter needs this raised and an entry
// in both arrays.
constexpr int kRows = 6;

}  // namespace

TfmStat::TfmStat(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmStat"));
  setWindowTitle(QStringLiteral("Статистика проекта"));
  StringGrid1 = new QTableWidget(kRows, 2, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setTabKeyNavigation(false);  // Tab moves on to the next control; the arrows move in the grid
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setColumnWidth(0, 281);
  StringGrid1->setColumnWidth(1, 71);
  for (int row = 0; row < kRows; ++row)
    StringGrid1->setRowHeight(row, 24);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
  StringGrid1->setFocusPolicy(Qt::NoFocus);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int frame = 2 * StringGrid1->frameWidth();
  // The scroll bars are off, so the grid must fit its cells exactly: 281 + 71 = 352 wide and 6 *
  // 24 = 144 high, plus the frame on both sides.
  StringGrid1->setFixedSize(281 + 71 + frame, kRows * 24 + frame);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(StringGrid1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

TfmStat::~TfmStat()
{
  if (fmStat == this)
    fmStat = nullptr;
}

void TfmStat::FormShow()
{
  static const char16_t* const kLabels[kRows] = {
      u" Количество входных сигналов",     u" Количество выходных сигналов ",
      u" Количество переходных сигналов ", u" Количество временных сигналов  ",
      u" Количество элементов           ", u" Количество таймеров  ",
  };
  // Same order as kLabels, since the row number pairs them. Without a project the counters read 0.
  const qint32 counts[kRows] = {
      Project ? Project->InputCount : 0,     Project ? Project->OutputCount : 0,
      Project ? Project->TransitCount : 0,   Project ? Project->TemporaryCount : 0,
      Project ? Project->ElementCount : 0,   Project ? Project->TimerCount : 0,
  };
  for (int row = 0; row < kRows; ++row) {
    // setItem takes ownership and deletes the cell's former item, so filling the grid again does
    // not pile up items.
    StringGrid1->setItem(row, 0, new QTableWidgetItem(QString::fromUtf16(kLabels[row])));
    StringGrid1->setItem(row, 1, new QTableWidgetItem(QString::number(counts[row])));
  }
}

int TfmStat::ShowModal()
{
  FormShow();
  adjustSize();
  // Done after adjustSize, because the centring uses the final size. Without a parent the position
  // is left as it is.
  if (QWidget* owner = parentWidget())
    move(owner->window()->frameGeometry().center() - rect().center());
  return Ui::execDialog(*this);
}
