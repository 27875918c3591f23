#pragma once

// All collider meshes of a simulation merged into one obstacle, with the positions at the start and the
// end of the coming step in two buffers.
class ColliderSet {
public:
    int previousIndex = 0;
    int currentIndex = 1;
};
