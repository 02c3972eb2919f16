#include "platform/desktop/deep_colour.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace wordsearch {
namespace {

// Rows of a frame that one job compares and converts: about a twelfth of a frame of 1536 by 2048,
// so that the frame's workers share a large change, and a small frame is not cut finer than pays.
constexpr int bandPixels = 256 * 1024;
// Pixels compared at once in looking for a change: the C library compares such a run a vector at a
// time, many times faster than pixel by pixel.
constexpr int comparedRun = 64;

// Where a row of `width` pixels, `now`, differs from the same row `before`: from the first pixel
// that differs to after the last one, or nothing.
std::pair<int, int> differing(const std::uint32_t* now, const std::uint32_t* before, int width) {
    const auto same = [&](int from, int to) {
        return std::memcmp(now + from, before + from, static_cast<std::size_t>(to - from) * 4) == 0;
    };
    int left = 0;
    while (left < width && same(left, std::min(left + comparedRun, width))) left += comparedRun;
    if (left >= width) return {0, 0};
    while (now[left] == before[left]) ++left;
    // The run that holds the pixel at `left` ends this.
    int right = width;
    while (same(std::max(left, right - comparedRun), right)) right -= comparedRun;
    while (now[right - 1] == before[right - 1]) --right;
    return {left, right};
}

// The smallest region that holds both.
Region unite(const Region& a, const Region& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// convertChanges for rows `top` to before `bottom`.
Region convertBand(const DeepColourFrames& frames, bool whole, int top, int bottom) {
    Region changed;
    for (int row = top; row < bottom; ++row) {
        const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(row) * frames.width;
        const std::uint32_t* const now = frames.now + start;
        const auto [left, right] = whole ? std::pair(0, frames.width)
                                         : differing(now, frames.before + start, frames.width);
        if (left == right) continue;
        std::transform(now + left, now + right, frames.screen + start + left, toDeepColour);
        changed = unite(changed, {left, row, right, row + 1});
    }
    return changed;
}

}  // namespace

Region convertChanges(const DeepColourFrames& frames, bool whole, Workers& workers) {
    if (frames.width <= 0 || frames.height <= 0) return {};
    const int rows = std::clamp(bandPixels / frames.width, 1, frames.height);
    // They write into the screen's pixels, which may go as soon as this returns or throws. Room
    // for every band first, so that none is posted and then lost to a failing push.
    Bands<Region> bands;
    bands.jobs.reserve(static_cast<std::size_t>((frames.height + rows - 1) / rows));
    for (int top = 0; top < frames.height; top += rows) {
        const int bottom = std::min(top + rows, frames.height);
        bands.jobs.push_back(workers.submit<Region>(
            [=] { return convertBand(frames, whole, top, bottom); }, Priority::Frame));
    }
    // The game's thread does the bands that no worker has begun.
    Region changed;
    for (const Job<Region>& band : bands.jobs) changed = unite(changed, band.get());
    return changed;
}

}  // namespace wordsearch
