#pragma once
// Window layouts are given in twips: 15 twips are one device-independent pixel.

#include <QRect>

namespace ui {

constexpr int TwipsPerPixel = 15;

constexpr int Pixels(int twips)
{
    return twips / TwipsPerPixel;
}

constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

} // namespace ui
