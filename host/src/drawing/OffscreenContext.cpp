/*
 * Holds the one Mesa context and the view state that all drawing shares, both as function-local
 * statics built on first use.
 */
#include "drawing/OffscreenContext.h"

#include <GL/osmesa.h>

namespace wfhost {

namespace {

struct Context {
    OSMesaContext context = nullptr;
    std::vector<unsigned char> pixels;

    // Four bytes a pixel for RGBA: 256 * 256 * 4 = 262144. Mesa draws into this memory, so it must
    // live as long as the context uses it.
    Context() : pixels(static_cast<std::size_t>(kViewSize) * kViewSize * 4) {
        context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    }
    ~Context() {
        if (context != nullptr) {
            OSMesaDestroyContext(context);
        }
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

} // namespace

bool makeContextCurrent() {
    static Context shared;
    return shared.context != nullptr &&
           OSMesaMakeCurrent(shared.context, shared.pixels.data(), GL_UNSIGNED_BYTE, kViewSize, kViewSize);
}

ViewState& viewState() {
    static ViewState state;
    return state;
}

} // namespace wfhost
