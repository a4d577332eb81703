#include "KeshMultiCompX2UI.hpp"

// The editor is the shared multiband editor; this source gives it its place in the build.
