#pragma once

// Cloth-against-cloth detection. Set-up replaces the construction values with multiples of the cloth's
// mean rest edge length.
class SelfCollisionDetector {
public:
    double thickness = 0.005;
    double minThickness = 0.005;
    double boxMargin = 1.0 / 380.0;
    double baryTolerance = 1e-10;
    bool selfRecovery = true;
};
