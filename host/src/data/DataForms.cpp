/*
 * Converts data values to and from their scene forms for callers that hold only an MObject, a type
 * name and the raw content. Writing asks the object for its form and its type name; reading makes
 * an empty value from the type name, lets it read itself, and accepts it only if it used up
 * exactly the content given.
 */
#include <wfhost/DataForms.h>

#include "data/DataObject.h"

#include <sstream>

namespace wfhost {

namespace {

std::shared_ptr<DataObject> newValue(const std::string& typeName, std::string& error) {
    auto data = makeData(typeName);
    if (!data) {
        error = "no data type is called \"" + typeName + "\"";
    }
    return data;
}

} // namespace

bool writeDataASCII(const MObject& data, std::string& typeName, std::string& text) {
    auto* value = objectAs<DataObject>(data);
    std::ostringstream out;
    if (value == nullptr || !value->writeASCII(out)) {
        return false;
    }
    // The outputs are set only after the write succeeded, so a failure leaves the caller's strings
    // as they were.
    typeName = value->sceneTypeName();
    text = out.str();
    return true;
}

MObject readDataASCII(const std::string& typeName, const MArgList& tokens, std::string& error) {
    const auto data = newValue(typeName, error);
    if (!data) {
        return MObject();
    }
    unsigned next = 0;
    // A successful read is not enough: with 5 tokens, a value that stops with next at 4 is refused
    // for having one left over.
    if (!data->readASCII(tokens, next) || next != tokens.length()) {
        error = "the " + typeName + " value " +
                (next > tokens.length()   ? "is cut short"
                 : next < tokens.length() ? "has tokens left over"
                                          : "does not read");
        return MObject();
    }
    return MObject(data);
}

bool writeDataBinary(const MObject& data, std::string& typeName, std::string& bytes) {
    auto* value = objectAs<DataObject>(data);
    std::ostringstream out;
    if (value == nullptr || !value->writeBinary(out)) {
        return false;
    }
    typeName = value->sceneTypeName();
    bytes = out.str();
    return true;
}

MObject readDataBinary(const std::string& typeName, const std::string& bytes, std::string& error) {
    const auto data = newValue(typeName, error);
    if (!data) {
        return MObject();
    }
    std::istringstream in(bytes);
    const MStatus status = data->readBinary(in, static_cast<unsigned>(bytes.size()));
    // The form must take exactly its own bytes: a reader that ran dry or stopped early read a bad value.
    const bool whole = !in.fail() && in.tellg() == static_cast<std::streamoff>(bytes.size());
    if (!status || !whole) {
        // A failed stream points to missing bytes; otherwise the value refused its content or
        // stopped before the end.
        error = "the " + typeName + " value " + (in.fail() ? "is cut short" : "does not read whole");
        return MObject();
    }
    return MObject(data);
}

} // namespace wfhost
