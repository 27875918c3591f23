#pragma once

// The material of one pattern slot of the merged mesh; triangle t uses the record at its pattern id.
struct MaterialInput {
    // Use `compression` instead of `stretch` for compressed directions.
    bool overrideCompression = false;
    double viscousDamp = 0.0;
    double friction = 0.0;
    // Mass per unit rest area.
    double density = 0.0;
    double stretch = 0.0;
    double compression = 0.0;
    double stretchDamp = 0.0;
    double shear = 0.0;
    double airDrag = 0.0;
    double bend = 0.0;
    double bendDamp = 0.0;
    // Radians beyond which bending becomes plastic.
    double bendYield = 0.0;
    // Fraction of the excess angle taken into the rest angle.
    double bendPlasticity = 0.0;
    // Rest stretch ratio: 1 keeps the rest size.
    double rubber = 1.0;
    // Scale of the cloth's length unit.
    double lengthScale = 1.0;
    // Pressure along the triangle normals.
    double pressure = 0.0;
    double gravity[3] = {0.0, 0.0, 0.0};
};
