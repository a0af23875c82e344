/*
 * Builds a dialog of four titled edit fields and a row of four buttons, and centres it whenever it
 * is shown. It neither checks nor stores the input: a button only ends the dialog with its own
 * result code, and the caller acts on that and on the edits. The constructor does not set the
 * global FormSetFTP, so the creator has to.
 */
#include "app/FormSetFTP.h"

#include "platform/Ui.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFormSetFTP* FormSetFTP = nullptr;

namespace {

QLineEdit* addField(QWidget* form, QVBoxLayout* layout, const char* box, const QString& title, const char* edit)
{
  auto* group = new QGroupBox(title, form);
  group->setObjectName(QLatin1String(box));
  auto* inner = new QVBoxLayout(group);
  auto* field = new QLineEdit(group);
  field->setObjectName(QLatin1String(edit));
  field->setMinimumWidth(240);
  inner->addWidget(field);
  layout->addWidget(group);
  return field;
}

}  // namespace

TFormSetFTP::TFormSetFTP(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("FormSetFTP"));
  setWindowTitle(QStringLiteral("Настройки FTP"));
  auto* layout = new QVBoxLayout(this);
  EditName = addField(this, layout, "GroupBox1", QStringLiteral("Имя ЧПУ"), "EditName");
  EditHost = addField(this, layout, "GroupBox2", QStringLiteral("HOST (IP) ЧПУ"), "EditHost");
  EditUser = addField(this, layout, "GroupBox3", QStringLiteral("Пользователь"), "EditUser");
  EditPass = addField(this, layout, "GroupBox4", QStringLiteral("Пароль"), "EditPass");

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const QString& caption, int result) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    // Without this, a QDialog makes its push buttons auto-default, and Enter in an edit field
    // would press one of them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
  };
  BtnOK = button("BtnOK", QStringLiteral("Применить"), Ui::mrOk);
  BtnAdd = button("BtnAdd", QStringLiteral("Добавить"), Ui::mrYes);
  BtnDel = button("BtnDel", QStringLiteral("Удалить"), Ui::mrNo);
  BtnCansl = button("BtnCansl", QStringLiteral("Отменить"), Ui::mrCancel);
  layout->addLayout(buttons);
}

// Clears the global only if it still points here, so destroying another instance leaves it intact.
TFormSetFTP::~TFormSetFTP()
{
  if (FormSetFTP == this)
    FormSetFTP = nullptr;
}

void TFormSetFTP::showEvent(QShowEvent* event)
{
  // The size must be settled before centring. For a 300×200 dialog on a 1920×1040 area at the
  // origin, (959,519) minus (149,99) puts the corner at (810,420).
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}
