/*
 * Collects the kind, name, pin count and delay of the next element and can draw a preview of it.
 * The index in ComboBox1 is the kind number, and ChangeInfo uses it to decide which fields are
 * visible and which limits apply. Field changes repaint PaintBox1, whose paint event asks
 * PreviewImage for a picture of a temporary element. Each showing refreshes the delay limits,
 * returns to the first kind and then fits the dialog's size. Accepting requires a name that
 * StoredName allows.
 */
#include "scheme/InsertElementForm.h"

#include "model/Canvas.h"
#include "model/Entity.h"
#include "model/EntityOwner.h"
#include "model/RecordFormat.h"
#include "platform/ClampSpinBox.h"
#include "platform/StoredName.h"
#include "scheme/ElementKinds.h"
#include "settings/Failure.h"
#include "settings/InitApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <memory>

using namespace Entitys;

TInsertElementForm* InsertElementForm = nullptr;

// The preview area: black, with the element of the chosen kind centred.
class TInsertPreviewBox final : public QWidget
{
public:
  explicit TInsertPreviewBox(TInsertElementForm* form) : QWidget(form), m_form(form)
  {
    setObjectName(QStringLiteral("PaintBox1"));
    setToolTip(QStringLiteral("Изображение на схеме"));
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.drawImage(0, 0, m_form->PreviewImage());
  }

private:
  // The form is also the parent of this widget and deletes it, so the form is not owned here.
  TInsertElementForm* m_form;
};

TInsertElementForm::TInsertElementForm(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("InsertElementForm"));
  setWindowTitle(QStringLiteral("Вставить элемент"));
  auto* grid = new QGridLayout;
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setToolTip(QStringLiteral("Тип элемента"));
  // Items are added in the order of ElementKinds, which makes the combo index usable directly in
  // Info and Make.
  for (int i = 0; i < ElementKinds::kCount; ++i)
    ComboBox1->addItem(QString::fromUtf8(ElementKinds::Info(i).itemText));
  grid->addWidget(ComboBox1, 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Имя элемента:"), this), 1, 0);
  EditName = new QLineEdit(this);
  EditName->setObjectName(QStringLiteral("EditName"));
  EditName->setToolTip(QStringLiteral("Имя элемента"));
  grid->addWidget(EditName, 1, 1, 1, 2);
  LabelInputs = new QLabel(QStringLiteral("Входов"), this);
  LabelOutputs = new QLabel(QStringLiteral("Выходов"), this);
  // A count or delay typed past its range goes to the nearest bound, as in
  // the program's other spin fields.
  CSpinEdit2 = new ClampSpinBox(this, 1, 8);
  CSpinEdit2->setObjectName(QStringLiteral("CSpinEdit2"));
  CSpinEdit2->setToolTip(QStringLiteral("Количество выводов"));
  CSpinEdit2->setValue(1);
  // Both labels share one grid cell; ChangeInfo shows at most one of them, depending on what the
  // kind counts.
  grid->addWidget(LabelInputs, 2, 0);
  grid->addWidget(LabelOutputs, 2, 0);
  grid->addWidget(CSpinEdit2, 2, 1);
  LabelDelay = new QLabel(QStringLiteral("Задержка"), this);
  TimerValue = new ClampSpinBox(this);
  TimerValue->setObjectName(QStringLiteral("TimerValue"));
  TimerValue->setToolTip(QStringLiteral("Задержка таймера"));
  LabelMs = new QLabel(QStringLiteral("мсек"), this);
  grid->addWidget(LabelDelay, 3, 0);
  grid->addWidget(TimerValue, 3, 1);
  grid->addWidget(LabelMs, 3, 2);
  seBigFoot = new ClampSpinBox(this, 1, 10);
  seBigFoot->setObjectName(QStringLiteral("seBigFoot"));
  seBigFoot->setValue(1);
  seBigFoot->hide();
  InsertIncrement = new QCheckBox(QStringLiteral("Вставка с увеличением"), this);
  InsertIncrement->setObjectName(QStringLiteral("InsertIncrement"));
  InsertIncrement->hide();
  Button1 = new QPushButton(QStringLiteral("Вставить"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setToolTip(QStringLiteral("Вставить в схему"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Выход"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(QStringLiteral("Просмотр >>"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setToolTip(QStringLiteral("Просмотр элемента"));
  grid->addWidget(Button1, 4, 0);
  grid->addWidget(Button2, 4, 1);
  grid->addWidget(Button3, 4, 2);
  grid->setRowStretch(5, 1);
  auto* outer = new QGridLayout(this);
  outer->addLayout(grid, 0, 0);
  PaintBox1 = new TInsertPreviewBox(this);
  PaintBox1->setFixedSize(190, 220);
  PaintBox1->hide();
  outer->addWidget(PaintBox1, 0, 1);
  // The fixed size constraint makes the dialog follow its visible contents, so it grows and
  // shrinks when the preview is shown or hidden.
  outer->setSizeConstraint(QLayout::SetFixedSize);

  // Runs before the connections below, so setting the initial values does not call ChangeInfo on a
  // half-prepared form.
  ApplySettings(true);
  // A new kind brings its default name; a new count passes false and so leaves a name the user has
  // typed.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ChangeInfo(true); });
  connect(CSpinEdit2, &ClampSpinBox::valueChanged, this, [this] { ChangeInfo(false); });
  // Listening to the text as well as the value repaints the preview while a number is still being
  // typed.
  for (ClampSpinBox* spin : {CSpinEdit2, TimerValue, seBigFoot})
    connect(spin, &ClampSpinBox::textChanged, this, [this] { PaintBox1->update(); });
  connect(Button1, &QPushButton::clicked, this, &TInsertElementForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, &TInsertElementForm::Button3Click);
}

TInsertElementForm::~TInsertElementForm()
{
  if (InsertElementForm == this)
    InsertElementForm = nullptr;
}

// Tolerates unusual settings: the step is at least 1 and the limits are put in order. TimerMin 500
// with TimerMax 100 gives the range 100 to 500. The value is set only on construction, so later
// showings do not reset the delay to TimerMin.
void TInsertElementForm::ApplySettings(bool withValue)
{
  const TInitModule& s = Settings();
  TimerValue->setSingleStep(std::max(1, s.TimerIncrement));
  TimerValue->setRange(std::min(s.TimerMin, s.TimerMax), std::max(s.TimerMin, s.TimerMax));
  if (withValue)
    TimerValue->setValue(s.TimerMin);
}

int TInsertElementForm::GetPinCount() const
{
  return CSpinEdit2->takenValue();
}

int TInsertElementForm::GetTimerValue() const
{
  return TimerValue->takenValue();
}

QString TInsertElementForm::GetElementName() const
{
  return EditName->text();
}

int TInsertElementForm::GetPinPitch() const
{
  return seBigFoot->takenValue();
}

// The caption of Button3 is the only record of whether the preview is open. The text compared here
// must stay equal to the one set in the constructor and in Button3Click.
bool TInsertElementForm::PreviewOpen() const
{
  return Button3->text() != QStringLiteral("Просмотр >>");
}

// A countKind of 0 hides the count, 1 labels it as inputs and other values as outputs. Without a
// valid index all these fields are hidden and the rest is skipped. If narrowing the range changes
// the count, valueChanged calls this method again with false; the range already matches by then,
// so the nested call does not set it once more.
void TInsertElementForm::ChangeInfo(bool defaultName)
{
  VK_GUARDED({
    // Each field keeps its state where the kind asks for it as it is: a
    // count being typed, hidden and shown again, would lose the focus and
    // the digits after the first.
    const int k = ComboBox1->currentIndex();
    const ElementKinds::KindInfo* info = k >= 0 && k < ElementKinds::kCount ? &ElementKinds::Info(k) : nullptr;
    const bool count = info && info->countKind != 0;
    const bool timer = info && info->timer;
    CSpinEdit2->setVisible(count);
    LabelInputs->setVisible(count && info->countKind == 1);
    LabelOutputs->setVisible(count && info->countKind != 1);
    TimerValue->setVisible(timer);
    LabelDelay->setVisible(timer);
    LabelMs->setVisible(timer);
    if (!info)
      return;
    if (defaultName)
      EditName->setText(QString::fromLatin1(info->defaultName));
    if (count && (CSpinEdit2->minimum() != 1 || CSpinEdit2->maximum() != info->countMax))
      CSpinEdit2->setRange(1, info->countMax);
    PaintBox1->update();
  });
}

QImage TInsertElementForm::PreviewImage() const
{
  QImage image(PaintBox1->size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  // A closed preview stays plain black, and no element is built for it.
  if (!PreviewOpen())
    return image;
  // The locals are destroyed in reverse order: the element goes before its owner, the owner before
  // the canvas, and the canvas before the image is returned.
  VK_GUARDED({
    TCanvas canvas(&image);
    TCanvasOwner owner(&canvas);
    // A repaint comes while the user may be typing: it draws the typed
    // numbers brought to their bounds and leaves the text as typed.
    std::unique_ptr<TElement> e(ElementKinds::Make(ComboBox1->currentIndex(), &owner, CSpinEdit2->typedValue(),
                                                   TimerValue->typedValue(), seBigFoot->typedValue(), true));
    if (e) {
      // Half the element's size is subtracted from the centre: in the 190 wide box an element 50
      // wide starts at 95 - 25 = 70.
      e->SetX(image.width() / 2 - e->GetWidth() / 2);
      e->SetY(image.height() / 2 - e->GetHeight() / 2);
      e->Moving = false;
      e->Paint();
    }
  });
  return image;
}

// The caption changes together with the visibility, since PreviewOpen reads its state from the
// caption.
void TInsertElementForm::Button3Click()
{
  if (PreviewOpen()) {
    PaintBox1->hide();
    Button3->setText(QStringLiteral("Просмотр >>"));
  } else {
    Button3->setText(QStringLiteral("Просмотр <<"));
    PaintBox1->show();
  }
  PaintBox1->update();
}

void TInsertElementForm::Button1Click()
{
  // The new element's record keeps its name.
  if (!StoredName::Accept(StoredName::Field::ElementName, EditName->text())) {
    // A refused name keeps the dialog open with the text selected for retyping.
    EditName->setFocus();
    EditName->selectAll();
    return;
  }
  // Every accepted dialog starts the numbering of inserted names again from 0.
  RunningNumber = 0;
  accept();
}

void TInsertElementForm::FormActivate()
{
  // The signals are blocked because setCurrentIndex reports a change only if the index differs.
  // The direct call below runs ChangeInfo exactly once in either case, even when the first kind
  // was already chosen.
  ComboBox1->blockSignals(true);
  ComboBox1->setCurrentIndex(0);
  ComboBox1->blockSignals(false);
  ChangeInfo(true);
}

void TInsertElementForm::showEvent(QShowEvent* event)
{
  // The limits are taken anew because the settings can have changed since the last showing; false
  // keeps the delay already entered.
  ApplySettings(false);
  FormActivate();
  // The fields the kind shows set the size the dialog is centred with.
  adjustSize();
  QDialog::showEvent(event);
}
