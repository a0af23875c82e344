#pragma once

#include "model/Entity.h"

#include <QPainter>

namespace Entitys {

// A painter on a picture bitmap in the bitmap's own coordinates, whatever
// part of it was kept.
class TPicturePainter : public QPainter
{
public:
  explicit TPicturePainter(TPictureBitmap& bitmap) : QPainter(&bitmap.Image)
  {
    translate(-bitmap.Kept.topLeft());
  }
};

}  // namespace Entitys
