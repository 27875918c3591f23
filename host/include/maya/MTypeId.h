#pragma once

// The numeric id of a node or data type.
class MTypeId {
public:
    MTypeId() = default;
    MTypeId(unsigned id) : id_(id) {}

    unsigned id() const { return id_; }
    bool operator==(const MTypeId& other) const { return id_ == other.id_; }
    bool operator!=(const MTypeId& other) const { return id_ != other.id_; }

private:
    unsigned id_ = 0;
};
