/*
 * Draws a knob from an image strip or a rotating image and turns mouse input into values. Drag and
 * scroll compute a candidate from fValueTmp, the unrounded position, pass it through clamping and
 * step rounding, and hand it to setValue, which stores it, requests a repaint and may notify the
 * callback. Drawing then maps the value to a fraction of the travel, which picks a strip frame or
 * a rotation angle. fIsReady links the two halves: clearing it makes the next draw upload the
 * texture again. Construction, copying and destruction make GL calls, so they need a current GL
 * context.
 */
#include "KeshWidgets.hpp"

#include <cmath>
#include <cstdio>
#include <exception>

START_NAMESPACE_DGL

namespace
{
// Serves as an absolute tolerance: a smaller change of value counts as none in setValue, and a
// smaller step counts as no step in limitAndQuantise.
constexpr float kEpsilon = 1.1920929e-7f;

// Failure reports name the knob's header and a fixed line per check, so that a message points at
// the same check whatever the build.
constexpr const char* kHeader = "../../widgets/KeshWidgets.hpp";

// Only prints; the caller must leave the failed path itself.
void reportAssertion(const char* condition, int line)
{
    d_stderr2("assertion failure: \"%s\" in file %s, line %i", condition, kHeader, line);
}

// Pass null for e when the thrown object is not a std::exception; the detail line is then left
// out.
void reportException(const std::exception* e, const char* where, int line)
{
    d_stderr2("exception caught: \"%s\" in file %s, line %i", where, kHeader, line);
    if (e != nullptr) d_stderr2("  (%s)", e->what());
}
} // namespace

KeshKnob::KeshKnob(Widget* const parentWidget, const OpenGLImage& image, const int orientation)
    : SubWidget(parentWidget), NanoVG(), fImage(image), fOrientation(orientation)
{
    deriveFrames();
    glGenTextures(1, &fTextureId);
    setSize(fImgLayerWidth, fImgLayerHeight);
    // Loads the framework's built-in font, which drawValueLabel later selects by name.
    loadSharedResources();
}

// Copies settings and value but not the drag state, the ready flag or the texture name. The copy
// therefore starts idle, owns its own texture and uploads it on its first draw. The callback
// pointer is shared, not owned.
KeshKnob::KeshKnob(const KeshKnob& o)
    : SubWidget(o.getParentWidget()), NanoVG(), fImage(o.fImage), fLabel(o.fLabel), fMinimum(o.fMinimum),
      fMaximum(o.fMaximum), fScrollStep(o.fScrollStep), fStep(o.fStep), fValue(o.fValue),
      fValueDef(o.fValueDef), fValueTmp(o.fValueTmp), fUsingDefault(o.fUsingDefault), fUsingLog(o.fUsingLog),
      fOrientation(o.fOrientation), fRotationAngle(o.fRotationAngle), fCallback(o.fCallback),
      fIsImgVertical(o.fIsImgVertical), fImgLayerWidth(o.fImgLayerWidth), fImgLayerHeight(o.fImgLayerHeight),
      fImgLayerCount(o.fImgLayerCount)
{
    glGenTextures(1, &fTextureId);
    setSize(fImgLayerWidth, fImgLayerHeight);
    loadSharedResources();
}

KeshKnob& KeshKnob::operator=(const KeshKnob& o)
{
    if (this == &o) return *this;
    fImage = o.fImage;
    fLabel = o.fLabel;
    fMinimum = o.fMinimum;
    fMaximum = o.fMaximum;
    fScrollStep = o.fScrollStep;
    fStep = o.fStep;
    fValue = o.fValue;
    fValueDef = o.fValueDef;
    fValueTmp = o.fValueTmp;
    fUsingDefault = o.fUsingDefault;
    fUsingLog = o.fUsingLog;
    fOrientation = o.fOrientation;
    fRotationAngle = o.fRotationAngle;
    fDragging = false;
    fLastX = 0;
    fLastY = 0;
    fCallback = o.fCallback;
    fIsImgVertical = o.fIsImgVertical;
    fImgLayerWidth = o.fImgLayerWidth;
    fImgLayerHeight = o.fImgLayerHeight;
    fImgLayerCount = o.fImgLayerCount;
    // The replacement texture below starts empty, so the next draw has to fill it from the newly
    // assigned image.
    fIsReady = false;
    // A texture name belongs to exactly one knob. Taking over the other knob's name would make
    // both destructors delete the same texture.
    if (fTextureId != 0) glDeleteTextures(1, &fTextureId);
    glGenTextures(1, &fTextureId);
    setSize(fImgLayerWidth, fImgLayerHeight);
    return *this;
}

KeshKnob::~KeshKnob()
{
    if (fTextureId != 0)
    {
        glDeleteTextures(1, &fTextureId);
        fTextureId = 0;
    }
}

// Assumes square frames laid along the longer side: a 64 x 6400 image gives 100 vertical frames of
// 64 x 64. A square image counts as horizontal with one frame, and an empty one gets a count of 0,
// which onDisplay refuses to draw as a strip.
void KeshKnob::deriveFrames()
{
    const uint w = fImage.getWidth();
    const uint h = fImage.getHeight();
    fIsImgVertical = h > w;
    const uint side = fIsImgVertical ? w : h;
    fImgLayerWidth = side;
    fImgLayerHeight = side;
    fImgLayerCount = side != 0 ? static_cast<int>((fIsImgVertical ? h : w) / side) : 0;
}

void KeshKnob::setRange(const float min, const float max) noexcept
{
    // Written as a negation so that NaN bounds are refused along with equal or reversed ones.
    // positionOf and the log conversions divide by max - min and rely on this.
    if (!(max > min)) return reportAssertion("max > min", 234);

    if (fValue < min)
    {
        fValue = min;
        repaint();
        if (fCallback != nullptr)
        {
            // The function is noexcept, so an exception escaping the callback would end the
            // program; it is reported here instead. The callback runs before the new bounds are
            // stored, so getMinimum and getMaximum still give the old ones inside it.
            try
            {
                fCallback->imageKnobValueChanged(this, fValue);
            }
            catch (const std::exception& e)
            {
                reportException(&e, "KeshKnob::setRange < min", 245);
            }
            catch (...)
            {
                reportException(nullptr, "KeshKnob::setRange < min", 245);
            }
        }
    }
    else if (fValue > max)
    {
        fValue = max;
        repaint();
        if (fCallback != nullptr)
        {
            try
            {
                fCallback->imageKnobValueChanged(this, fValue);
            }
            catch (const std::exception& e)
            {
                reportException(&e, "KeshKnob::setRange > max", 257);
            }
            catch (...)
            {
                reportException(nullptr, "KeshKnob::setRange > max", 257);
            }
        }
    }
    fMinimum = min;
    fMaximum = max;
}

// Stores the value without clamping it to the range; the drag and scroll handlers clamp
// beforehand. A change too small to count triggers neither a repaint nor a callback.
void KeshKnob::setValue(const float value, const bool sendCallback) noexcept
{
    if (std::fabs(value - fValue) < kEpsilon) return;
    fValue = value;
    // Without a step the drag position is simply the value. With one, limitAndQuantise keeps the
    // unrounded position here, and overwriting it would lose the fraction gathered so far.
    if (fStep == 0.0f) fValueTmp = value;
    // A strip knob's texture holds just the current frame, so a new value needs another upload. A
    // rotating knob keeps its texture and only changes the angle.
    if (fRotationAngle == 0) fIsReady = false;
    repaint();
    if (sendCallback && fCallback != nullptr)
    {
        try
        {
            fCallback->imageKnobValueChanged(this, fValue);
        }
        catch (const std::exception& e)
        {
            reportException(&e, "KeshKnob::setValue", 300);
        }
        catch (...)
        {
            reportException(nullptr, "KeshKnob::setValue", 300);
        }
    }
}

// Leaves the current value alone; it only enables the shift-click reset in onMouse.
void KeshKnob::setDefault(const float value) noexcept
{
    fValueDef = value;
    fUsingDefault = true;
}

void KeshKnob::setOrientation(const int orientation) noexcept
{
    if (fOrientation != orientation) fOrientation = orientation;
}

void KeshKnob::setRotationAngle(const int angle)
{
    if (fRotationAngle == angle) return;
    fRotationAngle = angle;
    // A nonzero angle draws the image from its start and zero draws a strip frame, so the texture
    // contents may no longer fit the mode.
    fIsReady = false;
}

// Replaces the square-frame guess for strips with other proportions: a 64 x 640 vertical strip
// with count 20 gets frames 32 high. The size across the strip stays as it was.
void KeshKnob::setImageLayerCount(const uint count) noexcept
{
    if (!(count > 1)) return reportAssertion("count > 1", 333);
    fImgLayerCount = static_cast<int>(count);
    if (fIsImgVertical)
        fImgLayerHeight = fImage.getHeight() / count;
    else
        fImgLayerWidth = fImage.getWidth() / count;
    setSize(fImgLayerWidth, fImgLayerHeight);
}

// Turns a value into its place on a linear travel between the same bounds, the inverse of
// logScale. With a range of 20 to 20000, 200 becomes 6680, one third of the way. Both bounds must
// be above zero for the logarithm; the input is clamped first.
float KeshKnob::invLogScale(const float value) const
{
    const float b = std::log(fMaximum / fMinimum) / (fMaximum - fMinimum);
    const float v = value < fMinimum ? fMinimum : (value > fMaximum ? fMaximum : value);
    const float a = fMaximum / std::exp(fMaximum * b);
    return std::log(v / a) / b;
}

// Turns a linear travel position into a value, so that equal movements multiply the value by equal
// factors. With a range of 20 to 20000, position 6680 gives 200.
float KeshKnob::logScale(const float value) const
{
    const float b = std::log(fMaximum / fMinimum) / (fMaximum - fMinimum);
    const float x = value < fMinimum ? fMinimum : (value > fMaximum ? fMaximum : value);
    return fMaximum * std::exp((x - fMaximum) * b);
}

// Returns the value to show and leaves the unrounded position in fValueTmp, so slow drags add up.
// With step 1 and range 0 to 10, one pixel moves 0.05: starting from 3, eleven pixels reach 3.55,
// whose rest 0.55 exceeds half a step and gives 4. Rounding the stored position too would pull it
// back to 3 on every pixel.
float KeshKnob::limitAndQuantise(float v)
{
    if (v < fMinimum)
    {
        v = fMinimum;
        fValueTmp = fMinimum;
    }
    else if (v > fMaximum)
    {
        v = fMaximum;
        fValueTmp = fMaximum;
    }
    else if (std::fabs(fStep) >= kEpsilon)
    {
        fValueTmp = v;
        const float rest = std::fmod(v, fStep);
        v = v - rest;
        if (rest > fStep / 2.0f) v += fStep;
    }
    return v;
}

bool KeshKnob::onMouse(const MouseEvent& ev)
{
    if (ev.button != kMouseButtonLeft) return false;

    if (!ev.press)
    {
        // A release matters only if the press started a drag here; after a shift-click reset it is
        // passed on.
        if (!fDragging) return false;
        // The callback comes before the flag is cleared, so isDragging still returns true inside
        // it.
        if (fCallback != nullptr) fCallback->imageKnobDragFinished(this);
        fDragging = false;
        return true;
    }

    if (!contains(ev.pos)) return false;

    if ((ev.mod & kModifierShift) != 0 && fUsingDefault)
    {
        setValue(fValueDef, true);
        // With a step set, setValue does not touch the drag position, and the next drag would
        // otherwise resume from where it was before the reset.
        fValueTmp = fValue;
        return true;
    }

    fDragging = true;
    fLastX = static_cast<int>(ev.pos.getX());
    fLastY = static_cast<int>(ev.pos.getY());
    if (fCallback != nullptr) fCallback->imageKnobDragStarted(this);
    return true;
}

bool KeshKnob::onMotion(const MotionEvent& ev)
{
    // The pointer is not tested against the knob's area, so a drag goes on after it leaves the
    // knob.
    if (!fDragging) return false;

    const int x = static_cast<int>(ev.pos.getX());
    const int y = static_cast<int>(ev.pos.getY());
    int movement;
    if (fOrientation == Horizontal)
        movement = x - fLastX;
    else if (fOrientation == Vertical)
        movement = fLastY - y;
    else
        return false;
    if (movement == 0) return false;

    // The full range takes 200 pixels, or 2000 with Control: on a range of 0 to 100, 20 pixels add
    // 10, or 1 for fine drag.
    const float divisor = (ev.mod & kModifierControl) != 0 ? 2000.0f : 200.0f;
    const float p = fUsingLog ? invLogScale(fValueTmp) : fValueTmp;
    const float moved = p + (fMaximum - fMinimum) / divisor * static_cast<float>(movement);
    const float v = limitAndQuantise(fUsingLog ? logScale(moved) : moved);
    setValue(v, true);
    fLastX = x;
    fLastY = y;
    return true;
}

bool KeshKnob::onScroll(const ScrollEvent& ev)
{
    if (!contains(ev.pos)) return false;

    const float dy = static_cast<float>(ev.delta.getY());
    float v;
    if (fScrollStep == 0.0f)
    {
        const float divisor = (ev.mod & kModifierControl) != 0 ? 2000.0f : 200.0f;
        const float p = fUsingLog ? invLogScale(fValueTmp) : fValueTmp;
        // One scroll unit counts as ten pixels of drag, 5% of the travel, or 0.5% with Control.
        const float moved = p + (fMaximum - fMinimum) / divisor * 10.0f * dy;
        v = fUsingLog ? logScale(moved) : moved;
    }
    else
    {
        const float s = (ev.mod & kModifierControl) != 0 ? fScrollStep / 10.0f : fScrollStep;
        v = fValueTmp + dy * s;
        // The round trip gives back an in-range value apart from float rounding; its effect is to
        // clamp v to the bounds.
        if (fUsingLog) v = logScale(invLogScale(v));
    }
    setValue(limitAndQuantise(v), true);
    return true;
}

void KeshKnob::formatValueLabel(const float value, char* buffer, const size_t size)
{
    // Whatever rounds to four digits or more before the point loses its decimal.
    std::snprintf(buffer, size, std::fabs(value) >= 999.95f ? "%.0f" : "%.1f", static_cast<double>(value));
}

float KeshKnob::positionOf(const float value) const
{
    const float u = fUsingLog ? invLogScale(value) : value;
    return (u - fMinimum) / (fMaximum - fMinimum);
}

void KeshKnob::onDisplay()
{
    const float normValue = positionOf(fValue);
    const int w = static_cast<int>(getWidth());
    const int h = static_cast<int>(getHeight());

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, fTextureId);

    if (!fIsReady)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        static const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, transparent);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Rows are tightly packed. At the default alignment of 4, a 42-pixel row of 3-byte pixels
        // would be read as 128 bytes instead of 126, skewing the image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

        const ImageFormat format = fImage.getFormat();
        const uint bytesPerPixel = (format == kImageFormatBGRA || format == kImageFormatRGBA) ? 4 : 3;
        size_t offset = 0;
        if (fRotationAngle == 0)
        {
            if (!(fImgLayerCount > 0) || !(normValue >= 0.0f))
            {
                if (!(fImgLayerCount > 0))
                    reportAssertion("fImgLayerCount > 0", 395);
                else
                    reportAssertion("normValue >= 0.0f", 396);
                // An early exit has to undo the binding and the enable made above, or later
                // drawing would inherit them.
                glBindTexture(GL_TEXTURE_2D, 0);
                glDisable(GL_TEXTURE_2D);
                return;
            }
            // Truncation means the last frame appears only at the very maximum: with 100 frames,
            // position 0.5 gives 49.5 and so frame 49.
            const int layer = static_cast<int>(static_cast<float>(fImgLayerCount - 1) * normValue);
            offset = static_cast<size_t>(fImgLayerWidth) * fImgLayerHeight * static_cast<size_t>(layer) *
                     bytesPerPixel;
        }
        GLenum source = GL_BGRA;
        switch (format)
        {
        case kImageFormatGrayscale:
            source = GL_LUMINANCE;
            break;
        case kImageFormatBGR:
            source = GL_BGR;
            break;
        case kImageFormatBGRA:
            source = GL_BGRA;
            break;
        case kImageFormatRGB:
            source = GL_RGB;
            break;
        case kImageFormatRGBA:
            source = GL_RGBA;
            break;
        case kImageFormatNull:
            break;
        }
        // Reads w by h pixels, so the widget's size must stay equal to the frame size set by
        // setSize.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, source, GL_UNSIGNED_BYTE,
                     fImage.getRawData() + offset);
        fIsReady = true;
    }

    const auto quad = [](double x, double y, double qw, double qh)
    {
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2d(x, y);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2d(x + qw, y);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2d(x + qw, y + qh);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2d(x, y + qh);
        glEnd();
    };

    // Texture colours are multiplied by the current colour under GL's default mode, so white shows
    // the image unchanged.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (fRotationAngle != 0)
    {
        glPushMatrix();
        // Moving the origin to the centre and drawing the quad around it makes the image turn on
        // the spot. With an angle of 270, a value halfway along the travel turns it by 135
        // degrees.
        glTranslatef(static_cast<float>(w / 2), static_cast<float>(h / 2), 0.0f);
        glRotatef(static_cast<float>(fRotationAngle) * normValue, 0.0f, 0.0f, 1.0f);
        quad(-w / 2, -h / 2, w, h);
        glPopMatrix();
    }
    else
    {
        quad(0, 0, w, h);
    }

    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);

    if (fLabel) drawValueLabel();
}

void KeshKnob::drawValueLabel()
{
    char text[16];
    formatValueLabel(fValue, text, sizeof(text));
    beginFrame(getWindow().getWidth(), getWindow().getHeight(), 1.0f);
    fontFace(NANOVG_DEJAVU_SANS_TTF);
    fontSize(kLabelFontSize);
    fillColor(255, 255, 255, 255);
    strokeColor(255, 255, 255, 255);
    textAlign(ALIGN_CENTER | ALIGN_MIDDLE);
    textLineHeight(kLabelFontSize);
    NanoVG::text(static_cast<float>(fImage.getWidth()) / 2.0f, static_cast<float>(fImage.getHeight()) / 2.0f,
                 text, nullptr);
    endFrame();
}

END_NAMESPACE_DGL
