// The editor of both multiband compressors (581 x 410): 21 knobs, band and solo switches, LED bars
// for each band's gain reduction and for the output, and the three bands' transfer curves with a
// dot at each band's current level. Widgets are matched to parameters by pointer.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEditor.hpp"
#include "KeshMultiband.hpp"

// Turns control moves into host parameter changes, and host values back into control positions and
// drawing. User edits arrive through the knob and switch callbacks, host changes and meter values
// through parameterChanged; both paths write plain float copies of what the picture depends on.
// onDisplay reads those copies, never the widgets, and rebuilds the curves from them on each draw.
// A new parameter that shapes the curves therefore needs its copy updated on both paths.
START_NAMESPACE_DISTRHO

template <class Art, class Plug>
class KeshMultiCompEditor : public UI,
                            public KeshKnob::Callback,
                            public ImageBaseSwitch<OpenGLImage>::Callback
{
public:
    static constexpr uint kWidth = 581;
    static constexpr uint kHeight = 410;
    static constexpr bool kStereo = Plug::kChannels == 2;
    using Switch = ImageBaseSwitch<OpenGLImage>;

    // The curve area.
    static constexpr float kCurveLeft = 430.0f, kCurveTop = 42.0f, kCurveSize = 145.0f;
    static constexpr float kDotSize = 8.0f;
    // Tied to the 0.001 step in calcCompressionCurves: 1000 points cover input magnitudes 0 to
    // 0.999. Change one and the other has to follow.
    static constexpr int kCurvePoints = 1000;

    KeshMultiCompEditor()
        : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(Art::background)),
          fImgLedA(kesh::makeImage(Art::ledA)), fImgLedB(kesh::makeImage(Art::ledB))
    {
        const OpenGLImage knob = kesh::makeImage(Art::knob);
        const OpenGLImage bandOff = kesh::makeImage(Art::bandSwitchOff),
                          bandOn = kesh::makeImage(Art::bandSwitchOn);
        const OpenGLImage listenOff = kesh::makeImage(Art::listenSwitchOff);
        const OpenGLImage listenOn = kesh::makeImage(Art::listenSwitchOn);
        // Band 0, the lowest in frequency, sits on the bottom row, so y falls as the band number
        // rises. The switch and LED rows below use the same order.
        const int rowY[3] = {334, 284, 234};
        const int rowY2[3] = {335, 284, 233};
        for (int b = 0; b < 3; ++b)
        {
            // Adding the band number to the first band's index relies on the three bands' indices
            // of each parameter being consecutive in Plug.
            const uint ub = static_cast<uint>(b);
            fAttack[b] =
                kesh::makeKnob(this, knob, this, Plug::kAttack1 + ub, {276, rowY[b], 0.1f, 100, 10, 1, true});
            fRelease[b] =
                kesh::makeKnob(this, knob, this, Plug::kRelease1 + ub, {358, rowY[b], 1, 500, 80, 1, false});
            fThreshold[b] = kesh::makeKnob(this, knob, this, Plug::kThreshold1 + ub,
                                           {125, rowY2[b], -60, 0, kesh::kMultibandThresholds[b], 1, false});
            fRatio[b] =
                kesh::makeKnob(this, knob, this, Plug::kRatio1 + ub, {441, rowY[b], 1, 20, 4, 1, true});
            fKnee[b] = kesh::makeKnob(this, knob, this, Plug::kKnee1 + ub, {523, rowY[b], 0, 8, 0, 1, false});
            fMakeup[b] =
                kesh::makeKnob(this, knob, this, Plug::kMakeup1 + ub, {197, rowY2[b], 0, 30, 0, 1, false});
            fThr[b] = kesh::kMultibandThresholds[b];
        }
        // The trim knob spans the master trim parameter's own -12..12 dB.
        fTrimKnob = kesh::makeKnob(this, knob, this, Plug::kTrim, {257, 41, -12, 12, 0, 1, false});
        // The two ranges meet at 1400 Hz, so the knobs cannot put the lower crossover above the
        // upper one.
        fCross1 = kesh::makeKnob(this, knob, this, Plug::kCrossover1, {355, 95, 20, 1400, 160, 10, true});
        fCross2 = kesh::makeKnob(this, knob, this, Plug::kCrossover2, {355, 41, 1400, 14000, 1400, 10, true});

        const int bandY[3] = {344, 293, 243};
        const int listenY[3] = {349, 299, 248};
        for (int b = 0; b < 3; ++b)
        {
            fBandOnSw[b] = makeSwitch(bandOff, bandOn, 21, bandY[b]);
            fListenSw[b] = makeSwitch(listenOff, listenOn, 52, listenY[b]);
        }
        if (kStereo) fDetection = makeSwitch(bandOff, bandOn, 369, 181);

        // Parks the points at the area's bottom left corner (430, 187), so curvePoint has a
        // defined answer before the first draw.
        for (auto& band : fCurve)
            for (auto& p : band) p = {kCurveLeft, kCurveTop + kCurveSize};
        // Has to come last, since it dereferences the knobs and switches created above. The
        // drawing copies already start at the values of program 0.
        programLoaded(0);
    }

protected:
    // Each index belongs to one control or meter, so the search stops at the first match. Knobs
    // are set with false so that a value coming from the host does not call back and get sent to
    // it again.
    void parameterChanged(uint32_t index, float value) override
    {
        for (int b = 0; b < 3; ++b)
        {
            if (moveKnob(fAttack[b], index, value) || moveKnob(fRelease[b], index, value) ||
                moveKnob(fKnee[b], index, value, &fKn[b]) || moveKnob(fRatio[b], index, value, &fRat[b]) ||
                moveKnob(fThreshold[b], index, value, &fThr[b]))
                return;
            // Handled apart from moveKnob because storeAndRepaint must compare the old copy with
            // the new value before overwriting it.
            if (index == fMakeup[b]->getId())
            {
                fMakeup[b]->setValue(value, false);
                return storeAndRepaint(fMak[b], value);
            }
            if (index == Plug::kBandOn1 + static_cast<uint>(b))
            {
                fBandOnSw[b]->setDown(value > 0.5f);
                return storeAndRepaint(fOn[b], value);
            }
            if (index == Plug::kListen1 + static_cast<uint>(b))
            {
                fListenSw[b]->setDown(value > 0.5f);
                return storeAndRepaint(fListen[b], value);
            }
            // The level places the band's dot; the reduction on the next line feeds both the LED
            // row and the dot's height.
            if (index == Plug::kBandLevel1 + static_cast<uint>(b)) return storeAndRepaint(fLevel[b], value);
            if (index == Plug::kGainReduction1 + static_cast<uint>(b)) return storeAndRepaint(fGr[b], value);
        }
        if (moveKnob(fCross1, index, value) || moveKnob(fCross2, index, value) ||
            moveKnob(fTrimKnob, index, value, &fTrim))
            return;
        if (index == Plug::kOutputLeft) return storeAndRepaint(fOut[0], value);
        // The discarded branch is not instantiated for mono, so a mono Plug need not declare
        // kOutputRight or kDetection.
        if constexpr (kStereo)
        {
            if (index == Plug::kOutputRight) return storeAndRepaint(fOut[1], value);
            if (index == Plug::kDetection) return fDetection->setDown(value > 0.5f);
        }
    }

    void programLoaded(uint32_t index) override
    {
        // kMultibandPrograms has two entries; a higher index would read past its end.
        if (index >= 2) return;
        const kesh::MultibandProgram& p = kesh::kMultibandPrograms[index];
        for (int b = 0; b < 3; ++b)
        {
            // Attack, thresholds, crossovers, trim, solos and detection are the same in both
            // programs and so are not taken from p. MultibandPlugin::loadProgram writes the same
            // values on the plug-in side, and the two must be kept equal by hand.
            fAttack[b]->setValue(10.0f, false);
            fRelease[b]->setValue(p.release, false);
            fKnee[b]->setValue(p.knee, false);
            fRatio[b]->setValue(p.ratio, false);
            fThreshold[b]->setValue(kesh::kMultibandThresholds[b], false);
            fMakeup[b]->setValue(p.makeup[b], false);
            fBandOnSw[b]->setDown(p.bandOn > 0.5f);
            fListenSw[b]->setDown(false);
        }
        fCross1->setValue(160.0f, false);
        fCross2->setValue(1400.0f, false);
        // Mono creates no detection switch, so the pointer is null there.
        if (fDetection != nullptr) fDetection->setDown(true);
        fTrimKnob->setValue(0.0f, false);
    }

    void onDisplay() override
    {
        const GraphicsContext& ctx = getGraphicsContext();
        fImgBackground.draw(ctx);

        const int grY[3] = {148, 98, 48};
        for (int b = 0; b < 3; ++b) kesh::drawGainReductionRow(ctx, fImgLedA, fGr[b], 35.0, 15.3, grY[b]);
        kesh::drawOutputRow(ctx, fImgLedA, fImgLedB, fOut[0], 35.0, 15.3, 187);
        if (kStereo) kesh::drawOutputRow(ctx, fImgLedA, fImgLedB, fOut[1], 35.0, 15.3, 202);

        // Recomputing all points here means that the code storing a copy need not touch the curves
        // itself.
        calcCompressionCurves();

        // The curves and dots are plain coloured shapes, so texturing must be off or a bound
        // texture would affect their colour.
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_POINT_SMOOTH);
        glPointSize(kDotSize);
#ifdef GL_POINT_SPRITE
        glEnable(GL_POINT_SPRITE);
#endif
        glLineWidth(2.0f);

        bool listen[3], visible[3];
        for (int b = 0; b < 3; ++b) listen[b] = fListen[b] > 0.5f;
        // With band 1 alone soloed this gives false, true, false, and only the middle curve and
        // its dot are drawn.
        kesh::visibleCurves(listen, visible);
        static const float colours[3][4] = {
            {1, 0.235f, 0.235f, 1}, {0.235f, 1, 0.235f, 1}, {0.235f, 0.235f, 1, 1}};
        const float top = kCurveTop, bottom = kCurveTop + kCurveSize;
        const float left = kCurveLeft, right = kCurveLeft + kCurveSize;
        for (int b = 0; b < 3; ++b)
        {
            if (!visible[b]) continue;
            glColor4fv(colours[b]);
            // Separate pairs instead of one strip, because clipping can drop or shorten any step,
            // and a strip would join the pieces on either side of a gap.
            glBegin(GL_LINES);
            // Starts at 1 because point 0 is magnitude 0, whose logarithm is minus infinity. Stops
            // one short of the last point because each step also reads j + 1.
            for (int j = 1; j < kCurvePoints - 1; ++j)
            {
                const kesh::CurvePoint& p = fCurve[b][j];
                const kesh::CurvePoint& q = fCurve[b][j + 1];
                // Each step cut to the area: a curve with makeup or trim would otherwise run out
                // over the panel beside it, and one that skipped every step leaving the area would
                // stop short of its edges.
                kesh::CurvePoint a = p, c = q;
                // Step 1 to 2 shows the need: magnitude 0.001 is -60 dB and lands at x = 419.5,
                // left of the area, while 0.002 is about -54 dB and lands at 435.3. The step is
                // cut to begin at 430, which is -56 dB.
                if (kesh::clipToArea(a, c, left, top, right, bottom))
                {
                    glVertex2f(a.x, a.y);
                    glVertex2f(c.x, c.y);
                }
            }
            glEnd();
            const kesh::CurvePoint& d = fDot[b];
            // Only a dot that lies wholly inside the area (half its size from each edge).
            const float r = kDotSize / 2.0f;
            // With a size of 8 the centre must lie within 434 to 571 across and 46 to 183 down. A
            // dot is dropped whole, not clipped like the lines.
            if (d.x > left + r && d.x < right - r && d.y > top + r && d.y < bottom - r)
            {
                glBegin(GL_POINTS);
                glVertex2f(d.x, d.y);
                glEnd();
            }
        }
        // The current colour is GL state and would otherwise carry over into whatever is drawn
        // next.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
#ifdef GL_POINT_SPRITE
        glDisable(GL_POINT_SPRITE);
#endif
    }

    void imageKnobDragStarted(KeshKnob* knob) override
    {
        // The start and finish calls bracket a drag, so the host can treat the values sent in
        // between as one edit.
        editParameter(knob->getId(), true);
    }
    void imageKnobDragFinished(KeshKnob* knob) override
    {
        editParameter(knob->getId(), false);
    }
    void imageKnobValueChanged(KeshKnob* knob, float value) override
    {
        setParameterValue(knob->getId(), value);
        for (int b = 0; b < 3; ++b)
        {
            // Only values that shape the picture have copies; attack, release and the crossovers
            // match nothing here and are just sent on.
            if (knob == fThreshold[b])
                fThr[b] = value;
            else if (knob == fRatio[b])
                fRat[b] = value;
            else if (knob == fKnee[b])
                fKn[b] = value;
            else if (knob == fMakeup[b])
                fMak[b] = value;
        }
        if (knob == fTrimKnob) fTrim = value;
    }

    void imageSwitchClicked(Switch* sw, bool down) override
    {
        const float v = down ? 1.0f : 0.0f;
        for (int b = 0; b < 3; ++b)
        {
            if (sw == fBandOnSw[b])
            {
                setParameterValue(Plug::kBandOn1 + static_cast<uint>(b), v);
                fOn[b] = v;
                return;
            }
            if (sw == fListenSw[b])
            {
                setParameterValue(Plug::kListen1 + static_cast<uint>(b), v);
                fListen[b] = v;
                return;
            }
        }
        if constexpr (kStereo)
            if (sw == fDetection) setParameterValue(Plug::kDetection, v);
    }

public:
    // The screen position of curve point j of band b and of the band's level dot, as last drawn.
    kesh::CurvePoint curvePoint(int b, int j) const
    {
        // Neither index is checked: b must be 0 to 2 and j 0 to kCurvePoints - 1.
        return fCurve[b][j];
    }
    kesh::CurvePoint levelDot(int b) const
    {
        return fDot[b];
    }

    void calcCompressionCurves()
    {
        for (int b = 0; b < 3; ++b)
        {
            // A band that is off ignores knee, threshold, ratio and makeup: its curve is a
            // straight line shifted by the trim alone.
            const bool on = fOn[b] > 0.5f;
            for (int j = 0; j < kCurvePoints; ++j)
                fCurve[b][j] = toScreen(kesh::multibandCurvePoint(static_cast<float>(j) * 0.001f, fKn[b],
                                                                  fThr[b], fRat[b], fMak[b], fTrim, on));
            // The factor is ln(10) / 20, which turns decibels into a magnitude: -45 dB gives about
            // 0.0056. With the band off and no trim, that dot lands at (459, 158).
            fDot[b] = toScreen(kesh::multibandLevelDot(
                static_cast<float>(std::exp(fLevel[b] * 0.1151292546497023)), fGr[b], fMak[b], fTrim, on));
        }
    }

private:
    static kesh::CurvePoint toScreen(kesh::CurvePoint p)
    {
        // Screen y grows downwards, so the unit square's y is flipped. For an off band without
        // trim, -20 dB is 0.6545 on both axes and lands at about (524.9, 92.1).
        return {kCurveSize * p.x + kCurveLeft, kCurveSize * (1.0f - p.y) + kCurveTop};
    }

    // Moves the knob bound to the index without calling back, keeping the drawing copy if given.
    static bool moveKnob(KeshKnob* knob, uint32_t index, float value, float* copy = nullptr)
    {
        // Knob ids are parameter indices, given in the constructor, which is why they can be
        // compared here and passed straight to the host elsewhere.
        if (index != knob->getId()) return false;
        knob->setValue(value, false);
        if (copy != nullptr) *copy = value;
        return true;
    }

    void storeAndRepaint(float& copy, float value)
    {
        // Meter values keep arriving even when nothing moves; an unchanged one causes no redraw.
        if (copy != value)
        {
            copy = value;
            repaint();
        }
    }

    Switch* makeSwitch(const OpenGLImage& off, const OpenGLImage& on, int x, int y)
    {
        // The caller owns the new switch; each result goes straight into a ScopedPointer member,
        // which deletes it with the editor.
        auto* s = new Switch(this, off, on);
        s->setAbsolutePos(x, y);
        s->setCallback(this);
        return s;
    }

    OpenGLImage fImgBackground, fImgLedA, fImgLedB;
    ScopedPointer<KeshKnob> fAttack[3], fRelease[3], fThreshold[3], fRatio[3], fKnee[3], fMakeup[3];
    ScopedPointer<KeshKnob> fTrimKnob, fCross1, fCross2;
    ScopedPointer<Switch> fBandOnSw[3], fListenSw[3], fDetection;

    // Copies of the values the drawing needs.
    float fGr[3] = {0, 0, 0};
    // The output and level meters start at -45 dB, the value loadProgram gives them on the plug-in
    // side.
    float fOut[2] = {-45, -45};
    float fLevel[3] = {-45, -45, -45};
    float fThr[3] = {-20, -18, -16};
    float fListen[3] = {0, 0, 0};
    float fRat[3] = {4, 4, 4};
    float fKn[3] = {0, 0, 0};
    float fMak[3] = {0, 0, 0};
    float fOn[3] = {0, 0, 0};
    float fTrim = 0;
    kesh::CurvePoint fCurve[3][kCurvePoints];
    kesh::CurvePoint fDot[3] = {};
};

END_NAMESPACE_DISTRHO
