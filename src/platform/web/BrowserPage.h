#pragma once
// The page the game runs in, where it is built for the browser: its address's parameters, the
// browser's frame loop, the persistent storage under the data folder, and the page being hidden
// or closed. Everything browser-side stays behind this header; on the desktop the calls do
// nothing (and the frame loop is the program's own).
#include <functional>
#include <string>

namespace ql::browser {

// True in the browser build.
bool inBrowser();

// The address's query, without its "?" (empty on the desktop).
std::string pageQuery();

// Hands the program's loop to the browser: `frame` runs once per animation frame (or, when
// `asFastAsPossible`, as often as the page allows while staying responsive) until it answers
// false; then `done` runs once. Returns at once; the program's main may return after it.
void runFrames(std::function<bool()> frame, std::function<void()> done, bool asFastAsPossible);

// Tells the page that the run is over, with the program's exit code.
void announceEnd(int code);

// Where saved progress lives: a folder kept in the browser's persistent storage.
std::string dataDir();
// Empty when the browser keeps the data folder; else why it cannot (private browsing, refused,
// no room), as the page found out at start.
std::string storageProblem();
// Writes the data folder through to the browser's storage: at once when `now`, else at most a
// few times a second (calls in between are folded into the next write).
void saveStorage(bool now);

// `onHidden` runs when the page is hidden or closed (tab switched, phone locked, page left),
// `onShown` when it is back. Set once.
void onVisibility(std::function<void()> onHidden, std::function<void()> onShown);

// Answers the page's automated tests (Module.qlProbe(request) in the page). Set once.
void setProbe(std::function<std::string(const std::string&)> probe);

// The page's main pointer is a finger (a phone or tablet); false on the desktop.
bool touchScreen();

// The page holds the mouse pointer (pointer lock); false on the desktop.
bool pointerLocked();

// The density of the screen's pixels, and the page's size in CSS pixels (1 and 0 x 0 on the
// desktop).
double devicePixelRatio();
void pageSize(int& width, int& height);

}  // namespace ql::browser
