// How the platform starts the game and tells it about its life.
#pragma once

namespace wordsearch {

class Application {
public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    /// The one application, which registered itself when it was made.
    static Application& instance();

    /// Called once, when there is a controller. Answers true: the game has no way to fail here.
    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;

protected:
    Application();
};

/// The start hook. The game defines it to make its Application; the platform calls it once, first
/// of all.
void startApplication();

}  // namespace wordsearch
