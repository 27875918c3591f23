/*
 * Exercises the data object that carries a geometry record between nodes: creation, copying, the
 * text and binary forms, and the point iterator. The record hangs off the public `geometry`
 * pointer, so the tests fill it directly and then look at what an operation did to it. A refused
 * copy or read has to leave the record as it stood, and a successful binary write has to rebuild
 * the same triangles in a fresh object.
 */
#include "geometry/wfMeshData.h"

#include "MeshRecordFixtures.h"

#include <maya/MArgList.h>
#include <maya/MPxGeometryIterator.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// Another data type, for copies that must not take anything.
class OtherData : public MPxData {
public:
    void copy(const MPxData&) override {}
    MTypeId typeId() const override { return MTypeId(0x7F999); }
    MString name() const override { return "otherData"; }
};

TEST(wfMeshDataTest, IsCreatedEmptyUnderItsNameAndId) {
    // The cast is unchecked and the pointer is owned from here on, so creator() must hand out a
    // wfMeshData made with new.
    const std::unique_ptr<wfMeshData> data(static_cast<wfMeshData*>(wfMeshData::creator()));
    ASSERT_NE(data->geometry, nullptr);
    EXPECT_EQ(data->geometry->patternCount, 0);
    EXPECT_TRUE(data->geometry->positions.empty());
    EXPECT_EQ(data->typeId(), MTypeId(0xF1000));
    EXPECT_EQ(data->name(), MString("wfMeshData"));
    MObject component;
    EXPECT_FALSE(data->updateCompleteVertexGroup(component));
}

TEST(wfMeshDataTest, CopyTakesOnlyAnotherMeshDataWholeWithItsOwners) {
    wfMeshData source;
    *source.geometry = fixtures::oneTriangle();
    source.geometry->vertexOwners = {2, 2, 2};

    wfMeshData target;
    // A value of a foreign type is ignored rather than reported, as copy() has no result to
    // return.
    target.copy(OtherData());
    EXPECT_TRUE(target.geometry->triangles.empty());
    target.copy(source);
    EXPECT_EQ(target.geometry->triangles, source.geometry->triangles);
    EXPECT_EQ(target.geometry->vertexOwners, source.geometry->vertexOwners);
    EXPECT_EQ(target.geometry->patternCount, 1);
    target.copy(target);
    EXPECT_EQ(target.geometry->vertexOwners, source.geometry->vertexOwners) << "a copy onto itself keeps all";
}

TEST(wfMeshDataTest, ARefusedValueLeavesTheRecordAsItWas) {
    wfMeshData data;
    *data.geometry = fixtures::oneTriangle();
    MArgList tokens;
    // The second token is the largest 32-bit int and nothing follows it. The read must fail and
    // leave `next` at 0, so the caller's position does not move either.
    tokens.addArg("1").addArg("2147483647");
    unsigned next = 0;
    EXPECT_FALSE(data.readASCII(tokens, next));
    EXPECT_EQ(next, 0u);
    std::istringstream cut(std::string(10, '\0'));
    EXPECT_FALSE(data.readBinary(cut, 10));
    EXPECT_EQ(data.geometry->triangles, fixtures::oneTriangle().triangles);

    std::ostringstream bytes;
    ASSERT_TRUE(data.writeBinary(bytes));
    wfMeshData fresh;
    std::istringstream in(bytes.str());
    // The reader is told the exact number of bytes written.
    ASSERT_TRUE(fresh.readBinary(in, static_cast<unsigned>(bytes.str().size())));
    EXPECT_EQ(fresh.geometry->triangles, fixtures::oneTriangle().triangles);
}

TEST(wfMeshDataTest, ItsIteratorVisitsNoPoint) {
    wfMeshData data;
    *data.geometry = fixtures::oneTriangle();
    MObjectArray components;
    MObject component;
    for (const bool useComponents : {false, true}) {
        const std::unique_ptr<MPxGeometryIterator> iterator(
            data.iterator(components, component, useComponents));
        EXPECT_TRUE(iterator->isDone());
        EXPECT_EQ(iterator->point(), MPoint(0.0, 0.0, 0.0, 1.0));
        // Writing through the finished iterator must not reach the record, which is compared with
        // a new fixture afterwards.
        iterator->setPoint(MPoint(5.0, 5.0, 5.0));
        EXPECT_EQ(data.geometry->positions, fixtures::oneTriangle().positions);
        const std::unique_ptr<MPxGeometryIterator> world(
            static_cast<const wfMeshData&>(data).iterator(components, component, useComponents, true));
        EXPECT_TRUE(world->isDone());
    }
}

} // namespace
