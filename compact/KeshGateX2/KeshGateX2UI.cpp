#include "KeshGateX2UI.hpp"

// The editor is the shared gate editor; this source gives it its place in the build.
