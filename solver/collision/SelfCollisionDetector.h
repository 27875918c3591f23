#pragma once

// Cloth-against-cloth detection. Set-up replaces the construction values with multiples of the cloth's
// mean rest edge length. Until the detection stages are built, a step finds no self-contact.
class SelfCollisionDetector {
public:
    void updateBoxes(const double* /*currentPositions*/) {}
    void analyzeIntersections() {}
    void findProximityPairs() {}

    double thickness = 0.005;
    double minThickness = 0.005;
    double boxMargin = 1.0 / 380.0;
    double baryTolerance = 1e-10;
    bool selfRecovery = true;
};
