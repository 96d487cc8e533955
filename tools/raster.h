// A tiny deterministic rasteriser for the generator: shapes are inside-tests with bounds, filled
// onto an RGB canvas with supersampled coverage (or hard-edged, one sample per pixel centre).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Point {
    double X = 0;
    double Y = 0;
};

struct Box {
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

struct Shape {
    std::function<bool(Point)> Inside;
    Box Bounds;
};

struct Color {
    double R = 0, G = 0, B = 0;
};

// p' = (A p + C) with A = [Xx Xy; Yx Yy].
struct Affine {
    double Xx = 1, Xy = 0, Yx = 0, Yy = 1, Cx = 0, Cy = 0;

    Point Apply(Point p) const { return {Xx * p.X + Xy * p.Y + Cx, Yx * p.X + Yy * p.Y + Cy}; }
    Affine Inverse() const;
    Affine Then(const Affine &next) const;  // this first, then next

    static Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotate(double degrees);  // clockwise on screen (y down)
};

// A polyline or closed loop, built from straight pieces and elliptical arcs.
class Path {
public:
    Path &To(double x, double y);
    // Appends points along the ellipse (cx, cy, rx, ry) from angle a0 to a1 in degrees;
    // 0 is to the right, 90 downwards.
    Path &Arc(double cx, double cy, double rx, double ry, double a0, double a1);
    // Appends a cubic Bezier curve from the last point.
    Path &Cubic(Point c1, Point c2, Point end);
    Path &Close();
    Path Transformed(const Affine &t) const;

    std::vector<Point> Points;
    bool Closed = false;
};

Shape Polygon(const Path &outline);
// A stroke of the given width: flat ends, round joins.
Shape Stroke(const Path &path, double width);
Shape Disc(Point centre, double radius);
Shape Union(std::vector<Shape> parts);
Shape Difference(Shape a, Shape b);
Shape ClipTo(Shape shape, Box box);
Shape Transformed(Shape shape, const Affine &t);

class Canvas {
public:
    Canvas(int width, int height, Color background);

    // Blends colour over the pixels by the shape's coverage, samples x samples per pixel.
    void Fill(const Shape &shape, Color color, int samples = 8);
    // Sets the pixels whose centre lies inside the shape, without blending.
    void FillHard(const Shape &shape, Color color);
    void Set(int x, int y, Color color) { pixels_[y * width_ + x] = color; }
    Color At(int x, int y) const { return pixels_[y * width_ + x]; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Rounded to bytes, rows top-down, R G B.
    std::vector<std::uint8_t> Rgb() const;

private:
    int width_;
    int height_;
    std::vector<Color> pixels_;
};
