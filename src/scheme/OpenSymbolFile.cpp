/*
 * Takes a symbol file and an element name from the user and draws the symbol into an off-screen
 * image. FilenameEditChange renders that image into m_preview, and the preview box paints it from
 * there. Whether the preview is open is read from the caption of Button3, so the caption must
 * change before anything that depends on it. ChosenPath and ElementName carry the result once the
 * dialog is accepted.
 */
#include "scheme/OpenSymbolFile.h"

#include "model/Canvas.h"
#include "model/EntityOwner.h"
#include "platform/StoredName.h"
#include "platform/Ui.h"
#include "scheme/Symbol.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

using namespace Entitys;

// Reset to null by the destructor if it still refers to the dialog being destroyed.
TfmOpenSymbolFile* fmOpenSymbolFile = nullptr;

namespace {
// Paints the form's stored image over a black ground and loads nothing itself, so a repaint reads
// no symbol file. The form pointer is not owned; the form owns this box through its scroll area
// and so outlives it.
class TSymbolPreviewBox final : public QWidget
{
public:
  explicit TSymbolPreviewBox(TfmOpenSymbolFile* form) : m_form(form) { setObjectName(QStringLiteral("PaintBox1")); }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_form->PreviewOpen() && !m_form->FilenameEdit->text().isEmpty())
      painter.drawImage(0, 0, m_form->PreviewImage());
  }

private:
  TfmOpenSymbolFile* m_form;
};
}  // namespace

TfmOpenSymbolFile::TfmOpenSymbolFile(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmOpenSymbolFile"));
  setWindowTitle(QStringLiteral("Символы"));
  auto* grid = new QGridLayout;
  auto* heading = new QLabel(QStringLiteral("Выберите файл символа"), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  grid->addWidget(heading, 0, 0, 1, 3);
  FilenameEdit = new QLineEdit(this);
  FilenameEdit->setObjectName(QStringLiteral("FilenameEdit"));
  BrowseButton = new QPushButton(QStringLiteral("..."), this);
  grid->addWidget(FilenameEdit, 1, 0, 1, 2);
  grid->addWidget(BrowseButton, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Имя"), this), 2, 0);
  Edit1 = new QLineEdit(QStringLiteral("Symbol"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  grid->addWidget(Edit1, 2, 1, 1, 2);
  InsertIncrement = new QCheckBox(QStringLiteral("Вставка с увеличением"), this);
  InsertIncrement->hide();
  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Отмена"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(QStringLiteral("Просмотр >>"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setToolTip(QStringLiteral("Просмотр элемента"));
  grid->addWidget(Button1, 3, 0);
  grid->addWidget(Button2, 3, 1);
  grid->addWidget(Button3, 3, 2);
  grid->setRowStretch(4, 1);
  auto* outer = new QHBoxLayout(this);
  outer->addLayout(grid);
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  PaintBox1 = new TSymbolPreviewBox(this);
  PaintBox1->resize(260, 200);
  ScrollBox1->setWidget(PaintBox1);
  ScrollBox1->setFixedWidth(278);
  ScrollBox1->hide();
  outer->addWidget(ScrollBox1);
  ElementName = QStringLiteral("Symbol");

  // An emptied box leaves the last non-empty name in ElementName until OK takes over the box's
  // text.
  connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!text.isEmpty())
      ElementName = text;
  });
  connect(FilenameEdit, &QLineEdit::textChanged, this, &TfmOpenSymbolFile::FilenameEditChange);
  connect(BrowseButton, &QPushButton::clicked, this, [this] {
    const QString path =
        Ui::openFileName(this, QStringLiteral("Символы"), FilenameEdit->text(), QStringLiteral("Файлы символов (*.qvy)"));
    if (!path.isEmpty())
      FilenameEdit->setText(path);
  });
  connect(Button1, &QPushButton::clicked, this, &TfmOpenSymbolFile::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, &TfmOpenSymbolFile::Button3Click);
}

TfmOpenSymbolFile::~TfmOpenSymbolFile()
{
  if (fmOpenSymbolFile == this)
    fmOpenSymbolFile = nullptr;
}

QString TfmOpenSymbolFile::FileName() const
{
  return FilenameEdit->text();
}

bool TfmOpenSymbolFile::PreviewOpen() const
{
  // The caption serves as the state, so this string must stay identical to the one set in the
  // constructor and in Button3Click.
  return Button3->text() != QStringLiteral("Просмотр >>");
}

void TfmOpenSymbolFile::showEvent(QShowEvent* event)
{
  // Every showing starts from the default name. setText also clears the modified flag, so the
  // untouched default skips the name check in Button1Click.
  Edit1->setText(QStringLiteral("Symbol"));
  QDialog::showEvent(event);
}

void TfmOpenSymbolFile::Button1Click()
{
  ChosenPath = FileName();
  // Cuts after the last separator of any kind: in "C:\lib\and.qvy" it is at 6, so the name is
  // "and.qvy", with the extension at 3. Without a separator the result is -1 and the whole text is
  // the name. A bare ".qvy" has the extension at 0, and OK then leaves the dialog open.
  const qsizetype cut = std::max({ChosenPath.lastIndexOf(QLatin1Char('\\')), ChosenPath.lastIndexOf(QLatin1Char(':')),
                                  ChosenPath.lastIndexOf(QLatin1Char('/'))});
  const QString name = ChosenPath.mid(cut + 1);
  // Only a name with something before ".qvy" is a symbol file.
  if (name.indexOf(QStringLiteral(".qvy")) >= 1) {
    // The placed symbol's record keeps the typed name.
    if (Edit1->isModified() && !StoredName::Accept(StoredName::Field::ElementName, Edit1->text())) {
      Edit1->setFocus();
      Edit1->selectAll();
      return;
    }
    ElementName = Edit1->text();
    accept();
  }
}

void TfmOpenSymbolFile::Button3Click()
{
  if (PreviewOpen()) {
    ScrollBox1->hide();
    Button3->setText(QStringLiteral("Просмотр >>"));
  } else {
    // The caption changes first because FilenameEditChange tests PreviewOpen and would otherwise
    // return without rendering.
    Button3->setText(QStringLiteral("Просмотр <<"));
    ScrollBox1->show();
    FilenameEditChange();
  }
  PaintBox1->update();
}

void TfmOpenSymbolFile::FilenameEditChange()
{
  // The old picture is dropped before the checks, so a closed preview or a path that names no file
  // leaves a null image and a black box.
  m_preview = QImage();
  if (!PreviewOpen() || !QFileInfo::exists(FileName())) {
    PaintBox1->update();
    return;
  }
  // Declared in order of dependence: the symbol uses the owner and the owner the canvas, and
  // destruction runs in reverse.
  TCanvas canvas;
  TCanvasOwner owner(&canvas);
  TSymbol symbol(&owner);
  symbol.LoadSymbolFile(FileName());
  // The size is known only after loading. A symbol of 60 by 40 gives a box of 210 by 190; placed
  // at 40, 40 it keeps a margin of 110 on the far sides.
  PaintBox1->resize(symbol.GetWidth() + 150, symbol.GetHeight() + 150);
  m_preview = QImage(PaintBox1->size(), QImage::Format_RGB32);
  // A new QImage has undefined pixels, so it is filled before the symbol is painted.
  m_preview.fill(Qt::black);
  canvas.Image = &m_preview;
  symbol.SetX(40);
  symbol.SetY(40);
  symbol.Moving = false;
  symbol.Paint();
  // Detaches the member image before the local canvas goes away.
  canvas.Image = nullptr;
  PaintBox1->update();
}

QImage TfmOpenSymbolFile::PreviewImage() const
{
  // Returns a shallow, implicitly shared copy; it is null when nothing has been rendered.
  return m_preview;
}
