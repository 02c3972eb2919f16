// The plain values that everything else speaks in. Unless said otherwise, y grows upward.
#pragma once

#include <chrono>

namespace wordsearch {

/// Whole nanoseconds, so that adding up frames never drifts.
using Duration = std::chrono::nanoseconds;

/// How much of `whole` has passed after `elapsed`, from 0 to 1.
constexpr float progress(Duration elapsed, Duration whole) {
    using Seconds = std::chrono::duration<float>;
    return elapsed >= whole ? 1 : Seconds(elapsed) / Seconds(whole);
}

struct Point {
    float x = 0;
    float y = 0;

    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Point operator*(Point p, float k) { return {p.x * k, p.y * k}; }
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Point centre() const { return {width / 2, height / 2}; }
    friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
    Point origin;  ///< The corner with the least x and y.
    Size size;

    constexpr Point farCorner() const { return origin + Point{size.width, size.height}; }

    /// The edges count as inside.
    constexpr bool contains(Point p) const {
        return origin.x <= p.x && p.x <= farCorner().x && origin.y <= p.y && p.y <= farCorner().y;
    }
};

struct Segment {
    Point from;
    Point to;

    friend constexpr bool operator==(Segment, Segment) = default;
};

/// Each part from 0 to 1.
struct Colour {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;

    friend constexpr bool operator==(Colour, Colour) = default;
};

inline constexpr Colour black{0, 0, 0};
inline constexpr Colour white{1, 1, 1};

/// Scales, then shifts: all that is needed where nothing rotates.
struct Transform {
    Point scale{1, 1};
    Point shift;

    constexpr Point apply(Point p) const { return Point{p.x * scale.x, p.y * scale.y} + shift; }
    constexpr Point undo(Point p) const {
        return {(p.x - shift.x) / scale.x, (p.y - shift.y) / scale.y};
    }
    constexpr Transform then(const Transform& outer) const {
        return {{scale.x * outer.scale.x, scale.y * outer.scale.y}, outer.apply(shift)};
    }
    friend constexpr bool operator==(Transform, Transform) = default;
};

}  // namespace wordsearch
