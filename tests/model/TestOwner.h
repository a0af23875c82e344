#pragma once

#include "model/Canvas.h"
#include "model/EntityOwner.h"

#include <QImage>

// An owner with a canvas at a chosen zoom and no document, for pictures.
class TestOwner final : public Entitys::TEntityOwner
{
public:
  explicit TestOwner(int width = 400, int height = 300, int zoom = 100)
      : image(width, height, QImage::Format_RGB32), canvas(&image), zoom(zoom)
  {
    image.fill(0xFF000000u);
  }
  Entitys::TCanvas* GetCanvas() const override { return const_cast<Entitys::TCanvas*>(&canvas); }
  int GetZoom() const override { return zoom; }
  Entitys::TUndoRecorder* GetUndoList() const override { return nullptr; }
  Entitys::TEntityDocument* GetDocument() const override { return nullptr; }

  QImage image;
  Entitys::TCanvas canvas;
  int zoom;
};
