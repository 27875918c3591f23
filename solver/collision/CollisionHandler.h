#pragma once

class ColliderSet;

// Works on the motion of one time step: correction passes, impact zones and collider contacts. Until
// those are built, the passes find no collision and no contact is recorded.
class CollisionHandler {
public:
    // Lends the motion under test: the passes correct `end` in place.
    void setPositions(const double* start, double* end) {
        startPositions = start;
        endPositions = end;
    }
    int ApplyImpulse(int /*pass*/) { return 0; }
    int ApplySolidImpulse(int /*pass*/) { return 0; }
    int FailSafeProcedure(int /*iteration*/) { return 0; }
    void ApplyConstraint() {}
    // Empties the collider contact lists.
    void resetContacts() {}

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
    const double* startPositions = nullptr;
    double* endPositions = nullptr;
    int lateResponse = 0;
    bool sharpFeature = false;
};
