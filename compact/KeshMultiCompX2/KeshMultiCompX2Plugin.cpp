// Everything of this member but its parameter table and descriptor lives in the shared
// three-band member.
#include "KeshMultiCompX2Plugin.hpp"
