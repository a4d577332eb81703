/*
 * Paints two overlays on the pattern view: the cells' values or flips in the higher edit modes,
 * and the column under the pointer. Both scale positions given as fractions of the pattern into
 * the view rectangle. Modes 0 to 2 get nothing from the first overlay; the second marks their step
 * edges instead.
 */
#include "engine/Sequencer.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace vorla
{

void Sequencer::drawCells(juce::Graphics& g)
{
    if (editMode >= 0 && editMode <= 2) return;
    const float vx = static_cast<float>(viewX), vy = static_cast<float>(viewY);
    const float vw = static_cast<float>(viewW), vh = static_cast<float>(viewH);
    g.setColour(juce::Colour(0x40000000u));
    g.fillRect(vx, vy, vw, vh);

    if (editMode == 6)
    {
        g.setColour(juce::Colour(0x3300ffffu));
        for (const auto& c : cells)
            if (c.flipX)
                g.fillRect(vx + vw * static_cast<float>(c.x1), vy, static_cast<float>(c.x2 - c.x1) * vw, vh);
        return;
    }
    if (editMode != 3 && editMode != 4 && editMode != 5 && editMode != 7) return;

    g.setColour(juce::Colour(getModeColour(editMode)).withAlpha(0.2f));
    const float mid = vy + vh / 2.0f;
    for (const auto& c : cells)
    {
        double e = 0.0;
        switch (editMode)
        {
        case 3:
            // The stronger tension stands for the cell, tenRel on a tie. Negated, a negative
            // tension rises: 0.5 and -0.8 give e = 0.8, a bar above the middle.
            e = -(std::abs(c.tenAtk) > std::abs(c.tenRel) ? c.tenAtk : c.tenRel);
            break;
        case 4:
            e = -(c.flipX ? c.tenRel : c.tenAtk);
            break;
        case 5:
            e = -(c.flipX ? c.tenAtk : c.tenRel);
            break;
        default:
            e = -c.skew;
            break;
        }
        const float x = static_cast<float>(c.x1) * vw + vx;
        const float w = static_cast<float>(c.x2 - c.x1) * vw;
        if (e == 0.0)
        {
            g.fillRect(x, mid - 1.0f, w, 2.0f);
            continue;
        }
        // A value of 1 fills half the view; 0.5 in a view 200 high gives 50 pixels.
        const float m = static_cast<float>(std::abs(e)) * vh / 2.0f;
        g.fillRect(x, e > 0.0 ? mid - m : mid, w, m);
    }
}

void Sequencer::drawHover(juce::Graphics& g)
{
    const int G = std::max(1, host.getGridDivisions());
    const int S = std::max(1, host.getSeqStepDivisions());
    // Stopping just short of 1 keeps k at G - 1 on the right edge: 8 divisions give 7, not 8.
    const double nx = std::clamp(static_cast<double>(hoverX - viewX) / viewW, 0.0, 0.99999999);
    const int k = static_cast<int>(std::trunc(G * nx));
    int x = viewX + static_cast<int>(std::round(static_cast<double>(viewW) / G * k));
    int width = viewW / S;
    // The column starts on a grid line but is a step wide, so it can overrun: with viewW = 320, G
    // = 16, S = 8 and k = 15 it starts at 300 and is cut from 40 to 20.
    if (viewX + viewW < x + width)
    {
        width = std::max(0, viewX + viewW - x);
        x = std::min(x, viewX + viewW);
    }
    g.setColour(juce::Colour(0x1affffffu));
    g.fillRect(x, viewY, width, viewH);

    if (editMode < 0 || editMode > 2) return;
    const Rect r = getStepBounds(k);
    const int rx = static_cast<int>(std::round(r.x));
    const int ry = static_cast<int>(std::round(r.y));
    const int rw = static_cast<int>(std::round(r.width));
    const int rh = static_cast<int>(std::round(r.height));
    const int top = ry;
    const int bottom = ry + rh;
    g.setColour(juce::Colour(0xff00e672u));
    g.drawHorizontalLine(top, static_cast<float>(rx), static_cast<float>(rx + rw));
    g.drawHorizontalLine(bottom, static_cast<float>(rx), static_cast<float>(rx + rw));
    const int y = hoverY;
    // The top edge is marked unless the pointer is below the bottom edge, or nearer to it and
    // within 50 pixels: with edges at 100 and 300, y = 260 marks the bottom and y = 240 the top.
    const bool nearBottom =
        y > bottom || (std::abs(y - bottom) < std::abs(y - top) && std::abs(y - bottom) < 50);
    g.fillRect(rx, nearBottom ? bottom - 1 : top - 1, rw, 3);
}

} // namespace vorla
