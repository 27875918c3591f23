// The mesh data type: owns one mesh record and carries it through plugs and scene files.
#include "geometry/wfMeshData.h"

#include "geometry/MeshRecordForms.h"
#include "geometry/wfMeshGeomIterator.h"

namespace {

// Each wfMeshData allocates one record in its constructor and frees it in its destructor; in
// between, reading and copying change the contents but not the pointer. Both readers parse into a
// separate optional record and move it in only on success. Both iterator overloads pass on the
// record with either the component list or the single component, as the flag asks.
MPxGeometryIterator* newIterator(MeshGeometry* geometry, MObjectArray& componentList, MObject& component,
                                 bool useComponents) {
    if (useComponents) {
        return new wfMeshGeomIterator(geometry, componentList);
    }
    return new wfMeshGeomIterator(geometry, component);
}

} // namespace

const MTypeId wfMeshData::id(0xF1000);
const MString wfMeshData::typeName("wfMeshData");

void* wfMeshData::creator() {
    return new wfMeshData();
}

wfMeshData::wfMeshData() : geometry(new MeshGeometry()) {}

wfMeshData::~wfMeshData() {
    delete geometry;
}

MStatus wfMeshData::readASCII(const MArgList& tokens, unsigned& lastElement) {
    // lastElement goes by reference to the parser, which shares the host's position in the token
    // list.
    std::optional<MeshGeometry> mesh = readMeshRecordASCII(tokens, lastElement);
    if (!mesh) {
        return MS::kFailure;
    }
    *geometry = std::move(*mesh);
    return MS::kSuccess;
}

MStatus wfMeshData::readBinary(std::istream& in, unsigned length) {
    // A refused value leaves the optional empty, and the early return then comes before the
    // current record is touched.
    std::optional<MeshGeometry> mesh = readMeshRecordBinary(in, length);
    if (!mesh) {
        return MS::kFailure;
    }
    *geometry = std::move(*mesh);
    return MS::kSuccess;
}

MStatus wfMeshData::writeASCII(std::ostream& out) {
    writeMeshRecordASCII(*geometry, out);
    return MS::kSuccess;
}

MStatus wfMeshData::writeBinary(std::ostream& out) {
    writeMeshRecordBinary(*geometry, out);
    return MS::kSuccess;
}

void wfMeshData::copy(const MPxData& source) {
    // The type test must come before the cast below, which does no checking of its own.
    if (source.typeId() != id) {
        return;
    }
    const MeshGeometry* sourceGeometry = static_cast<const wfMeshData&>(source).geometry;
    // Copying an object onto itself would gain nothing, so the same record is skipped. The
    // assignment copies contents, and the two objects go on owning separate records.
    if (sourceGeometry != nullptr && sourceGeometry != geometry) {
        *geometry = *sourceGeometry;
    }
}

MPxGeometryIterator* wfMeshData::iterator(MObjectArray& componentList, MObject& component,
                                          bool useComponents) {
    if (useComponents) {
        return new wfMeshGeomIterator(geometry, componentList);
    }
    return new wfMeshGeomIterator(geometry, component);
}

MPxGeometryIterator* wfMeshData::iterator(MObjectArray& componentList, MObject& component, bool useComponents,
                                          bool) const {
    return newIterator(geometry, componentList, component, useComponents);
}

// No vertex group is ever completed here, so the component passed in stays as it was.
bool wfMeshData::updateCompleteVertexGroup(MObject&) const {
    return false;
}
