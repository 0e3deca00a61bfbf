#pragma once

#include <algorithm>

namespace isles::engine {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool operator==(const Rect&) const = default;
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  Point centre() const { return {x + width / 2, y + height / 2}; }

  /// The left and top edges are inside, the right and bottom ones are not.
  bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }

  bool intersects(const Rect& other) const {
    return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
  }

  Rect united(const Rect& other) const {
    const double left = std::min(x, other.x);
    const double top = std::min(y, other.y);
    return {left, top, std::max(right(), other.right()) - left,
            std::max(bottom(), other.bottom()) - top};
  }
};

/// The affine map (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  /// The upright rectangle around the mapped one.
  Rect apply(const Rect& r) const {
    const auto corner = [this](double x, double y) {
      const Point p = apply(Point{x, y});
      return Rect{p.x, p.y, 0, 0};
    };
    return corner(r.x, r.y)
        .united(corner(r.right(), r.y))
        .united(corner(r.x, r.bottom()))
        .united(corner(r.right(), r.bottom()));
  }

  /// First `inner`, then this.
  Matrix operator*(const Matrix& inner) const {
    const Point origin = apply(Point{inner.tx, inner.ty});
    return {a * inner.a + c * inner.b,
            b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,
            b * inner.c + d * inner.d,
            origin.x,
            origin.y};
  }

  double determinant() const { return a * d - b * c; }

  /// A map that flattens the plane has no inverse; the result then sends every point to a NaN,
  /// which no rectangle contains.
  Matrix inverted() const {
    const double det = determinant();
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }
};

}  // namespace isles::engine
