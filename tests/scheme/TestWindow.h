#pragma once

#include "model/Canvas.h"
#include "scheme/Scheme.h"

#include <QImage>
#include <QStringList>

// An editor window stand-in: a canvas, a caption and the zoom it was told.
class TestWindow final : public TSchemeWindow
{
public:
  explicit TestWindow(int width = 800, int height = 600)
      : image(width, height, QImage::Format_RGB32), canvas(&image), scheme(this)
  {
    image.fill(0xFF000000u);
  }
  Entitys::TCanvas* GetCanvas() const override { return const_cast<Entitys::TCanvas*>(&canvas); }
  int GetZoom() const override { return scheme.Zoom; }
  Entitys::TUndoRecorder* GetUndoList() const override { return const_cast<TUndoList*>(&scheme.UndoList); }
  Entitys::TEntityDocument* GetDocument() const override { return const_cast<TScheme*>(&scheme); }
  void SetCaption(const QString& caption) override { captions << caption; }
  void ShowZoom(int zoom) override { zooms << zoom; }

  // Ground and every shown entity, as the window repaints.
  void Redraw()
  {
    canvas.FillGround(0);
    scheme.PaintAll();
  }

  QImage image;
  Entitys::TCanvas canvas;
  QStringList captions;
  QList<int> zooms;
  TScheme scheme;  // last: destroyed first, while the canvas still exists
};

// Settings for a test: the module's defaults, installed while it lives.
#include "settings/InitApp.h"
class TestSettings
{
public:
  TestSettings() : module(nullptr, QString()) { InitModule = &module; }
  ~TestSettings() { InitModule = nullptr; }
  TInitModule module;
};
