/*
 * Samples the colours along a button's straight path in one read of the window, then finds how far
 * the button has come by sliding the stretch around its resting place over another frame's
 * samples. The sample points are fixed for one window size, so a resized window needs a new Track.
 */
#include "bench/window/track.h"

#include <algorithm>
#include <cmath>

namespace wordsearch::watcher {

Track::Track(const places::Slide& slide, Size size) : size_(size) {
    const double dx = slide.to.x - slide.from.x;
    const double dy = slide.to.y - slide.from.y;
    const double length = std::hypot(dx, dy);
    start_ = {slide.from.x - dx / length * reach, slide.from.y - dy / length * reach};
    end_ = {slide.to.x + dx / length * reach, slide.to.y + dy / length * reach};
    const Pixel a = toPixel(start_, size);
    const Pixel b = toPixel(end_, size);
    // One sample per pixel of the longer axis. A level 300-unit slide at one pixel a unit spans
    // 420 with its reaches, so `count_` is 421, `arrive_` 360 and `width_` 40.
    count_ = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1;
    arrive_ = static_cast<int>(std::lround((count_ - 1) * (length + reach) / (length + 2 * reach)));
    width_ = static_cast<int>(std::lround((count_ - 1) * half / (length + 2 * reach)));
    for (int i = 0; i < count_; ++i) pixels_.push_back(toPixel(at(i), size));
    // Until the loop ends, `w` and `h` hold the right and bottom edges, one past the last pixel.
    box_ = {size.w, size.h, 0, 0};
    for (const Pixel& p : pixels_) {
        if (!inside(p)) continue;
        box_.x = std::min(box_.x, p.x);
        box_.y = std::min(box_.y, p.y);
        box_.w = std::max(box_.w, p.x + 1);
        box_.h = std::max(box_.h, p.y + 1);
    }
    box_.w -= box_.x;
    box_.h -= box_.y;
}

std::vector<std::int64_t> Track::read(Viewer& viewer) const {
    std::vector<std::int64_t> colours(count_, -1);
    const auto picture = viewer.read(box_);
    if (!picture) return colours;
    for (int i = 0; i < count_; ++i) {
        if (inside(pixels_[i]))
            colours[i] = picture->at(pixels_[i].x - box_.x, pixels_[i].y - box_.y);
    }
    return colours;
}

std::optional<double> Track::find(const std::vector<std::int64_t>& now,
                                  const std::vector<std::int64_t>& last) const {
    double best = 1e9;
    int bestAt = 0;
    for (int at = -width_; at < count_ + width_; ++at) {
        double cost = 0;
        int compared = 0;
        for (int k = -width_; k <= width_; ++k) {
            const int here = at + k;
            const int there = arrive_ + k;
            if (here < 0 || here >= count_ || there < 0 || there >= count_) continue;
            if (now[here] < 0 || last[there] < 0) continue;
            cost += difference(now[here], last[there]);
            ++compared;
        }
        if (compared * 5 < (2 * width_ + 1) * 2) continue;  // Two fifths must be on the window.
        // The mean lets a stretch cut by the window's edge compete with a whole one; with `width_`
        // 40, at least 33 of 81 samples stand behind it.
        cost /= compared;
        if (cost < best) {
            best = cost;
            bestAt = at;
        }
    }
    // Also taken when a frame could not be read: nothing was compared, so `best` is still 1e9.
    if (best > 24) return {};
    return bestAt;
}

// The mean over three 8-bit channels: one channel off by 30 gives 10.
double Track::difference(std::int64_t a, std::int64_t b) {
    double sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        sum += std::abs(static_cast<double>(((a >> shift) & 0xff) - ((b >> shift) & 0xff)));
    }
    return sum / 3;
}

}  // namespace wordsearch::watcher
