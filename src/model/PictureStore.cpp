#include "model/PictureStore.h"

#include <QHash>

namespace Entitys {

std::shared_ptr<const TSparseImage> TPictureShape::Zoomed(size_t part, int width, int height) const
{
  if (m_zoomed.size() < Parts.size())
    m_zoomed.resize(Parts.size());
  auto& variants = m_zoomed[part];
  for (const TZoomedPart& v : variants)
    if (v.DestWidth == width && v.DestHeight == height)
      return v.Image;
  const TPicturePart& p = Parts[part];
  auto image = (width == p.Size.width() && height == p.Size.height())
                   ? p.Source
                   : std::make_shared<const TSparseImage>(p.Source->Stretched(width, height));
  // A zoom gives at most two widths and two heights per part (truncation);
  // keep a few zooms' worth.
  if (variants.size() >= 12)
    variants.erase(variants.begin());
  variants.push_back({width, height, image});
  return image;
}

namespace PictureStore {
namespace {
QHash<QByteArray, std::shared_ptr<const TPictureShape>>& Store()
{
  static QHash<QByteArray, std::shared_ptr<const TPictureShape>> store;
  return store;
}
}  // namespace

std::shared_ptr<const TPictureShape> Find(const QByteArray& key)
{
  auto it = Store().constFind(key);
  return it == Store().constEnd() ? nullptr : *it;
}

std::shared_ptr<const TPictureShape> Make(std::vector<TPicturePart> parts)
{
  auto shape = std::make_shared<TPictureShape>();
  shape->Parts = std::move(parts);
  for (const TPicturePart& part : shape->Parts)
    if (!part.Empty)
      shape->Bounds |= QRect(part.Offset, part.Size);
  return shape;
}

std::shared_ptr<const TPictureShape> Insert(const QByteArray& key, std::vector<TPicturePart> parts)
{
  // Entities keep their own references, so dropping the store only costs
  // rebuilding pictures.
  if (Store().size() > 20000)
    Store().clear();
  auto shape = Make(std::move(parts));
  Store().insert(key, shape);
  return shape;
}

void Clear()
{
  Store().clear();
}

}  // namespace PictureStore
}  // namespace Entitys
