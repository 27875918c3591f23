#pragma once

#include <maya/MFnArrayData.h>
