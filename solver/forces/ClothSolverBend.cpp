// Bending across every inner edge, with plastic rest angles.
#include "solver/ClothSolver.h"
#include "solver/forces/Bending.h"
#include "solver/forces/ElementAssembly.h"

// Each bend element turns the current positions of its four vertices into angle derivatives, then
// into one share of forces and matrix blocks that is added to the system; the elements run group
// by group.
void ClothSolver::CalcBend() {
    forEachElementByGroups(bendGroups, [this](int element) { CalcBendElement(element); });
}

int ClothSolver::CalcBendElement(int element) {
    // Six indices per element: four vertices, then the two triangles whose rest areas are read.
    // Element 2 starts at 12, with its triangles at 16 and 17.
    const int* corners = &bendElements[6 * element];
    const double restArea1 = restArea[corners[4]];
    const double restArea2 = restArea[corners[5]];
    // Leaves before anything is written, so the rest angle stays as it was. The test is exact: a
    // tiny nonzero area still goes through.
    if (restArea1 == 0.0 || restArea2 == 0.0) {
        return 0;
    }
    const double* x = positionBuffers[currentBuffer].data();
    DihedralDerivatives derivatives;
    dihedralAngleDerivatives(restArea1, restArea2, meanEdgeLength, Vector3::at(x, corners[0]),
                             Vector3::at(x, corners[1]), Vector3::at(x, corners[2]),
                             Vector3::at(x, corners[3]), derivatives);
    BendMaterial material;
    material.bend = materials.bend[element];
    material.bendDamp = materials.bendDamp[element];
    material.bendYield = materials.bendYield[element];
    material.bendPlasticity = materials.bendPlasticity[element];
    material.wrinkleOffset = wrinkleMap[element];
    const JacobianWeights weights{stiffnessCoefficient * parameters.consistentDampingFactor,
                                  dampingCoefficient};

    // The one place a step changes the plastic state: the element's rest angle flows towards its angle.
    ElementShare<4> share;
    bendElementShare(derivatives, restArea1, restArea2, material, weights, bendRestAngles[element], share);
    // The six block indices match the six vertex pairs of four corners, 4 * 3 / 2.
    addElementShare(*this, corners, &bendBlockIndices[6 * element], share);
    return 1;
}
