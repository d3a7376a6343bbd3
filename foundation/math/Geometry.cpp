#include "foundation/math/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
bool Between(double v, double a, double b) { return v >= std::min(a, b) && v <= std::max(a, b); }
int RoundInt(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

double PointDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double PointDistance3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

bool PointAlongSegment(double x1, double y1, double x2, double y2, double dist, double& x,
                       double& y) {
  double z = 0;
  return PointAlongSegment3D(x1, y1, 0, x2, y2, 0, dist, x, y, z);
}

bool PointAlongSegment3D(double x1, double y1, double z1, double x2, double y2, double z2,
                         double dist, double& x, double& y, double& z) {
  const double len = PointDistance3D(x1, y1, z1, x2, y2, z2);
  x = x1;
  y = y1;
  z = z1;
  if (dist > len) return false;
  if (len == 0) return true;
  const double f = dist / len;
  x = x1 + (x2 - x1) * f;
  y = y1 + (y2 - y1) * f;
  z = z1 + (z2 - z1) * f;
  return true;
}

bool InRangeTolerant(double a, double b, double c, double tol) {
  return c >= std::min(a, b) - tol && c <= std::max(a, b) + tol;
}

double PointToSegment(double px, double py, double x1, double y1, double x2, double y2, double& nx,
                      double& ny, double& fraction, bool& beyondEnd) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len2 = dx * dx + dy * dy;
  if (len2 == 0) {
    nx = x1;
    ny = y1;
  } else {
    const double t = ((px - x1) * dx + (py - y1) * dy) / len2;
    nx = x1 + t * dx;
    ny = y1 + t * dy;
  }
  const bool withinX = x1 != x2 && Between(nx, x1, x2);
  const bool withinY = y1 != y2 && Between(ny, y1, y2);
  if (withinX || withinY) {
    beyondEnd = false;
    fraction = PointDistance(x1, y1, nx, ny) / std::sqrt(len2);
    return PointDistance(px, py, nx, ny);
  }
  beyondEnd = true;
  const double d1 = PointDistance(px, py, x1, y1), d2 = PointDistance(px, py, x2, y2);
  if (d2 < d1) {
    nx = x2;
    ny = y2;
    fraction = 1;
    return d2;
  }
  nx = x1;
  ny = y1;
  fraction = 0;
  return d1;
}

bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, double& x, double& y) {
  x = x1;
  y = y1;
  const bool v1 = x1 == x2, v2 = x3 == x4;
  if (v1 && v2) {
    if (x1 != x3) return false;
    return std::max(std::min(y1, y2), std::min(y3, y4)) <= std::min(std::max(y1, y2), std::max(y3, y4));
  }
  if (v1 || v2) {
    // The crossing lies at the vertical segment's x on the sloped segment's line.
    const double vx = v1 ? x1 : x3;
    const double sx1 = v1 ? x3 : x1, sy1 = v1 ? y3 : y1, sx2 = v1 ? x4 : x2, sy2 = v1 ? y4 : y2;
    const double k = (sy2 - sy1) / (sx2 - sx1), m = sy1 - k * sx1;
    const double cy = k * vx + m;
    const double vy1 = v1 ? y1 : y3, vy2 = v1 ? y2 : y4;
    if (Between(vx, sx1, sx2) && Between(cy, sy1, sy2) && Between(cy, vy1, vy2)) {
      x = vx;
      y = cy;
      return true;
    }
    return false;
  }
  const double k1 = (y2 - y1) / (x2 - x1), m1 = y1 - k1 * x1;
  const double k2 = (y4 - y3) / (x4 - x3), m2 = y3 - k2 * x3;
  if (k1 == k2) return m1 == m2;
  const double cx = (m2 - m1) / (k1 - k2), cy = k1 * cx + m1;
  if (Between(cx, x1, x2) && Between(cy, y1, y2) && Between(cx, x3, x4) && Between(cy, y3, y4)) {
    x = cx;
    y = cy;
    return true;
  }
  return false;
}

bool ClipSegmentToRect(const TRect& rect, TPoint p1, TPoint p2, TPoint& q1, TPoint& q2) {
  const bool in1 = rect.Contains(p1), in2 = rect.Contains(p2);
  if (in1) q1 = p1;
  if (in2) q2 = p2;
  if (in1 && in2) return true;
  const double sides[4][4] = {{double(rect.Left), double(rect.Top), double(rect.Right), double(rect.Top)},
                              {double(rect.Right), double(rect.Top), double(rect.Right), double(rect.Bottom)},
                              {double(rect.Left), double(rect.Bottom), double(rect.Right), double(rect.Bottom)},
                              {double(rect.Left), double(rect.Top), double(rect.Left), double(rect.Bottom)}};
  int found = 0;
  for (const auto& s : sides) {
    double cx, cy;
    if (!SegmentsIntersect(p1.X, p1.Y, p2.X, p2.Y, s[0], s[1], s[2], s[3], cx, cy)) continue;
    const TPoint c{RoundInt(cx), RoundInt(cy)};
    if (found == 0 && !in1)
      q1 = c;
    else
      q2 = c;
    if (++found == 2) break;
  }
  return found > 0;
}

void RotatePointAround(float& x, float& y, float cx, float cy, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = x - cx, dy = y - cy;
  x = static_cast<float>(cx + dx * c - dy * s);
  y = static_cast<float>(cy + dx * s + dy * c);
}

void RotatePoints(TPoint* points, int high, TPoint centre, double angle) {
  for (int i = 0; i <= high; ++i) {
    float x = static_cast<float>(points[i].X), y = static_cast<float>(points[i].Y);
    RotatePointAround(x, y, static_cast<float>(centre.X), static_cast<float>(centre.Y), angle);
    points[i] = {RoundInt(x), RoundInt(y)};
  }
}

bool PointInEllipseBand(float px, float py, float x1, float x2, float y1, float y2, float w,
                        bool& inOuter) {
  inOuter = false;
  if (px < std::min(x1, x2) - w || px > std::max(x1, x2) + w) return false;
  if (py < std::min(y1, y2) - w || py > std::max(y1, y2) + w) return false;
  const double a = (x2 - x1) / 2.0, b = (y2 - y1) / 2.0, u = w / 2.0;
  const double dx = px - (x1 + x2) / 2.0, dy = py - (y1 + y2) / 2.0;
  const double h = dx * dx * b * b + dy * dy * a * a;
  if (!((a + u) * (a + u) * (b + u) * (b + u) > h)) return false;
  inOuter = true;
  return w > a || w > b || h > (a - u) * (a - u) * (b - u) * (b - u);
}

bool PointInEllipseArc(float px, float py, float x1, float x2, float y1, float y2, float w,
                       float startAngle, float endAngle, bool& inOuter) {
  const bool band = PointInEllipseBand(px, py, x1, x2, y1, y2, w, inOuter);
  if (!band && !inOuter) return false;
  const double dx = px - (x1 + x2) / 2.0, dy = py - (y1 + y2) / 2.0;
  double t;
  if (dx == 0)
    t = dy > 0 ? 90 : 270;
  else
    t = std::atan2(dy, dx) * 180 / std::numbers::pi;
  auto wrap = [](double v) {
    v = std::fmod(v, 360.0);
    return v < 0 ? v + 360 : v;
  };
  t = wrap(t);
  const double s = wrap(startAngle), e = wrap(endAngle);
  const bool inSector = e > s ? (t > s && t < e) : (t > s || t < e);
  inOuter = inOuter && inSector;
  return band && inSector;
}
