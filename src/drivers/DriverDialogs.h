#pragma once

#include "platform/StoredName.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class ClampSpinBox;

// The three small editors of one table entry (type, driver, bit). Each is
// long-lived; the pin and driver dialog fills it, shows it through Ui and
// reads its fields after OK. Their fields keep their values between uses.

// "Редактировать тип драйвера": a type's name and number (0 … 100).
class TAddTypeDrvForm final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TAddTypeDrvForm)

public:
  // The numbers the dialog offers for a type.
  static constexpr int MinNumber = 0;
  static constexpr int MaxNumber = 100;

  explicit TAddTypeDrvForm(QWidget* parent = nullptr);
  ~TAddTypeDrvForm() override;

  QLineEdit* NameTypeDrv;
  ClampSpinBox* NumberTypeDrv;
  QPushButton* Button1;  // "Применить"
  QPushButton* Button2;  // "Отмена"

  // A number outside MinNumber … MaxNumber (a table file may hold one) is
  // shown and kept as it is: the range widens to take it.
  void Load(const QString& name, int number, bool enabled);
  QString Name() const;
  int Number() const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Button1Click();
};

// "Редактировать драйвер": name, type, direction, address (hexadecimal),
// bit count and interrupt.
class TAddDriverForm final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TAddDriverForm)

public:
  explicit TAddDriverForm(QWidget* parent = nullptr);
  ~TAddDriverForm() override;

  QLineEdit* NameEdit;
  QComboBox* DrvTypeComboBox;
  QComboBox* TypeInOutComboBox;
  ClampSpinBox* AdresEdit;
  ClampSpinBox* bitEdit;
  QComboBox* InterruptEdit;
  QPushButton* Button1;
  QPushButton* Button2;

  // The interrupt box's text as a decimal number; false when it is none.
  bool Interrupt(int& value) const;
  // Fills the type list and the fields; an interrupt that is not in the
  // list leaves the box empty.
  void Load(const QStringList& typeNames, const QString& name, const QString& typeName, int direction,
            int address, int bitCount, int interrupt);
  void FormCreate();

private:
  void Button1Click();
};

// "Редактирование вывода": a bit's name, driver, bit number and comment.
class TAddPinForm final : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TAddPinForm)

public:
  explicit TAddPinForm(QWidget* parent = nullptr);
  ~TAddPinForm() override;

  QLineEdit* NameEdit;
  QComboBox* DrvComboBox;
  ClampSpinBox* BitEdit;
  QLineEdit* ComentEdit;
  QPushButton* Button1;
  QPushButton* Button2;

  void SetDriverNames(const QStringList& names);
  void FillFields(const QString& driverName, int bitNumber, const QString& comment, const QString& signalName);

  // Set by the command that shows the form: "Применить" asks it first, and
  // when it refuses the values (after saying why) the form stays open with
  // what was typed. Empty: every non-empty name is taken.
  std::function<bool()> Check;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Button1Click();
};

// Whether an editor takes name for a record of the table: not empty and,
// when the user changed it, read back from the table file as it is
// (TDriversInfo::NameRefusal; asField for type and driver names) and meeting
// its field's rule (StoredName). When not, the user is told why.
[[nodiscard]] bool AcceptTableName(const QString& name, bool asField, StoredName::Field field, bool changed = true);

extern TAddTypeDrvForm* AddTypeDrvForm;
extern TAddDriverForm* AddDriverForm;
extern TAddPinForm* AddPinForm;
