#pragma once

#include <maya/MObject.h>

// A value passed between a manipulator and a plug by a conversion callback: a single number, or a data
// object (numeric data such as three doubles, matrix data).
class MManipData {
public:
    MManipData() = default;
    MManipData(bool value) : number_(value ? 1.0 : 0.0) {}
    MManipData(int value) : number_(value) {}
    MManipData(unsigned value) : number_(value) {}
    MManipData(float value) : number_(value) {}
    MManipData(double value) : number_(value) {}
    MManipData(const MObject& data) : simple_(false), data_(data) {}

    bool isSimple() const { return simple_; }
    bool asBool() const { return number_ != 0.0; }
    int asInt() const { return static_cast<int>(number_); }
    float asFloat() const { return static_cast<float>(number_); }
    double asDouble() const { return number_; }
    MObject asMObject() const { return data_; }

private:
    bool simple_ = true;
    double number_ = 0.0;
    MObject data_;
};
