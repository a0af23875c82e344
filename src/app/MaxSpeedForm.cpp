/*
 * Scales the CNC parameter by the ratio of the measured speed to the commanded one. The
 * constructor builds the fields and connects the buttons; calculating reads the three inputs into
 * the read-only result, and updating copies that result back into the first input, so a further
 * calculation starts from it. An event filter on the inputs watches the keyboard to switch their
 * spin step between 1 and 10.
 */
#include "app/MaxSpeedForm.h"

#include "platform/ClampSpinBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The constructor does not set this pointer; the destructor clears it if it points to the form
// being destroyed.
TMaxSpeedForm* MaxSpeedForm = nullptr;

namespace {

// A spin edit of the form. Its step is kept apart from the box's own single
// step: setting that redraws the box from its last value, over whatever the
// user is typing, and the form changes the step on every key.
class SpeedEdit final : public ClampDoubleSpinBox
{
public:
  using ClampDoubleSpinBox::ClampDoubleSpinBox;

  // Multiplies the number of steps instead of the step size: one press down with step at 10 passes
  // -10 to the base class.
  void stepBy(int steps) override { ClampDoubleSpinBox::stepBy(steps * step); }

  int step = 1;
};

ClampDoubleSpinBox* speedEdit(QWidget* parent, const char* name, double minimum, double value, const QString& hint)
{
  auto* edit = new SpeedEdit(parent);
  edit->setObjectName(QLatin1String(name));
  // Decimals come first because a double spin box rounds its range and value to the precision in
  // force when they are set.
  edit->setDecimals(3);
  edit->setRange(minimum, 1000000);
  edit->setValue(value);
  edit->setToolTip(hint);
  return edit;
}

}  // namespace

TMaxSpeedForm::TMaxSpeedForm(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("MaxSpeedForm"));
  setWindowTitle(QStringLiteral("Расчет скорости при максимальном задании"));
  auto* layout = new QVBoxLayout(this);

  auto* formula = new QGroupBox(QStringLiteral("Формула"), this);
  auto* grid = new QGridLayout(formula);
  // The starting values make a worked example: 6000 × 15 / 20 gives 4500.
  VmaxEdit = speedEdit(formula, "VmaxEdit", 0, 6000, QStringLiteral("Скорость при максимальном задании из параметра"));
  VdatEdit = speedEdit(formula, "VdatEdit", 1, 15, QStringLiteral("Скорость по датчику"));
  VabsEdit = speedEdit(formula, "VabsEdit", 1, 20, QStringLiteral("Скорость абсолютная (заданная)"));
  ResultVmaxEdit = speedEdit(formula, "ResultVmaxEdit", 0, 0,
                             QStringLiteral("Новое значение параметра \"Скорость при максимальном задании\""));
  // Read-only alone stops typing; hiding the buttons leaves the calculation as the visible way to
  // change the result.
  ResultVmaxEdit->setReadOnly(true);
  ResultVmaxEdit->setButtonSymbols(ClampDoubleSpinBox::NoButtons);
  ButtonUpdate = new QPushButton(QStringLiteral("Обновить"), formula);
  ButtonUpdate->setObjectName(QStringLiteral("ButtonUpdate"));
  grid->addWidget(ButtonUpdate, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Vmax ="), formula), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("V'max"), formula), 2, 1);
  grid->addWidget(VmaxEdit, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("×"), formula), 1, 2);
  grid->addWidget(VdatEdit, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("V датчика"), formula), 2, 3);
  grid->addWidget(new QLabel(QStringLiteral("/"), formula), 1, 4);
  grid->addWidget(VabsEdit, 1, 5);
  grid->addWidget(new QLabel(QStringLiteral("V абс"), formula), 2, 5);
  grid->addWidget(new QLabel(QStringLiteral("Vmax ="), formula), 3, 0);
  grid->addWidget(ResultVmaxEdit, 3, 1);
  layout->addWidget(formula);

  auto* info = new QGroupBox(QStringLiteral("Инфо"), this);
  auto* lines = new QVBoxLayout(info);
  for (const QString& text :
       {QStringLiteral("V'max -> параметр ЧПУ \"Скорость при максимальном задании\""),
        QStringLiteral("V абс -> ЧПУ: F5 \"Ошибки\", F7 \"Диаг.\", страница 0, строка \"Скорость абс.\""),
        QStringLiteral("V датчика -> ЧПУ: F5 \"Ошибки\", F7 \"Диаг.\", страница 0, строка \"Скорость датчик.\""),
        QStringLiteral("Vmax -> новое расчитанное значение параметра")})
    lines->addWidget(new QLabel(text, info));
  layout->addWidget(info);

  auto* buttons = new QHBoxLayout;
  ButtonCallculate = new QPushButton(QStringLiteral("Расчитать Vmax"), this);
  ButtonCallculate->setObjectName(QStringLiteral("ButtonCallculate"));
  ButtonClose = new QPushButton(QStringLiteral("Закрыть"), this);
  ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
  buttons->addWidget(ButtonCallculate);
  buttons->addStretch();
  buttons->addWidget(ButtonClose);
  layout->addLayout(buttons);
  // Must follow the filling of all the layouts, since the size hint is taken once and then fixed.
  setFixedSize(sizeHint());

  // The form has no default button: Enter in a field takes what was typed
  // and presses nothing (a dialog would make its first button the default).
  for (QPushButton* button : {ButtonUpdate, ButtonCallculate, ButtonClose})
    button->setAutoDefault(false);

  connect(ButtonCallculate, &QPushButton::clicked, this, &TMaxSpeedForm::ButtonCallculateClick);
  connect(ButtonUpdate, &QPushButton::clicked, this, &TMaxSpeedForm::ButtonUpdateClick);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
  // The result field is left out: it is not stepped by the user, so it needs no Shift handling.
  for (ClampDoubleSpinBox* edit : {VmaxEdit, VdatEdit, VabsEdit})
    edit->installEventFilter(this);
}

TMaxSpeedForm::~TMaxSpeedForm()
{
  // The check keeps the destruction of another instance from clearing a pointer that is not its
  // own.
  if (MaxSpeedForm == this)
    MaxSpeedForm = nullptr;
}

void TMaxSpeedForm::ButtonCallculateClick()
{
  // The ratio is taken first, then applied: 15 / 20 = 0.75, and 6000 × 0.75 = 4500. The result
  // field holds three decimals and a range of 0 to 1000000.
  ResultVmaxEdit->setValue(VmaxEdit->takenValue() * (VdatEdit->takenValue() / VabsEdit->takenValue()));
}

void TMaxSpeedForm::ButtonUpdateClick()
{
  // Makes the calculation repeatable: after 4500 is copied here, the same speeds give 3375 next.
  // Before any calculation the result is 0, and that is what gets copied.
  VmaxEdit->setValue(ResultVmaxEdit->takenValue());
}

bool TMaxSpeedForm::eventFilter(QObject* watched, QEvent* event)
{
  // SpeedEdit declares no Q_OBJECT, so qobject_cast cannot be used for it; any other watched
  // object gives null and leaves the steps alone.
  auto* edit = dynamic_cast<SpeedEdit*>(watched);
  if (edit && event->type() == QEvent::KeyPress &&
      (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier))
    edit->step = 10;
  else if (edit && event->type() == QEvent::KeyRelease)
    edit->step = 1;
  // The filter only observes: the key event goes on to the field, which still handles typing and
  // arrows.
  return QDialog::eventFilter(watched, event);
}
