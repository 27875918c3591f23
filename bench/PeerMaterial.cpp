// The peer's cloth settings in the solver's material terms.
#include "bench/PeerMaterial.h"

namespace {

constexpr double kGravity = 9.8;
constexpr double kPeerGravity = 5.65;

} // namespace

MaterialInput peerMaterial(double edgeLength) {
    const double scale = kGravity / kPeerGravity;
    MaterialInput material;
    // Spreads the peer's mass of 0.3 over one grid cell: an edge of 0.02 gives 0.3 / 0.0004 = 750.
    // The edge length must not be zero, here or for the stretch below.
    material.density = 0.3 / (edgeLength * edgeLength);
    material.stretch = material.compression = scale * 17.5 * 576.0 / edgeLength;
    material.shear = 0.286;
    material.stretchDamp = 120.0;
    material.viscousDamp = 0.24;
    material.bend = scale * 14.4 * edgeLength / 12.0;
    material.gravity[1] = -kGravity;
    return material;
}
