#pragma once

#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

// The attributes that the point, line, plane and attach constraint nodes share and that the solver node
// reads by name: the link to a cloth, the switches and constants of the constraint, the held vertices
// with their target positions, and the filter that tells in which directions they are held.
namespace weftrix {

struct ConstraintAttributes {
    MObject constraint;
    MObject active;
    MObject enableCollision;
    MObject vertexIndices;
    MObject initPositions;
    MObject outputPositions;
    // Null on a node type that finds its targets without a matrix (the attach constraint).
    MObject inputMatrix;
    MObject filterMatrix;
    MObject soft;
    MObject stiffness;
    MObject damping;
};

// What differs between the node types that carry the block.
struct ConstraintBlockLayout {
    bool withInputMatrix;
    // The filter a node holds until it computes one; for a point or attach constraint it is never computed.
    MMatrix filterDefault;
    // The texts that report a refused addition of the three soft-constraint settings.
    const char* softFailureText;
    const char* stiffnessFailureText;
    const char* dampingFailureText;
};

// The all-zero filter of a constraint that holds its vertices in every direction, with the 1 in the fourth
// row and column that keeps the matrix a transformation.
MMatrix holdEverywhereFilter();

// Creates the block's attributes and adds them to the node type being initialized, in the order the solver
// node and saved scenes know them; stops at the first refused addition, reporting it with its text.
MStatus addConstraintBlock(ConstraintAttributes& attributes, const ConstraintBlockLayout& layout);

} // namespace weftrix
