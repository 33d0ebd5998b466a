#pragma once
// The gallery: fixed-seed pictures of the game for looking at its looks side by side, one PNG
// each in a folder: every map in play with its zombies (the bot playing, the player unhurt), a
// kill, the main menu, the level selection and the arsenal. Each picture is its own run of the
// game, drawn off screen at 1280x720 on fresh progress in the folder, so the player's saved
// progress is never read or written.
#include <atomic>
#include <string>

#include "app/CommandLine.h"

namespace ql {

// Writes the pictures into options.gallery (made if missing); the seed is options.seed. The exit
// code: 0 when every picture was written.
int writeGallery(const CommandLine& options, const std::atomic<bool>* stop);

}  // namespace ql
