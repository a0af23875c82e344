#include "app/ProjectProgressForm.h"

#include "app/ProgressPaint.h"
#include "platform/Ui.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QHideEvent>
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
  m_ownLabel = Label1->text();
  // The upload's label names the controller and its host: the label spans
  // the form, which its title may widen, and takes the lines it needs there.
  Label1->setMinimumSize(362, 16);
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
  FitLabel();
  ProgressPaint::paintNow(this);
}

void TProjectProgressForm::FitLabel()
{
  // A long run lets no layout request through: the label's new text is
  // laid out here, and the form grows to the lines it needs, before the
  // painting; else they would be cut to the box of the text before.
  QLayout* lines = layout();
  lines->activate();
  const int needed = lines->totalHeightForWidth(width());
  if (needed > height())
    resize(width(), needed);
}

void TProjectProgressForm::showEvent(QShowEvent* event)
{
  adjustSize();
  if (const QWidget* over = parentWidget())
    move(over->window()->frameGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

void TProjectProgressForm::hideEvent(QHideEvent* event)
{
  // The save and the upload share the form: the save, which leaves the
  // label alone, would show the upload's goodbye. The window system hides a
  // minimised form too, while its run goes on.
  if (!event->spontaneous())
    Label1->setText(m_ownLabel);
  QDialog::hideEvent(event);
}

TProjectProgressForm::~TProjectProgressForm()
{
  if (ProjectProgressForm == this)
    ProjectProgressForm = nullptr;
}
