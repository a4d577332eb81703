// FFTW's planner is shared by every user in the process, other plug-ins included: it must be made
// safe for several threads before any plan is made.
#pragma once

#include <fftw3.h>

#include <mutex>

namespace kesh
{

inline void makeFftPlannerThreadSafe()
{
    static std::once_flag once;
    std::call_once(once, [] { fftwf_make_planner_thread_safe(); });
}

} // namespace kesh
