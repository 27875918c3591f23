/*
 * Checks both names of a new attribute and allocates it with names and kind set, leaving the rest
 * to the caller.
 */
#include "attributes/NewAttribute.h"

#include "InjectedFailures.h"

#include <cctype>

namespace wfhost {

namespace {

// The casts to unsigned char matter because the cctype functions are undefined for negative values
// other than EOF, which a plain char can hold.
bool validName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) {
        return false;
    }
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

} // namespace

// The injected failure is consulted only after both names pass.
std::shared_ptr<Attribute> newAttribute(const MString& longName, const MString& shortName,
                                        AttributeKind kind) {
    if (!validName(longName.str()) || !validName(shortName.str()) || injectedFailure("attributeCreate")) {
        return nullptr;
    }
    auto attribute = std::make_shared<Attribute>();
    attribute->longName = longName.str();
    attribute->shortName = shortName.str();
    attribute->kind = kind;
    return attribute;
}

} // namespace wfhost
