#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace Entitys {
class TEntity;
}

// "Соединение": a connector's name, chosen among the connector signals of
// the project's drivers table or typed anew, and its comment. New names are
// added to the table on "Применить". Long-lived, reached through Form9; the
// editor also applies its current contents to connectors it places.
class TForm9 : public QDialog
{
  Q_OBJECT

public:
  explicit TForm9(QWidget* owner = nullptr);
  ~TForm9() override;

  int ShowModal();
  void LoadFromElement(Entitys::TEntity* connector);
  void ApplyToElement(Entitys::TEntity* entity);

  void FormActivate();
  void Button3Click();
  void btAddToDebugClick();
  void btFindClick();
  void NameBoxKeyPress();
  void NameBoxExit();

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QComboBox* NameBox = nullptr;
  QPushButton* btFind = nullptr;
  QLineEdit* EditComment = nullptr;
  QPushButton* Button3 = nullptr;  // "Применить"
  QPushButton* Button4 = nullptr;  // "Отменить"
  QPushButton* btAddToDebug = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Puts the typed name into the drivers table (new names are added, known
  // ones get the comment when updateComment); false, the user told why, when
  // a new name is refused: the table file could not keep it, or it is full.
  [[nodiscard]] bool StoreName(bool updateComment, bool& wasNew);
};

extern TForm9* Form9;
