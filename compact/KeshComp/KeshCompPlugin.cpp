// Everything of this member but its parameter table and descriptor lives in the shared
// compressor-strip member.
#include "KeshCompPlugin.hpp"
