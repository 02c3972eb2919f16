// The start hook, and the application delegate that sets up the view, gives the boards their ways
// back to the menus, and shows the main menu.
#include "engine/application.h"
#include "engine/controller.h"
#include "engine/log.h"
#include "screens/ways_back.h"
#include "shell/levels.h"
#include "shell/menuscene.h"

namespace wordsearch {
namespace {

constexpr Duration frameInterval = Duration(std::chrono::seconds(1)) / 60;

class AppDelegate : private Application {
    bool launch() override {
        Controller& controller = Controller::instance();
        if (!controller.view()) controller.setView({"My Game", designSize});

        View& view = *controller.view();
        view.designSize = designSize;
        logDebug("screen width: %f", view.frameSize.width);
        logDebug("screen height: %f", view.frameSize.height);

        // The menus have no labels, so a missing font would otherwise show only at the first board.
        controller.assets().loadFont(labelTypeface);

        controller.setFrameInterval(frameInterval);
        // The boards lie below the menus, and reach them only this way.
        setWaysBack({.mainMenu = menuscene::scene, .levelSelect = levels::scene});
        controller.runScene(menuscene::scene());
        return true;
    }

    void enterBackground() override { Controller::instance().stopFrameLoop(); }
    void enterForeground() override { Controller::instance().startFrameLoop(); }
};

}  // namespace

void startApplication() {
    logLine("main", __func__);
    static AppDelegate delegate;
}

}  // namespace wordsearch
