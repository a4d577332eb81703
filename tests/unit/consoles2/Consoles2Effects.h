// Every console effect of the second group, for the tests that run over all of them.
#pragma once

#include "host/effects/consoles/Griasox0Krizz.h"
#include "host/effects/consoles/Griasox0Kvoashaeng.h"
#include "host/effects/consoles/Griasox4Krizz.h"
#include "host/effects/consoles/Griasox4Kvoashaeng.h"
#include "host/effects/consoles/Griasox5Krizz.h"
#include "host/effects/consoles/Griasox5Kvoashaeng.h"
#include "host/effects/consoles/Griasox5SnoumBind.h"
#include "host/effects/consoles/Griasox9Krizz.h"
#include "host/effects/consoles/Griasox9Kvoashaeng.h"
#include "host/effects/consoles/GriasoxGFKrizz.h"
#include "host/effects/consoles/GriasoxGFKvoashaeng.h"
#include "host/effects/consoles/GriasoxRPKrizz.h"
#include "host/effects/consoles/GriasoxRPKvoashaeng.h"
#include "host/effects/consoles/GriasoxTNKrizz.h"
#include "host/effects/consoles/GriasoxTNKvoashaeng.h"
#include "host/effects/consoles/GuzokvomKrizz.h"
#include "host/effects/consoles/GuzokvomKvoashaeng.h"
#include "host/effects/consoles/R5PryrkKrizz.h"
#include "host/effects/consoles/R5PryrkKvoashaeng.h"
#include "host/effects/consoles/WKKrizz.h"
#include "host/effects/consoles/WKKvoashaeng.h"

#include <gtest/gtest.h>
