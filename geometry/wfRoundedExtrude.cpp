// The rounded extrude node: its attributes, its evaluation and the walk of the boundary loops.
#include "geometry/wfRoundedExtrude.h"

#include "geometry/NodeSetup.h"

#include <maya/MDataBlock.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MItMeshVertex.h>

// Evaluates the node by turning an input mesh into a shell, and traces the open edges that the
// shell's rim follows. compute reads the three inputs, turns down a null or vertexless mesh, and
// passes a fresh mesh data object to buildRoundedExtrusion, which fills it in place. That builder
// calls findBoundaryLoops first, since the loops decide whether there is anything to build. The
// attribute objects are static and filled by initialize, so registration has to come before any
// evaluation.
const MTypeId wfRoundedExtrude::id(0xF0023);
MObject wfRoundedExtrude::offset;
MObject wfRoundedExtrude::subdivision;
MObject wfRoundedExtrude::inMesh;
MObject wfRoundedExtrude::outMesh;

void* wfRoundedExtrude::creator() {
    return new wfRoundedExtrude();
}

MStatus wfRoundedExtrude::initialize() {
    MFnNumericAttribute numeric;
    offset = numeric.create("offset", "off", MFnNumericData::kDouble, -0.01);
    // Soft limits only shape the slider; a typed value beyond -1 to 1 is still accepted.
    numeric.setSoftMin(-1.0);
    numeric.setSoftMax(1.0);
    subdivision = numeric.create("subdivision", "sub", MFnNumericData::kInt, 5);
    // This limit is hard, unlike the soft maximum of 10. The values 0 and 1 both pass it, and the
    // builder treats either as one segment.
    numeric.setMin(0.0);
    numeric.setSoftMax(10.0);
    MStatus status;
    MFnTypedAttribute typed;
    inMesh = typed.create("inMesh", "in", MFnData::kMesh, &status);
    if (!status) {
        status.perror("ERROR creating Discretizer mesh attribute");
        return status;
    }
    // The setters act on the attribute the function set created last, so this call must stay
    // before the creation of outMesh.
    typed.setReadable(false);
    outMesh = typed.create("outMesh", "out", MFnData::kMesh, &status);
    if (!status) {
        status.perror("ERROR creating Discretizer mesh attribute");
        return status;
    }
    typed.setWritable(false);
    status = addAttributesInOrder({&offset, &subdivision, &inMesh, &outMesh});
    if (!status) {
        return status;
    }
    return declareAffects({&offset, &subdivision, &inMesh}, outMesh);
}

MStatus wfRoundedExtrude::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != outMesh) {
        return MS::kUnknownParameter;
    }
    const MString nodeName = name();
    const double thickness = block.inputValue(offset).asDouble();
    const int segments = block.inputValue(subdivision).asInt();
    const MObject mesh = block.inputValue(inMesh).asMesh();
    MFnMeshData dataFn;
    MObject data = dataFn.create();
    if (mesh.isNull() || MFnMesh(mesh).numVertices() == 0) {
        return reportNodeError(MS::kFailure, nodeName, ": null input mesh");
    }
    // A closed mesh leaves the data object as it was created, and the output is still set from it
    // and marked clean.
    buildRoundedExtrusion(thickness, segments, mesh, data);
    return setOutputAndClean(block, plug, outMesh, data, nodeName);
}

int wfRoundedExtrude::findBoundaryLoops(const MObject& mesh, std::vector<std::vector<int>>& loops) {
    std::vector<int> boundary;
    std::vector<char> used;
    std::vector<MIntArray> neighbours;
    for (MItMeshVertex vertex(mesh); !vertex.isDone(); vertex.next()) {
        const bool onBoundary = vertex.onBoundary();
        if (onBoundary) {
            boundary.push_back(vertex.index());
        }
        // Inner vertices start as used, so this one array answers both whether a vertex lies on
        // the boundary and whether it is still unwalked.
        used.push_back(onBoundary ? 0 : 1);
        neighbours.emplace_back();
        vertex.getConnectedVertices(neighbours.back());
    }
    const auto isFree = [&used](int vertex) {
        return vertex >= 0 && static_cast<std::size_t>(vertex) < used.size() && used[vertex] == 0;
    };
    for (const int start : boundary) {
        if (!isFree(start)) {
            continue;
        }
        std::vector<int> loop;
        // Marking a vertex before its neighbours are searched keeps the walk from turning back.
        // The loop ends when no free neighbour is left, so the start is not repeated at the end
        // and users of the loop must wrap round themselves.
        for (int current = start; current >= 0;) {
            used[current] = 1;
            loop.push_back(current);
            const MIntArray& around = neighbours[current];
            int nextVertex = -1;
            for (unsigned k = 0; k < around.length() && nextVertex < 0; ++k) {
                nextVertex = isFree(around[k]) ? around[k] : -1;
            }
            current = nextVertex;
        }
        loops.push_back(std::move(loop));
    }
    return static_cast<int>(loops.size());
}
