// Points, sizes and rectangles in pixels; a rectangle's right and bottom are exclusive.
#pragma once

// Plain aggregates that start at zero and compare member by member; edges are never reordered, so
// Width() and Height() turn negative when a rectangle is inverted.
struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
// Bounds(10, 20, 30, 40) gives Right 40 and Bottom 60.
inline TRect Bounds(int left, int top, int width, int height) { return TRect{left, top, left + width, top + height}; }
