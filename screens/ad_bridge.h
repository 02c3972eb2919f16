// Asks the Java side to load and to show an interstitial advertisement. Where there is no Java
// side, or it lacks the method, nothing happens.
#pragma once

extern "C" {
void loadAdmobJNI();
void showAdmobJNI();
}
