#include "raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

Box BoundsOf(const std::vector<Point> &points, double margin)
{
    Box b{1e300, 1e300, -1e300, -1e300};
    for (Point p : points) {
        b.X0 = std::min(b.X0, p.X);
        b.Y0 = std::min(b.Y0, p.Y);
        b.X1 = std::max(b.X1, p.X);
        b.Y1 = std::max(b.Y1, p.Y);
    }
    return {b.X0 - margin, b.Y0 - margin, b.X1 + margin, b.Y1 + margin};
}

bool InBox(const Box &b, Point p)
{
    return p.X >= b.X0 && p.X <= b.X1 && p.Y >= b.Y0 && p.Y <= b.Y1;
}

struct Segment {
    Point A;
    double Dx, Dy, LengthSquared;
    Box Bounds;
};

}  // namespace

Affine Affine::Inverse() const
{
    const double det = Xx * Yy - Xy * Yx;
    Affine r{Yy / det, -Xy / det, -Yx / det, Xx / det, 0, 0};
    r.Cx = -(r.Xx * Cx + r.Xy * Cy);
    r.Cy = -(r.Yx * Cx + r.Yy * Cy);
    return r;
}

Affine Affine::Then(const Affine &n) const
{
    return {n.Xx * Xx + n.Xy * Yx, n.Xx * Xy + n.Xy * Yy, n.Yx * Xx + n.Yy * Yx, n.Yx * Xy + n.Yy * Yy,
        n.Xx * Cx + n.Xy * Cy + n.Cx, n.Yx * Cx + n.Yy * Cy + n.Cy};
}

Affine Affine::Rotate(double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return {std::cos(a), -std::sin(a), std::sin(a), std::cos(a), 0, 0};
}

Path &Path::To(double x, double y)
{
    Points.push_back({x, y});
    return *this;
}

Path &Path::Arc(double cx, double cy, double rx, double ry, double a0, double a1)
{
    // Fine enough that the flattening never shows at the sizes drawn here.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(a1 - a0) / 4)));
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180;
        Points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return *this;
}

Path &Path::Cubic(Point c1, Point c2, Point end)
{
    const Point start = Points.back();
    constexpr int steps = 32;
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        Points.push_back(
            {a * start.X + b * c1.X + c * c2.X + d * end.X, a * start.Y + b * c1.Y + c * c2.Y + d * end.Y});
    }
    return *this;
}

Path &Path::Close()
{
    Closed = true;
    return *this;
}

Path Path::Transformed(const Affine &t) const
{
    Path r = *this;
    for (Point &p : r.Points)
        p = t.Apply(p);
    return r;
}

Shape Polygon(const Path &outline)
{
    std::vector<Point> pts = outline.Points;
    const Box bounds = BoundsOf(pts, 0);
    return {[pts, bounds](Point p) {
                if (!InBox(bounds, p))
                    return false;
                // Non-zero winding rule.
                int winding = 0;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const Point a = pts[j], b = pts[i];
                    const double cross = (b.X - a.X) * (p.Y - a.Y) - (p.X - a.X) * (b.Y - a.Y);
                    if (a.Y <= p.Y && b.Y > p.Y && cross > 0)
                        ++winding;
                    else if (a.Y > p.Y && b.Y <= p.Y && cross < 0)
                        --winding;
                }
                return winding != 0;
            },
        bounds};
}

Shape Stroke(const Path &path, double width)
{
    const double r = width / 2;
    std::vector<Point> pts = path.Points;
    if (path.Closed)
        pts.push_back(pts.front());
    std::vector<Segment> segments;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Point a = pts[i], b = pts[i + 1];
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        if (dx == 0 && dy == 0)
            continue;
        segments.push_back({a, dx, dy, dx * dx + dy * dy, BoundsOf({a, b}, r)});
    }
    // Round joins: discs at the inner vertices (all of them for a closed loop).
    std::vector<Point> joins;
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (path.Closed || (i > 0 && i + 1 < pts.size()))
            joins.push_back(pts[i]);
    const Box bounds = BoundsOf(pts, r);
    return {[segments, joins, r, bounds](Point p) {
                if (!InBox(bounds, p))
                    return false;
                for (const Segment &s : segments) {
                    if (!InBox(s.Bounds, p))
                        continue;
                    const double px = p.X - s.A.X, py = p.Y - s.A.Y;
                    const double t = (px * s.Dx + py * s.Dy) / s.LengthSquared;
                    if (t < 0 || t > 1)
                        continue;
                    const double cross = px * s.Dy - py * s.Dx;
                    if (cross * cross <= r * r * s.LengthSquared)
                        return true;
                }
                for (Point j : joins) {
                    const double dx = p.X - j.X, dy = p.Y - j.Y;
                    if (dx * dx + dy * dy <= r * r)
                        return true;
                }
                return false;
            },
        bounds};
}

Shape Disc(Point c, double radius)
{
    return {[c, radius](Point p) {
                const double dx = p.X - c.X, dy = p.Y - c.Y;
                return dx * dx + dy * dy <= radius * radius;
            },
        {c.X - radius, c.Y - radius, c.X + radius, c.Y + radius}};
}

Shape Union(std::vector<Shape> parts)
{
    Box b{1e300, 1e300, -1e300, -1e300};
    for (const Shape &s : parts) {
        b.X0 = std::min(b.X0, s.Bounds.X0);
        b.Y0 = std::min(b.Y0, s.Bounds.Y0);
        b.X1 = std::max(b.X1, s.Bounds.X1);
        b.Y1 = std::max(b.Y1, s.Bounds.Y1);
    }
    return {[parts](Point p) {
                for (const Shape &s : parts)
                    if (InBox(s.Bounds, p) && s.Inside(p))
                        return true;
                return false;
            },
        b};
}

Shape Difference(Shape a, Shape b)
{
    const Box bounds = a.Bounds;
    return {[a, b](Point p) { return a.Inside(p) && !(InBox(b.Bounds, p) && b.Inside(p)); }, bounds};
}

Shape ClipTo(Shape shape, Box box)
{
    const Box bounds{std::max(box.X0, shape.Bounds.X0), std::max(box.Y0, shape.Bounds.Y0),
        std::min(box.X1, shape.Bounds.X1), std::min(box.Y1, shape.Bounds.Y1)};
    return {[shape, box](Point p) { return InBox(box, p) && shape.Inside(p); }, bounds};
}

Shape Transformed(Shape shape, const Affine &t)
{
    const Affine inverse = t.Inverse();
    const Box b = shape.Bounds;
    const Box bounds = BoundsOf(
        {t.Apply({b.X0, b.Y0}), t.Apply({b.X1, b.Y0}), t.Apply({b.X0, b.Y1}), t.Apply({b.X1, b.Y1})}, 0);
    return {[shape, inverse](Point p) {
                const Point q = inverse.Apply(p);
                return InBox(shape.Bounds, q) && shape.Inside(q);
            },
        bounds};
}

Canvas::Canvas(int width, int height, Color background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, background)
{
}

void Canvas::Fill(const Shape &shape, Color color, int samples)
{
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.Bounds.X0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.Bounds.Y0)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(shape.Bounds.X1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::floor(shape.Bounds.Y1)));
    const double total = samples * samples;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i)
                    hits += shape.Inside({x + (i + 0.5) / samples, y + (j + 0.5) / samples});
            if (hits == 0)
                continue;
            const double a = hits / total;
            Color &c = pixels_[y * width_ + x];
            c = {c.R + (color.R - c.R) * a, c.G + (color.G - c.G) * a, c.B + (color.B - c.B) * a};
        }
}

void Canvas::FillHard(const Shape &shape, Color color)
{
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (shape.Inside({x + 0.5, y + 0.5}))
                pixels_[y * width_ + x] = color;
}

std::vector<std::uint8_t> Canvas::Rgb() const
{
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 3);
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (const Color &c : pixels_) {
        out.push_back(byte(c.R));
        out.push_back(byte(c.G));
        out.push_back(byte(c.B));
    }
    return out;
}
