#pragma once

#include <utility>

// All collider meshes of a simulation merged into one obstacle, with the positions at the start and the
// end of the coming step in two buffers.
class ColliderSet {
public:
    // Blends the collider positions between the frame's start and end at the fraction f of the frame.
    void interpolate(double /*f*/) {}
    // After a completed step the end positions become the start of the next one.
    void swapBuffers() { std::swap(previousIndex, currentIndex); }

    int previousIndex = 0;
    int currentIndex = 1;
};
