// The graphic equaliser with every band away from 0 dB: 29 high-order bands per sample.
#include "KeshGEQ31Plugin.hpp"
#include "MemberBench.hpp"

// The framework's exporter obtains its plug-in through this function, so each benchmark program
// defines its own.
START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshGEQ31Plugin();
}
END_NAMESPACE_DISTRHO

namespace
{
void allBands(benchmark::State& state)
{
    // Pairs of parameter index and value: odd indices get 3, even ones -3. Index 0 is not set and
    // keeps its initial value.
    kesh_bench::runMono(state, {{1, 3.0f},  {2, -3.0f},  {3, 3.0f},  {4, -3.0f},  {5, 3.0f},  {6, -3.0f},
                                {7, 3.0f},  {8, -3.0f},  {9, 3.0f},  {10, -3.0f}, {11, 3.0f}, {12, -3.0f},
                                {13, 3.0f}, {14, -3.0f}, {15, 3.0f}, {16, -3.0f}, {17, 3.0f}, {18, -3.0f},
                                {19, 3.0f}, {20, -3.0f}, {21, 3.0f}, {22, -3.0f}, {23, 3.0f}, {24, -3.0f},
                                {25, 3.0f}, {26, -3.0f}, {27, 3.0f}, {28, -3.0f}, {29, 3.0f}});
}
BENCHMARK(allBands);
} // namespace
