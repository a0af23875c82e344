#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// A small long-lived window with a gauge (a bar with its percentage) that a
// long run shows, advances and hides. It keeps the maximum and position that
// its callers read to advance the gauge, and a stop button that a caller may
// show: a click hides it, and the caller takes that as a request to stop.
class GaugeForm : public QDialog
{
  Q_OBJECT
  Q_DISABLE_COPY(GaugeForm)

public:
  QProgressBar* CGauge1;
  QLabel* Label1;
  QPushButton* btHalt;

  void SetMax(qint32 n);
  void SetProgress(qint32 n);
  qint32 GetMax() const { return m_max; }
  qint32 GetProgress() const { return m_position; }
  void FormCreate();
  void btHaltClick();

  // Shows the window and paints it at once (see ProgressPaint).
  void ShowProgress();

protected:
  GaugeForm(QWidget* parent, const QString& name, const QString& caption);
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Gives the labels back the texts the form was made with.
  virtual void ResetLabels();
  // Centred on the parent window, or else on the screen.
  bool m_centreOnParent = true;

private:
  qint32 m_max = 0;
  qint32 m_position = 0;
};
