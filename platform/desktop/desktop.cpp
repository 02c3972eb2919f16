#include "platform/desktop/desktop.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/application.h"
#include "engine/controller.h"
#include "engine/log.h"
#include "platform/desktop/frame_beat.h"
#include "platform/desktop/input.h"
#include "platform/desktop/running_game.h"
#include "platform/desktop/window.h"
#include "platform/paint/painter.h"
#include "platform/paint/shipped_files.h"
#include "platform/paint/typeface.h"

namespace wordsearch {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr auto title = "Word Search";

// What the game was doing, for a line that says what memory ran out for: the library does not say.
const char* doing = "";

// Beside the binary in a build folder, under share/ once installed.
std::filesystem::path findAssets(const std::filesystem::path& binary) {
    const auto folder = std::filesystem::canonical(binary).parent_path();
    const auto installed = folder.parent_path() / "share" / "wordsearch";
    return std::filesystem::exists(installed) ? installed : folder / "assets";
}

// Sleeps until the next event or tick, and paints only what has changed.
class FrameLoop {
public:
    explicit FrameLoop(const std::filesystem::path& assets) : assetFolder_(assets) {}

    void run() {
        doing = "to make the main menu";
        // The main menu is made, and its pictures decoding, while the window opens.
        const SDL_Point size = video_.openingSize();
        const Size frame{static_cast<float>(size.x), static_cast<float>(size.y)};
        controller_.setView({title, frame});
        application_.launch();
        // After the menu's pictures, which the first frame waits for.
        const Job<bool> shippedFilesChecked = assets_.pictures().workers().submit<bool>(
            [folder = assetFolder_, &workers = assets_.pictures().workers()] {
                checkShippedFiles(folder, workers);
                return true;
            },
            Priority::Shown);
        if (quitRequested()) return;
        doing = "to open the window";
        window_.emplace(video_, title, size, assets_.pictures().workers());

        doing = "to show the main menu";
        lastAdvance_ = SteadyClock::now();
        paintIfDue();
        // A damaged file or a missing font must end the game before a board can be played.
        shippedFilesChecked.get();
        if (!assets_.waitForFonts([this](auto longest) { return hearWhileFontsLoad(longest); })) {
            return;
        }
        doing = "to play";
        while (!controller_.ended()) {
            paintIfDue();
            SDL_Event event;
            for (int any = waitForEvent(event); any; any = SDL_PollEvent(&event)) {
                // Time first: what an event starts must not be charged with the wait before it.
                advance();
                handle(event);
            }
            advance();
        }
    }

private:
    void advance() {
        const auto now = SteadyClock::now();
        controller_.advance(now - std::exchange(lastAdvance_, now));
    }

    /// Something has changed, or a picture that stood in can give way to the sharp one.
    bool frameOwed() { return controller_.needsPaint() || assets_.pictures().canSharpen(); }

    void paintIfDue() {
        if (!frameOwed() || !beat_.takeFrame(SteadyClock::now(), controller_.frameInterval())) {
            return;
        }
        window_->show(controller_, painter_);
        paintedSinceTrim_ = true;
        // What the frame shows first counts its time from now, when it is on the screen.
        advance();
    }

    int waitForEvent(SDL_Event& event) {
        const std::optional<Duration> rest = controller_.restTime();
        // Before a long rest, what the last frames freed goes back to the system.
        if ((!rest || *rest > controller_.frameInterval()) &&
            std::exchange(paintedSinceTrim_, false)) {
            malloc_trim(0);
        }
        const std::optional<SteadyClock::time_point> wakeAt =
            beat_.wakeAt(rest ? std::optional(lastAdvance_ + *rest) : std::nullopt, frameOwed());
        if (!wakeAt) {
            if (SDL_WaitEvent(&event) == 0) {
                throw std::runtime_error(std::string("cannot wait for events: ") + SDL_GetError());
            }
            return 1;
        }
        const auto wait = std::max(*wakeAt - SteadyClock::now(), Duration::zero());
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
        return SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds));
    }

    // The menu is on the screen, but the labels of what a tap opens wait for their font. The window
    // still hears its close button, the host's quit and the keys, with which a player leaves the
    // menu; a tap would open a screen only once the font came, long after it was made, so it
    // does nothing.
    bool hearWhileFontsLoad(std::optional<std::chrono::milliseconds> longest) {
        SDL_Event event;
        const int any = longest ? SDL_WaitEventTimeout(&event, static_cast<int>(longest->count()))
                                : SDL_WaitEvent(&event);
        for (int more = any; more; more = SDL_PollEvent(&event)) {
            advance();
            if (!isTouch(event)) handle(event);
        }
        advance();
        paintIfDue();
        return !controller_.ended();
    }

    static bool isTouch(const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: return true;
            default: return false;
        }
    }

    void handle(const SDL_Event& event) {
        window_->handle(event);
        input_.handle(event, {window_->size(), window_->hasFocus()});
        if (event.type == SDL_QUIT) controller_.end();
        if (event.type != SDL_WINDOWEVENT) return;

        switch (event.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED: application_.enterBackground(); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: application_.enterForeground(); break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: controller_.resize(window_->frameSize()); break;
            default: break;
        }
    }

    Application& application_ = Application::instance();
    // First of all: libraries that fork as SDL starts (D-Bus does) must find no other thread.
    Video video_;
    const std::filesystem::path assetFolder_;
    const Uint32 wakeEvent_ = SDL_RegisterEvents(1);
    // A picture decoded for a frame that showed stand-ins, and a font that has come, wake the loop.
    const std::function<void()> wake_ = [event = wakeEvent_] {
        SDL_Event woken{.type = event};
        SDL_PushEvent(&woken);
    };
    AssetFolder assets_{assetFolder_, wake_, wake_};
    std::optional<Window> window_;
    Painter painter_{assets_};
    Controller controller_{assets_};
    Input input_{controller_};
    SteadyClock::time_point lastAdvance_;
    FrameBeat beat_;
    bool paintedSinceTrim_ = false;
};

}  // namespace

int runOnDesktop(const std::filesystem::path& binary) noexcept {
    try {
        const RunningGame game;
        doing = "to start the game";
        // Before any thread of the game's: it is heard on standard error.
        readFontConfiguration();
        FrameLoop(findAssets(binary)).run();
        return EXIT_SUCCESS;
    } catch (const std::bad_alloc&) {
        // In words that need no memory of their own.
        std::array<char, 128> line{};
        std::snprintf(line.data(), line.size(), "out of memory %s", doing);
        logLine("error", line.data());
        return EXIT_FAILURE;
    } catch (const std::exception& failure) {
        logLine("error", failure.what());
        return EXIT_FAILURE;
    }
}

}  // namespace wordsearch
