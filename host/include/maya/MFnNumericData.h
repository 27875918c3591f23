/*
 * Names the value type that MFnNumericAttribute::create takes and unitType returns.
 */
#pragma once

// The numeric value types of attributes and numeric data.
class MFnNumericData {
public:
    enum Type {
        kInvalid,
        kBoolean,
        kByte,
        kChar,
        kShort,
        k2Short,
        k3Short,
        kLong,
        // Shares the value 7 with kLong, so a switch cannot have a case for both.
        kInt = kLong,
        k2Long,
        k2Int = k2Long,
        k3Long,
        k3Int = k3Long,
        kInt64,
        kAddr,
        kFloat,
        k2Float,
        k3Float,
        kDouble,
        k2Double,
        k3Double,
        k4Double,
        kLast
    };
};
