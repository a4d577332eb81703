// A plug-in of the tests' own, built on the compact family's framework layer: no member takes MIDI,
// and this one does, so that the layer's hand-over of MIDI can be driven through a bundle.
#pragma once

#define DISTRHO_PLUGIN_BRAND "Tavirro"
#define DISTRHO_PLUGIN_NAME "MidiProbe"
#define DISTRHO_PLUGIN_URI "https://tavirro.invalid/tests/MidiProbe"
#define DISTRHO_PLUGIN_CLAP_ID "invalid.tavirro.tests.MidiProbe"

#define DISTRHO_PLUGIN_HAS_UI 0
#define DISTRHO_PLUGIN_IS_RT_SAFE 1
#define DISTRHO_PLUGIN_NUM_INPUTS 1
#define DISTRHO_PLUGIN_NUM_OUTPUTS 1
#define DISTRHO_PLUGIN_WANT_MIDI_INPUT 1
#define DISTRHO_PLUGIN_WANT_PROGRAMS 0
#define DISTRHO_PLUGIN_WANT_LATENCY 0
#define DISTRHO_PLUGIN_WANT_STATE 0

#define DISTRHO_PLUGIN_VST3_CATEGORIES "Fx|Tools|Mono"
