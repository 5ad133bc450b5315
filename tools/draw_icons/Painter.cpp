/*
 * Turns shapes given in design units into pixels of a square cell of palette indices. Each shape
 * comes down to a test of whether a point lies inside it, and Paint runs that test at every pixel
 * centre and sets those that pass. There is no blending: a pixel takes the new colour or keeps its
 * old one. Frame, Box, Polyline and Text are composed of Fill and Line.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace draw_icons {

namespace {

// Distance from a point to the nearest point of the segment. len is the squared length; t is the
// position along the segment, clamped so that beyond an end the end itself counts, which gives
// lines round ends. A segment of no length is treated as a point, which avoids dividing by zero.
double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = dx * dx + dy * dy;
    const double t = len == 0 ? 0 : std::clamp(((px - x0) * dx + (py - y0) * dy) / len, 0.0, 1.0);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// Rows of three dots, top first, bit 2 the left one.
struct FontChar {
    char c;
    uint8_t rows[5];
};
const FontChar kFont[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'F', {7, 4, 6, 4, 4}}, {'N', {5, 7, 7, 7, 5}}, {'O', {2, 5, 5, 5, 2}}, {'R', {6, 5, 6, 5, 5}},
    {'T', {7, 2, 2, 2, 2}}, {'V', {5, 5, 5, 2, 2}}, {'X', {5, 5, 2, 5, 5}}, {'Z', {7, 1, 2, 4, 7}},
    {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'&', {2, 5, 2, 5, 3}},
    {'=', {0, 7, 0, 7, 0}}, {'#', {5, 7, 5, 7, 5}}, {'|', {2, 2, 2, 2, 2}},
};

}  // namespace

Painter::Painter(int size) : size_(size), pixels_(static_cast<size_t>(size) * size, kBackground) {}

// Visits only pixels of the cell, so shapes may reach past its edge and are cut there. Centres lie
// at 0.5, 1.5 and so on in a 24-pixel cell, and at 0.75, 2.25 in a 16-pixel one.
template <class Inside>
void Painter::Paint(uint8_t c, Inside inside) {
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x)
            if (inside(Unit(x), Unit(y))) Set(x, y, c);
}

// The right and lower edges are excluded, so two fills that share an edge neither overlap nor
// leave a gap.
void Painter::Fill(double x0, double y0, double x1, double y1, uint8_t c) {
    Paint(c, [&](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

// In a 16-pixel cell a pixel is 1.5 units, so a width of 1 is raised to 1.5; in a 24-pixel cell it
// stays 1.
void Painter::Line(double x0, double y0, double x1, double y1, uint8_t c, double width) {
    // At least one pixel wide in the small cells.
    const double half = std::max(width, 24.0 / size_) / 2;
    Paint(c, [&](double x, double y) { return SegmentDistance(x, y, x0, y0, x1, y1) <= half; });
}

void Painter::Frame(double x0, double y0, double x1, double y1, uint8_t c, double width) {
    const double h = width / 2;
    Fill(x0, y0, x1, y0 + width, c);
    Fill(x0, y1 - width, x1, y1, c);
    Fill(x0, y0 + h, x0 + width, y1 - h, c);
    Fill(x1 - width, y0 + h, x1, y1 - h, c);
}

void Painter::Box(double x0, double y0, double x1, double y1, uint8_t fill, uint8_t frame) {
    Fill(x0, y0, x1, y1, fill);
    Frame(x0, y0, x1, y1, frame);
}

void Painter::Polyline(std::initializer_list<Point> points, uint8_t c, double width) {
    const Point* prev = nullptr;
    for (const Point& p : points) {
        if (prev) Line(prev->first, prev->second, p.first, p.second, c, width);
        prev = &p;
    }
}

// Even-odd rule: a point is inside if a ray to its right crosses an odd number of edges. j trails
// i and starts at the last vertex, which closes the shape. The test of the two heights also rules
// out level edges, so the division is never by zero. For (6,3), (20,12), (6,21) and the point
// (10.5, 8.5), only the first edge is crossed, at x = 14.56, so it is inside.
void Painter::Polygon(std::initializer_list<Point> points, uint8_t c) {
    const std::vector<Point> v(points);
    Paint(c, [&](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const auto& a = v[i];
            const auto& b = v[j];
            if ((a.second > y) != (b.second > y) &&
                x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
                in = !in;
        }
        return in;
    });
}

void Painter::Disk(double cx, double cy, double r, uint8_t c) {
    Paint(c, [&](double x, double y) { return std::hypot(x - cx, y - cy) <= r; });
}

void Painter::Ring(double cx, double cy, double r, uint8_t c, double width) {
    const double half = std::max(width, 24.0 / size_) / 2;
    Paint(c, [&](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - r) <= half; });
}

// Each character advances by 4 dots, 3 plus a gap. One that kFont lacks draws nothing but still
// takes its place.
void Painter::Text(double x, double y, const char* text, uint8_t c, double dot) {
    for (size_t i = 0; i < std::strlen(text); ++i) {
        for (const FontChar& f : kFont) {
            if (f.c != text[i]) continue;
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (f.rows[row] & (4 >> col))
                        Fill(x + (i * 4 + col) * dot, y + row * dot, x + (i * 4 + col + 1) * dot, y + (row + 1) * dot, c);
        }
    }
}

}  // namespace draw_icons
