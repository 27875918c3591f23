#pragma once

#include "solver/MeshGeometry.h"

#include <maya/MPxGeometryData.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

// The plug-in's geometry data type: one garment mesh record travelling between nodes and through scene
// files. Producers create it with MFnPluginData::create(wfMeshData::id) and fill `geometry`; consumers test
// the data and `geometry` for null before reading.
class wfMeshData : public MPxGeometryData {
public:
    static const MTypeId id;
    static const MString typeName;
    static void* creator();

    wfMeshData();
    ~wfMeshData() override;
    wfMeshData(const wfMeshData&) = delete;
    wfMeshData& operator=(const wfMeshData&) = delete;

    // The readers keep the record as it was unless the whole value reads and passes the structural check;
    // a refused value fails, so that the host refuses the scene rather than load a broken garment.
    MStatus readASCII(const MArgList& tokens, unsigned& lastElement) override;
    MStatus readBinary(std::istream& in, unsigned length) override;
    MStatus writeASCII(std::ostream& out) override;
    MStatus writeBinary(std::ostream& out) override;
    // Copies the record of another wfMeshData, `vertexOwners` included; other data leaves this one alone.
    void copy(const MPxData& source) override;
    MTypeId typeId() const override { return id; }
    MString name() const override { return typeName; }

    // An iterator that offers no points, so that deformers and point tools leave the garment alone.
    MPxGeometryIterator* iterator(MObjectArray& componentList, MObject& component,
                                  bool useComponents) override;
    MPxGeometryIterator* iterator(MObjectArray& componentList, MObject& component, bool useComponents,
                                  bool world) const override;
    bool updateCompleteVertexGroup(MObject& component) const override;

    // Owned for the life of the object; never replaced.
    MeshGeometry* const geometry;
};
