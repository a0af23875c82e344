#pragma once

#include "platform/StoredName.h"

#include <optional>

#include <QDialog>

class QLineEdit;
class QPushButton;

// A small modal form that asks for one line of text: the edit box above, the
// accept button (the default) and "Отмена" below it at the right. The forms
// built on it give their own title, object name and accept caption.
class TOneLineForm : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TOneLineForm)

public:
  TOneLineForm(const QString& title, const QString& acceptCaption, QWidget* parent);
  ~TOneLineForm() override;

  QLineEdit* Edit1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // accepts
  QPushButton* BitBtn2 = nullptr;  // "Отмена"

  // The field that keeps the line, which is (part of) a name, and the most
  // characters of it the line may take (0: the field's own); no field for a
  // line that no file keeps. The accept button refuses a changed line that
  // does not meet the field's rule (StoredName), and the form stays open
  // with it.
  std::optional<StoredName::Field> NameField;
  int Capacity = 0;
};
