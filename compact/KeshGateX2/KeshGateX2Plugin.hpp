// Stereo RMS-keyed gate and ducker with a sidechain input (input 2).
#pragma once

#include "KeshGateMember.hpp"

START_NAMESPACE_DISTRHO

class KeshGateX2Plugin : public kesh::GatePlugin<2>
{
public:
    KeshGateX2Plugin() = default;

protected:
    // The label, description and id are all that this class sets itself.
    const char* getLabel() const override { return "KeshGateX2"; }
    const char* getDescription() const override
    {
        return "Gate plugin for ducking low gain sounds, stereo version.";
    }
    // Must stay different from the mono gate's id, or a host could take one plugin for the other.
    int64_t getUniqueId() const override { return kesh::fourCharCode("KGT2"); }

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshGateX2Plugin)
};

END_NAMESPACE_DISTRHO
