// Where binding leaves a transition's end, worked back from the end.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace FSMEntitys {

// Binding puts an end on the circle 2 units inside its state's, in the
// direction of the transition's next point (point 1 for the start, point 2
// for the end), and truncates each coordinate toward zero. From the end
// alone, the state radii that can have put it there are the whole radii
// r for which the circle of r - 2 meets the unit cell the end was truncated
// from, with the end on the side of the centre the next point lies on.
struct EndFit {
  int First = 0;  // the smallest radius; none when First > Last
  int Last = -1;
  double Distance = 0;  // from the centre to the end

  bool Holds(int radius) const { return radius >= First && radius <= Last; }
  // How far the end lies from where radius r would have put it.
  double Miss(int radius) const { return std::fabs(Distance - (radius - 2)); }
};

namespace endfit {
// The largest whole number whose square is at most v (v >= 0).
inline qint64 FloorRoot(qint64 v)
{
  qint64 r = qint64(std::sqrt(double(v)));
  while (r > 0 && r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

// The nearest and farthest distances, along one axis, from the centre to
// the values that truncate to v.
inline void AxisReach(qint64 v, qint64 centre, qint64& nearest, qint64& farthest)
{
  const qint64 low = (v > 0 ? v : v - 1) - centre, high = (v < 0 ? v : v + 1) - centre;
  nearest = low <= 0 && high >= 0 ? 0 : std::min(std::llabs(low), std::llabs(high));
  farthest = std::max(std::llabs(low), std::llabs(high));
}
}  // namespace endfit

// Whether the end (x, y) lies on the side of the centre (cx, cy) that
// binding puts an end on: towards its next point (nx, ny), straight down
// from a next point on the centre. An end on the other side was never put
// there by binding to that state, at any radius.
inline bool Towards(qint64 cx, qint64 cy, qint64 x, qint64 y, qint64 nx, qint64 ny)
{
  qint64 ux = nx - cx, uy = ny - cy;
  if (ux == 0 && uy == 0) uy = 1;
  return (x - cx) * ux + (y - cy) * uy > 0;
}

// The fit of the end (x, y), whose next point is (nx, ny), to a state
// centred at (cx, cy). Coordinates are the file's (within a million), so
// squares stay well inside 64 bits.
inline EndFit FitEnd(qint64 cx, qint64 cy, qint64 x, qint64 y, qint64 nx, qint64 ny)
{
  EndFit fit;
  const qint64 dx = x - cx, dy = y - cy;
  fit.Distance = std::sqrt(double(dx * dx + dy * dy));
  if (!Towards(cx, cy, x, y, nx, ny)) return fit;
  qint64 nearX = 0, farX = 0, nearY = 0, farY = 0;
  endfit::AxisReach(x, cx, nearX, farX);
  endfit::AxisReach(y, cy, nearY, farY);
  const qint64 nearest = nearX * nearX + nearY * nearY, farthest = farX * farX + farY * farY;
  // Whole circle radii c with nearest <= c * c <= farthest; the state's is c + 2.
  const qint64 root = endfit::FloorRoot(nearest);
  const qint64 low = root * root < nearest ? root + 1 : root;
  const qint64 high = endfit::FloorRoot(farthest);
  fit.First = int(std::min<qint64>(low + 2, INT_MAX / 2));
  fit.Last = int(std::min<qint64>(high + 2, INT_MAX / 2));
  return fit;
}

// The point binding puts an end at: on the circle 2 units inside a state's
// of that radius centred at (cx, cy), towards (x, y) turned by angle degrees
// (straight down from a point on the centre).
inline void PointOnInnerCircle(double cx, double cy, int radius, double x, double y, double angle,
                               double& px, double& py)
{
  if (x == cx && y == cy) y += 1;
  const double k = x == cx ? (y - cy) / 0.000001 : (y - cy) / (x - cx);
  const double a = std::atan(k) + angle * 3.141592653 / 180;
  px = std::cos(a) * (radius - 2);
  py = std::sin(a) * (radius - 2);
  if (x < cx) {
    px = -px;
    py = -py;
  }
  px += cx;
  py += cy;
}

// Whether binding to a state of that radius centred at (cx, cy) puts the
// end exactly at (x, y), towards its next point (nx, ny), truncated as
// binding truncates. An end bound by a straight transition was put there
// towards a next point that has moved since, so an end can lie on a circle
// and not be exactly there.
inline bool PutExactly(qint64 cx, qint64 cy, int radius, qint64 x, qint64 y, qint64 nx, qint64 ny)
{
  double px = 0, py = 0;
  PointOnInnerCircle(double(cx), double(cy), radius, double(nx), double(ny), 0, px, py);
  return qint64(px) == x && qint64(py) == y;
}

// How nearly the end (x, y) lies towards its next point (nx, ny) from the
// centre (cx, cy): the cosine of the angle between the two, 1 straight
// towards it.
inline double AimOf(qint64 cx, qint64 cy, qint64 x, qint64 y, qint64 nx, qint64 ny)
{
  const double ax = double(x - cx), ay = double(y - cy), bx = double(nx - cx), by = double(ny - cy);
  const double lengths = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
  return lengths > 0 ? (ax * bx + ay * by) / lengths : -1;
}

// How reading binds an end at one radius, of n states in list order:
// holds(i) (state i's circle holds the end: it lies nearer the centre than
// the radius), on(i) (binding at that radius can have put it where it lies
// on state i's circle), exact(i) (binding puts it exactly there), aim(i)
// (how nearly it lies towards its next point from state i's centre,
// AimOf), named(i) (the number its record kept is state i's). The end binds
// to the first state whose circle holds it; where several hold it, to one
// on whose circle it lies: the one its record names (when it can name one
// of them only), else the one binding
// puts it exactly on, else the one from whose centre it lies most nearly
// towards its next point (binding aimed it there, at a next point that a
// straight transition moves since), else the first. An end that circles hold and
// that lies on none (a misfit) binds only when bindMisfit is set. The
// state's index, -1 for none; onCircle tells whether the end lies on that
// state's circle, misfit whether it is a misfit.
template <class Holds, class On, class Named, class Exact, class Aim>
int BindReadEnd(int n, Holds holds, On on, Named named, Exact exact, Aim aim, bool bindMisfit, bool& onCircle,
                bool& misfit)
{
  int first = -1, firstOn = -1, ons = 0;
  for (int i = 0; i < n; ++i) {
    if (!holds(i)) continue;
    if (first < 0) first = i;
    if (on(i)) {
      if (firstOn < 0) firstOn = i;
      ++ons;
    }
  }
  onCircle = firstOn >= 0;
  misfit = first >= 0 && !onCircle;
  if (misfit) return bindMisfit ? first : -1;
  if (ons <= 1) return onCircle ? firstOn : first;
  int namedOne = -1, nameds = 0;
  for (int i = firstOn; i < n; ++i)
    if (holds(i) && on(i) && named(i)) {
      namedOne = i;
      ++nameds;
    }
  if (nameds == 1) return namedOne;
  for (int i = firstOn; i < n; ++i)
    if (holds(i) && on(i) && exact(i)) return i;
  int best = firstOn;
  double bestAim = aim(firstOn);
  for (int i = firstOn + 1; i < n; ++i) {
    if (!holds(i) || !on(i)) continue;
    const double a = aim(i);
    if (a > bestAim) {
      best = i;
      bestAim = a;
    }
  }
  return best;
}

}  // namespace FSMEntitys
