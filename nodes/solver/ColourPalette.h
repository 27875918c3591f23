#pragma once

#include <vector>

// A painted vertex colour, in the single precision the host paints in.
struct PaintedColour {
    float red;
    float green;
    float blue;
};

// Turns painted colours into collision-region classes: 0 for no colour (black, unset or not a number),
// else 1 + the index of the colour's palette entry. The palette grows as colours are met, so one palette
// shared by cloths and colliders gives one colour one class on all of them.
class ColourPalette {
public:
    // The class of the colour; a colour that matches no entry (each of red, green and blue within 0.01)
    // becomes a new entry. Where entries lie close together, the newest match wins.
    int classOf(const PaintedColour& colour);
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<PaintedColour> entries_;
};
