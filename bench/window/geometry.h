// Places on the played window: in the game's design units, and in the window's pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace wordsearch::watcher {

// A place in design units: 768 by 1024 with y upward, stretched onto the window.
struct Point {
    double x;
    double y;
};

// Window pixels from the top left.
struct Area {
    int x;
    int y;
    int w;
    int h;
};

struct Size {
    int w;
    int h;
    bool operator==(const Size&) const = default;
    std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

struct Pixel {
    int x;
    int y;
};

inline Pixel toPixel(Point place, Size size) {
    return {static_cast<int>(std::lround(place.x * size.w / 768)),
            static_cast<int>(std::lround((1024 - place.y) * size.h / 1024))};
}

// A square of `side` design units (at least 8 pixels) around a place.
inline Area around(Point place, Size size, double side = 0) {
    const int w = std::max(8, static_cast<int>(side * size.w / 768));
    const int h = std::max(8, static_cast<int>(side * size.h / 1024));
    const Pixel centre = toPixel(place, size);
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

}  // namespace wordsearch::watcher
