#pragma once
// The game's sounds: the guns' shots, the zombies' voices, the feedback sounds and each map's
// music, as presets for the platform's synthesizers. The table registers itself in the clip
// catalogue at start-up, so every clip library knows these names.

namespace ql {

// True once the table is in the catalogue.
extern const bool kGameSoundsRegistered;

}  // namespace ql
