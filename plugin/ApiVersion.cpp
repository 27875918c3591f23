// The host API version this build of the plug-in is made for; the host reads it before loading the module.
#include <maya/MTypes.h>

PLUGIN_EXPORT const char MApiVersion[] = "201500";
