/*
 * Builds the debugger's timing-diagram window and connects it to the debugger through a link
 * object. The constructor makes the widgets, lays them out, creates a fixed stock of input and
 * output rows and then registers the link, through which the debugger shows the window, switches
 * its run state, stops its timer and sends texts for its fields. Names and strips sit in two
 * scroll areas kept in step, under a time scale that follows the strips sideways. The counts of
 * rows in use decide the content height and which actions are enabled. Show, hide and activation
 * events refresh the window or lead back to the scheme.
 */
#include "debugger/TimersForm.h"

#include "debugger/GrRows.h"
#include "debugger/OwnDialog.h"
#include "debugger/QVAC.h"
#include "debugger/fmDebug.h"
#include "debugger/fmFormuls.h"
#include "platform/ShowInPlace.h"
#include "platform/WinColor.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

// The constructor does not set this pointer; the destructor clears it, but only when it points to
// the form being destroyed.
TTimersForm* TimersForm = nullptr;

namespace {

constexpr int kScaleHeight = 16;
// Integer division: an interval of 50 ms would give 20 pixels per second. The interval must not
// exceed 1000 ms, since the result would be 0 and the loops that step by it below would never end.
constexpr int kTicksPerSecond = 1000 / TTimersForm::kTimerInterval;  // pixels per second at the timer's pace

// Colours of our pictures (0x00BBGGRR).
constexpr TColor kGround = 0x00FFFFFF;
constexpr TColor kGroundSecond = 0x00B8B8B8;
constexpr TColor kGroundLevel = 0x00EAEAEA;
constexpr TColor kScaleGround = 0x00F0F0F0;
constexpr TColor kScaleMark = 0x00404040;

// The ground of every strip: a light field with a dotted line at each second
// of the timer's pace and faint lines where the low and high levels run. Its
// colour table holds the traces' colours too.
QImage makeGround()
{
  // An indexed image stores colour-table positions, so setPixel below takes an index and not a
  // colour: 0 is the ground, 1 the second lines, 2 the level lines, 3 to 6 the trace colours.
  // Reordering the table changes what is already drawn by number.
  QImage image(TGrStrip::kWidth, 22, QImage::Format_Indexed8);
  image.setColorTable({toRgb(kGround), toRgb(kGroundSecond), toRgb(kGroundLevel), toRgb(TGrRow::kLime),
                       toRgb(TGrRow::kGreen), toRgb(TGrRow::kAqua), toRgb(TGrRow::kBlue)});
  // A new QImage holds undefined pixels, so the ground has to be filled before the lines are set.
  image.fill(0);
  // The level lines run one pixel outside the trace rows, below kLowY and above kHighY, so a trace
  // drawn on those rows does not cover them. Column 0 stays plain ground.
  for (int x = 1; x < image.width(); ++x) {
    image.setPixel(x, TGrRow::kLowY + 1, 2);
    image.setPixel(x, TGrRow::kHighY - 1, 2);
  }
  // Drawn after the level lines, so a second's dot wins where the two meet. The first line is at x
  // = 1, and every other pixel downwards is set, 11 dots in a height of 22.
  for (int x = 1; x < image.width(); x += kTicksPerSecond) {
    for (int y = 0; y < image.height(); y += 2) image.setPixel(x, y, 1);
  }
  return image;
}

// The scale over the strips: a mark at each second, the number of seconds
// at every fifth.
QPixmap makeScale(const QFont& font)
{
  // As wide as the strips' panel in ResizeContents, so that one horizontal scroll offset fits
  // both.
  QPixmap pixmap(TGrStrip::kWidth + 1, kScaleHeight);
  pixmap.fill(toQColor(kScaleGround));
  QPainter painter(&pixmap);
  painter.setPen(toQColor(kScaleMark));
  QFont small = font;
  small.setPixelSize(10);
  painter.setFont(small);
  // Starts at x = 1 and steps like the second lines of makeGround; the two loops must keep the
  // same start and step, or the marks drift from the lines below them.
  for (int x = 1, second = 0; x < pixmap.width(); x += kTicksPerSecond, ++second) {
    const bool labelled = second % 5 == 0;
    // A labelled mark covers the lowest 7 pixels of the scale (rows 9 to 15 of 16), a plain one
    // the lowest 4 (rows 12 to 15).
    painter.drawLine(x + 1, kScaleHeight - (labelled ? 7 : 4), x + 1, kScaleHeight - 1);
    // Second 0 gets the long mark but no number, so the first number shown is 5.
    if (labelled && second > 0)
      painter.drawText(QRect(x + 3, 0, 40, kScaleHeight - 2), Qt::AlignLeft | Qt::AlignTop, QString::number(second));
  }
  return pixmap;
}

QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon)
{
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(parent->style()->standardIcon(icon));
  button->setIconSize(QSize(24, 24));
  return button;
}

// A hint "short|long": the short part on the tooltip, the long part in the
// status line.
void setHint(QWidget* widget, const QString& hint)
{
  widget->setToolTip(hint.section(u'|', 0, 0));
  // Everything after the first bar goes to the status line, so a second bar would stay in that
  // text. A hint without a bar leaves the status tip empty.
  widget->setStatusTip(hint.section(u'|', 1));
}

void setHint(QAction* action, const QString& hint)
{
  action->setToolTip(hint.section(u'|', 0, 0));
  action->setStatusTip(hint.section(u'|', 1));
}

QLineEdit* readOnlyText(QWidget* parent, const char* name)
{
  auto* edit = new QLineEdit(QStringLiteral("0"), parent);
  edit->setObjectName(QLatin1String(name));
  edit->setReadOnly(true);
  edit->setFixedWidth(130);
  return edit;
}

}  // namespace

// The debugger's view of this window.
class TTimersForm::Link final : public TimingDiagramLink
{
public:
  // Keeps a plain reference: the form owns the link and takes it out of use in its destructor, so
  // the link must not be kept elsewhere beyond the form's life.
  explicit Link(TTimersForm& form) : m_form(form) {}

  bool Exists() const override { return true; }
  bool IsVisible() const override { return m_form.isVisible(); }
  bool TimerRunning() const override { return m_form.Timer1.isActive(); }
  void Show() override { m_form.ShowWindow(); }
  void ShowRunState(bool running) override { m_form.ShowRunState(running); }
  void StopTimer() override { m_form.Timer1.stop(); }
  // One call advances the formulas by one step; a caller that needs several steps calls it as
  // often.
  void AdvanceFormulas() override { m_form.AdvanceFormulas(1); }
  void ToggleInputRow(const QString& signalName) override { m_form.ToggleInputRow(signalName); }
  void SetTimerBase(int baseMs, int ratio) override { m_form.SetTimerBase(baseMs, ratio); }
  void SetMinIntervalText(const QString& text) override { m_form.SetMinIntervalText(text); }
  void ShowCycleCount(qint64 cycles) override { m_form.ShowCycleCount(cycles); }
  void ShowTimerTicks(const QString& text) override { m_form.ShowTimerTicks(text); }
  void ResetRunTexts() override { m_form.ResetRunTexts(); }
  void ExecFormulaDialog() override
  {
    // The debugger window asks while it is up; the services may ask while
    // it is away.
    QWidget* owner = fmDebug && fmDebug->isVisible() ? static_cast<QWidget*>(fmDebug) : &m_form;
    // The owner is passed by reference, so there has to be one in either case; this form serves
    // when the debugger window is missing or hidden.
    m_form.ExecFormulaDialog(*owner);
  }

private:
  TTimersForm& m_form;
};

// TIm is made in the initialiser list because CreateRows hands it to every row.
TTimersForm::TTimersForm(QWidget* parent) : QMainWindow(parent), TIm(makeGround())
{
  setObjectName(QStringLiteral("TimersForm"));
  setWindowTitle(QStringLiteral("Отладчик"));
  // A window of its own beside the frame, without border icons.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // The order matters: the layout places the widgets and makes the two panels, the rows are
  // created inside those panels, and the connections need the actions and the scale box.
  // UpdateActions needs the actions from CreateToolBar.
  CreateComponents();
  CreateToolBar();
  LayoutComponents();
  CreateRows();
  ConnectComponents();
  UpdateActions();
  resize(900, m_rememberedHeight);
  m_link = std::make_unique<Link>(*this);
  // Registered last, so that a call from the debugger finds every widget and row in place.
  SetTimingDiagramLink(m_link.get());
}

TTimersForm::~TTimersForm()
{
  Timer1.stop();
  // Done here and not left to the members' destruction, which would free the link while it is
  // still registered. The comparison leaves a link alone that another form has registered since.
  if (&TimingDiagram() == m_link.get()) SetTimingDiagramLink(nullptr);
  if (TimersForm == this) TimersForm = nullptr;
}

void TTimersForm::CreateComponents()
{
  LabelRun = new QLabel(QStringLiteral("         Работа ПЛК "), this);
  LabelRun->setObjectName(QStringLiteral("LabelRun"));
  LabelTimer = new QLabel(QStringLiteral("     Работа таймера"), this);
  LabelTimer->setObjectName(QStringLiteral("LabelTimer"));
  CountRun = readOnlyText(this, "CountRun");
  TimerTicks = readOnlyText(this, "TimerTicks");

  btRetry = toolButton(this, "btRetry", QStyle::SP_MediaPlay);
  btRetry->setToolTip(QStringLiteral("Постоянный режим работы отладчика"));
  btHalt = toolButton(this, "btHalt", QStyle::SP_MediaStop);
  btHalt->setToolTip(QStringLiteral("Остановить отладчик"));
  // Hidden explicitly, so that showing the window does not bring it up beside btRetry;
  // ShowRunState later swaps the two.
  btHalt->hide();
  BitBtn1 = toolButton(this, "BitBtn1", QStyle::SP_FileDialogContentsView);
  SpeedButton1 = toolButton(this, "SpeedButton1", QStyle::SP_TitleBarUnshadeButton);
  setHint(SpeedButton1, QStringLiteral("Показать все сигналы|Выровнять высоту окна по количеству сигналов"));
  SpeedButton2 = toolButton(this, "SpeedButton2", QStyle::SP_TitleBarShadeButton);
  setHint(SpeedButton2, QStringLiteral("Первоначальный размер| Вернуть окно к первоначальному размеру"));
  MinInterval = new QLabel(QStringLiteral("1000 мс"), this);
  MinInterval->setObjectName(QStringLiteral("MinInterval"));

  // Made without a parent, because the scale box takes it over in LayoutComponents.
  TimerConst = new QLabel;
  TimerConst->setObjectName(QStringLiteral("TimerConst"));
  TimerConst->setPixmap(makeScale(font()));
  // The scale box does not resize its content, so the label must have the full width of the
  // picture for the box to have something to scroll.
  TimerConst->setFixedSize(TimerConst->pixmap().size());

  ScrollMammy = new QScrollArea(this);
  ScrollMammy->setObjectName(QStringLiteral("ScrollMammy"));
  ScrollPapa = new QScrollArea(this);
  ScrollPapa->setObjectName(QStringLiteral("ScrollPapa"));

  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setInterval(kTimerInterval);
  // Qt's default coarse timer may be off by about 5 percent; the strips count a fixed number of
  // ticks as a second, so the tick has to be exact. The interval is only set here, the timer is
  // not started.
  Timer1.setTimerType(Qt::PreciseTimer);
}

void TTimersForm::CreateToolBar()
{
  ToolBar = new QToolBar(QStringLiteral("Отладчик"), this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setMovable(true);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  const auto action = [this](const char* name, const QString& text, QStyle::StandardPixmap icon) {
    auto* a = new QAction(style()->standardIcon(icon), text, this);
    a->setObjectName(QLatin1String(name));
    ToolBar->addAction(a);
    // The toolbar makes the button for an action in addAction, so widgetForAction would return
    // null before that call.
    ToolBar->widgetForAction(a)->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
    return a;
  };
  ToolbarButton976 = action("ToolbarButton976", QStringLiteral("Обнулить"), QStyle::SP_BrowserReload);
  ClearAction = action("ClearAction", QStringLiteral("Очистить"), QStyle::SP_DialogResetButton);
  EditIntervalAction = action("EditIntervalAction", QStringLiteral("Интервал"), QStyle::SP_FileDialogInfoView);
  DelAction = action("DelAction", QStringLiteral("Удалить"), QStyle::SP_TrashIcon);
  ToolBar->addSeparator();
  ToolbarButton972 = action("ToolbarButton972", QString(), QStyle::SP_FileDialogListView);
  // These two actions have no text to derive a tooltip from, so the hint is the only thing that
  // tells what their icons do.
  setHint(ToolbarButton972, QStringLiteral("Перейти в отладчик с комментариями|Перейти в отладчик с комментариями"));
  ToolbarButton971 = action("ToolbarButton971", QString(), QStyle::SP_ArrowBack);
  setHint(ToolbarButton971, QStringLiteral("Перейти на схему|Перейти на схему"));
  addToolBar(Qt::TopToolBarArea, ToolBar);
}

void TTimersForm::LayoutComponents()
{
  auto* run = new QHBoxLayout;
  run->addWidget(btRetry);
  run->addWidget(btHalt);
  run->addWidget(BitBtn1);
  run->addWidget(SpeedButton1);
  run->addWidget(SpeedButton2);
  run->addWidget(LabelRun);
  run->addWidget(CountRun);
  run->addWidget(LabelTimer);
  // Its caption ends without the space that keeps "Работа ПЛК" off its
  // field: the same gap here.
  run->addSpacing(LabelTimer->fontMetrics().horizontalAdvance(u' '));
  run->addWidget(TimerTicks);
  run->addSpacing(12);
  run->addWidget(MinInterval);
  run->addStretch(1);

  // Names on the left, strips on the right: the same vertical range, so
  // that the two scroll together; under the names a gap as high as the
  // strips' horizontal scroll bar.
  const int barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollPapa);
  m_names = new QWidget;
  m_names->setObjectName(QStringLiteral("MammyPanel"));
  // The scroll area takes ownership of the panel. As it does not resize the panel, ResizeContents
  // sets the size by hand, and the scroll range comes from that.
  ScrollMammy->setWidget(m_names);
  ScrollMammy->setWidgetResizable(false);
  ScrollMammy->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollMammy->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ScrollMammy->verticalScrollBar()->setSingleStep(TGrRow::kRowHeight);
  // 150 pixels of names, the width ResizeContents gives the panel, plus the frame on both sides
  // and the vertical bar that is always shown.
  ScrollMammy->setFixedWidth(150 + 2 * ScrollMammy->frameWidth() + barExtent);
  m_strips = new QWidget;
  m_strips->setObjectName(QStringLiteral("PapaPanel"));
  ScrollPapa->setWidget(m_strips);
  ScrollPapa->setWidgetResizable(false);
  ScrollPapa->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The hidden bar still holds the vertical position; ConnectComponents drives it from the names'
  // bar.
  ScrollPapa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollPapa->horizontalScrollBar()->setSingleStep(20);
  ScrollPapa->verticalScrollBar()->setSingleStep(TGrRow::kRowHeight);
  ScrollMammy->setMinimumHeight(0);
  ScrollPapa->setMinimumHeight(0);

  m_scaleBox = new QScrollArea;
  m_scaleBox->setObjectName(QStringLiteral("ScaleBox"));
  m_scaleBox->setFrameShape(QFrame::NoFrame);
  m_scaleBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scaleBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scaleBox->setWidget(TimerConst);
  m_scaleBox->setFixedHeight(kScaleHeight);
  // The box has no frame of its own, so the margin makes up for the frame the strips have on their
  // left.
  m_scaleBox->setContentsMargins(ScrollPapa->frameWidth(), 0, 0, 0);
  m_scaleBox->setFocusPolicy(Qt::NoFocus);  // it follows the strips; no key of its own

  auto* names = new QVBoxLayout;
  names->setSpacing(0);
  // The gap stands beside the scale, as the one at the bottom stands beside the strips' horizontal
  // bar. Both are needed to keep the two visible areas equally high and the rows level with each
  // other.
  names->addSpacing(kScaleHeight);
  names->addWidget(ScrollMammy, 1);
  names->addSpacing(barExtent);
  auto* strips = new QVBoxLayout;
  strips->setSpacing(0);
  strips->addWidget(m_scaleBox);
  strips->addWidget(ScrollPapa, 1);
  auto* rows = new QHBoxLayout;
  rows->setSpacing(0);
  rows->addLayout(names);
  rows->addLayout(strips, 1);

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Central"));
  auto* all = new QVBoxLayout(central);
  all->setContentsMargins(4, 2, 4, 2);
  all->setSpacing(2);
  all->addLayout(run);
  all->addLayout(rows, 1);
  setCentralWidget(central);

  // Tab goes as the window reads: the run row from the left, then the
  // names and the strips; the fields were made before the buttons.
  QWidget* const order[] = {btRetry,  btHalt,     BitBtn1,     SpeedButton1, SpeedButton2,
                            CountRun, TimerTicks, ScrollMammy, ScrollPapa};
  // Each call places one widget after its predecessor, so the pairs must run in the order of the
  // array to form a single chain.
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TTimersForm::CreateRows()
{
  // Made before the rows, because each of them is given a reference to it.
  m_stripScroll = std::make_unique<TGrScroll>(ScrollPapa);
  // All rows are created once; how many of them count for the height and the actions is told by
  // m_inputsInUse and m_outputsInUse.
  for (int i = 0; i < kRows; ++i) {
    m_inputs[size_t(i)] = new TInGr(m_names, m_strips, *m_stripScroll, TIm);
    m_outputs[size_t(i)] = new TOutGr(m_names, m_strips, *m_stripScroll, TIm);
  }
  ResizeContents();
}

void TTimersForm::ConnectComponents()
{
  connect(btRetry, &QToolButton::clicked, this, &TTimersForm::btRetryClick);
  connect(btHalt, &QToolButton::clicked, this, &TTimersForm::btHaltClick);
  connect(BitBtn1, &QToolButton::clicked, this, &TTimersForm::BitBtn1Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TTimersForm::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TTimersForm::SpeedButton2Click);
  connect(ToolbarButton976, &QAction::triggered, this, &TTimersForm::ToolbarButton976Click);
  connect(ClearAction, &QAction::triggered, this, &TTimersForm::ClearActionExecute);
  connect(EditIntervalAction, &QAction::triggered, this, &TTimersForm::EditIntervalActionExecute);
  connect(DelAction, &QAction::triggered, this, &TTimersForm::DelActionExecute);
  connect(ToolbarButton972, &QAction::triggered, this, &TTimersForm::ToolbarButton972Click);
  connect(ToolbarButton971, &QAction::triggered, this, &TTimersForm::ToolbarButton971Click);
  connect(&Timer1, &QTimer::timeout, this, &TTimersForm::Timer1Timer);
  // The strips scroll up and down with the names, and the scale sideways
  // with the strips.
  QScrollBar* namesBar = ScrollMammy->verticalScrollBar();
  QScrollBar* stripsBar = ScrollPapa->verticalScrollBar();
  // The mutual connection comes to rest because a scroll bar emits valueChanged only when its
  // value really changes.
  connect(namesBar, &QScrollBar::valueChanged, stripsBar, &QScrollBar::setValue);
  connect(stripsBar, &QScrollBar::valueChanged, namesBar, &QScrollBar::setValue);
  // One direction is enough: the scale box shows no bars and takes no focus, so it follows the
  // strips and does not lead them.
  connect(ScrollPapa->horizontalScrollBar(), &QScrollBar::valueChanged, m_scaleBox->horizontalScrollBar(),
          &QScrollBar::setValue);
  // Labels and line edits have no double-click signal, so eventFilter picks the double clicks out
  // of their events.
  for (QObject* watched : {static_cast<QObject*>(LabelRun), static_cast<QObject*>(LabelTimer),
                           static_cast<QObject*>(CountRun), static_cast<QObject*>(TimerTicks)})
    watched->installEventFilter(this);
}

// Has to run after each change of the in-use counts, because the scroll areas do not size their
// panels. With no rows the names keep a height of 1 pixel; with 2 inputs and 1 output they are 3
// row heights high and the strips 2 pixels more.
void TTimersForm::ResizeContents()
{
  const int rows = m_inputsInUse + m_outputsInUse;
  m_names->resize(150, qMax(1, rows * TGrRow::kRowHeight));
  m_strips->resize(TGrStrip::kWidth + 1, qMax(1, rows * TGrRow::kRowHeight + 2));
}

// Depends on the same counts as ResizeContents, so it too must be called when they change.
void TTimersForm::UpdateActions()
{
  const bool rows = m_inputsInUse + m_outputsInUse > 0;
  DelAction->setEnabled(rows);
  ClearAction->setEnabled(rows);
}

bool TTimersForm::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == LabelRun)
      StepClick();
    else if (watched == LabelTimer)
      TimerLabelDblClick();
    else if (watched == CountRun)
      CountRunDblClick();
    else if (watched == TimerTicks)
      TimerTicksDblClick();
  }
  // The double click is acted on but not swallowed: the base class lets it pass, so the watched
  // widget still handles it in its own way.
  return QMainWindow::eventFilter(watched, event);
}

void TTimersForm::changeEvent(QEvent* event)
{
  QMainWindow::changeEvent(event);
  // Activation changes of a hidden window are ignored; otherwise hiding the window could send the
  // user to the scheme a second time.
  if (event->type() != QEvent::ActivationChange || !isVisible()) return;
  if (!isActiveWindow()) {
    FormDeactivate();
    return;
  }
  Invalidate();
}

void TTimersForm::FormDeactivate()
{
  // A dialog or message opened from this window takes the activation for a
  // moment; the window stays for it, and is active again when it closes.
  if (activationLentForAMoment()) return;
  ToolbarButton971Click();
}

void TTimersForm::closeEvent(QCloseEvent* event)
{
  // The system's close command goes to the scheme, as the button does; the
  // formulas and their history stay.
  event->ignore();
  ToolbarButton971Click();
}

void TTimersForm::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. Only a show made by the program reloads the timer base.
  if (!event->spontaneous()) FormShow();
}

void TTimersForm::hideEvent(QHideEvent* event)
{
  QMainWindow::hideEvent(event);
  // Minimising arrives as a spontaneous event and so does not count as hiding the window.
  if (!event->spontaneous()) FormHide();
}

void TTimersForm::FormShow()
{
  // Without a debugger window the last known base stays. The base must be taken over before the
  // ratio is recomputed and the text is shown.
  if (fmDebug) m_timerBase = fmDebug->TimerBase();
  RecomputeRatio();
  ShowTimerBase();
  // The names' position leads, so that both sides start at the same row after the window was away.
  ScrollPapa->verticalScrollBar()->setValue(ScrollMammy->verticalScrollBar()->value());
}

void TTimersForm::FormHide()
{
  // The timer goes on while the window is away.
  if (Timer1.isActive()) btRetryClick();
}

// On a hidden window show() leads through showEvent to FormShow; on one already visible it only
// comes to the front and becomes active.
void TTimersForm::ShowWindow()
{
  show();
  raise();
  activateWindow();
}

// Only swaps the two buttons, which share one place in the run row; it neither starts nor stops
// Timer1.
void TTimersForm::ShowRunState(bool running)
{
  if (running)
    showInPlaceOf(*btHalt, *btRetry);
  else
    showInPlaceOf(*btRetry, *btHalt);
}

void TTimersForm::SetTimerBase(int baseMs, int ratio)
{
  m_timerBase = baseMs;
  // A ratio of 0 or less is stored as 1, so m_ratio stays positive here: SetTimerBase(100, 0)
  // keeps base 100 with ratio 1 and shows "100 мс".
  m_ratio = ratio > 0 ? ratio : 1;
  ShowTimerBase();
}

void TTimersForm::ShowTimerBase()
{
  MinInterval->setText(QString::number(m_timerBase) + QStringLiteral(" мс"));
}

// Changes the label alone and leaves m_timerBase as it is, so the next ShowTimerBase, at the
// latest when the window is shown again, replaces the text.
void TTimersForm::SetMinIntervalText(const QString& text)
{
  MinInterval->setText(text);
}

void TTimersForm::ShowCycleCount(qint64 cycles)
{
  // While the window is hidden the text is neither formatted nor set, and FormShow does not catch
  // up: the field keeps its old value until the next call with the window visible.
  if (isVisible()) CountRun->setText(QVAC::CountRunText(cycles, Timer1.interval(), true));
}

void TTimersForm::ShowTimerTicks(const QString& text)
{
  if (isVisible()) TimerTicks->setText(text);
}

// Works on a hidden window too, unlike the two methods above, so no count from an earlier run is
// left when the window comes back.
void TTimersForm::ResetRunTexts()
{
  CountRun->setText(QStringLiteral("0"));
  TimerTicks->setText(QStringLiteral("0"));
}
