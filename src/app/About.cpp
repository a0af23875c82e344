/*
 * Builds the about window widget by widget and opens it from the main form's help command. The
 * constructor lays out a framed panel with the build details below it, connects the links and the
 * button, and last calls FormCreate to fill in the texts known only at run time. A click on a link
 * goes through linkActivated to a handler, which reads the bare address from the label's "caption"
 * property and hands it to Shell.
 */
#include "app/About.h"

#include "app/Main.h"
#include "app/Splash.h"
#include "app/VersionInfo.h"
#include "platform/Shell.h"
#include "platform/Ui.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kSupportMail[] = "support@velkator.example";
const char kSupportMail2[] = "plc@velkator.example";
const char kWebSite[] = "www.velkator.example";

// The pieces join into one zero-terminated UTF-16 string. The terminator matters, because
// fromUtf16 is called without a length and reads up to it.
const char16_t kHistory[] =
    u"Версия 3.0\n"
    u"  - редактор схем, символов и машин состояний;\n"
    u"  - проект со списком схем, дополнительными документами и таблицей сигналов;\n"
    u"  - трансляция проекта и отдельной схемы, журнал ошибок и предупреждений;\n"
    u"  - отладчик с временными диаграммами и сигнатурным анализом;\n"
    u"  - упаковка проекта и загрузка в ЧПУ по FTP.\n";

QLabel* linkLabel(const QString& text, QWidget* parent, const char* name)
{
  // The visible text becomes HTML, so text() would return markup. The plain address is therefore
  // kept in the "caption" property, where the click handlers look for it. The "#" target is only a
  // placeholder that makes the label emit linkActivated.
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::RichText);
  label->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
  label->setProperty("caption", text);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* owner, const QString& version) : QDialog(owner)
{
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("О программе"));
  auto* layout = new QVBoxLayout(this);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(panel);
  ProgramIcon = new QLabel(panel);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  // The leading :: is needed: inside the class the plain name means the label member, which hides
  // the free function returning the icon.
  ProgramIcon->setPixmap(::ProgramIcon().pixmap(64, 64));
  grid->addWidget(ProgramIcon, 0, 0, 3, 1, Qt::AlignTop);
  QLabel* title = new QLabel(QStringLiteral("Редактор схем"), panel);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  title->setFont(bold);
  grid->addWidget(title, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("(логики работы контроллера"), panel), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("автоматики)"), panel), 2, 1);
  LabelVersion = new QLabel(panel);
  LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
  grid->addWidget(LabelVersion, 3, 1);

  Memo1 = new QPlainTextEdit(panel);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setPlainText(QString::fromUtf16(kHistory));
  Memo1->setMinimumSize(420, 120);
  grid->addWidget(Memo1, 4, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Разработка: группа разработчиков Велкатор"), panel), 5, 0, 1, 2);

  auto* links = new QGridLayout();
  links->addWidget(new QLabel(QStringLiteral("Поддержка:"), panel), 0, 0);
  Label4 = linkLabel(QLatin1String(kSupportMail), panel, "Label4");
  links->addWidget(Label4, 0, 1);
  Label6 = linkLabel(QLatin1String(kSupportMail2), panel, "Label6");
  links->addWidget(Label6, 1, 1);
  links->addWidget(new QLabel(QStringLiteral("Веб сайт:"), panel), 2, 0);
  Label5 = linkLabel(QLatin1String(kWebSite), panel, "Label5");
  links->addWidget(Label5, 2, 1);
  // The empty third column takes the spare width, keeping captions and addresses together on the
  // left.
  links->setColumnStretch(2, 1);
  grid->addLayout(links, 6, 0, 1, 2);
  layout->addWidget(panel);

  layout->addWidget(new QLabel(QStringLiteral("Дата компиляции"), this));
  auto* built = new QHBoxLayout();
  LabelDate = new QLabel(this);
  LabelDate->setObjectName(QStringLiteral("LabelDate"));
  LabelTime = new QLabel(this);
  LabelTime->setObjectName(QStringLiteral("LabelTime"));
  built->addWidget(LabelDate);
  built->addWidget(LabelTime);
  built->addStretch(1);
  OKButton = new QPushButton(QStringLiteral("ДА"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  built->addWidget(OKButton);
  layout->addLayout(built);

  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  // Both mail labels share one handler, so each lambda passes its own label to tell it which
  // address to open.
  connect(Label4, &QLabel::linkActivated, this, [this] { Label4Click(Label4); });
  connect(Label6, &QLabel::linkActivated, this, [this] { Label4Click(Label6); });
  connect(Label5, &QLabel::linkActivated, this, [this] { Label5Click(); });
  // Must come after the labels are created, since FormCreate writes through their pointers.
  FormCreate(version);
}

void TAboutBox::FormCreate(const QString& version)
{
  LabelDate->setText(BuildDateText());
  LabelTime->setText(BuildTimeText());
  LabelVersion->setText(QStringLiteral("Версия ") + version);
}

void TAboutBox::Label4Click(const QLabel* label)
{
  Shell::openUrlOrSay(QStringLiteral("mailto:") + label->property("caption").toString());
}

void TAboutBox::Label5Click()
{
  // The stored address has no scheme, so one is put in front to make it a web URL.
  Shell::openUrlOrSay(QStringLiteral("http://") + Label5->property("caption").toString());
}

void TMainForm::HelpAbout1Execute()
{
  // The box lives on the stack, so it is destroyed on return and takes its child widgets with it.
  TAboutBox box(this, VersionText);
  Ui::execDialog(box);
}
