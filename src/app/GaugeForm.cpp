#include "app/GaugeForm.h"

#include "app/ProgressPaint.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

GaugeForm::GaugeForm(QWidget* parent, const QString& name, const QString& caption)
    : QDialog(parent)
{
  setObjectName(name);
  setWindowTitle(caption);
  setModal(false);
  CGauge1 = new QProgressBar(this);
  CGauge1->setObjectName(QStringLiteral("CGauge1"));
  CGauge1->setOrientation(Qt::Horizontal);
  CGauge1->setTextVisible(true);
  CGauge1->setFormat(QStringLiteral("%p%"));
  CGauge1->setMinimumWidth(360);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  btHalt = new QPushButton(QStringLiteral(" Остановить"), this);
  btHalt->setObjectName(QStringLiteral("btHalt"));
  btHalt->hide();
  // Only a click stops a run: the button never holds the focus, where Enter
  // or Space pressed while waiting would stop it.
  btHalt->setAutoDefault(false);
  btHalt->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(CGauge1);
  layout->addWidget(btHalt, 0, Qt::AlignHCenter);
  connect(btHalt, &QPushButton::clicked, this, &GaugeForm::btHaltClick);
  FormCreate();
}

void GaugeForm::FormCreate()
{
  SetMax(100);
}

void GaugeForm::SetMax(qint32 n)
{
  m_max = n;
  CGauge1->setMaximum(n);
  ProgressPaint::paintNow(this);
}

void GaugeForm::SetProgress(qint32 n)
{
  m_position = n;
  // The bar holds a position inside its range; the stored value is kept as given.
  CGauge1->setValue(qBound(CGauge1->minimum(), n, CGauge1->maximum()));
  ProgressPaint::paintNow(this);
}

void GaugeForm::btHaltClick()
{
  btHalt->hide();
}

void GaugeForm::ShowProgress()
{
  ProgressPaint::showNow(this);
}

void GaugeForm::showEvent(QShowEvent* event)
{
  adjustSize();
  const QWidget* over = m_centreOnParent ? parentWidget() : nullptr;
  QRect area;
  if (over)
    area = over->window()->frameGeometry();
  else if (const QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  if (area.isValid())
    move(area.center() - rect().center());
  QDialog::showEvent(event);
}

void GaugeForm::hideEvent(QHideEvent* event)
{
  // The form serves one run after another: the next run's showing would
  // start with this run's last step in its labels. The window system hides
  // a minimised form too, while its run goes on.
  if (!event->spontaneous())
    ResetLabels();
  QDialog::hideEvent(event);
}

void GaugeForm::ResetLabels()
{
  Label1->clear();
}
