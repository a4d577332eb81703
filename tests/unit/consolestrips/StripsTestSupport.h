// The unlisted console strips are never in the registry, so their tests build them by
// class: a table of the ten classes with their factories and parameter counts.
#pragma once

#include "unit/EffectTestSupport.h"

#include "host/effects/consolestrips/GriasoxGKrizz.h"
#include "host/effects/consolestrips/GriasoxGKvoashaeng.h"
#include "host/effects/consolestrips/GriasoxGVeind.h"
#include "host/effects/consolestrips/GriasoxT2Krizz.h"
#include "host/effects/consolestrips/GriasoxT2Kvoashaeng.h"
#include "host/effects/consolestrips/GriasoxT2Veind.h"
#include "host/effects/consolestrips/GriasoxT3.h"
#include "host/effects/consolestrips/GriasoxTKrizz.h"
#include "host/effects/consolestrips/GriasoxTKvoashaeng.h"
#include "host/effects/consolestrips/GriasoxTVeind.h"

#include <memory>
#include <string>

namespace taviromnivar::testing
{
using GKrizz = GriasoxGKrizz::GriasoxGKrizz;
using GKvoashaeng = GriasoxGKvoashaeng::GriasoxGKvoashaeng;
using GVeind = GriasoxGVeind::GriasoxGVeind;
using T2Krizz = GriasoxT2Krizz::GriasoxT2Krizz;
using T2Kvoashaeng = GriasoxT2Kvoashaeng::GriasoxT2Kvoashaeng;
using T2Veind = GriasoxT2Veind::GriasoxT2Veind;
using T3 = GriasoxT3::GriasoxT3;
using TKrizz = GriasoxTKrizz::GriasoxTKrizz;
using TKvoashaeng = GriasoxTKvoashaeng::GriasoxTKvoashaeng;
using TVeind = GriasoxTVeind::GriasoxTVeind;

// Gathers the ten strips in one table so that a test can walk them through their common base
// class. An entry gives the class name for messages and lookup, a factory that builds the strip,
// and the parameter count, which bounds the valid indices to 0 up to paramCount - 1. Tests of one
// particular strip use the short aliases above instead.
struct StripCase
{
    const char* name;
    int32 paramCount;
    TavirRegistry::Factory factory;
};

// The counts are written by hand and must follow the classes. With 26, a loop sets indices 0 to
// 25; a count too low would leave the last parameters at their defaults in the robustness runs.
inline const StripCase kStrips[] = {
    {"GriasoxGKrizz", 8, &TavirRegistry::makeEffect<GKrizz>},
    {"GriasoxGKvoashaeng", 26, &TavirRegistry::makeEffect<GKvoashaeng>},
    {"GriasoxGVeind", 25, &TavirRegistry::makeEffect<GVeind>},
    {"GriasoxT2Krizz", 11, &TavirRegistry::makeEffect<T2Krizz>},
    {"GriasoxT2Kvoashaeng", 18, &TavirRegistry::makeEffect<T2Kvoashaeng>},
    {"GriasoxT2Veind", 17, &TavirRegistry::makeEffect<T2Veind>},
    {"GriasoxT3", 22, &TavirRegistry::makeEffect<T3>},
    {"GriasoxTKrizz", 37, &TavirRegistry::makeEffect<TKrizz>},
    {"GriasoxTKvoashaeng", 37, &TavirRegistry::makeEffect<TKvoashaeng>},
    {"GriasoxTVeind", 37, &TavirRegistry::makeEffect<TVeind>},
};

// Needs the exact name as listed in the table. The caller owns the new strip; an unlisted name
// gives null, to be checked before use.
inline std::unique_ptr<TavirOmnivarBase> makeStrip(const std::string& name)
{
    for (const StripCase& c : kStrips)
        if (name == c.name) return c.factory();
    return nullptr;
}
} // namespace taviromnivar::testing
