// The compact family's knob: an image-strip or rotating-image knob with drag, fine drag, scroll,
// shift-click reset and an optional value label.
#pragma once

#include "NanoVG.hpp"
#include "OpenGL.hpp"
#include "SubWidget.hpp"

START_NAMESPACE_DGL

class KeshKnob : public SubWidget, public NanoVG
{
public:
    class Callback
    {
    public:
        virtual ~Callback() {}
        virtual void imageKnobDragStarted(KeshKnob* knob) = 0;
        virtual void imageKnobDragFinished(KeshKnob* knob) = 0;
        virtual void imageKnobValueChanged(KeshKnob* knob, float value) = 0;
    };

    enum Orientation
    {
        Horizontal = 0,
        Vertical = 1
    };

    KeshKnob(Widget* parentWidget, const OpenGLImage& image, int orientation = Vertical);
    KeshKnob(const KeshKnob& other);
    KeshKnob& operator=(const KeshKnob& other);
    ~KeshKnob() override;

    void setRange(float min, float max) noexcept;
    void setValue(float value, bool sendCallback = false) noexcept;
    void setDefault(float value) noexcept;
    void setStep(float step) noexcept { fStep = step; }
    void setScrollStep(float step) noexcept { fScrollStep = step; }
    void setLabel(bool label) noexcept { fLabel = label; }
    void setUsingLogScale(bool yesNo) noexcept { fUsingLog = yesNo; }
    void setCallback(Callback* callback) noexcept { fCallback = callback; }
    void setOrientation(int orientation) noexcept;
    void setRotationAngle(int angle);
    void setImageLayerCount(uint count) noexcept;

    float getValue() const noexcept { return fValue; }
    float getMinimum() const noexcept { return fMinimum; }
    float getMaximum() const noexcept { return fMaximum; }
    float getDefault() const noexcept { return fValueDef; }
    float getDragValue() const noexcept { return fValueTmp; }
    float getScrollStep() const noexcept { return fScrollStep; }
    bool isUsingLogScale() const noexcept { return fUsingLog; }
    bool hasLabel() const noexcept { return fLabel; }
    int getRotationAngle() const noexcept { return fRotationAngle; }
    int getOrientation() const noexcept { return fOrientation; }
    int getImageLayerCount() const noexcept { return fImgLayerCount; }
    bool isDragging() const noexcept { return fDragging; }

    float invLogScale(float value) const;
    float logScale(float value) const;

    // The value label's text: one decimal, none from 1000 up (so that 999.96 reads "1000", not
    // "1000.0", which is wider than the knob).
    static void formatValueLabel(float value, char* buffer, size_t size);

    // The value label is set in the framework's built-in DejaVu Sans at this size, centred on the
    // knob's image: small enough that the widest label ("-120.0", "22000") leaves the rim of a
    // 42-pixel knob free for its pointer.
    static constexpr float kLabelFontSize = 11.0f;

    // Where a value sits along the knob's travel: 0 at the minimum, 1 at the maximum (beyond
    // them for a value outside a linear range). The image turns by the rotation angle times it.
    float positionOf(float value) const;

    // Event handlers; public so that an editor test can drive the knob as the window would.
    void onDisplay() override;
    bool onMouse(const MouseEvent& ev) override;
    bool onMotion(const MotionEvent& ev) override;
    bool onScroll(const ScrollEvent& ev) override;

private:
    void deriveFrames();
    float limitAndQuantise(float v);
    void drawValueLabel();

    OpenGLImage fImage;
    bool fLabel = false;
    float fMinimum = 0.0f;
    float fMaximum = 1.0f;
    float fScrollStep = 0.0f;
    float fStep = 0.0f;
    float fValue = 0.5f;
    float fValueDef = 0.5f;
    float fValueTmp = 0.5f;
    bool fUsingDefault = false;
    bool fUsingLog = false;
    int fOrientation;
    int fRotationAngle = 0;
    bool fDragging = false;
    int fLastX = 0;
    int fLastY = 0;
    Callback* fCallback = nullptr;
    bool fIsImgVertical = false;
    uint fImgLayerWidth = 0;
    uint fImgLayerHeight = 0;
    int fImgLayerCount = 0;
    bool fIsReady = false;
    GLuint fTextureId = 0;
};

END_NAMESPACE_DGL
