#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// "Сохранение проекта": the gauge of the project save and of the FTP upload,
// which drive its gauge, caption and label directly. Centred on the main
// window, on top, without a close box.
class TProjectProgressForm : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(TProjectProgressForm)

public:
  explicit TProjectProgressForm(QWidget* parent = nullptr);
  ~TProjectProgressForm() override;

  QProgressBar* CGauge1;
  QLabel* Label1;  // at least 362 × 16, as wide as the form, word-wrapped

  // Shows the window and paints it at once; repaints after the caller has
  // changed the gauge or the label, grown first to the label's lines (see
  // ProgressPaint).
  void ShowProgress();
  void PaintNow();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void FitLabel();

  QString m_ownLabel;  // Label1's text as the form was made, which the save shows
};

extern TProjectProgressForm* ProjectProgressForm;
