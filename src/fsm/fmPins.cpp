#include "fsm/fmPins.h"

#include "fsm/FSMChild.h"
#include "fsm/FSMFormat.h"
#include "fsm/FormPlacement.h"
#include "platform/StoredName.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfmPins* fmPins = nullptr;

TfmPins::TfmPins(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmPins"));
  setWindowTitle(QStringLiteral("Сигналы машины состояний"));
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("+"));
  SpeedButton2 = new QToolButton(this);
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton2->setText(QStringLiteral("-"));
  tools->addWidget(SpeedButton1);
  tools->addWidget(SpeedButton2);
  tools->addStretch();
  layout->addLayout(tools);
  sgPin = new QTableWidget(0, 1, this);
  sgPin->setObjectName(QStringLiteral("sgPin"));
  sgPin->setTabKeyNavigation(false);  // Tab moves on to the next control; the arrows move in the grid
  sgPin->horizontalHeader()->hide();
  sgPin->verticalHeader()->hide();
  sgPin->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(sgPin, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("Выход"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // Enter takes the signals as the grid shows them.
  BitBtn1->setDefault(true);
  BitBtn2->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  resize(260, 320);
  // The form opens on its list, so that Enter takes the signals as they
  // stand; "+" and "-" change every pattern and are reached with Tab.
  sgPin->setFocus(Qt::OtherFocusReason);
  connect(SpeedButton1, &QToolButton::clicked, this, &TfmPins::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TfmPins::SpeedButton2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TfmPins::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TfmPins::~TfmPins()
{
  if (fmPins == this)
    fmPins = nullptr;
}

void TfmPins::showEvent(QShowEvent* event)
{
  FormPlacement::Restore(*this);
  QDialog::showEvent(event);
}

void TfmPins::hideEvent(QHideEvent* event)
{
  FormPlacement::Store(*this);
  QDialog::hideEvent(event);
}

void TfmPins::LoadFromListBox(QListWidget* box, TFSMChild* window)
{
  m_box = box;
  m_window = window;
  // No signals: no rows, so that OK adds no signal without a name.
  const int count = box ? box->count() : 0;
  sgPin->clearContents();
  sgPin->setRowCount(count);
  for (int r = 0; r < count; ++r)
    sgPin->setItem(r, 0, new QTableWidgetItem(box->item(r)->text()));
  sgPin->setCurrentCell(count > 0 ? 0 : -1, 0);
}

void TfmPins::SpeedButton1Click()
{
  if (!m_window || !m_window->InsertPinBit(Outputs))
    return;
  const int row = sgPin->rowCount();
  sgPin->setRowCount(row + 1);
  sgPin->setItem(row, 0, new QTableWidgetItem(QStringLiteral("new")));
  sgPin->setCurrentCell(row, 0);
}

void TfmPins::SpeedButton2Click()
{
  const int row = sgPin->currentRow();
  if (!m_window || row < 0 || row >= sgPin->rowCount() || !m_window->RemovePinBit(row, Outputs))
    return;
  sgPin->removeRow(row);
}

void TfmPins::BitBtn1Click()
{
  if (m_box && m_window) {
    // An edit still open in the grid counts.
    if (QTableWidgetItem* item = sgPin->currentItem())
      sgPin->closePersistentEditor(item);
    // Each name goes into the machine's file and into the pins of its
    // elements in the schemes: a refused one is shown in its row, and the
    // dialog stays open for the user to mend it.
    for (int r = 0; r < sgPin->rowCount(); ++r) {
      const QTableWidgetItem* item = sgPin->item(r, 0);
      if (!StoredName::Accept(StoredName::Field::MachinePin, item ? item->text() : QString())) {
        sgPin->setCurrentCell(r, 0);
        sgPin->setFocus();
        return;
      }
    }
    m_box->clear();
    for (int r = 0; r < sgPin->rowCount(); ++r) {
      const QTableWidgetItem* item = sgPin->item(r, 0);
      const QString name = item ? item->text() : QString();
      if (Outputs)
        m_window->AddOutputItem(name);
      else
        m_window->AddInputItem(name);
    }
  }
  accept();
}
