#pragma once
// The window designs are measured in twips (1/1440 inch); 15 twips make one device-independent pixel.

namespace ui {

constexpr int Twips(int twips)
{
    return twips / 15;
}

} // namespace ui
