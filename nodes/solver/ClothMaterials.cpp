// Builds the material list of the merged mesh, one record per pattern slot, and hands it to the solver
// after the per-vertex maps.
#include "nodes/solver/wfSolver.h"

#include "nodes/solver/ClothWalk.h"

#include <maya/MAngle.h>
#include <maya/MDataBlock.h>
#include <maya/MFnNumericData.h>

#include <vector>

namespace {

// One material value: the plug's name and the factor it is scaled by on the way.
struct MaterialValue {
    const char* plugName;
    double MaterialInput::*field;
    double factor;
};

constexpr MaterialValue kScaledValues[] = {
    {"density", &MaterialInput::density, 0.001},
    {"stretch", &MaterialInput::stretch, 1.0},
    {"compression", &MaterialInput::compression, 1.0},
    {"shear", &MaterialInput::shear, 0.5},
    {"bend", &MaterialInput::bend, 1.0},
    {"stretchDamp", &MaterialInput::stretchDamp, 1.0},
    {"bendDamp", &MaterialInput::bendDamp, 1.0},
    {"viscousDamp", &MaterialInput::viscousDamp, 1.0},
    {"airDrag", &MaterialInput::airDrag, 0.0001},
    {"rubber", &MaterialInput::rubber, 1.0},
    {"friction", &MaterialInput::friction, 100.0},
    {"bendPlasticity", &MaterialInput::bendPlasticity, 1.0},
    {"pressure", &MaterialInput::pressure, 1.0},
    {"lengthScale", &MaterialInput::lengthScale, 1.0},
};

void readGravity(const MObject& node, const MDGContext& context, double (&gravity)[3]) {
    const MPlug plug = namedPlug(node, "gravity");
    if (!plug.isNull()) {
        MFnNumericData(plug.asMObject(context)).getData3Double(gravity[0], gravity[1], gravity[2]);
    }
}

MObject patternMaterialNode(const MObject& pattern) {
    const MPlug property = namedPlug(pattern, "materialProperty");
    return property.isNull() ? MObject() : sourceNodeOf(property);
}

} // namespace

// Fills the record from any node that carries the material attributes by name; a plug that cannot be
// found or read leaves its field as it was.
void readMaterialInput(const MObject& source, MaterialInput& material, const MObject& solverNode,
                       const MDGContext& context) {
    for (const MaterialValue& value : kScaledValues) {
        const MPlug plug = namedPlug(source, value.plugName);
        double read = 0.0;
        if (!plug.isNull() && plug.getValue(read, context)) {
            material.*value.field = read * value.factor;
        }
    }
    const MPlug overrideCompression = namedPlug(source, "overrideCompression");
    if (!overrideCompression.isNull()) {
        overrideCompression.getValue(material.overrideCompression, context);
    }
    const MPlug bendYield = namedPlug(source, "bendYield");
    double degrees = 0.0;
    if (!bendYield.isNull() && bendYield.getValue(degrees, context)) {
        material.bendYield = MAngle(degrees, MAngle::kDegrees).asRadians();
    }
    const MPlug overrideGravity = namedPlug(source, "overrideGravity");
    const bool ownGravity = !overrideGravity.isNull() && overrideGravity.asBool(context);
    readGravity(ownGravity ? source : solverNode, context, material.gravity);
}

void wfSolver::readClothMaterials(MDataBlock& block) {
    const MPlug clothArray(thisMObject(), inputCloth);
    if (!hasSolver() || clothArray.numConnectedElements() == 0) {
        return;
    }
    const MDGContext context = block.context();
    const MObject solverNode = thisMObject();
    // Gathered per entry, so that the list follows the merge order whatever order the walk meets them in.
    std::vector<std::vector<MaterialInput>> perEntry(clothEntries.size());
    forEachMergedCloth(*this, context, [&](const MObject& cloth, const SolverClothEntry& entry) {
        MaterialInput own;
        readMaterialInput(cloth, own, solverNode, context);
        std::vector<MaterialInput>& records =
            perEntry[static_cast<std::size_t>(&entry - clothEntries.data())];
        const MPlug geometry = namedPlug(cloth, "inputGeometry");
        const MObject producer = entry.mode != 0 || geometry.isNull() ? MObject() : sourceNodeOf(geometry);
        const MPlug patterns = producer.isNull() ? MPlug() : namedPlug(producer, "inputPattern");
        if (patterns.isNull()) {
            records.push_back(own);
            return;
        }
        for (unsigned l = 0; l < patterns.numConnectedElements(); ++l) {
            const MObject pattern = sourceNodeOf(patterns.connectionByPhysicalIndex(l));
            const MObject property = pattern.isNull() ? MObject() : patternMaterialNode(pattern);
            if (property.isNull()) {
                records.push_back(own);
                continue;
            }
            MaterialInput material;
            readMaterialInput(property, material, solverNode, context);
            records.push_back(material);
        }
    });

    readAttributeMaps(context);
    // The solver picks each triangle's record by its pattern slot: a list that does not give every cloth
    // one record per pattern would dress triangles in another pattern's material, so the old list stays.
    std::vector<MaterialInput> list;
    for (std::size_t k = 0; k < clothEntries.size(); ++k) {
        if (static_cast<int>(perEntry[k].size()) != clothEntries[k].patternCount) {
            return;
        }
        list.insert(list.end(), perEntry[k].begin(), perEntry[k].end());
    }
    solverApi->setMaterials(list);
}
