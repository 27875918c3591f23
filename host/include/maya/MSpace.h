/*
 * Names the coordinate spaces a call can work in; kObject is kPreTransform.
 */
#pragma once

class MSpace {
public:
    enum Space {
        kInvalid,
        kTransform,
        kPreTransform,
        kPostTransform,
        kWorld,
        kObject = kPreTransform,
        kLast
    };
};
