#include "engine/LookupTables.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

const LookupTable& tanhTable()
{
    static const LookupTable table(-5.0, 5.0, 1024, [](double x) { return std::tanh(x); });
    return table;
}

const LookupTable& tanTable()
{
    static const LookupTable table(0.0, 0.5, 2048,
                                   [](double x) { return std::tan(std::min(M_PI * x, 1.5676547341413067)); });
    return table;
}

namespace
{
// Build both tables while the module loads, before any processor exists.
[[maybe_unused]] const bool tablesBuilt = (tanhTable(), tanTable(), true);
} // namespace

} // namespace vorla
