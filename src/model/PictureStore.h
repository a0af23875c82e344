#pragma once

#include "model/Canvas.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace Entitys {

// A built picture: its bitmaps, and their stretches by destination size.
class TPictureShape
{
public:
  std::vector<TPicturePart> Parts;
  // The scheme rectangle that the parts with pixels cover, relative to the
  // anchor; empty when the picture draws nothing.
  QRect Bounds;

  // The stretch of one part to a destination size, built once.
  std::shared_ptr<const TSparseImage> Zoomed(size_t part, int width, int height) const;

private:
  mutable std::vector<std::vector<TZoomedPart>> m_zoomed;  // cache, per part
};

// Pictures shared by appearance: entities that look alike (same kind, names,
// size, flags) share one picture and its stretches. User-interface thread only.
namespace PictureStore {
std::shared_ptr<const TPictureShape> Find(const QByteArray& key);
std::shared_ptr<const TPictureShape> Insert(const QByteArray& key, std::vector<TPicturePart> parts);
// A picture for one entity alone, not shared.
std::shared_ptr<const TPictureShape> Make(std::vector<TPicturePart> parts);
void Clear();
}  // namespace PictureStore

}  // namespace Entitys
