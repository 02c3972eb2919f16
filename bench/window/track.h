// The slide's track: where one of the finish panel's buttons stands along its path in a frame,
// found by matching the colours along the path against those of the button at rest.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "bench/window/geometry.h"
#include "bench/window/places.h"
#include "bench/window/screen.h"

namespace wordsearch::watcher {

// The colours along a sliding button's path, a pixel apart, the path drawn on past both its ends.
class Track {
public:
    static constexpr double reach = 60;  // design units past each end
    static constexpr double half = 40;   // of the stretch around the end that is looked for

    Track(const places::Slide& slide, Size size);

    // Colours along the path; -1 where it is off the window.
    std::vector<std::int64_t> read(Viewer& viewer) const;

    // Where, along the path, the stretch around its end in `last` stands in `now`; none when no
    // place matches well, as when another button covers this one.
    std::optional<double> find(const std::vector<std::int64_t>& now,
                               const std::vector<std::int64_t>& last) const;

    Point at(double index) const {
        const double along = index / (count_ - 1);
        return {start_.x + (end_.x - start_.x) * along, start_.y + (end_.y - start_.y) * along};
    }
    int arrive() const { return arrive_; }

private:
    bool inside(Pixel p) const { return p.x >= 0 && p.y >= 0 && p.x < size_.w && p.y < size_.h; }

    static double difference(std::int64_t a, std::int64_t b);

    Size size_;
    Point start_{};
    Point end_{};
    int count_ = 0;
    int arrive_ = 0;
    int width_ = 0;
    std::vector<Pixel> pixels_;
    Area box_{};
};

}  // namespace wordsearch::watcher
