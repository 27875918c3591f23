#pragma once

#include <wfhost/DrawCapture.h>

#include <vector>

namespace wfhost {

// The host's one off-screen OpenGL context (Mesa's, compatibility profile): made on first use, current
// from then on. The view is kViewSize pixels square.
constexpr int kViewSize = 256;
// False when no context can be made.
bool makeContextCurrent();

// What the viewport keeps while something draws: how deeply beginGL calls nest, and where drawText
// reports its texts while a capture runs (nowhere otherwise).
struct ViewState {
    int beginDepth = 0;
    std::vector<DrawnText>* texts = nullptr;
};
ViewState& viewState();

} // namespace wfhost
