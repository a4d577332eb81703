// Everything of this member but its descriptor lives in the shared gate member.
#include "KeshGatePlugin.hpp"
