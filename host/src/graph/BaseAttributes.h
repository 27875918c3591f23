#pragma once

#include "graph/Attribute.h"

#include <memory>

namespace wfhost {

class NodeClass;

// The attributes every node type has, and those every DAG node type has, shared by all types at the same
// positions.
struct BaseAttributes {
    std::shared_ptr<Attribute> message;
    std::shared_ptr<Attribute> caching;
    std::shared_ptr<Attribute> isHistoricallyInteresting;
    std::shared_ptr<Attribute> nodeState;
    std::shared_ptr<Attribute> frozen;

    std::shared_ptr<Attribute> visibility;
    std::shared_ptr<Attribute> intermediateObject;
    std::shared_ptr<Attribute> templated;
    std::shared_ptr<Attribute> matrix;
    std::shared_ptr<Attribute> inverseMatrix;
    std::shared_ptr<Attribute> worldMatrix;
    std::shared_ptr<Attribute> worldInverseMatrix;
    std::shared_ptr<Attribute> parentMatrix;
    std::shared_ptr<Attribute> parentInverseMatrix;
    // The display overrides a node's owner sets on a shape it drives.
    std::shared_ptr<Attribute> overrideEnabled;
    std::shared_ptr<Attribute> overrideShading;

    static const BaseAttributes& get();
    void addTo(NodeClass& nodeClass, bool dag) const;
    // The world matrices, computed by the host itself on every DAG node.
    bool isHostComputed(const Attribute& attribute) const;
};

} // namespace wfhost
