// The host API version this build of the plug-in is made for; the host reads it before loading the module.
#include <maya/MTypes.h>

// Each deliverable compiles this one file with its own version; everything else is shared.
PLUGIN_EXPORT const char MApiVersion[] = WEFTRIX_API_VERSION;
