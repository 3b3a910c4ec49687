// The seam between the engine and the operating system.
//
// Every function a platform layer must provide is declared here, one comment each,
// so what the engine and the application ask of Linux can be read in one place.
// The implementations live under platform/linux/.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The identifier that names our folders under the XDG base directories.
inline constexpr const char* kBundleId = "com.tolvaworks.halcy";

// $XDG_DATA_HOME/<bundle id>/ (default ~/.local/share), ending with '/'. Not created.
std::string dataDirectory();

// $XDG_CACHE_HOME/<bundle id>/ (default ~/.cache), ending with '/'. Not created.
std::string cacheDirectory();

// $XDG_CONFIG_HOME/<bundle id>/ (default ~/.config), ending with '/'. Not created.
std::string configDirectory();

// The user's cache root itself ($XDG_CACHE_HOME or ~/.cache), ending with '/'.
std::string userCacheRoot();

// The application's resource folder, ending with '/': $HALCY_RESOURCES when set,
// else "Resources/" beside the running executable (a build folder), else
// "../share/halcy/" from the executable's folder (an installation) when only
// that one exists.
std::string resourceDirectory();

// Creates a folder and its missing parents; true when it exists afterwards.
bool createDirectories(const std::string& path);

// The language part of the user's first preferred language ("ja" for
// "ja_JP.UTF-8"), from LANGUAGE, LC_ALL, LC_MESSAGES or LANG, the first one
// set; "en" for the C and POSIX locales and when none is set.
std::string preferredLanguageCode();

// Starts xdg-open (or the stand-in named by $HALCY_URL_OPENER) with the URL as
// its only argument, never through a shell. Only http, https and mailto URLs
// are accepted; true when the opener started.
bool openUrl(const std::string& url);

// ---- Files and folders. Paths are UTF-8; nothing here throws. ----

// The data root ($XDG_DATA_HOME/<bundle id>, no trailing '/'); with a sub-path,
// the root, '/' and the sub-path. Creates nothing.
std::string getApplicationSupportPath(const std::string& subPath);

// The cache root ($XDG_CACHE_HOME/<bundle id>) joined the same way.
std::string getCachesPath(const std::string& subPath);

// The identifier naming our folders (kBundleId).
std::string getBundleIdentifier();

// Removes whatever is at the path, a folder with everything in it; failures are ignored.
void removeFile(const std::string& path);

// When the source exists: moves it there. A file renamed over a file replaces
// it in one step; anything else at the destination is removed first.
void moveFile(const std::string& source, const std::string& destination);

// When the source exists: copies it there (a folder with everything in it). A
// file is copied through the atomic writer, so a failed copy leaves the old
// destination whole; a folder's copy replaces what was there.
void copyFile(const std::string& source, const std::string& destination);

// True only when the path exists and is a folder.
bool isDirectory(const std::string& path);

// Opens a file that came from outside (a package to import, a picture or a
// sound the user chose) for reading, and answers its descriptor (close it), or
// -1. The open itself never waits: a FIFO, a device or a socket in a file's
// place is opened without blocking and refused, as is anything else the opened
// descriptor shows to be no regular file; `notRegular` (when given) tells that
// refusal from a file that could not be opened. A link is followed, since the
// file it leads to is what the descriptor is checked for. The descriptor that
// comes back reads in blocking mode.
int openRegularFile(const std::string& path, bool* notRegular = nullptr);

// Replaces the file through "<path>.tmp": a temporary file left by a write that
// was killed is removed first, the new bytes are flushed to disk and renamed over
// the target, so a reader sees the old or the new file, never a part. The old file
// is never removed before the new one is in place; on failure it stays and false
// is returned.
bool writeFileAtomically(const std::string& path, const char* bytes, std::size_t length);

// writeFileAtomically with the text's bytes, embedded zero bytes included.
bool writeFile(const std::string& path, const std::string& bytes);

// The names inside the folder (hidden ones too, not "." and ".."), in the file
// system's order, each in Unicode composed form (NFC); empty when unreadable.
std::vector<std::string> listDirectory(const std::string& path);

// The name in Unicode composed form (NFC): names written on macOS arrive
// decomposed. A name that is no UTF-8 comes back as its bytes.
std::string composedName(const std::string& name);

// Copies the resource `name` to the destination. False only when the resource is
// missing; with keepIfSameSize an existing destination of equal size is kept.
bool copyResourceFile(const std::string& name, const std::string& destination, bool keepIfSameSize);

// Removes every entry of the cache root; the root itself stays.
void clearCachesDirectory();

// Copies the source into the user's Pictures folder under the name, never
// replacing a file already there: when the name is taken the copy gets the next
// free one, "-2", "-3" … before the extension. Folder separators in the name are
// replaced, so the copy stays in the folder. Answers the name written, "" when
// nothing was.
std::string saveToPictures(const std::string& source, const std::string& name);

// A file name made from a title typed by the user: no folder separators, no
// control characters, no leading dots, at most 200 bytes; "untitled" when
// nothing is left.
std::string sanitizedFileName(const std::string& title);

// ---- Start-up. ----

// Creates the data and cache roots; false when either is missing afterwards.
bool initPlatform();

// Ends the run: asks the window to close, after which the application loop
// ends at its next check. What that means is set once by the process entry;
// with nothing set it does nothing.
void quitApplication();
void setQuitHandler(std::function<void()> handler);

// ---- Device and application information. ----

std::string getAppVersion();
std::string getBuildVersion();
// 36 upper-case hexadecimal digits in groups 8-4-4-4-12 from a keyed SHA-256 of
// /etc/machine-id; "" when the machine has no id.
std::string getDeviceUUID();
// The DMI product name (commas as points) with the architecture, "linux" when none.
std::string getDeviceName();
// "major.minor.patch" from VERSION_ID of /etc/os-release; "" when absent.
std::string getOsVersion();
// Whether any interface other than loopback is up; $HALCY_NETWORK ("online",
// "offline") answers instead in tests.
bool isNetworkConnected();
// The first battery's charge in 0..1; -1 without a battery.
float getBatteryLevel();
// Always 0: desktops do not turn.
int getDeviceOrientation();
// Calls the function at once with the display brightness in 0..1 (1 without a
// controllable backlight); an empty function is not called.
void getBrightness(const std::function<void(float)>& answer);
// True only where a backlight exists that this process may write.
bool canSetBrightness();
void setBrightness(float value);

// ---- Native messages and small services. ----

// One message handed from a platform thread to the engine thread.
using NativeMessage = std::map<std::string, std::string>;

// Sets the message's "command" entry and queues a copy; any thread.
void postNativeMessage(const std::string& command, NativeMessage& message);

// Who waits for the next camera image: called with the image's path and false.
void setPendingCameraRequest(std::function<void(const std::string&, bool)> delegate);

// Drains the queue on the engine thread, once per frame: "onCameraImage" goes to
// the pending camera request, everything else is dropped.
void processNativeMessages();

// openUrl, then true.
bool tryOpenUrl(const std::string& url);

// The mailto text for the recipients (joined by ","), subject and body, the
// latter two form-encoded (a space becomes "+").
std::string mailtoText(const std::vector<std::string>& recipients, const std::string& subject,
                       const std::string& body);

// Opens a new message in the user's mail program; true when the opener started.
bool sendMail(const std::vector<std::string>& recipients, const std::string& subject,
              const std::string& body);

// Puts the text on the clipboard of the application's window; nothing without one.
void copyToClipboard(const std::string& text);

// The text on the clipboard, as UTF-8; empty without a window or without text.
std::string clipboardText();

// Asks where to save a copy of the source (zenity, or $HALCY_SAVE_PANEL in tests)
// and copies it there. False when the user cancelled or the copy failed.
bool exportFileWithSavePanel(const std::string& source);

// The PostScript names of every installed font (fontconfig), one per font.
std::vector<std::string> getFontFamilies();

// Font files cannot be picked here: answers at once with "".
void pickFont(const std::function<void(const std::string&)>& answer);

// Hooks with nothing to do on the desktop; their callers and answers are fixed.
int onBackgroundThreadEnd();
void logEvent(const std::string& tag);
void setEventProperty(const std::string& key, int value);
void setEventPropertyText(const std::string& key, const std::string& value);
std::string getPlatformConfigValue(const std::string& key);
// A user property for the platform's analytics, which a desktop does not have.
void setUserProperty(const std::string& key, const std::string& value);
bool getStoreFlag();
void setFullScreen(bool fullScreen);
void getFullScreenState(const std::function<void(bool)>& answer);
bool getDisplayCornerInfo(float* radius, float* factor);
float getDisplayCornerFactor(bool topEdge);
void beginContentActivity(const std::string& contentPath);
void endContentActivity(const std::string& contentPath);
float setContentProgress(const std::string& contentPath, float progress);
float setContentScore(const std::string& contentPath, float score);
// Hands a program built for the mini robot board to the board; no board is
// reached from here, so it only writes "not implemented" to the system log.
void runMiniBoard(const std::string& hexPath);

}  // namespace platform
