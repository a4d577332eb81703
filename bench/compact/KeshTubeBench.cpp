// The triode preamplifier: Newton solves per stage and sample, with two and with four stages.
#include "KeshTubePlugin.hpp"
#include "MemberBench.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshTubePlugin();
}
END_NAMESPACE_DISTRHO

namespace
{
using Tube = DISTRHO::KeshTubePlugin;
void twoStages(benchmark::State& state)
{
    kesh_bench::runMono(state, {{Tube::kDrive, 6.0f}});
}
void fourStages(benchmark::State& state)
{
    kesh_bench::runMono(state, {{Tube::kDrive, 6.0f}, {Tube::kInsane, 1.0f}});
}
BENCHMARK(twoStages);
BENCHMARK(fourStages);
} // namespace
