#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;

// The splash form shown while the program starts: a picture, the version
// label, the text of "readme.txt" and a progress bar that start-up advances
// once per step. Created first, freed by the frame when it is first shown.
class TSplashForm : public QWidget
{
  Q_OBJECT
  Q_DISABLE_COPY(TSplashForm)

public:
  explicit TSplashForm(QWidget* owner = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* Version = nullptr;
  QPlainTextEdit* ScrollText = nullptr;
  QProgressBar* ProgressBar = nullptr;

  void FormCreate();
  // One step of the progress bar.
  void StepIt();
};

// The splash while it exists; null before start-up and after the frame shows.
extern TSplashForm* SplashForm;

// The picture the splash and the about box show, drawn in code.
QPixmap SplashPicture(const QSize& size);
// The program's icon.
QIcon ProgramIcon();
