/*
 * Saves and loads mesh and curve data objects, as text or binary, through a flat record for each
 * shape type. Writing copies the shape into a record and lets a writer visit its fields; reading
 * lets a reader fill a record through the same visit, builds a shape from it and hands that to the
 * object. Because both directions and both forms share visit, the field order is defined in one
 * place. FormOf ties a shape type to its record, scene name and data type.
 */
#include "data/RecordForms.h"
#include "geometry/GeometryObjects.h"

namespace wfhost {

namespace {

// A mesh as its scene forms list it: points (x, y, z), polygon counts and vertex lists, the UV set's u and v
// and its assignment (a count per polygon and an id per mapped corner), whether there is a colour set, and
// per vertex whether it has a colour and its r, g, b, a.
struct MeshRecord {
    std::vector<double> points;
    std::vector<int> counts;
    std::vector<int> connects;
    std::vector<float> us;
    std::vector<float> vs;
    std::vector<int> uvCounts;
    std::vector<int> uvIds;
    int colorSet = 0;
    std::vector<int> colored;
    std::vector<float> colors;

    // The order of these calls is the layout of the form, so moving, adding or removing one
    // changes how stored scenes are read.
    template <typename IO> void visit(IO& io) {
        io.values(points);
        io.values(counts);
        io.values(connects);
        io.values(us);
        io.values(vs);
        io.values(uvCounts);
        io.values(uvIds);
        io.integer(colorSet);
        io.values(colored);
        io.values(colors);
    }

    // The null default makes this the default constructor too. An object without a shape therefore
    // writes the same record that isEmpty() compares with.
    explicit MeshRecord(const PolyMesh* mesh = nullptr) {
        if (mesh == nullptr) {
            return;
        }
        for (const MPoint& point : mesh->points()) {
            points.insert(points.end(), {point.x, point.y, point.z});
        }
        for (int polygon = 0; polygon < mesh->numPolygons(); ++polygon) {
            counts.push_back(mesh->polygons.rowSize(polygon));
        }
        connects = mesh->polygons.items;
        us = mesh->us;
        vs = mesh->vs;
        mesh->getAssignedUVs(uvCounts, uvIds);
        colorSet = mesh->hasColorSet ? 1 : 0;
        // Both colour lists stay empty without a colour set, which is what build() demands when
        // colorSet is 0.
        for (int vertex = 0; mesh->hasColorSet && vertex < mesh->numVertices(); ++vertex) {
            colored.push_back(mesh->vertexHasColor[vertex]);
            const MColor& color = mesh->vertexColors[vertex];
            colors.insert(colors.end(), {color.r, color.g, color.b, color.a});
        }
    }

    bool isEmpty() const { return *this == MeshRecord(); }
    bool operator==(const MeshRecord&) const = default;

    // The mesh the record describes; null when its parts do not fit together.
    std::shared_ptr<PolyMesh> build() const {
        // Three numbers make a point: 12 give 4 vertices, while 13 are refused.
        if (points.size() % 3 != 0) {
            return nullptr;
        }
        std::vector<MPoint> vertices;
        for (std::size_t i = 0; i < points.size(); i += 3) {
            vertices.emplace_back(points[i], points[i + 1], points[i + 2]);
        }
        std::string error;
        // Taken now because create() below is given the points by move, after which `vertices` no
        // longer tells the count.
        const std::size_t vertexCount = vertices.size();
        // Colours come for all vertices or not at all. With a set, 4 vertices need 4 flags and 16
        // channel values; without one, both lists must be empty. Any other mix, or a colorSet
        // other than 0 or 1, makes the result null.
        const bool noColors = colorSet == 0 && colored.empty() && colors.empty();
        const bool allColors =
            colorSet == 1 && colored.size() == vertexCount && colors.size() == 4 * vertexCount;
        auto mesh = PolyMesh::create(std::move(vertices), counts, connects, error);
        // The UV values go in before the assignment, whose ids refer to them. The tests stop at
        // the first failure, so a null mesh is not touched.
        if (!mesh || !mesh->setUVs(us, vs) || !mesh->assignUVs(uvCounts, uvIds) || !(noColors || allColors)) {
            return nullptr;
        }
        // The size test above keeps these indices in range: vertex 2 reads colors[8] to
        // colors[11]. The flag is written after the colour, so the stored flag has the last word
        // and an uncoloured vertex stays uncoloured.
        for (std::size_t vertex = 0; vertex < colored.size(); ++vertex) {
            mesh->setVertexColor(static_cast<int>(vertex),
                                 MColor(colors[4 * vertex], colors[4 * vertex + 1], colors[4 * vertex + 2],
                                        colors[4 * vertex + 3]));
            mesh->vertexHasColor[vertex] = colored[vertex] != 0;
        }
        return mesh;
    }
};

// A curve as its scene forms list it: degree, form, control points (x, y, z, weight) and knots.
struct CurveRecord {
    int degree = 0;
    int form = 0;
    std::vector<double> cvs;
    std::vector<double> knots;

    template <typename IO> void visit(IO& io) {
        io.integer(degree);
        io.integer(form);
        io.values(cvs);
        io.values(knots);
    }

    explicit CurveRecord(const NurbsCurve* curve = nullptr) {
        if (curve == nullptr) {
            return;
        }
        degree = curve->degree();
        form = curve->form();
        for (const MPoint& cv : curve->cvs()) {
            cvs.insert(cvs.end(), {cv.x, cv.y, cv.z, cv.w});
        }
        knots = curve->knots();
    }

    bool isEmpty() const { return *this == CurveRecord(); }
    bool operator==(const CurveRecord&) const = default;

    std::shared_ptr<NurbsCurve> build() const {
        // Four numbers make a control point, the weight being the fourth, so 16 give 4 points and
        // 18 are refused.
        if (cvs.size() % 4 != 0) {
            return nullptr;
        }
        std::vector<MPoint> points;
        for (std::size_t i = 0; i < cvs.size(); i += 4) {
            points.emplace_back(cvs[i], cvs[i + 1], cvs[i + 2], cvs[i + 3]);
        }
        std::string error;
        return NurbsCurve::create(std::move(points), knots, degree, form, error);
    }
};

// Declared without a general definition, so the members below do not compile for another shape
// type until it has a specialisation here.
template <typename T> struct FormOf;
template <> struct FormOf<PolyMesh> {
    using Record = MeshRecord;
    static constexpr const char* name = "mesh";
    static constexpr MFnData::Type dataType = MFnData::kMesh;
};
template <> struct FormOf<NurbsCurve> {
    using Record = CurveRecord;
    static constexpr const char* name = "nurbsCurve";
    static constexpr MFnData::Type dataType = MFnData::kNurbsCurve;
};

// Reads a record through `io` and keeps the shape it describes (none for the record of an empty object); a
// form that fails to read or does not describe a valid shape changes nothing.
template <typename T, MFn::Type kind, typename IO>
MStatus readInto(SharedGeometryObject<T, kind>& object, IO& io) {
    // Reading goes into a local record, so the object keeps its present shape until a replacement
    // is complete.
    typename FormOf<T>::Record record;
    record.visit(io);
    // Tested before isEmpty(): a read that fails at the start can leave the record empty, and the
    // object would then be cleared instead of left alone.
    if (io.failed()) {
        return MS::kFailure;
    }
    if (record.isEmpty()) {
        object.set(nullptr);
        return MS::kSuccess;
    }
    auto shape = record.build();
    if (!shape) {
        return MS::kFailure;
    }
    object.set(std::move(shape));
    return MS::kSuccess;
}

} // namespace

template <typename T, MFn::Type kind> std::string SharedGeometryObject<T, kind>::sceneTypeName() const {
    return FormOf<T>::name;
}

template <typename T, MFn::Type kind>
bool SharedGeometryObject<T, kind>::fits(const Attribute& attribute) const {
    return attribute.kind == AttributeKind::Typed &&
           (attribute.dataType == FormOf<T>::dataType || attribute.dataType == MFnData::kAny);
}

template <typename T, MFn::Type kind> MStatus SharedGeometryObject<T, kind>::writeASCII(std::ostream& out) {
    typename FormOf<T>::Record record(geometry());
    TextRecordWriter writer(out);
    record.visit(writer);
    return MS::kSuccess;
}

template <typename T, MFn::Type kind>
MStatus SharedGeometryObject<T, kind>::readASCII(const MArgList& tokens, unsigned& lastElement) {
    TextRecordReader reader(tokens, lastElement);
    return readInto(*this, reader);
}

template <typename T, MFn::Type kind> MStatus SharedGeometryObject<T, kind>::writeBinary(std::ostream& out) {
    typename FormOf<T>::Record record(geometry());
    BinaryRecordWriter writer(out);
    record.visit(writer);
    return MS::kSuccess;
}

template <typename T, MFn::Type kind>
MStatus SharedGeometryObject<T, kind>::readBinary(std::istream& in, unsigned) {
    // The length argument is not used; the record's visit alone decides what is read from the
    // stream.
    BinaryRecordReader reader(in);
    return readInto(*this, reader);
}

// The members are defined in this source file, so code elsewhere links against these two
// instantiations. A further shape type needs its own line here.
template class SharedGeometryObject<PolyMesh, MFn::kMeshData>;
template class SharedGeometryObject<NurbsCurve, MFn::kNurbsCurveData>;

} // namespace wfhost
