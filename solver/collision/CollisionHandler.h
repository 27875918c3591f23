#pragma once

class ColliderSet;

// Works on the motion of one time step: correction passes, impact zones and collider contacts.
class CollisionHandler {
public:
    int hashSize = 0;
    bool failSafeMode = false;
    int passIndex = 0;
    int failSafeIteration = 0;
    int involvementCount = 0;
    // Null until the solver hands over its first collider set.
    const ColliderSet* colliders = nullptr;
    int lateResponse = 0;
};
