/*
 * Asks for the name of the chain left when two named chains are joined, and serves as the
 * chain-join prompt as long as it exists. The constructor registers the dialog and keeps the
 * prompt it displaced; the destructor puts that one back. AskJoin fills in both names, runs the
 * dialog and hands back the edited name only on "Да".
 */
#include "scheme/Connect.h"

#include "platform/Ui.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmConnect* fmConnect = nullptr;

TfmConnect::TfmConnect(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("fmConnect"));
  setWindowTitle(QStringLiteral("Соединение"));
  // The title bar gets no close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Вы пытаетесь соединить две цепи:"), this), 0, 0, 1, 2);
  lblChain1 = new QLabel(this);
  lblChain1->setObjectName(QStringLiteral("lblChain1"));
  grid->addWidget(lblChain1, 1, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("и"), this), 2, 0, 1, 2);
  lblChain2 = new QLabel(this);
  lblChain2->setObjectName(QStringLiteral("lblChain2"));
  grid->addWidget(lblChain2, 3, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("назовите новую цепь"), this), 4, 0, 1, 2);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  grid->addWidget(Edit1, 5, 0, 1, 2);
  BitBtn1 = new QPushButton(QStringLiteral("Да"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("Нет"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // Enter takes the name typed: "Да" is the default, "Нет" only by its own click.
  BitBtn1->setDefault(true);
  BitBtn2->setAutoDefault(false);
  grid->addWidget(BitBtn1, 6, 0);
  grid->addWidget(BitBtn2, 6, 1);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(Ui::mrYes); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(Ui::mrNo); });
  // A QLabel has no clicked signal, so eventFilter watches for the mouse release.
  lblChain1->installEventFilter(this);
  lblChain2->installEventFilter(this);
  m_previous = SetChainJoinPrompt(this);
}

TfmConnect::~TfmConnect()
{
  // If another prompt has registered since, it stays in place.
  if (ChainJoinPrompt() == this)
    SetChainJoinPrompt(m_previous);
  if (fmConnect == this)
    fmConnect = nullptr;
}

void TfmConnect::SetChains(const QString& first, const QString& second)
{
  lblChain1->setText(first);
  // The first name is the proposed answer, so Enter alone keeps it.
  Edit1->setText(first);
  lblChain2->setText(second);
}

// Esc ends here too, through QDialog::reject, and is held back in the same way.
void TfmConnect::done(int result)
{
  if (Edit1->text().isEmpty())
    return;  // a joined chain needs a name, whichever button was pressed
  QDialog::done(result);
}

bool TfmConnect::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::MouseButtonRelease && (watched == lblChain1 || watched == lblChain2)) {
    // Clicking either chain name takes it as the answer, replacing what was typed.
    Edit1->setText(static_cast<QLabel*>(watched)->text());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TfmConnect::AskJoin(const QString& first, const QString& second, QString& name)
{
  SetChains(first, second);
  const int result = Ui::execDialog(*this);
  // Anything but "Да", Esc included, refuses the join and leaves name untouched.
  if (result != Ui::mrYes)
    return false;
  name = Edit1->text();
  return true;
}
