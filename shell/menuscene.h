// The main menu, with its help page.
#pragma once

#include "screens/screen.h"

namespace wordsearch {

class menuscene : public ScreenClass<menuscene> {
public:
    void init() override;

private:
    void keyReleased() override;

    void addPlayButton();
    static void play(Node& pressed);
    void help(Node& pressed);
};

}  // namespace wordsearch
