#pragma once

#include "solver/MaterialInput.h"

// The material that matches the peer's cloth settings of the side-by-side scenes (quality 5, mass 0.3,
// tension and compression 15, shear 5, bending 0.5): the peer works in frames with gravity scaled to
// 5.65 m/s^2 at 24 fps, so its stiffnesses are ours divided by K = 9.8 / 5.65. `edgeLength` is the sheet's
// grid spacing.
MaterialInput peerMaterial(double edgeLength);
