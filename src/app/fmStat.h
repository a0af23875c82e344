#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;
class TProject;

// "Статистика проекта": the counters of the project's last translation, one
// row each. Long-lived; the command sets Project before showing it.
class TfmStat : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TfmStat)

public:
  explicit TfmStat(QWidget* parent = nullptr);
  ~TfmStat() override;

  TProject* Project = nullptr;  // borrowed from the frame while the form is shown
  QTableWidget* StringGrid1;    // 2 columns, 6 rows: label, counter
  QPushButton* OKBtn;

  // Fills the grid from Project.
  void FormShow();
  // Fills the grid and shows the form modally, centred on the frame.
  int ShowModal();
};

extern TfmStat* fmStat;
