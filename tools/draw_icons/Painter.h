// A square cell of palette indices that glyphs are drawn into, in a design space of 24 x 24
// units whatever the cell's size, so one drawing serves the 24- and the 16-pixel icons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace draw_icons {

// The system's sixteen colours, in palette order.
enum Colour : uint8_t {
    Black, Maroon, Green, Olive, Navy, Purple, Teal, Silver, Gray, Red, Lime, Yellow, Blue, Fuchsia, Aqua, White
};
// Never drawn: the colour of the bottom-left pixel, which the image lists make transparent.
constexpr uint8_t kBackground = Fuchsia;

using Point = std::pair<double, double>;

class Painter {
public:
    explicit Painter(int size);
    int Size() const { return size_; }
    uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * size_ + x]; }
    void Set(int x, int y, uint8_t index) { pixels_[static_cast<size_t>(y) * size_ + x] = index; }

    void Fill(double x0, double y0, double x1, double y1, uint8_t c);
    void Frame(double x0, double y0, double x1, double y1, uint8_t c, double width = 1.5);
    // A box filled with one colour and framed with another.
    void Box(double x0, double y0, double x1, double y1, uint8_t fill, uint8_t frame);
    void Line(double x0, double y0, double x1, double y1, uint8_t c, double width = 1.5);
    void Polyline(std::initializer_list<Point> points, uint8_t c, double width = 1.5);
    void Polygon(std::initializer_list<Point> points, uint8_t c);
    void Disk(double cx, double cy, double r, uint8_t c);
    void Ring(double cx, double cy, double r, uint8_t c, double width = 1.5);
    // A text in a font of 3 x 5 dots, each dot `dot` units wide, from its top-left corner.
    void Text(double x, double y, const char* text, uint8_t c, double dot = 2.0);

private:
    // The centre of a pixel in design units.
    double Unit(int pixel) const { return (pixel + 0.5) * 24.0 / size_; }
    template <class Inside>
    void Paint(uint8_t c, Inside inside);

    int size_;
    std::vector<uint8_t> pixels_;
};

}  // namespace draw_icons
