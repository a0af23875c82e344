#include "app/ProjectProgressForm.h"

#include "app/ProgressPaint.h"
#include "platform/Ui.h"

#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

TProjectProgressForm* ProjectProgressForm = nullptr;

TProjectProgressForm::TProjectProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
  setObjectName(QStringLiteral("ProjectProgressForm"));
  setWindowTitle(QStringLiteral("Сохранение проекта"));
  setModal(false);
  Label1 = new QLabel(QStringLiteral("Сохранение проекта"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFixedSize(362, 16);
  Label1->setWordWrap(true);
  CGauge1 = new QProgressBar(this);
  CGauge1->setObjectName(QStringLiteral("CGauge1"));
  CGauge1->setTextVisible(true);
  CGauge1->setFormat(QStringLiteral("%p%"));
  CGauge1->setRange(0, 100);
  CGauge1->setValue(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(CGauge1);
  // The upload names the controller and its host in the title.
  Ui::keepTitleWhole(*this);
}

void TProjectProgressForm::ShowProgress()
{
  ProgressPaint::showNow(this);
}

void TProjectProgressForm::PaintNow()
{
  ProgressPaint::paintNow(this);
}

void TProjectProgressForm::showEvent(QShowEvent* event)
{
  adjustSize();
  if (const QWidget* over = parentWidget())
    move(over->window()->frameGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

TProjectProgressForm::~TProjectProgressForm()
{
  if (ProjectProgressForm == this)
    ProjectProgressForm = nullptr;
}
