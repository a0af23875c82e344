#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace Entitys {
class TLink;
}

// "Свойства связи": a link's name and its chain's name, with its coordinates
// and a line of information shown only. Long-lived, reached through Form6.
class TForm6 : public QDialog
{
  Q_OBJECT

public:
  explicit TForm6(QWidget* owner = nullptr);
  ~TForm6() override;

  int ShowModal();
  void LoadFromElement(Entitys::TLink* link);
  void ApplyToElement(Entitys::TLink* link);

  QLineEdit* Name = nullptr;
  QLineEdit* Chain = nullptr;
  QLineEdit* Koordinat = nullptr;
  QLineEdit* Info = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
};

extern TForm6* Form6;
