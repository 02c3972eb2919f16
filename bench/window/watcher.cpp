// Plays a program in its real window, as a player would, and prints what the player feels: how soon
// each tap brings the next picture, how the fades and the finish panel's slide run, how the board's
// clock keeps time, how soon a program shows its first picture, and what the game costs at rest.
// It knows the game only through the window: it reads a few small squares of it thousands of times
// a second, counts the window's updates, and sends real pointer and key events.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace wordsearch {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using Instant = SteadyClock::time_point;
using Duration = SteadyClock::duration;

// How long nothing may change before a screen counts as settled.
constexpr Duration settled = 400ms;
// How long nothing may change before the next input goes out.
constexpr Duration still = 50ms;
constexpr Duration patience = 10s;

double msBetween(Instant from, Instant to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string format(const char* pattern, auto... values) {
    std::array<char, 512> text{};
    std::snprintf(text.data(), text.size(), pattern, values...);
    return text.data();
}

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

Pixel toPixel(Point place, Size size) {
    return {static_cast<int>(std::lround(place.x * size.w / 768)),
            static_cast<int>(std::lround((1024 - place.y) * size.h / 1024))};
}

// A square of `side` design units (at least 8 pixels) around a place.
Area around(Point place, Size size, double side = 0) {
    const int w = std::max(8, static_cast<int>(side * size.w / 768));
    const int h = std::max(8, static_cast<int>(side * size.h / 1024));
    const Pixel centre = toPixel(place, size);
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

// A window that is gone, or a read past its edge: the call fails, and says so.
int ignoreError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

// A picture read from the window, valid until the next read.
class Picture {
public:
    explicit Picture(const XImage& image) : image_(image) {}
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    std::uint32_t at(int x, int y) const {
        const auto* row = reinterpret_cast<const std::uint8_t*>(image_.data) +
                          static_cast<std::ptrdiff_t>(y) * image_.bytes_per_line;
        std::uint32_t pixel = 0;
        std::copy_n(row + static_cast<std::ptrdiff_t>(x) * 4, 4,
                    reinterpret_cast<std::uint8_t*>(&pixel));
        return pixel & 0xffffff;
    }

private:
    const XImage& image_;
};

double lumaOf(std::uint32_t pixel) {
    return 0.299 * ((pixel >> 16) & 0xff) + 0.587 * ((pixel >> 8) & 0xff) + 0.114 * (pixel & 0xff);
}

// The X side: one connection, the window being played, its frames, and the fake input.
class Viewer {
public:
    Viewer() : display_(XOpenDisplay(nullptr)) {
        if (!display_) throw std::runtime_error("cannot open the display");
        XSetErrorHandler(ignoreError);
        root_ = DefaultRootWindow(display_);
        int major = 0;
        int minor = 0;
        int base = 0;
        int pixmaps = 0;
        if (!XShmQueryVersion(display_, &major, &minor, &pixmaps) ||
            !XTestQueryExtension(display_, &base, &base, &major, &minor) ||
            !XDamageQueryExtension(display_, &damageBase_, &base)) {
            throw std::runtime_error("the display lacks MIT-SHM, XTEST or DAMAGE");
        }
        // Room for a read of the whole screen.
        const auto bytes =
            static_cast<std::size_t>(DisplayWidth(display_, 0)) * DisplayHeight(display_, 0) * 4;
        shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (shm_.shmid < 0) throw std::runtime_error("no shared memory");
        shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(display_, &shm_);
        XSync(display_, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        XSelectInput(display_, root_, PropertyChangeMask);
        awaitWindowManager();
    }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;
    ~Viewer() {
        XShmDetach(display_, &shm_);
        XCloseDisplay(display_);
        shmdt(shm_.shmaddr);
    }

    // Waits for the top-level window of a process, and plays that one from now on.
    void follow(pid_t pid) {
        const Instant deadline = SteadyClock::now() + patience;
        for (;;) {
            for (const unsigned long window : property(root_, "_NET_CLIENT_LIST")) {
                const auto owner = property(window, "_NET_WM_PID");
                if (!owner.empty() && owner[0] == static_cast<unsigned long>(pid)) {
                    window_ = window;
                    damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
                    frames_.clear();
                    return;
                }
            }
            rootChanged_ = false;
            while (!rootChanged_) {
                if (!waitForEvents(deadline)) throw std::runtime_error("no window came");
            }
        }
    }

    Size size() {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window_, &attributes)) return {0, 0};
        return {attributes.width, attributes.height};
    }

    // Asks for a new size; with `home`, at the top left of the screen, where a large one fits.
    void resize(Size size, bool home) {
        if (home) {
            XMoveResizeWindow(display_, window_, 0, 0, size.w, size.h);
        } else {
            XResizeWindow(display_, window_, size.w, size.h);
        }
        XFlush(display_);
    }

    std::optional<Picture> read(const Area& area) {
        image_.reset(XShmCreateImage(display_, DefaultVisual(display_, 0), 24, ZPixmap, nullptr,
                                     &shm_, area.w, area.h));
        if (!image_ || image_->bits_per_pixel != 32)
            throw std::runtime_error("not a 24-bit display");
        image_->data = shm_.shmaddr;
        if (!XShmGetImage(display_, window_, image_.get(), area.x, area.y, AllPlanes)) return {};
        return Picture(*image_);
    }

    void moveTo(Point place) {
        const Pixel pixel = toPixel(place, size());
        int x = 0;
        int y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display_, window_, root_, pixel.x, pixel.y, &x, &y, &child);
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XFlush(display_);
    }

    // Presses or releases the left button; says when.
    Instant button(bool down) {
        XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
        XFlush(display_);
        return SteadyClock::now();
    }

    // Types a space; says when the key came up.
    Instant key() {
        const KeyCode space = XKeysymToKeycode(display_, XK_space);
        XTestFakeKeyEvent(display_, space, True, CurrentTime);
        XTestFakeKeyEvent(display_, space, False, CurrentTime);
        XFlush(display_);
        return SteadyClock::now();
    }

    // Takes in the events that have come, and says how many of the window's frames were among them.
    int drain() {
        int count = 0;
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == PropertyNotify) rootChanged_ = true;
            if (event.type != damageBase_ + XDamageNotify) continue;
            // Each drawing on the window ends with one notice that has no more to follow. The game
            // puts each frame whole, in one drawing.
            const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (notice.damage == damage_ && !notice.more) {
                const Instant now = SteadyClock::now();
                frames_.push_back(now);
                ++count;
            }
        }
        return count;
    }

    // Sleeps until events come or the deadline passes, and takes them in. False once it has passed.
    bool waitForEvents(Instant deadline) {
        if (drain() > 0) return true;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left <= 0ms) return false;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
        drain();
        return true;
    }

    // Waits until the window has shown no frame for `quiet`, counted from now at the earliest.
    void awaitStill(Duration quiet = still) {
        const Instant from = SteadyClock::now();
        drain();
        for (;;) {
            const Instant calm = std::max(from, frames_.empty() ? from : frames_.back()) + quiet;
            if (SteadyClock::now() >= calm) return;
            if (SteadyClock::now() - from > patience)
                throw std::runtime_error("the window never rests");
            waitForEvents(calm);
        }
    }

    // Waits the whole span, and says how many frames came in it.
    int countFrames(Duration span) {
        const Instant end = SteadyClock::now() + span;
        drain();
        const std::size_t before = frames_.size();
        while (waitForEvents(end)) {
        }
        return static_cast<int>(frames_.size() - before);
    }

    const std::vector<Instant>& frames() const { return frames_; }

private:
    struct ImageDeleter {
        void operator()(XImage* image) const { XDestroyImage(image); }
    };

    std::vector<unsigned long> property(::Window window, const char* name) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long rest = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        const Atom atom = XInternAtom(display_, name, False);
        if (XGetWindowProperty(display_, window, atom, 0, 1024, False, AnyPropertyType, &type,
                               &format, &count, &rest, &data) == Success &&
            data && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        if (data) XFree(data);
        return values;
    }

    void awaitWindowManager() {
        const Instant deadline = SteadyClock::now() + patience;
        while (property(root_, "_NET_SUPPORTING_WM_CHECK").empty()) {
            if (!waitForEvents(deadline)) throw std::runtime_error("no window manager came");
        }
    }

    Display* display_;
    ::Window root_ = 0;
    ::Window window_ = 0;
    Damage damage_ = 0;
    int damageBase_ = 0;
    bool rootChanged_ = false;
    XShmSegmentInfo shm_{};
    std::unique_ptr<XImage, ImageDeleter> image_;
    std::vector<Instant> frames_;
};

// A small square of the window, and when it last began to show something new.
struct Probe {
    Area area;
    std::uint64_t shows = 0;  // A hash of its pixels; 0 while it cannot be read.
    Instant since;
    bool changed = false;
};

struct Look {
    std::uint64_t hash = 0;
    double luma = 0;
};

Look look(Viewer& viewer, const Area& area) {
    const auto picture = viewer.read(area);
    if (!picture) return {};
    Look seen{14695981039346656037ULL, 0};
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            const std::uint32_t pixel = picture->at(x, y);
            seen.hash = (seen.hash ^ pixel) * 1099511628211ULL;
            seen.luma += lumaOf(pixel);
        }
    }
    seen.luma /= picture->width() * picture->height();
    return seen;
}

std::vector<std::uint64_t> hashesOf(Viewer& viewer, const std::vector<Area>& areas) {
    std::vector<std::uint64_t> hashes;
    hashes.reserve(areas.size());
    for (const Area& area : areas) hashes.push_back(look(viewer, area).hash);
    return hashes;
}

// Reads its probes over and over, and says when the picture they see arrived.
class Watch {
public:
    Watch(Viewer& viewer, const std::vector<Area>& areas) : viewer_(viewer) {
        for (const Area& area : areas) {
            probes_.push_back({area, look(viewer_, area).hash, SteadyClock::now(), false});
        }
    }

    // Reads every probe once; says whether any shows something new.
    bool sweep() {
        bool any = false;
        for (Probe& probe : probes_) {
            const std::uint64_t seen = look(viewer_, probe.area).hash;
            if (seen == probe.shows) continue;
            probe = {probe.area, seen, SteadyClock::now(), true};
            any = true;
        }
        return any;
    }

    // Reads until neither a probe nor the window has changed for a while, calling `onFrame` as each
    // frame comes. With `expectChange`, the screen is not settled before a probe has changed.
    void settle(Instant from, bool expectChange, const std::function<void(Instant)>& onFrame = {}) {
        Instant lastChange = from;
        bool changed = false;
        for (;;) {
            const Instant now = SteadyClock::now();
            if (sweep()) {
                lastChange = now;
                changed = true;
            }
            for (int count = viewer_.drain(); count > 0; --count) {
                if (onFrame) onFrame(*(viewer_.frames().end() - count));
            }
            const auto& frames = viewer_.frames();
            const Instant lastFrame = frames.empty() ? from : std::max(from, frames.back());
            if ((changed || !expectChange) && now - std::max(lastChange, lastFrame) >= settled) {
                return;
            }
            if (now - from > patience) throw std::runtime_error("the window never settled");
        }
    }

    // The earliest time from which every probe has shown what it shows now.
    Instant arrival(Instant from) const {
        Instant last = from;
        for (const Probe& probe : probes_) {
            if (probe.changed) last = std::max(last, probe.since);
        }
        return last;
    }

    std::vector<std::uint64_t> hashes() const {
        std::vector<std::uint64_t> hashes;
        for (const Probe& probe : probes_) hashes.push_back(probe.shows);
        return hashes;
    }

private:
    Viewer& viewer_;
    std::vector<Probe> probes_;
};

// The squares read on every screen: away from the board's clock, spread over the window.
const std::vector<Point> everywhere{{96, 120},  {384, 120}, {672, 120}, {96, 330},
                                    {384, 330}, {672, 330}, {96, 560},  {384, 560},
                                    {672, 560}, {96, 800},  {384, 800}, {672, 800}};
// Those of them clear of the finish panel's sliding buttons.
const std::vector<Point> besideSlide{{96, 120}, {672, 120}, {96, 330},  {672, 330},
                                     {96, 560}, {96, 800},  {384, 800}, {672, 800}};

std::vector<Area> areasOf(const std::vector<Point>& places, Size size) {
    std::vector<Area> areas;
    areas.reserve(places.size());
    for (const Point& place : places) areas.push_back(around(place, size));
    return areas;
}

// A process of ours, ended by its id.
class Child {
public:
    Child(const std::vector<std::string>& command, const std::string& log)
        : started_(SteadyClock::now()) {
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("cannot fork");
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
            std::vector<char*> argv;
            argv.reserve(command.size() + 1);
            for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        exit_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (!ended(0ms)) stop();
        close(exit_);
    }

    pid_t pid() const { return pid_; }
    Instant started() const { return started_; }

    bool ended(std::chrono::milliseconds within) {
        if (reaped_) return true;
        pollfd gone{exit_, POLLIN, 0};
        if (poll(&gone, 1, static_cast<int>(within.count())) <= 0) return false;
        waitpid(pid_, nullptr, 0);
        return reaped_ = true;
    }

    void stop() {
        kill(pid_, SIGTERM);
        if (!ended(5000ms)) kill(pid_, SIGKILL);
        ended(5000ms);
    }

private:
    pid_t pid_;
    int exit_;
    bool reaped_ = false;
    Instant started_;
};

// Each measure's values over the rounds, in the order they were first taken.
class Results {
public:
    void add(const std::string& name, double value) { series(name).push_back(value); }
    std::vector<double>& series(const std::string& name) {
        auto found = std::find_if(series_.begin(), series_.end(),
                                  [&](const auto& entry) { return entry.first == name; });
        if (found == series_.end()) return series_.emplace_back(name, std::vector<double>{}).second;
        return found->second;
    }
    std::vector<double> values(const std::string& name) const {
        for (const auto& [named, values] : series_) {
            if (named == name) return values;
        }
        return {};
    }
    std::vector<std::string> names(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& [name, values] : series_) {
            if (name.starts_with(prefix)) found.push_back(name);
        }
        return found;
    }
    std::map<std::string, std::string> frameTimes;  // of each fade, in its first round
    std::set<std::string> oddities;

private:
    std::vector<std::pair<std::string, std::vector<double>>> series_;
};

double median(std::vector<double> values) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The places of the game, in design units.
namespace places {
constexpr Point menuPlay{384, 465.45};
constexpr Point menuHelp{384, 341.3};
constexpr Point helpPlay{384, 465.45};
constexpr std::array<Point, 3> difficulty{{{384, 731.4}, {384, 602.4}, {384, 465.45}}};
constexpr Point levelOne{384, 764.2};
constexpr std::array<Point, 3> boardMenu{{{384, 957}, {384, 975.2}, {384, 991.3}}};
constexpr Point easySeconds{274.3, 957};

// Where the finish panel's buttons slide from and to.
struct Slide {
    const char* name;
    Point from;
    Point to;
};
constexpr std::array<Slide, 3> slides{{{"next level", {384, 20.5}, {387.2, 532.5}},
                                       {"replay", {768, 532.5}, {387.2, 414.3}},
                                       {"menu", {384, 20.5}, {387.2, 290}}}};

// The eight words of easy level 1, each from its first letter to its last.
constexpr std::array<std::array<Point, 3>, 8> easyOneWords{{
    {{{128, 813}, {256, 813}, {384, 813}}},  // CAT
    {{{256, 706}, {384, 706}, {512, 706}}},  // WAY
    {{{384, 602}, {512, 602}, {640, 602}}},  // SEA
    {{{256, 497}, {384, 497}, {512, 497}}},  // MAT
    {{{128, 394}, {256, 394}, {384, 394}}},  // MUD
    {{{640, 602}, {640, 706}, {640, 813}}},  // ANT
    {{{128, 706}, {128, 602}, {128, 497}}},  // SUN
    {{{384, 394}, {512, 394}, {640, 394}}},  // DOT
}};
}  // namespace places

const std::array<std::string, 3> difficulties{"easy", "medium", "hard"};

// The colours along a sliding button's path, a pixel apart, the path drawn on past both its ends.
class Track {
public:
    static constexpr double reach = 60;  // design units past each end
    static constexpr double half = 40;   // of the stretch around the end that is looked for

    Track(const places::Slide& slide, Size size) : size_(size) {
        const double dx = slide.to.x - slide.from.x;
        const double dy = slide.to.y - slide.from.y;
        const double length = std::hypot(dx, dy);
        start_ = {slide.from.x - dx / length * reach, slide.from.y - dy / length * reach};
        end_ = {slide.to.x + dx / length * reach, slide.to.y + dy / length * reach};
        const Pixel a = toPixel(start_, size);
        const Pixel b = toPixel(end_, size);
        count_ = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1;
        arrive_ =
            static_cast<int>(std::lround((count_ - 1) * (length + reach) / (length + 2 * reach)));
        width_ = static_cast<int>(std::lround((count_ - 1) * half / (length + 2 * reach)));
        for (int i = 0; i < count_; ++i) pixels_.push_back(toPixel(at(i), size));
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

    // Colours along the path; -1 where it is off the window.
    std::vector<std::int64_t> read(Viewer& viewer) const {
        std::vector<std::int64_t> colours(count_, -1);
        const auto picture = viewer.read(box_);
        if (!picture) return colours;
        for (int i = 0; i < count_; ++i) {
            if (inside(pixels_[i]))
                colours[i] = picture->at(pixels_[i].x - box_.x, pixels_[i].y - box_.y);
        }
        return colours;
    }

    // Where, along the path, the stretch around its end in `last` stands in `now`; none when no
    // place matches well, as when another button covers this one.
    std::optional<double> find(const std::vector<std::int64_t>& now,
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
            cost /= compared;
            if (cost < best) {
                best = cost;
                bestAt = at;
            }
        }
        if (best > 24) return {};
        return bestAt;
    }

    Point at(double index) const {
        const double along = index / (count_ - 1);
        return {start_.x + (end_.x - start_.x) * along, start_.y + (end_.y - start_.y) * along};
    }
    int arrive() const { return arrive_; }

private:
    bool inside(Pixel p) const { return p.x >= 0 && p.y >= 0 && p.x < size_.w && p.y < size_.h; }

    static double difference(std::int64_t a, std::int64_t b) {
        double sum = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            sum += std::abs(static_cast<double>(((a >> shift) & 0xff) - ((b >> shift) & 0xff)));
        }
        return sum / 3;
    }

    Size size_;
    Point start_{};
    Point end_{};
    int count_ = 0;
    int arrive_ = 0;
    int width_ = 0;
    std::vector<Pixel> pixels_;
    Area box_{};
};

struct Options {
    std::string game;
    std::string bare;
    std::vector<std::string> pictures;
    std::string gtk;
    std::string log = "/dev/null";  // where the programs' own output goes
    int rounds = 5;
    Duration idle = 10s;
};

std::vector<unsigned long> procFields(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::vector<unsigned long> fields;
    std::string field;
    while (rest >> field) fields.push_back(std::strtoul(field.c_str(), nullptr, 10));
    return fields;  // From the state on: utime and stime are the 12th and 13th.
}

double cpuSeconds(pid_t pid) {
    const auto fields = procFields(pid);
    if (fields.size() < 13) return NAN;
    return static_cast<double>(fields[11] + fields[12]) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double residentMiB(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("VmRSS:")) return std::strtod(line.c_str() + 6, nullptr) / 1024;
    }
    return NAN;
}

// One fresh game at one size, played through every kind of screen change, twice.
class Round {
public:
    Round(Viewer& viewer, Results& results, const Options& options, Size size)
        : viewer_(viewer), results_(results), options_(options), size_(size) {}

    void play() {
        Child game({options_.game}, options_.log);
        pid_ = game.pid();
        viewer_.follow(pid_);
        Watch(viewer_, areasOf(everywhere, viewer_.size())).settle(game.started(), false);
        if (viewer_.size() != size_) resizeTo(size_, true);
        grow();

        try {
            tour(true);
            tour(false);
        } catch (const std::runtime_error& failure) {
            throw std::runtime_error(step_ + " at " + size_.name() + ": " + failure.what());
        }
        viewer_.awaitStill();
        viewer_.key();
        if (!game.ended(3000ms))
            results_.oddities.insert("a key on the main menu did not end the game");
    }

private:
    // Every kind of screen change, from the main menu back to it. The first time, also what the
    // game costs at rest.
    void tour(bool first) {
        toEasyBoard(true);
        solve();
        tap(places::slides[0].to, "finish panel->next level");
        fade("easy board->level select", "0.2 s");
        fade("level select->menu", "0.1 s");
        toBoard(1);
        tap(places::boardMenu[1], "medium board->menu");
        toBoard(2);
        if (first) {
            results_.add(key("memory on hard board 1"), residentMiB(pid_));
            idle("hard board 1");
        }
        tap(places::boardMenu[2], "hard board->menu");
        if (first) idle("main menu");
        toEasyBoard(false);
        solve();
        tap(places::slides[1].to, "finish panel->replay");
        solve();
        tap(places::slides[2].to, "finish panel->menu");
    }

    std::string key(const std::string& what) const { return what + " " + size_.name(); }

    // Whether this change is the first of its kind in this game.
    std::string visit(const std::string& change) {
        return seen_.insert(change).second ? ", first visit" : ", later";
    }

    void resizeTo(Size size, bool home) {
        viewer_.resize(size, home);
        Watch(viewer_, areasOf(everywhere, size)).settle(SteadyClock::now(), true);
        if (viewer_.size() != size) {
            throw std::runtime_error("the window is " + viewer_.size().name() + ", not " +
                                     size.name());
        }
    }

    // A window grown by a few per cent: from the request to its first frame at the new size, which
    // the game paints whole, and to the picture that it settles on.
    void grow() {
        const Size larger = size_.w == 768 ? Size{800, 1066} : Size{1580, 2106};
        viewer_.awaitStill();
        Watch watch(viewer_, areasOf(everywhere, larger));
        const Instant asked = SteadyClock::now();
        viewer_.resize(larger, false);
        std::optional<Instant> firstFrame;
        watch.settle(asked, true, [&](Instant at) {
            if (!firstFrame && viewer_.size() == larger) firstFrame = at;
        });
        if (viewer_.size() != larger) throw std::runtime_error("the window did not grow");
        const std::string name = "grow " + size_.name() + "->" + larger.name();
        results_.add(name + ", request to its first frame", msBetween(asked, firstFrame.value()));
        results_.add(name + ", request to whole picture", msBetween(asked, watch.arrival(asked)));
        resizeTo(size_, false);
    }

    // Clicks a place, and notes how long from the release until the next screen's whole picture.
    // Returns when that picture arrived.
    Instant tap(Point place, const std::string& change) {
        step_ = "tap " + change;
        viewer_.moveTo(place);
        viewer_.awaitStill();
        viewer_.button(true);
        viewer_.awaitStill();
        Watch watch(viewer_, areasOf(everywhere, size_));
        const Instant released = viewer_.button(false);
        watch.settle(released, true);
        const Instant arrived = watch.arrival(released);
        results_.add(key("tap " + change) + visit(change), msBetween(released, arrived));
        return arrived;
    }

    void toEasyBoard(bool viaHelp) {
        if (viaHelp) {
            tap(places::menuHelp, "menu->help");
            tap(places::helpPlay, "help->level select");
        } else {
            tap(places::menuPlay, "menu->level select");
        }
        tap(places::difficulty[0], "level select->easy panel");
        const bool first = !seen_.contains("easy panel->easy 1");
        const Instant shown = tap(places::levelOne, "easy panel->easy 1");
        if (first) clockSecond(shown);
    }

    void toBoard(int difficulty) {
        const std::string& name = difficulties[difficulty];
        tap(places::menuPlay, "menu->level select");
        tap(places::difficulty[difficulty], "level select->" + name + " panel");
        tap(places::levelOne, name + " panel->" + name + " 1");
    }

    // The clock's first second: from the board's first picture to "01", less the tick that shows
    // "00" again.
    void clockSecond(Instant shown) {
        step_ = "the clock";
        Watch clock(viewer_, {around(places::easySeconds, size_, 40)});
        const Instant deadline = shown + 5s;
        while (!clock.sweep()) {
            if (SteadyClock::now() > deadline) throw std::runtime_error("the clock did not move");
        }
        results_.add(key("clock's first second"), msBetween(shown, clock.arrival(shown)) - 1000);
    }

    // Drags across each word of easy level 1; the last release brings the finish panel.
    void solve() {
        step_ = "solving easy 1";
        const std::string visited = visit("finish panel");
        for (std::size_t word = 0; word < places::easyOneWords.size(); ++word) {
            const auto& letters = places::easyOneWords[word];
            viewer_.moveTo({letters[0].x - 5, letters[0].y});
            viewer_.awaitStill();
            viewer_.button(true);
            // The finger rests before it slides, as a player's does: the game sometimes loses a
            // whole drag whose moves come at once after the press.
            viewer_.awaitStill();
            Point at{letters[0].x - 5, letters[0].y};
            for (const Point& letter : letters) {
                for (int step = 1; step <= 8; ++step) {
                    viewer_.moveTo(
                        {at.x + (letter.x - at.x) * step / 8, at.y + (letter.y - at.y) * step / 8});
                }
                at = letter;
            }
            viewer_.awaitStill();
            if (word + 1 < places::easyOneWords.size()) {
                viewer_.button(false);
                continue;
            }
            finish(visited);
        }
    }

    // The last release: how soon the finish panel shows, and how its buttons slide in.
    void finish(const std::string& visited) {
        const auto beside = areasOf(besideSlide, size_);
        std::vector<Track> tracks;
        tracks.reserve(places::slides.size());
        for (const auto& slide : places::slides) tracks.emplace_back(slide, size_);
        struct Frame {
            Instant at;
            std::vector<std::uint64_t> beside;
            std::vector<std::vector<std::int64_t>> paths;
        };
        auto take = [&](Instant at) {
            Frame frame{at, hashesOf(viewer_, beside), {}};
            for (const Track& track : tracks) frame.paths.push_back(track.read(viewer_));
            return frame;
        };

        std::vector<Frame> frames;
        Watch watch(viewer_, beside);
        const Instant released = viewer_.button(false);
        watch.settle(released, true, [&](Instant at) { frames.push_back(take(at)); });
        const Frame last = take(SteadyClock::now());
        // The panel's frames: from the first that shows it beside the buttons' paths.
        frames.erase(frames.begin(),
                     std::find_if(frames.begin(), frames.end(),
                                  [&](const Frame& f) { return f.beside == last.beside; }));
        if (frames.empty()) throw std::runtime_error("no frame showed the finish panel");
        results_.add(key("last release to finish panel") + visited,
                     msBetween(released, frames[0].at));

        // Where along its path each button stands in each frame, if no other covers it.
        std::vector<std::vector<std::optional<double>>> where(frames.size());
        for (std::size_t frame = 0; frame < frames.size(); ++frame) {
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                where[frame].push_back(tracks[i].find(frames[frame].paths[i], last.paths[i]));
            }
        }
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const std::string name = key(std::string("slide ") + places::slides[i].name);
            results_.series(name + " x");
            if (!where[0][i]) continue;
            const Point start = tracks[i].at(*where[0][i]);
            results_.add(name + " x", start.x);
            results_.add(name + " y", start.y);
        }
        auto placed = [&](std::size_t frame) {
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                const auto& at = where[frame][i];
                if (!at || std::abs(*at - tracks[i].arrive()) > 1) return false;
            }
            return true;
        };
        std::size_t arrived = frames.size();
        while (arrived > 0 && placed(arrived - 1)) --arrived;
        if (arrived == frames.size()) throw std::runtime_error("the buttons never came to rest");
        double step = 0;
        double gap = 0;
        for (std::size_t frame = 1; frame <= arrived; ++frame) {
            gap = std::max(gap, msBetween(frames[frame - 1].at, frames[frame].at));
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                if (!where[frame][i] || !where[frame - 1][i]) continue;
                const Point a = tracks[i].at(*where[frame - 1][i]);
                const Point b = tracks[i].at(*where[frame][i]);
                step = std::max(step, std::hypot(b.x - a.x, b.y - a.y));
            }
        }
        results_.add(key("slide arrives"), msBetween(frames[0].at, frames[arrived].at));
        results_.add(key("slide frames"), static_cast<double>(arrived + 1));
        results_.add(key("slide largest step"), step);
        results_.add(key("slide longest gap"), gap);
    }

    // A key on a screen that fades to the next: each frame, the darkest, the end.
    void fade(const std::string& change, const std::string& length) {
        step_ = "fade " + change;
        const auto areas = areasOf(everywhere, size_);
        viewer_.awaitStill();
        struct Frame {
            Instant at;
            std::vector<std::uint64_t> hashes;
            double luma = 0;
        };
        std::vector<Frame> frames;
        Watch watch(viewer_, areas);
        const Instant released = viewer_.key();
        watch.settle(released, true, [&](Instant at) {
            Frame& frame = frames.emplace_back(Frame{at, {}, 0});
            for (const Area& area : areas) {
                const Look seen = look(viewer_, area);
                frame.hashes.push_back(seen.hash);
                frame.luma += seen.luma / static_cast<double>(areas.size());
            }
        });
        auto end = std::find_if(frames.begin(), frames.end(),
                                [&](const Frame& frame) { return frame.hashes == watch.hashes(); });
        if (end == frames.end()) throw std::runtime_error("no frame showed the end of the fade");
        ++end;
        const auto darkest = std::min_element(
            frames.begin(), end, [](const Frame& a, const Frame& b) { return a.luma < b.luma; });
        const std::string name =
            key("fade " + change + " (" + length + ")") + visit("fade " + change);
        results_.add(name + " frames", static_cast<double>(end - frames.begin()));
        results_.add(name + " darkest", msBetween(released, darkest->at));
        results_.add(name + " done", msBetween(released, (end - 1)->at));
        if (!results_.frameTimes.contains(name)) {
            std::string times;
            for (auto frame = frames.begin(); frame != end; ++frame) {
                times += format(" %.1f", msBetween(released, frame->at));
            }
            results_.frameTimes[name] = times;
        }
    }

    // Left alone: the frames it shows, and the processor time it takes.
    void idle(const std::string& screen) {
        viewer_.awaitStill();
        const double before = cpuSeconds(pid_);
        const Instant from = SteadyClock::now();
        const int frames = viewer_.countFrames(options_.idle);
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - from).count();
        results_.add(key("idle on " + screen) + " frames", frames);
        results_.add(key("idle on " + screen) + " cpu",
                     (cpuSeconds(pid_) - before) / seconds * 100);
    }

    Viewer& viewer_;
    Results& results_;
    const Options& options_;
    Size size_;
    pid_t pid_ = 0;
    std::set<std::string> seen_;
    std::string step_ = "the start";
};

// From the start of a program to its window's whole first picture, and the window's size.
std::pair<double, Size> firstPicture(Viewer& viewer, const std::vector<std::string>& command,
                                     const std::string& log) {
    Child program(command, log);
    viewer.follow(program.pid());
    const Instant found = SteadyClock::now();
    const Size size = viewer.size();
    Watch watch(viewer, areasOf(everywhere, size));
    watch.settle(found, false);
    const double taken = msBetween(program.started(), watch.arrival(found));
    program.stop();
    return {taken, size};
}

// Prints one line for each figure, with the medians of its values.
class Printer {
public:
    explicit Printer(const Results& results) : results_(results) {}

    std::string value(const std::string& name, const char* pattern) {
        const auto values = results_.values(name);
        count_ = std::max(count_, values.size());
        return values.empty() ? "none" : format(pattern, median(values));
    }

    void line(const std::string& text, const std::string& after = "") {
        std::printf("%s (median of %zu)%s\n", text.c_str(), count_, after.c_str());
        std::fflush(stdout);
        count_ = 0;
    }

    void size(Size size, Duration idle) {
        const std::string at = " " + size.name();
        // Each change's first visit, then its later ones.
        for (const std::string& first : results_.names("tap ")) {
            if (!first.ends_with(at + ", first visit")) continue;
            const std::string later = first.substr(0, first.rfind(',')) + ", later";
            for (const std::string& name : {first, later}) {
                if (!results_.values(name).empty()) line(name + ": " + value(name, "%.1f ms"));
            }
        }
        for (const std::string& name : results_.names("last release to finish panel" + at)) {
            line(name + ", to its first frame: " + value(name, "%.1f ms"));
        }
        for (const std::string& name : results_.names("grow " + size.name())) {
            line(name + ": " + value(name, "%.1f ms"));
        }
        for (const std::string& name : results_.names("fade ")) {
            if (!name.ends_with(" frames") || name.find(at + ",") == std::string::npos) continue;
            const std::string fade = name.substr(0, name.size() - 7);
            line(fade + ": " + value(name, "%.0f frames") + ", darkest at " +
                     value(fade + " darkest", "%.1f ms") + ", done at " +
                     value(fade + " done", "%.1f ms"),
                 "; in the first round, frames at" + results_.frameTimes.at(fade) + " ms");
        }
        std::string start = "slide" + at + ", first frame:";
        for (const auto& slide : places::slides) {
            const std::string name = "slide " + std::string(slide.name) + at;
            start += std::string(" ") + slide.name;
            start += results_.values(name + " x").empty()
                         ? " hidden"
                         : " at (" + value(name + " x", "%.1f") + ", " +
                               value(name + " y", "%.1f") + ")";
        }
        line(start);
        line("slide" + at + ": all in place after " + value("slide arrives" + at, "%.1f ms") +
             ", " + value("slide frames" + at, "%.0f frames") + ", largest step " +
             value("slide largest step" + at, "%.1f units") + ", longest gap between frames " +
             value("slide longest gap" + at, "%.1f ms"));
        line("clock's first second" + at + ": " + value("clock's first second" + at, "%.1f ms") +
             " (from the board's first picture to \"01\", less 1 s)");
        line("memory on hard board 1" + at +
             ", after every kind of screen: " + value("memory on hard board 1" + at, "%.1f MiB"));
        const double seconds = std::chrono::duration<double>(idle).count();
        for (const char* screen : {"hard board 1", "main menu"}) {
            const std::string name = "idle on " + std::string(screen) + at;
            line(name + format(" for %.0f s: ", seconds) + value(name + " frames", "%.0f frames") +
                 ", " + value(name + " cpu", "%.2f %% of a core"));
        }
    }

private:
    const Results& results_;
    std::size_t count_ = 0;
};

void run(const Options& options) {
    Viewer viewer;
    Results results;
    Printer printer(results);

    // Start-up, each program in turn.
    std::vector<std::pair<std::string, std::vector<std::string>>> programs{
        {"the game", {options.game}}};
    for (const std::string& picture : options.pictures) {
        programs.push_back({"bare SDL+Cairo peer", {options.bare, picture}});
    }
    if (!options.gtk.empty()) programs.push_back({"GTK puzzle " + options.gtk, {options.gtk}});
    std::vector<std::string> names;
    for (int round = 0; round < options.rounds; ++round) {
        for (const auto& [what, command] : programs) {
            const auto [taken, size] = firstPicture(viewer, command, options.log);
            const std::string name = "start to first picture, " + what + " " + size.name();
            if (round == 0) names.push_back(name);
            results.add(name, taken);
        }
    }
    for (const std::string& name : names)
        printer.line(name + ": " + printer.value(name, "%.1f ms"));

    for (const Size size : {Size{768, 1024}, Size{1536, 2048}}) {
        for (int round = 0; round < options.rounds; ++round) {
            std::fprintf(stderr, "round %d of %d at %s\n", round + 1, options.rounds,
                         size.name().c_str());
            Round(viewer, results, options, size).play();
        }
        printer.size(size, options.idle);
    }
    for (const std::string& oddity : results.oddities) std::printf("odd: %s\n", oddity.c_str());
}

}  // namespace
}  // namespace wordsearch

int main(int argc, char** argv) {
    wordsearch::Options options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    bool understood = true;
    for (std::size_t i = 0; i < args.size() && understood; ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--quick") {
            options.rounds = 1;
            options.idle = std::chrono::seconds(3);
        } else if (args[i] == "--game" && hasValue) {
            options.game = args[++i];
        } else if (args[i] == "--bare" && hasValue) {
            options.bare = args[++i];
        } else if (args[i] == "--picture" && hasValue) {
            options.pictures.push_back(args[++i]);
        } else if (args[i] == "--gtk" && hasValue) {
            options.gtk = args[++i];
        } else if (args[i] == "--log" && hasValue) {
            options.log = args[++i];
        } else {
            understood = false;
        }
    }
    if (!understood || options.game.empty()) {
        std::fprintf(stderr,
                     "usage: window_watcher [--quick] --game GAME [--bare BARE --picture PNG...] "
                     "[--gtk PROGRAM] [--log FILE]\n");
        return 2;
    }
    try {
        wordsearch::run(options);
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "window_watcher: %s\n", failure.what());
        return EXIT_FAILURE;
    }
}
