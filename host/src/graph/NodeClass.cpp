/*
 * Keeps a node type's attributes in a numbered table. addAttribute checks an attribute tree, and
 * place then gives each attribute in it an id that indexes attributes_, affects_ and
 * affectedTarget_ alike, so the three must grow and be cleared together. One Attribute object can
 * carry placements for more than one type, and its id in a given type is looked up through them.
 * Affects relations are recorded once both attributes are placed; finish then turns them into the
 * computed_ flags, so it has to run last.
 */
#include "graph/NodeClass.h"

#include <maya/MPxNode.h>

#include <algorithm>
#include <iterator>

namespace wfhost {

namespace {

const std::vector<const Attribute*> kNoneAffected;

// Looks through the whole tree, because a shallow compound may hold deeply nested arrays. Four
// array levels pass and a fifth is refused.
bool nestsTooDeep(const Attribute& attribute) {
    if (attribute.arrayDepth > 4) {
        return true;
    }
    return std::any_of(attribute.children.begin(), attribute.children.end(),
                       [](const auto& child) { return nestsTooDeep(*child); });
}

bool hasEmptyCompound(const Attribute& attribute) {
    if (attribute.kind == AttributeKind::Compound && attribute.children.empty()) {
        return true;
    }
    return std::any_of(attribute.children.begin(), attribute.children.end(),
                       [](const auto& child) { return hasEmptyCompound(*child); });
}

// An attribute whose long and short names are equal gives one entry, so that it does not count as
// its own duplicate in addAttribute.
void collectNames(const Attribute& attribute, std::vector<const std::string*>& names) {
    names.push_back(&attribute.longName);
    if (attribute.shortName != attribute.longName) {
        names.push_back(&attribute.shortName);
    }
    for (const auto& child : attribute.children) {
        collectNames(*child, names);
    }
}

} // namespace

// A placement is matched by the type's address, so one left behind could answer for a later type
// created at the same address.
NodeClass::~NodeClass() {
    for (const auto& attribute : owned_) {
        std::erase_if(attribute->placements,
                      [&](const auto& placement) { return placement.nodeClass == this; });
    }
}

MStatus NodeClass::addAttribute(const std::shared_ptr<Attribute>& attribute) {
    if (!attribute || attribute->parent != nullptr || contains(*attribute)) {
        return MS::kFailure;
    }
    if (hasEmptyCompound(*attribute)) {
        // A compound without children would connect and never compute; the type is refused at the end
        // of initialize even when its initialize goes on.
        emptyCompounds_.push_back(attribute->longName);
        return MS::kFailure;
    }
    // At the top level only the attribute's own array flag counts. The depth is set before the
    // nesting check, which reads arrayDepth.
    attribute->arrayDepth = attribute->flags.array ? 1 : 0;
    attribute->adoptChildren();
    if (nestsTooDeep(*attribute)) {
        return MS::kFailure;
    }
    std::vector<const std::string*> names;
    collectNames(*attribute, names);
    // Each name must be non-empty, free in the type and different from the names before it in the
    // same tree. With the names a, b, a the third one finds the first and the whole attribute is
    // refused, before anything is placed.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i]->empty() || nameTakenOutside(*names[i], *attribute) ||
            std::count_if(names.begin(), names.begin() + i,
                          [&](const auto* other) { return *other == *names[i]; })) {
            return MS::kFailure;
        }
    }
    withdrawAdoptedBy(*attribute);
    return place(attribute, true);
}

// A name held by an attribute that already lies under the new compound does not count as taken,
// since that attribute is about to move there.
bool NodeClass::nameTakenOutside(const std::string& name, const Attribute& attribute) const {
    const auto found = byName_.find(name);
    return found != byName_.end() && !attribute.isAncestorOf(*found->second);
}

void NodeClass::withdrawAdoptedBy(const Attribute& compound) {
    const bool adoptsAny = std::any_of(topLevel_.begin(), topLevel_.end(),
                                       [&](const Attribute* top) { return compound.isAncestorOf(*top); });
    if (!adoptsAny) {
        return;
    }
    // Ids only ever move down, and base attributes come first, so theirs stay put.
    const Relations kept = relations();
    // Both lists must be taken before the tables are cleared: relations() finds its entries by id.
    // Adopted attributes now have a parent, so topLevelOwned leaves them out. With a, b, c at ids
    // 0, 1, 2 and b adopted, c moves to 1, then addAttribute places the compound at 2 and b at 3.
    const auto tops = topLevelOwned();
    for (const auto& owned : owned_) {
        std::erase_if(owned->placements, [&](const auto& placement) { return placement.nodeClass == this; });
    }
    owned_.clear();
    attributes_.clear();
    topLevel_.clear();
    byName_.clear();
    affects_.clear();
    affectedTarget_.clear();
    placeAgain(tops, kept);
}

std::shared_ptr<NodeClass>
NodeClass::withDynamicAttribute(const std::shared_ptr<Attribute>& attribute) const {
    auto copy = std::make_shared<NodeClass>();
    copy->typeName = typeName;
    copy->typeId = typeId;
    copy->kind = kind;
    copy->apiType = apiType;
    copy->isDag = isDag;
    copy->builtIn = builtIn;
    copy->plugin = plugin;
    copy->creator = creator;
    // Placing the same top-level attributes in the same order gives them the same ids as in this
    // type. The attribute objects are shared, and each gains what placement it needs for the copy.
    copy->placeAgain(topLevelOwned(), relations());
    copy->timeDriven_ = timeDriven_;
    copy->dynamic_ = dynamic_;
    if (!copy->addAttribute(attribute)) {
        return nullptr;
    }
    copy->dynamic_.push_back(attribute.get());
    // The flags must be worked out after the new attribute has joined, so that computed_ covers
    // its id too.
    copy->finish();
    return copy;
}

// Relations are kept as attribute pointers rather than ids, so they stay meaningful after
// renumbering. Targets are listed apart from the pairs because markDriven sets a target that has
// no affecting attribute.
NodeClass::Relations NodeClass::relations() const {
    Relations kept;
    for (const Attribute* attribute : attributes_) {
        for (const Attribute* affected : affects_[idOf(*attribute)]) {
            kept.affects.emplace_back(attribute, affected);
        }
        if (affectedTarget_[idOf(*attribute)]) {
            kept.targets.push_back(attribute);
        }
    }
    return kept;
}

void NodeClass::placeAgain(const std::vector<std::shared_ptr<Attribute>>& tops, const Relations& relations) {
    for (const auto& top : tops) {
        place(top, true);
    }
    for (const auto& [whenChanges, isAffected] : relations.affects) {
        addAffects(*whenChanges, *isAffected);
    }
    for (const Attribute* target : relations.targets) {
        affectedTarget_[idOf(*target)] = true;
    }
}

std::vector<std::shared_ptr<Attribute>> NodeClass::topLevelOwned() const {
    std::vector<std::shared_ptr<Attribute>> tops;
    std::copy_if(owned_.begin(), owned_.end(), std::back_inserter(tops),
                 [](const auto& owned) { return owned->parent == nullptr; });
    return tops;
}

std::string NodeClass::faults() const {
    std::string text;
    for (const std::string& name : emptyCompounds_) {
        text += "the compound attribute '" + name + "' has no children. ";
    }
    // A top-level entry has a parent here when it was added on its own and then joined a compound
    // that addAttribute did not take in.
    for (const Attribute* top : topLevel_) {
        if (top->parent != nullptr) {
            // The compound may be gone already: nothing but the child's link points to it.
            text += "the attribute '" + top->longName + "' joined a compound that was never added. ";
        }
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

// Ids run parent first, then children in order: a compound at id 7 with two plain children puts
// them at 8 and 9. The topIndex counts top-level attributes alone and is 0 for a child.
MStatus NodeClass::place(const std::shared_ptr<Attribute>& attribute, bool topLevel) {
    const unsigned id = static_cast<unsigned>(attributes_.size());
    const unsigned topIndex = static_cast<unsigned>(topLevel_.size());
    // A base attribute has one fixed placement for all types, so it must land on exactly that
    // position; no new placement is recorded for it.
    if (attribute->basePlacement) {
        if (attribute->basePlacement->id != id ||
            (topLevel && attribute->basePlacement->topIndex != topIndex)) {
            return MS::kFailure;
        }
    } else {
        attribute->placements.push_back({this, id, topLevel ? topIndex : 0});
    }
    owned_.push_back(attribute);
    attributes_.push_back(attribute.get());
    if (topLevel) {
        topLevel_.push_back(attribute.get());
    }
    byName_[attribute->longName] = attribute.get();
    byName_[attribute->shortName] = attribute.get();
    affects_.emplace_back();
    affectedTarget_.push_back(false);
    for (const auto& child : attribute->children) {
        place(child, false);
    }
    return MS::kSuccess;
}

MStatus NodeClass::addAffects(const Attribute& whenChanges, const Attribute& isAffected) {
    if (!contains(whenChanges) || !contains(isAffected)) {
        return MS::kFailure;
    }
    auto& list = affects_[idOf(whenChanges)];
    // A repeated relation is kept once and still reports success.
    if (std::find(list.begin(), list.end(), &isAffected) == list.end()) {
        list.push_back(&isAffected);
    }
    affectedTarget_[idOf(isAffected)] = true;
    return MS::kSuccess;
}

// The attribute must already be placed in this type, as idOf does not check for that.
void NodeClass::markDriven(const Attribute& attribute) {
    affectedTarget_[idOf(attribute)] = true;
}

void NodeClass::markTimeDriven(const Attribute& attribute) {
    markDriven(attribute);
    timeDriven_.push_back(&attribute);
}

void NodeClass::finish() {
    // An attribute is computed when it, a compound above it or an attribute below it is affected.
    computed_.assign(attributes_.size(), false);
    // With a compound of x and y, affecting x makes x and the compound computed but not y;
    // affecting the compound makes all three computed.
    for (const Attribute* attribute : attributes_) {
        bool computed = false;
        for (const Attribute* up = attribute; up != nullptr && !computed; up = up->parent) {
            computed = affectedTarget_[idOf(*up)];
        }
        computed_[idOf(*attribute)] = computed || isAffectedAnywhere(*attribute);
    }
}

bool NodeClass::isAffectedAnywhere(const Attribute& attribute) const {
    if (affectedTarget_[idOf(attribute)]) {
        return true;
    }
    return std::any_of(attribute.children.begin(), attribute.children.end(),
                       [&](const auto& child) { return isAffectedAnywhere(*child); });
}

const Attribute* NodeClass::findAttribute(const std::string& name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

// Having a placement is not enough: the table entry at that id must point back to this very
// attribute.
bool NodeClass::contains(const Attribute& attribute) const {
    const auto* placement = attribute.placementIn(*this);
    return placement != nullptr && placement->id < attributes_.size() &&
           attributes_[placement->id] == &attribute;
}

unsigned NodeClass::idOf(const Attribute& attribute) const {
    return attribute.placementIn(*this)->id;
}

const std::vector<const Attribute*>& NodeClass::affected(const Attribute& whenChanges) const {
    const auto* placement = whenChanges.placementIn(*this);
    return placement != nullptr ? affects_[placement->id] : kNoneAffected;
}

// Until finish has run computed_ is empty, and the answer is false.
bool NodeClass::isComputed(const Attribute& attribute) const {
    const auto* placement = attribute.placementIn(*this);
    return placement != nullptr && placement->id < computed_.size() && computed_[placement->id];
}

} // namespace wfhost
