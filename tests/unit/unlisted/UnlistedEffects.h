// The effects that are compiled in but never offered, for their tests: the classes, and
// their registration rows as the module holds them before any record is dropped.
#pragma once

#include "host/effects/unlisted/Brupon.h"
#include "host/effects/unlisted/DugiakGriasox4Krizz.h"
#include "host/effects/unlisted/DugiakGriasox4Kvoashaeng.h"
#include "host/effects/unlisted/Fopeix.h"
#include "host/effects/unlisted/FyltBT4.h"
#include "host/effects/unlisted/GlaeflaelmBoboas.h"
#include "host/effects/unlisted/Joasvyr3.h"
#include "host/effects/unlisted/Poamoark.h"
#include "host/effects/unlisted/RKiafolt.h"
#include "host/effects/unlisted/ZhenaendSaejoazz.h"
#include "host/effects/unlisted/ZhenaendZheshis.h"
#include "unit/EffectTestSupport.h"

#include <string>
#include <vector>

namespace taviromnivar::testing
{
inline const std::vector<std::string> kUnlistedNames = {"FyltBT4",
                                                        "RKiafolt",
                                                        "Poamoark",
                                                        "Fopeix",
                                                        "ZhenaendSaejoazz",
                                                        "ZhenaendZheshis",
                                                        "DugiakGriasox4Krizz",
                                                        "DugiakGriasox4Kvoashaeng",
                                                        "Joasvyr3",
                                                        "Brupon",
                                                        "GlaeflaelmBoboas"};

// The record a registration row handed in, whether or not the registry kept it.
inline const TavirRegistry::tqReg* rowOf(const std::string& name)
{
    for (const auto& record : TavirRegistry::pendingRegistrations())
        if (record.name == name) return &record;
    return nullptr;
}
} // namespace taviromnivar::testing
