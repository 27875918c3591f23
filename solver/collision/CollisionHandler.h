#pragma once

class ColliderSet;

// Works on the motion of one time step: correction passes, impact zones and collider contacts.
class CollisionHandler {
public:
    // Set by the solver's mesh set-up: the mean rest edge length L and the contact distance 0.1 L of the
    // continuous tests.
    double meanEdgeLength = 0.0;
    double contactDistance = 0.0;
    int hashSize = 0;
    bool failSafeMode = false;
    int passIndex = 0;
    int failSafeIteration = 0;
    int involvementCount = 0;
    // Null until the solver hands over its first collider set.
    const ColliderSet* colliders = nullptr;
    int lateResponse = 0;
};
