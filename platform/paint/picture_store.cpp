#include "platform/paint/picture_store.h"

#include <algorithm>
#include <utility>

#include "platform/paint/asset_file.h"
#include "platform/paint/png_reader.h"

namespace wordsearch {
namespace {

// About what decodes within a frame interval. Smaller pictures wait until their screen is made.
constexpr double slowToDecode = 1'000'000;  // pixels
// What the pictures decoded ahead may bring the store to, with those on the screen.
constexpr std::size_t foresightBudget = std::size_t{64} << 20;  // bytes
constexpr std::size_t bytesPerPixel = 4;

// Worker threads for decoding pictures side by side; a few are enough for the largest screen.
constexpr unsigned mostWorkers = 4;

/// Another owner of the same surface.
Surface share(cairo_surface_t* surface) {
    return Surface(cairo_surface_reference(surface));
}

unsigned workerCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1U, mostWorkers);
}

std::size_t bytesAt(Size size, int density) {
    return static_cast<std::size_t>(size.width * size.height) * density * density * bytesPerPixel;
}

}  // namespace

int densityFor(Size frame, Size design) {
    return frame.width <= design.width && frame.height <= design.height ? 1 : 2;
}

std::filesystem::path fileAt(const std::filesystem::path& picture, int density) {
    if (density == 1) return picture;
    std::filesystem::path file = picture;
    file.replace_filename(picture.stem().string() + '@' + std::to_string(density) + "x" +
                          picture.extension().string());
    return file;
}

PictureStore::PictureStore(std::filesystem::path folder, std::function<void()> wake)
    : folder_(std::move(folder)), wake_(std::move(wake)), workers_(workerCount()) {}

void PictureStore::setDensity(int density) {
    if (density == density_) return;
    density_ = density;
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        const auto next = std::next(entry);
        if (entry->second.shown > 0) settle(entry);
        entry = next;
    }
    foreseeWhatFits();
}

PictureHold PictureStore::hold(const std::string& picture, Size size, Need need) {
    const auto [entry, isNew] = entries_.try_emplace(picture, size);
    ++(need == Need::Shown ? entry->second.shown : entry->second.foreseen);
    settle(entry);
    // What becomes of the picture when the holder lets go is the store's to settle.
    return {this, [this, picture, need](const void* /*store*/) { release(picture, need); }};
}

void PictureStore::release(const std::string& picture, Need need) {
    const auto entry = entries_.find(picture);
    --(need == Need::Shown ? entry->second.shown : entry->second.foreseen);
    settle(entry);
    foreseeWhatFits();  // What it leaves of the budget may serve another.
}

void PictureStore::settle(Entries::iterator found) {
    Entry& entry = found->second;
    if (entry.shown == 0 && entry.foreseen == 0) {
        entries_.erase(found);
        return;
    }
    if (entry.shown == 0 && !isWorthForeseeing(entry)) {
        entry.drop();
        return;
    }
    if (entry.density == density_) return;
    // One of fewer pixels scales up quickly; one of more would take longer to scale down than the
    // picture it stands in for takes to decode.
    const bool standsIn =
        wake_ && entry.density != 0 && entry.density < density_ && entry.decoding.isDone();
    try {
        if (standsIn) entry.standIn = {share(entry.decoding.get().get()), entry.density};
    } catch (const AssetError&) {
        entry.standIn = {nullptr, 0};
    }
    entry.decoding =
        decode(found->first, entry.size, entry.shown > 0 ? Priority::Shown : Priority::Foreseen);
    entry.density = density_;
}

void PictureStore::foreseeWhatFits() {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        const auto next = std::next(entry);
        if (entry->second.shown == 0 && entry->second.density != density_) settle(entry);
        entry = next;
    }
}

bool PictureStore::isWorthForeseeing(const Entry& entry) const {
    const double pixels = static_cast<double>(entry.size.width) * entry.size.height;
    if (pixels * density_ * density_ < slowToDecode) return false;
    std::size_t bytes = bytesAt(entry.size, density_);
    for (const auto& [file, other] : entries_) {
        if (&other != &entry) bytes += bytesAt(other.size, other.density);
    }
    return bytes <= foresightBudget;
}

Job<Surface> PictureStore::decode(const std::string& picture, Size size, Priority priority) {
    const int width = static_cast<int>(size.width) * density_;
    const int height = static_cast<int>(size.height) * density_;
    return workers_.submit<Surface>([path = fileAt(folder_ / picture, density_), width,
                                     height] { return decodePicture(path, width, height); },
                                    priority,
                                    [this, awaited = std::pair(picture, density_)] {
                                        const std::scoped_lock lock(wakeMutex_);
                                        if (awaited_.contains(awaited)) wake_();
                                    });
}

void PictureStore::beginFrame() {
    stoodIn_.clear();
    const std::scoped_lock lock(wakeMutex_);
    awaited_.clear();
}

PictureStore::Decoded PictureStore::picture(const std::string& picture) {
    const auto found = entries_.find(picture);
    // One that failed before is read anew, as the file may have been mended.
    if (found != entries_.end() && found->second.density != density_) settle(found);
    if (found == entries_.end() || found->second.density != density_) {
        // Painted without a holder that shows it, as a test may.
        const Size size =
            found == entries_.end() ? readPictureSize(folder_ / picture) : found->second.size;
        return {share(decode(picture, size, Priority::Frame).get().get()), density_};
    }
    Entry& entry = found->second;
    if (entry.standIn.surface) {
        // Wanted before the test, so that a decode that ends meanwhile is either seen or wakes.
        {
            const std::scoped_lock lock(wakeMutex_);
            awaited_.emplace(picture, density_);
        }
        if (!entry.decoding.isDone()) {
            stoodIn_.push_back(picture);
            return {share(entry.standIn.surface.get()), entry.standIn.density};
        }
    }
    try {
        Surface sharp = share(entry.decoding.get().get());
        entry.standIn = {nullptr, 0};
        return {std::move(sharp), density_};
    } catch (const AssetError&) {
        entry.drop();
        throw;
    }
}

bool PictureStore::canSharpen() const {
    return !stoodIn_.empty() && std::ranges::all_of(stoodIn_, [this](const std::string& picture) {
        const auto entry = entries_.find(picture);
        return entry == entries_.end() || entry->second.decoding.isDone();
    });
}

}  // namespace wordsearch
