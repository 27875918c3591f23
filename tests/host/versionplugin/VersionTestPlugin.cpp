// A plug-in that registers nothing, built once per API version it claims (or with none), for the loader's
// version check.
#include <maya/MFnPlugin.h>

#ifdef TEST_API_VERSION
PLUGIN_EXPORT const char MApiVersion[] = TEST_API_VERSION;
#endif

PLUGIN_EXPORT MStatus initializePlugin(MObject plugin) {
    MFnPlugin fn(plugin, "Tests", "1.0", "Any");
    return MS::kSuccess;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject) {
    return MS::kSuccess;
}
