/*
 * Builds and runs the modal dialog that edits the program's settings object in place. ShowModal
 * fills the controls from InitModule, keeps a snapshot in m_saved and runs the dialog; OK copies
 * the controls into InitModule, and any other ending puts the snapshot back. Colours, the check
 * box that hides conditions and the reset write to InitModule at once, the remaining controls only
 * on OK. m_open is true while the snapshot may still be put back, so it has to be cleared on each
 * way out.
 */
#include "settings/OptionDlg.h"

#include "platform/ClampSpinBox.h"
#include "platform/Ui.h"
#include "settings/InitApp.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>

// Set at the end of the constructor, when all pages and controls exist, and cleared by the
// destructor.
TOptionDlg* OptionDlg = nullptr;

namespace {

// Decides which page builds a colour button and which of the two previews is repainted after a
// choice.
enum class Page { SchemeColors, Fsm };

// One button and the setting it changes. A button knows its row only by the index into
// kColorButtons, which its click handler passes to ColorButtonClick.
struct ColorButton {
  const char* name;
  const char16_t* caption;
  const char16_t* hint;
  TColor TInitModule::*field;
  Page page;
};

// Top to bottom on their pages.
const ColorButton kColorButtons[] = {
  {"BitBtn1", u"Фон", u"Выбор цвета фона", &TInitModule::BackColor, Page::SchemeColors},
  {"BitBtn3", u"Сетка", u"Выбор цвета сетки (если она видна)", &TInitModule::GridColor, Page::SchemeColors},
  {"BitBtn7", u"Рамка выделения", u"Выбор цвета прерывистой и рамки выделения", &TInitModule::DashColor,
   Page::SchemeColors},
  {"BitBtn2", u"Связь", u"Выбор цвета связи между элементами", &TInitModule::LinkColor, Page::SchemeColors},
  {"BitBtn15", u"Выделен. связь", u"Выбор цвета выделенной связи ", &TInitModule::SelLinkColor, Page::SchemeColors},
  {"BitBtn14", u"Пересечение связей", u"Цвет точки пересечения связей", &TInitModule::CrossColor, Page::SchemeColors},
  {"BitBtn8", u"Название связи", u"Выбор цвета названия связи между схемами", &TInitModule::LinkNameColor,
   Page::SchemeColors},
  {"BitBtn4", u"Название элем-та", u"Выбор цвета названия элемента", &TInitModule::ElementNameColor,
   Page::SchemeColors},
  {"BitBtn9", u"Задержка таймера", u"Выбор цвета длительности задержки таймера", &TInitModule::TimerAttrColor,
   Page::SchemeColors},
  {"BitBtn5", u"Пин", u"Выбор цвета пустого вывода", &TInitModule::FreePinColor, Page::SchemeColors},
  {"BitBtn11", u"Входной драйвер", u"Выбор цвета входного драйвера", &TInitModule::InDriverColor, Page::SchemeColors},
  {"BitBtn12", u"Выходной драйвер", u"Выбор цвета выходного драйвера", &TInitModule::OutDriverColor,
   Page::SchemeColors},
  {"BitBtn13", u"Неизвестный драйвер", u"Выбор цвета неизвестного драйвера", &TInitModule::DriverColor,
   Page::SchemeColors},
  {"BitBtn6", u"Название драйвера", u"Выбор цвета названия драйвера", &TInitModule::DriverNameColor,
   Page::SchemeColors},
  {"BitBtn22", u"Цвет фона", u"Выбор цвета фона", &TInitModule::FsmBackColor, Page::Fsm},
  {"BitBtn16", u"Состояние", u"Выбор цвета состояния FSM", &TInitModule::StateColor, Page::Fsm},
  {"BitBtn17", u"Активн. состояние", u"Выбор цвета активного состояния FSM при отладке", &TInitModule::ActiveStateColor,
   Page::Fsm},
  {"BitBtn18", u"Переход", u"Выбор цвета стрелки перхода между состояниями", &TInitModule::TransitionColor, Page::Fsm},
  {"BitBtn19", u"Условие", u"Выбор цвета условия перехода", &TInitModule::CondColor, Page::Fsm},
  {"BitBtn20", u"Выделенное условие", u"Выбор цвета условия при выборе перехода", &TInitModule::SelCondColor,
   Page::Fsm},
  {"BitBtn21", u"Текст условия", u"Выбор цвета текста условия", &TInitModule::CondTextColor, Page::Fsm},
};

// The nine file-name fields of the page "Файлы", top to bottom.
struct FileField {
  const char* name;
  const char16_t* label;
  QString TInitModule::*field;
};

// Row i names and labels the edit that entry i of the edits array in BuildFilesPage receives, so
// both must be reordered together.
const FileField kFileFields[] = {
  {"Edit2", u"Типы драйверов", &TInitModule::DriverTypeFile},
  {"Edit3", u"Драйвера", &TInitModule::DriverFile},
  {"Edit4", u"Сигналы", &TInitModule::SignalFile},
  {"Edit5", u"Комментарии", &TInitModule::CommentFile},
  {"Edit6", u"Элементы", &TInitModule::ElementFile},
  {"Edit7", u"QVCA файл", &TInitModule::DataFile},
  {"Edit8", u"Log файл", &TInitModule::ErrorLogFile},
  {"Edit9", u"Логика схемы", &TInitModule::LogicFile},
  {"JvFilenameEdit1", u"Файл архиватора 7z ( 7za.exe )", &TInitModule::ArchiverFile},
};

// The items of "При добавлении в отладчик:" and the DebugSortMode each stands for.
const int kDebugSortModes[] = {0, 1, -1};

QString text(const char16_t* s)
{
  return QString::fromUtf16(s);
}

// A paint box: hands its whole area to a painter function as an RGB32 image
// and shows it; a released mouse button repaints it.
class PaintBox final : public QWidget
{
public:
  // The painter functions given here capture the dialog. The box sits in the dialog's widget tree
  // and is destroyed with it, so it does not go on calling them afterwards.
  PaintBox(const char* name, std::function<void(QImage&)> paint, QWidget* parent)
      : QWidget(parent), m_paint(std::move(paint))
  {
    setObjectName(QLatin1String(name));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Tells Qt that paintEvent covers every pixel, so the background is not erased first and the
    // preview does not flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    // A new QImage has undefined content, so the painter function must fill the whole canvas
    // before it draws details. The image takes the current size of the widget, so a resized box
    // gets a canvas that fits.
    QImage canvas(size(), QImage::Format_RGB32);
    m_paint(canvas);
    QPainter(this).drawImage(0, 0, canvas);
  }
  void mouseReleaseEvent(QMouseEvent*) override { update(); }

private:
  std::function<void(QImage&)> m_paint;
};

QPushButton* newButton(const char* name, const QString& caption, const QString& hint, QWidget* parent)
{
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(hint);
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press the
  // one with the focus. Switching it off leaves Enter to OKBtn, which the constructor makes the
  // default button.
  button->setAutoDefault(false);
  return button;
}

QCheckBox* newCheckBox(const char* name, const QString& caption, const QString& hint, QWidget* parent)
{
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  box->setToolTip(hint);
  return box;
}

ClampSpinBox* newSpin(const char* name, int minimum, int maximum, const QString& hint, QWidget* parent)
{
  // The bounds go in through the constructor, so a value set later, by FillControls for example,
  // is held to them from the start.
  auto* spin = new ClampSpinBox(parent, minimum, maximum);
  spin->setObjectName(QLatin1String(name));
  spin->setToolTip(hint);
  return spin;
}

}  // namespace

// Builds the pages once; the same dialog can then be shown repeatedly through ShowModal. The
// snapshot module made here holds only defaults until FormShow copies the real settings into it.
TOptionDlg::TOptionDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_saved(std::make_unique<TInitModule>())
{
  setObjectName(QStringLiteral("OptionDlg"));
  setWindowTitle(QStringLiteral("Изменение конфигурации"));
  m_previewFont = font();
  // A size in pixels, not points, keeps the preview text at the same height in pixels whatever the
  // screen's resolution setting is.
  m_previewFont.setPixelSize(11);
  m_previewFont.setStyleStrategy(QFont::NoAntialias);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // The pages are created without a parent, and addTab hands them to the tab widget. FillControls
  // touches controls on the other three pages, so all of them have to be built before the first
  // showing.
  PageControl1->addTab(BuildSchemeColorsPage(), QStringLiteral("Цвета схем"));
  PageControl1->addTab(BuildOtherPage(), QStringLiteral("Другие параметры"));
  PageControl1->addTab(BuildFilesPage(), QStringLiteral("Файлы"));
  PageControl1->addTab(BuildFsmPage(), QStringLiteral("Машина состояний"));
  PageControl1->setCurrentIndex(1);  // later showings keep the page last used

  Button1 = newButton("Button1", QStringLiteral("Сброс"),
                      QStringLiteral("Установить цвета, стандартные для редактора электроавтоматики"), this);
  OKBtn = newButton("OKBtn", QStringLiteral("OK"), QString(), this);
  OKBtn->setDefault(true);
  CancelBtn = newButton("CancelBtn", QStringLiteral("Отмена"), QString(), this);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

  auto* strip = new QHBoxLayout;
  strip->addWidget(Button1);
  strip->addStretch(1);
  strip->addWidget(OKBtn);
  strip->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 6);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(strip);
  resize(402, 490);

  OptionDlg = this;
}

TOptionDlg::~TOptionDlg()
{
  // If another dialog has been constructed since, the pointer is that dialog's and must be left
  // alone.
  if (OptionDlg == this)
    OptionDlg = nullptr;
}

// The buttons go in a column on the left, the preview takes the remaining width.
QWidget* TOptionDlg::BuildSchemeColorsPage()
{
  auto* page = new QWidget;
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(1);
  // i counts rows of the whole table, not buttons on this page, because ColorButtonClick looks up
  // kColorButtons[i]. The first button of the state-machine page, for instance, is row 14.
  for (int i = 0; i < int(std::size(kColorButtons)); ++i) {
    const ColorButton& b = kColorButtons[i];
    if (b.page != Page::SchemeColors)
      continue;
    QPushButton* button = newButton(b.name, text(b.caption), text(b.hint), page);
    button->setStyleSheet(QStringLiteral("padding: 3px 6px;"));
    connect(button, &QPushButton::clicked, this, [this, i] { ColorButtonClick(i); });
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  PaintBox1 = new PaintBox("PaintBox1", [this](QImage& canvas) { PaintBox1Paint(canvas); }, page);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(buttons);
  layout->addWidget(PaintBox1, 1);
  return page;
}

// Only creates and arranges the controls: FillControls gives them their values, and OKBtnClick
// reads them back. Until then nothing changed on this page reaches the settings.
QWidget* TOptionDlg::BuildOtherPage()
{
  auto* page = new QWidget;

  auto* scheme = new QGroupBox(QStringLiteral("Параметры схемы"), page);
  // The spin boxes for width and height allow any number from 0; the lower limits of 640 and 320
  // are applied only when OK is pressed.
  RxSpinEdit2 = newSpin("RxSpinEdit2", 0, INT_MAX, QStringLiteral("Ширина рабочего поля схемы"), scheme);
  RxSpinEdit3 = newSpin("RxSpinEdit3", 0, INT_MAX, QStringLiteral("Высота рабочего поля схемы"), scheme);
  RxSpinEdit1 = newSpin("RxSpinEdit1", 1, 100, QStringLiteral("Шаг сетки"), scheme);
  RxSpinEdit1->setReadOnly(true);  // neither typing nor the arrows change the grid step
  CheckBox1 = newCheckBox("CheckBox1", QStringLiteral("Показывать сетку"),
                          QStringLiteral("Активировать сетку на рабочем поле"), scheme);
  // toggled also fires when FillControls changes the state, not only on a click. The handler just
  // repaints, so filling the controls has no effect on the settings.
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { PaintBox1->update(); });
  SpinEditInkrName = newSpin("SpinEditInkrName", 1, 10, QStringLiteral("Инкримент числа в имени при автонумерации"),
                             scheme);
  auto* schemeForm = new QFormLayout(scheme);
  schemeForm->addRow(QStringLiteral("Ширина схемы:"), RxSpinEdit2);
  schemeForm->addRow(QStringLiteral("Высота схемы:"), RxSpinEdit3);
  schemeForm->addRow(QStringLiteral("Шаг сетки (пиксели):"), RxSpinEdit1);
  schemeForm->addRow(CheckBox1);
  schemeForm->addRow(QStringLiteral("Инкримент имени при нумирации:"), SpinEditInkrName);

  auto* autosave = new QGroupBox(QStringLiteral("Параметры автосохранения"), page);
  AutoInterval = newSpin("AutoInterval", 1, 60, QStringLiteral("Период автосохранения"), autosave);
  auto* autosaveRow = new QHBoxLayout(autosave);
  autosaveRow->addWidget(new QLabel(QStringLiteral("Автосохранение:"), autosave));
  autosaveRow->addWidget(AutoInterval);
  autosaveRow->addWidget(new QLabel(QStringLiteral("мин"), autosave));
  autosaveRow->addStretch(1);

  auto* checks = new QGroupBox(QStringLiteral("Проверки"), page);
  cbCheckBit = newCheckBox("cbCheckBit", QStringLiteral("бит сигнала при добавлении"),
                           QStringLiteral("Проверка номера бита сигнала при добавлении сигнала в список."), checks);
  CheckBox2 = newCheckBox("CheckBox2", QStringLiteral("номер элемента при добавлении"),
                          QStringLiteral("Проверка номера элемента при добавлении элемента на схему"), checks);
  auto* checksColumn = new QVBoxLayout(checks);
  checksColumn->addWidget(cbCheckBit);
  checksColumn->addWidget(CheckBox2);

  auto* sorting = new QGroupBox(QStringLiteral("Сортировки"), page);
  SortDrDbag = new QGroupBox(QStringLiteral("При добавлении в отладчик:"), sorting);
  SortDrDbag->setObjectName(QStringLiteral("SortDrDbag"));
  SortDrDbagItems = new QButtonGroup(SortDrDbag);
  auto* items = new QVBoxLayout(SortDrDbag);
  // The order of the captions is that of kDebugSortModes; the number in brackets is the mode
  // stored for the item.
  const QString itemCaptions[] = {QStringLiteral("по списку сигналов (0)"), QStringLiteral("по именам (1)"),
                                  QStringLiteral("по списку драйверов (-1)")};
  for (int i = 0; i < int(std::size(itemCaptions)); ++i) {
    auto* item = new QRadioButton(itemCaptions[i], SortDrDbag);
    item->setObjectName(QStringLiteral("SortDrDbag%1").arg(i));
    // The button's id is its index into kDebugSortModes: id 2, the last item, stands for -1.
    // OKBtnClick relies on this, and FillControls on the reverse.
    SortDrDbagItems->addButton(item, i);
    items->addWidget(item);
  }
  cbSortBits = newCheckBox("cbSortBits", QStringLiteral("сортировать по драйверам"), QString(), sorting);
  auto* sortingColumn = new QVBoxLayout(sorting);
  sortingColumn->addWidget(SortDrDbag);
  sortingColumn->addWidget(new QLabel(QStringLiteral("При трансляции:"), sorting));
  sortingColumn->addWidget(cbSortBits);

  auto* misc = new QGroupBox(QStringLiteral("Разное"), page);
  cbTextFile = newCheckBox("cbTextFile", QStringLiteral("Создавать текстовый файл булевой логики при трансляции"),
                           QStringLiteral("Создает файл с булевыми выражениями при трансляции."), misc);
  cbDrowLink = newCheckBox("cbDrowLink", QStringLiteral("Рисовать связь при щелчке на вывод элемента"), QString(), misc);
  auto* miscColumn = new QVBoxLayout(misc);
  miscColumn->addWidget(cbTextFile);
  miscColumn->addWidget(cbDrowLink);

  auto* left = new QVBoxLayout;
  left->addWidget(autosave);
  left->addWidget(checks);
  left->addStretch(1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 1);
  middle->addWidget(sorting, 1);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(4, 4, 4, 4);
  column->addWidget(scheme);
  column->addLayout(middle);
  column->addWidget(misc);
  column->addStretch(1);
  return page;
}

// Creates the edits in one loop and stores each in its named member, so that the other methods can
// use Edit2 to JvFilenameEdit1 directly.
QWidget* TOptionDlg::BuildFilesPage()
{
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(2);
  QLineEdit* TOptionDlg::*const edits[] = {&TOptionDlg::Edit2, &TOptionDlg::Edit3, &TOptionDlg::Edit4,
                                           &TOptionDlg::Edit5, &TOptionDlg::Edit6, &TOptionDlg::Edit7,
                                           &TOptionDlg::Edit8, &TOptionDlg::Edit9, &TOptionDlg::JvFilenameEdit1};
  // This catches a row added to only one of the two arrays. It does not notice a different order,
  // which would put an edit under the wrong label.
  static_assert(std::size(edits) == std::size(kFileFields));
  for (int i = 0; i < int(std::size(kFileFields)); ++i) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(kFileFields[i].name));
    column->addWidget(new QLabel(text(kFileFields[i].label), page));
    column->addWidget(edit);
    column->addSpacing(4);
    this->*edits[i] = edit;
  }
  // The folder icon sits inside the edit at its right end; only this field has a file chooser, the
  // other names are typed.
  QAction* browse = JvFilenameEdit1->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                               QLineEdit::TrailingPosition);
  browse->setObjectName(QStringLiteral("JvFilenameEdit1Browse"));
  connect(browse, &QAction::triggered, this, [this] { BrowseArchiver(); });
  column->addStretch(1);
  return page;
}

// Takes the rows that BuildSchemeColorsPage skips, and again passes the index into the whole table
// to the click handler.
QWidget* TOptionDlg::BuildFsmPage()
{
  auto* page = new QWidget;
  auto* controls = new QWidget;
  auto* column = new QVBoxLayout(controls);
  column->setContentsMargins(0, 0, 4, 0);
  column->setSpacing(2);
  for (int i = 0; i < int(std::size(kColorButtons)); ++i) {
    const ColorButton& b = kColorButtons[i];
    if (b.page != Page::Fsm)
      continue;
    QPushButton* button = newButton(b.name, text(b.caption), text(b.hint), controls);
    connect(button, &QPushButton::clicked, this, [this, i] { ColorButtonClick(i); });
    column->addWidget(button);
  }
  column->addSpacing(8);
  column->addWidget(new QLabel(QStringLiteral("Радиус состояния"), controls));
  RxSpinEdit4 = newSpin("RxSpinEdit4", 1, 200, QString(), controls);
  // The preview follows the radius as it is typed, brought to its bounds.
  connect(RxSpinEdit4, &ClampSpinBox::textChanged, this, [this] { RxSpinEdit4Change(); });
  column->addWidget(RxSpinEdit4);
  CheckBox3 = newCheckBox("CheckBox3", QStringLiteral("Прятать условия"), QString(), controls);
  cbSyncPinNameFSM = newCheckBox("cbSyncPinNameFSM", QStringLiteral("Обновлять имена"), QString(), controls);
  // clicked, unlike toggled, is not emitted by setChecked, so FillControls does not run this
  // handler and write to the settings while it is filling the page.
  connect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
  // Shares the handler of CheckBox3, which stores only that box's state; the choice made here
  // waits for OK.
  connect(cbSyncPinNameFSM, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
  column->addWidget(CheckBox3);
  column->addWidget(cbSyncPinNameFSM);
  column->addStretch(1);

  PaintBox2 = new PaintBox("PaintBox2", [this](QImage& canvas) { PaintBox2Paint(canvas); }, page);
  auto* splitter = new QSplitter(Qt::Horizontal, page);
  splitter->setObjectName(QStringLiteral("Splitter1"));
  // Keeps either side from being dragged down to nothing, which would hide the controls or the
  // preview.
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(controls);
  splitter->addWidget(PaintBox2);
  // Index 1 is PaintBox2, so the preview gets the extra width when the dialog grows.
  splitter->setStretchFactor(1, 1);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(splitter);
  return page;
}

// Blocks until the dialog is closed and returns Accepted only after OK. Without a settings module
// there is nothing to edit, and the call ends as Rejected before any control is touched.
int TOptionDlg::ShowModal()
{
  if (!InitModule)
    return QDialog::Rejected;
  FormShow();
  const int result = Ui::execDialog(*this);
  // After Cancel, reject has already put the snapshot back and cleared m_open, so TakeBack then
  // does nothing.
  if (result != QDialog::Accepted)
    TakeBack();  // a responder that closed it some other way leaves nothing half-changed either
  m_open = false;
  return result;
}

// Prepares one showing. The handlers that filling may trigger only repaint, so the snapshot taken
// after it still holds the settings as they were.
void TOptionDlg::FormShow()
{
  FillControls();
  m_saved->AssignSettings(*InitModule);
  // Set only once the snapshot is complete; otherwise TakeBack could overwrite the settings with
  // those of an earlier showing, or with plain defaults.
  m_open = true;
  PaintBox1->update();
  PaintBox2->update();
}

// Serves both the opening of the dialog and the reset. The spin boxes hold a value to their
// bounds: a stored state radius of 500 shows as 200, and OK then stores 200.
void TOptionDlg::FillControls()
{
  const TInitModule& s = *InitModule;
  RxSpinEdit2->setValue(s.MaxWidth);
  RxSpinEdit3->setValue(s.MaxHeight);
  RxSpinEdit1->setValue(s.GridStep);  // a damaged 0 shows as 1, the bound
  CheckBox1->setChecked(s.GridVisible);
  SpinEditInkrName->setValue(s.NameIncrement);
  AutoInterval->setValue(s.AutoSavePeriod);
  cbCheckBit->setChecked(s.CheckBitOnAdd);
  CheckBox2->setChecked(s.CheckElementOrder);
  // The reverse of kDebugSortModes: -1 selects item 2, 1 selects item 1, and 0 or any unexpected
  // number selects item 0.
  SortDrDbagItems->button(s.DebugSortMode == -1 ? 2 : s.DebugSortMode == 1 ? 1 : 0)->setChecked(true);
  cbSortBits->setChecked(s.SortByDrivers);
  cbTextFile->setChecked(s.GenerateTextLogic);
  cbDrowLink->setChecked(s.LinkOnPinClick);
  Edit2->setText(s.DriverTypeFile);
  Edit3->setText(s.DriverFile);
  Edit4->setText(s.SignalFile);
  Edit5->setText(s.CommentFile);
  Edit6->setText(s.ElementFile);
  Edit7->setText(s.DataFile);
  Edit8->setText(s.ErrorLogFile);
  Edit9->setText(s.LogicFile);
  JvFilenameEdit1->setText(s.ArchiverFile);
  RxSpinEdit4->setValue(s.StateRadius);
  CheckBox3->setChecked(s.HideFsmCond);
  cbSyncPinNameFSM->setChecked(s.SyncFsmPinNames);
}

// Moves the controls into the settings in memory; the INI file is not written here but by
// InitModuleDestroy. The colours are absent because they are already in place.
void TOptionDlg::OKBtnClick()
{
  TInitModule& s = *InitModule;
  // A typed width of 100 is stored as 640 and a height of 100 as 320; larger numbers are kept as
  // they are.
  s.MaxWidth = std::max(640, RxSpinEdit2->takenValue());
  s.MaxHeight = std::max(320, RxSpinEdit3->takenValue());
  s.GridStep = RxSpinEdit1->takenValue();
  s.GridVisible = CheckBox1->isChecked();
  s.AutoSavePeriod = AutoInterval->takenValue();
  s.CheckElementOrder = CheckBox2->isChecked();
  s.CheckBitOnAdd = cbCheckBit->isChecked();
  s.GenerateTextLogic = cbTextFile->isChecked();
  s.SortByDrivers = cbSortBits->isChecked();
  // checkedId gives -1 when no item is checked, and the range test below turns that into mode 0
  // instead of reading outside the array.
  const int item = SortDrDbagItems->checkedId();
  s.DebugSortMode = item >= 0 && item < int(std::size(kDebugSortModes)) ? kDebugSortModes[item] : 0;
  s.NameIncrement = SpinEditInkrName->takenValue();
  s.LinkOnPinClick = cbDrowLink->isChecked();
  // File names are stored exactly as typed, without trimming and without testing that the file
  // exists.
  s.DriverTypeFile = Edit2->text();
  s.DriverFile = Edit3->text();
  s.SignalFile = Edit4->text();
  s.CommentFile = Edit5->text();
  s.ElementFile = Edit6->text();
  s.DataFile = Edit7->text();
  s.ErrorLogFile = Edit8->text();
  s.LogicFile = Edit9->text();
  s.ArchiverFile = JvFilenameEdit1->text();
  s.HideFsmCond = CheckBox3->isChecked();
  s.StateRadius = RxSpinEdit4->takenValue();
  s.SyncFsmPinNames = cbSyncPinNameFSM->isChecked();
  m_open = false;  // the colours were stored when chosen; nothing is taken back now
  // Ends the modal loop with Accepted, on which ShowModal leaves the new settings in place.
  accept();
}

void TOptionDlg::CancelBtnClick()
{
  reject();
}

// The Cancel button comes here, and so do Esc and the window's close button, which QDialog turns
// into reject. All three therefore restore the settings in the same way.
void TOptionDlg::reject()
{
  // Restored before QDialog::reject hides the dialog and emits its signals, so that whoever reacts
  // to them already sees the old settings.
  TakeBack();
  QDialog::reject();
}

// May be called more than once for a showing: the first call clears m_open, and the later ones
// change nothing. After OK it has no effect either, as OKBtnClick clears the flag itself.
void TOptionDlg::TakeBack()
{
  // Colours, "Прятать условия" and "Сброс" write into the settings at once;
  // the whole snapshot goes back so that cancelling leaves no trace of them.
  if (m_open && InitModule)
    InitModule->AssignSettings(*m_saved);
  m_open = false;
}

// Writes the defaults into the live settings at once; they become final with OK, while Cancel
// still brings back the state from before the dialog was opened.
void TOptionDlg::Button1Click()
{
  // The reset covers what the dialog shows; the drivers-table name and the
  // timer base belong to the project's device and stay as they are.
  TInitModule& s = *InitModule;
  // SetDefaults overwrites these five as well, so they are set aside here and put back right after
  // it.
  const QString bitTableFile = s.BitTableFile;
  const int timerIncrement = s.TimerIncrement;
  const int timerMultiple = s.TimerMultiple;
  const int timerMax = s.TimerMax;
  const int timerMin = s.TimerMin;
  s.SetDefaults();
  s.BitTableFile = bitTableFile;
  s.TimerIncrement = timerIncrement;
  s.TimerMultiple = timerMultiple;
  s.TimerMax = timerMax;
  s.TimerMin = timerMin;
  // The controls must follow the reset, or OK would write their old content over the defaults.
  FillControls();
  PaintBox1->update();
  PaintBox2->update();
}

void TOptionDlg::CheckBox3Click()
{
  // Stored before the repaint is requested, so the preview is drawn with the new choice in the
  // settings; TakeBack undoes it on Cancel.
  InitModule->HideFsmCond = CheckBox3->isChecked();
  PaintBox2->update();
}

void TOptionDlg::RxSpinEdit4Change()
{
  // Only asks for a repaint: the radius stays in the control until OK, unlike the colours.
  PaintBox2->update();
}

// Lets the user pick a new colour for row index of kColorButtons, starting from the present one.
// The index comes from the build methods and is not checked.
void TOptionDlg::ColorButtonClick(int index)
{
  const ColorButton& b = kColorButtons[index];
  // A reference into the live settings, so the assignment below takes effect at once and only the
  // snapshot can undo it.
  TColor& value = InitModule->*b.field;
  // Without a chosen colour the setting stays as it was; the preview is repainted in either case.
  if (const auto chosen = Ui::chooseColor(this, value)) {
    // Keeps the three colour bytes and clears the top one: 0x02123456 becomes 0x00123456.
    TColor colour = *chosen & 0xFFFFFFu;
    // A black chosen for the state-machine background is stored as 1, never as 0.
    if (b.field == &TInitModule::FsmBackColor && colour == 0)
      colour = 1;
    value = colour;
  }
  (b.page == Page::Fsm ? PaintBox2 : PaintBox1)->update();
}

// Puts the chosen program into the edit only; the setting itself changes on OK.
void TOptionDlg::BrowseArchiver()
{
  const QFileInfo current(JvFilenameEdit1->text());
  // The chooser starts in the folder of the present file when its path is absolute. A bare name
  // such as "7za.exe" tells no folder, so an empty one is passed.
  const QString dir = current.isAbsolute() ? current.absolutePath() : QString();
  // "7za.exe" is the archiver's name on the systems the settings come from;
  // here it is installed as "7za".
  const QString chosen = Ui::openFileName(this, QString(), dir, QStringLiteral("Файл архиватора (7za.exe)|7za.exe;7za"));
  // An empty result means that nothing was chosen, and the present text is kept. Otherwise the
  // path is shown with the platform's own separators, backslashes on Windows.
  if (!chosen.isEmpty())
    JvFilenameEdit1->setText(QDir::toNativeSeparators(chosen));
}
