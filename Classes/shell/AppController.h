// The development actions of the application: the developer settings page,
// the language menu, the teacher mode, the tuning dialog, the scripts
// canvas's lattice and a screen capture into the Pictures folder. The
// desktop shows no menu bar, so nothing binds them by default; developers
// reach them from their own tools.
// Main thread only.
#pragma once

#include <functional>
#include <string>

class AppController {
 public:
  // The developer settings page is pushed over the running screen.
  static void onDevMenu();
  // The running screen (when it is one of ours) opens its language menu.
  static void onLanguageMenu();
  // The settings' teacher mode flips between 0 and 2 (not saved), the current
  // user takes the highest role it may have, and the running screen is built
  // again.
  static void onTeacherModeMenu();
  // The running screen (when it is one of ours) opens its tuning dialog.
  static void onTuningMenu();
  // The program editor (when one exists) shows or hides the scripts canvas's lattice.
  static void onProgramLatticeMenu();
  // The next frame, as "<title>.png" in the Pictures folder: the running
  // screen's title, or "screen" when no screen of ours runs. `done` hears the
  // name written, "" when nothing was.
  static void onScreenCaptureMenu(const std::function<void(const std::string&)>& done = nullptr);
};
