#pragma once

#include <optional>

// The keyboard lock keys the status bar shows.
enum class LockKey { Caps, Num, Scroll };

// Whether a lock key is on, or nothing where the platform does not tell us.
// On X11 the keyboard LEDs of the kernel's input devices are read (on when any
// keyboard shows the LED lit); other platforms (offscreen, Wayland) give nothing.
std::optional<bool> LockKeyState(LockKey key);
