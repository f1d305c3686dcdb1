#pragma once

// Window sizes and positions were designed in twips (1/1440 inch); at the
// designed 96 dpi one logical pixel is 15 twips.
constexpr int TwipsPerPixel = 15;

// Logical pixels for a length in twips, rounded to the nearest pixel.
constexpr int twips(int t)
{
    return t >= 0 ? (t + TwipsPerPixel / 2) / TwipsPerPixel
                  : -((-t + TwipsPerPixel / 2) / TwipsPerPixel);
}

// Twips for a length in logical pixels.
constexpr int toTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}
