// The dynamic equaliser while it acts: one section designed per sample.
#include "KeshDynamicEQPlugin.hpp"
#include "MemberBench.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshDynamicEQPlugin();
}
END_NAMESPACE_DISTRHO

namespace
{
using Deq = DISTRHO::KeshDynamicEQPlugin;
void peakSection(benchmark::State& state)
{
    kesh_bench::runMono(state, {{Deq::kThreshold, -60.0f}, {Deq::kRatio, 4.0f}});
}
void lowShelfSection(benchmark::State& state)
{
    kesh_bench::runMono(state, {{Deq::kThreshold, -60.0f}, {Deq::kRatio, 4.0f}, {Deq::kLowShelf, 1.0f}});
}
BENCHMARK(peakSection);
BENCHMARK(lowShelfSection);
} // namespace
