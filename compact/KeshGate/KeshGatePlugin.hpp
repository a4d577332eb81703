// Mono RMS-keyed gate and ducker with a sidechain input (input 1).
#pragma once

#include "KeshGateMember.hpp"

START_NAMESPACE_DISTRHO

class KeshGatePlugin : public kesh::GatePlugin<1>
{
public:
    KeshGatePlugin() = default;

protected:
    // Only the identity is given here; ports, parameters and processing come from the shared base.
    const char* getLabel() const override { return "KeshGate"; }
    const char* getDescription() const override { return "Gate plugin for ducking low gain sounds."; }
    // Hosts tell plugins apart by this id, so it must differ from the stereo gate's.
    int64_t getUniqueId() const override { return kesh::fourCharCode("KGAT"); }

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshGatePlugin)
};

END_NAMESPACE_DISTRHO
