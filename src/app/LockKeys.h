#pragma once

#include <optional>

// The keyboard lock keys the status bar shows.
enum class LockKey { Caps, Num, Scroll };

// Whether a lock key is on, or nothing where the platform does not tell us.
// On X11 the answer is the X keyboard extension's indicator of the key, the
// state the X server itself keeps (so it holds on a remote or virtual display
// too); on Windows the keyboard's toggle state. Other platforms (offscreen,
// Wayland) give nothing. Builds without the X11 headers give nothing on X11.
std::optional<bool> LockKeyState(LockKey key);
