// The soft clipper that sends its output one frame late: the held sample goes out, and
// the entry into and the exit from clipping are softened from it.
#pragma once

#include <algorithm>

namespace taviromnivar
{
struct HeldClipper
{
    double held = 0.0;
    bool wasOver = false;
    bool wasUnder = false;

    // Limited to ±4 on the way in; every output lies within ±0.9549925859.
    double run(double x)
    {
        x = std::min(4.0, x);
        x = std::max(-4.0, x);
        if (wasOver) held = held > x ? x * 0.2609148 + 0.7058208 : held * 0.7390851 + 0.2491717;
        wasOver = false;
        if (x > 0.9549925859)
        {
            wasOver = true;
            x = held * 0.2609148 + 0.7058208;
        }
        if (wasUnder) held = x > held ? x * 0.2609148 - 0.7058208 : held * 0.7390851 - 0.2491717;
        wasUnder = false;
        if (x < -0.9549925859)
        {
            wasUnder = true;
            x = held * 0.2609148 - 0.7058208;
        }
        const double out = held;
        held = x;
        return out;
    }
};
} // namespace taviromnivar
