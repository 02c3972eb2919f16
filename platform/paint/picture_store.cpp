#include "platform/paint/picture_store.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>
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

unsigned workerCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1U, mostWorkers);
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

/// One picture decoded at one density, or on its way to it.
struct PictureStore::Decoding {
    int density = 0;  ///< 0 for none.
    std::shared_ptr<std::atomic<bool>> wanted;
    std::shared_future<Surface> surface;

    bool isReady() const {
        return density != 0 &&
               surface.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    bool holdsPicture() const {
        try {
            return isReady() && surface.get();
        } catch (const AssetError&) {
            return false;
        }
    }
    // One that has not begun is skipped once no one wants it.
    void drop() {
        if (wanted) *wanted = false;
        *this = {};
    }
};

struct PictureStore::Entry {
    Entry(std::string file, Size size) : file(std::move(file)), size(size) {}
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { forget(); }

    void forget() {
        decoding.drop();
        previous.drop();
    }

    std::size_t bytesAt(int density) const {
        return static_cast<std::size_t>(size.width * size.height) * density * density *
               bytesPerPixel;
    }

    std::string file;
    Size size;
    int shownBy = 0;  ///< How many holders show it; the others foresee it.
    Decoding decoding;
    /// What it was decoded at before the window changed, which stands in until `decoding` is done.
    Decoding previous;
};

// Drops the decoded picture with its last holder that shows it, unless it is worth keeping ahead.
class PictureStore::Hold {
public:
    Hold(PictureStore& store, std::shared_ptr<Entry> entry, Need need)
        : store_(store), entry_(std::move(entry)), need_(need) {
        if (need_ == Need::Shown) ++entry_->shownBy;
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() {
        if (need_ == Need::Shown && --entry_->shownBy == 0 &&
            !store_.isWorthDecodingAhead(*entry_)) {
            entry_->forget();
        }
    }

private:
    PictureStore& store_;
    std::shared_ptr<Entry> entry_;
    Need need_;
};

PictureStore::PictureStore(std::filesystem::path folder)
    : folder_(std::move(folder)), workers_(workerCount()) {}

void PictureStore::setDensity(int density) {
    if (density == density_) return;
    density_ = density;
    for (const auto& [file, held] : entries_) {
        const std::shared_ptr<Entry> entry = held.lock();
        if (!entry) continue;
        if (entry->shownBy > 0) {
            decode(*entry, true);
        } else {
            entry->forget();
        }
    }
    foreseeWhatFits();
}

void PictureStore::foreseeWhatFits() {
    for (const auto& [file, held] : entries_) {
        const std::shared_ptr<Entry> entry = held.lock();
        if (entry && entry->decoding.density != density_ && isWorthDecodingAhead(*entry)) {
            decode(*entry, false);
        }
    }
}

PictureHold PictureStore::hold(const std::string& picture, Size size, Need need) {
    const std::shared_ptr<Entry> entry = entryFor(picture, size);
    auto hold = std::make_shared<Hold>(*this, entry, need);
    const bool shown = entry->shownBy > 0;
    if (entry->decoding.density != density_ && (shown || isWorthDecodingAhead(*entry))) {
        decode(*entry, shown);
    }
    return hold;
}

std::shared_ptr<PictureStore::Entry> PictureStore::entryFor(const std::string& picture, Size size) {
    std::weak_ptr<Entry>& held = entries_[picture];
    std::shared_ptr<Entry> entry = held.lock();
    if (!entry) {
        entry = std::make_shared<Entry>(picture, size);
        held = entry;
    }
    return entry;
}

bool PictureStore::isWorthDecodingAhead(const Entry& entry) const {
    if (!isSlowToDecode(entry)) return false;
    std::size_t bytes = entry.bytesAt(density_);
    for (const auto& [file, held] : entries_) {
        const auto other = held.lock();
        if (other && other.get() != &entry) bytes += other->bytesAt(other->decoding.density);
    }
    return bytes <= foresightBudget;
}

void PictureStore::decode(Entry& entry, bool urgent) {
    if (entry.decoding.holdsPicture()) {
        entry.previous.drop();
        entry.previous = std::exchange(entry.decoding, {});
    }
    entry.decoding.drop();
    Decoding& decoding = entry.decoding;
    decoding.density = density_;
    decoding.wanted = std::make_shared<std::atomic<bool>>(true);
    auto promise = std::make_shared<std::promise<Surface>>();
    decoding.surface = promise->get_future().share();

    const int width = static_cast<int>(entry.size.width) * density_;
    const int height = static_cast<int>(entry.size.height) * density_;
    workers_.post(
        [path = fileAt(folder_ / entry.file, density_), wanted = decoding.wanted, promise, width,
         height] {
            try {
                promise->set_value(*wanted ? decodePicture(path, width, height) : Surface());
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        },
        urgent);
}

PictureStore::Decoded PictureStore::get(const std::string& picture, bool standInWillDo) {
    std::shared_ptr<Entry> entry = entries_[picture].lock();
    if (!entry) {
        // Painted without a holder, as a test may: it is kept until the frame is done.
        entry = entryFor(picture, checkPicture(folder_ / picture));
    }
    if (entry->decoding.density != density_) decode(*entry, true);
    painting_.push_back(entry);

    Decoding& decoding = entry->decoding;
    // One of fewer pixels scales up quickly; one of more would take longer to scale down than the
    // smaller picture takes to decode.
    if (standInWillDo && !decoding.isReady() && entry->previous.density < decoding.density &&
        entry->previous.holdsPicture()) {
        return {entry->previous.surface.get().get(), entry->previous.density};
    }
    try {
        cairo_surface_t* surface = decoding.surface.get().get();
        entry->previous.drop();
        return {surface, decoding.density};
    } catch (const AssetError&) {
        entry->forget();  // The file may be mended: it is read anew when next asked for.
        throw;
    }
}

void PictureStore::release(const std::string& picture) {
    const auto entry = entries_[picture].lock();
    if (entry && !isSlowToDecode(*entry)) entry->forget();
}

bool PictureStore::isSlowToDecode(const Entry& entry) const {
    const double pixels = static_cast<double>(entry.size.width) * entry.size.height * density_;
    return pixels * density_ >= slowToDecode;
}

bool PictureStore::isReady(const std::string& picture) const {
    const auto found = entries_.find(picture);
    const auto entry = found == entries_.end() ? nullptr : found->second.lock();
    return !entry || entry->decoding.isReady();
}

void PictureStore::endFrame() {
    painting_.clear();
    std::erase_if(entries_, [](const auto& entry) { return entry.second.expired(); });
    foreseeWhatFits();
}

}  // namespace wordsearch
