// Every effect that lets go of anything once its input stops, at random settings of every
// control (the draws of the other sweeps) and at the settings its faults were found at: what
// it gives after a burst of noise and in the silent gaps of a kick train, and along a very
// quiet fade for the word-length reducers, against what the same effect gave there before it
// let go of anything in silence (RingOuts.h), at 48 kHz in blocks of 512 frames. A ring
// plays out within a decibel in the audible band wherever it is heard (above -90 dBFS), and
// nothing comes out louder: no click, no thump. The reducers may fall silent where they made
// sound of their own from the silence (an offset, a cycle, a burst), never louder.
#include "SweepSupport.h"
#include "tests/RingOuts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::sweep
{
namespace
{
using ringouts::Holds;
using ringouts::Input;

// The effects that let go in silence, and what their tail must hold to.
struct LettingGo
{
    // The effect's name in the registry, and the key that ties the tables together: it becomes the
    // test's parameter, is looked up through subjectNamed, and must match Before::effect letter
    // for letter for that effect's rows to run.
    const char* name;
    // Chosen for each effect, not for each row, so one effect is held the same way at all its
    // settings and on all its inputs. The test reads it once and hands it to
    // ringouts::expectAsBefore with every row.
    Holds holds;
};
// Each entry becomes one test through namesOfLettingGo, and needs at least one row in kBefore
// under the same name, or its test fails on the count of cases. The three held to NoLouder
// (GreinTwervTrysveskZiadriang, LudrerkZiadriang and Snoum) are also the three with QuietFade
// rows; the other eleven are measured on Burst and Kicks alone. Keep each name to a single entry:
// gtest wants distinct parameter names, and the lookup in the test would let the last of two
// entries decide.
const LettingGo kLettingGo[] = {
    {"TSnotux", Holds::AsLoudAndNoLouder},    {"TZaekias", Holds::AsLoudAndNoLouder},
    {"TVaebliand", Holds::AsLoudAndNoLouder}, {"GreinTwervTrysveskZiadriang", Holds::NoLouder},
    {"LudrerkZiadriang", Holds::NoLouder},    {"Snoum", Holds::NoLouder},
    {"Deflian", Holds::AsLoudAndNoLouder},    {"Robryng", Holds::AsLoudAndNoLouder},
    {"T2Krizz", Holds::AsLoudAndNoLouder},    {"Vikriand", Holds::AsLoudAndNoLouder},
    {"Boagraem2", Holds::AsLoudAndNoLouder},  {"Vaebliand2", Holds::AsLoudAndNoLouder},
    {"Glu", Holds::AsLoudAndNoLouder},        {"Shyr", Holds::AsLoudAndNoLouder},
};

// What each gave before, window by window (ringouts::kAfterStop, kAlong for the fade): at a
// setting found by hand (draw 0) or at the random setting of the draw.
struct Before
{
    // Compared as text with the test's parameter, so the rows of an effect need not stand
    // together, though they are grouped here for reading. A row whose name stands nowhere in
    // kLettingGo is run by no test.
    const char* effect;
    // Above 0 this is the number given to randomSetting, so draw 1 is the setting
    // EffectRateSweepTest.cpp calls "random 2", as that sweep counts its numbers from 0 and its
    // names from 1. Since 0 marks a setting found by hand here, the generator's own draw 0 cannot
    // be entered as a checked draw. An effect may have several rows with draw 0 and different
    // controls, as TSnotux does.
    uint32 draw;
    // One value for each control, in the order the effect takes them. The random ones are written
    // with up to nine significant digits, which is what a float needs to come back bit for bit
    // from its decimal form; rounding one, say 0.581963181f to 0.582f, would fail the exact
    // comparison with the draw. The hand-found ones are compared with nothing and may be as short
    // as they like.
    std::vector<float> controls;
    // Part of what the levels mean: the same controls appear once for each input, and the levels
    // of one input say nothing about another. TSnotux at its first setting, for instance, opens at
    // -11.3 after the burst and at -14.0 in the kick train.
    Input input;
    // Six levels in dB, one for each window, in the order of the windows. They record the effect
    // as it was while it still rang on in silence, so they must not be taken afresh from the
    // effect as it is now: the test would then compare it with itself and could no longer tell a
    // tail cut short. Against the -90 dBFS named at the top, the first row's -39.7 in its fourth
    // window is heard, and the -119.5 in its fifth is not.
    ringouts::Levels levels;
};

// clang-format off
const Before kBefore[] = {
    {"TSnotux", 0, {0.5f, 0.2f, 1.0f, 1.0f}, Input::Burst, {-11.3, -15.8, -23.2, -39.7, -119.5, -414.3}},
    {"TSnotux", 0, {0.5f, 0.2f, 1.0f, 1.0f}, Input::Kicks, {-14.0, -20.1, -25.7, -43.0, -116.1, -300.0}},
    {"TSnotux", 0, {0.73f, 0.115f, 0.78f, 1.0f}, Input::Burst, {-3.5, -5.8, -8.0, -12.5, -26.8, -81.2}},
    {"TSnotux", 0, {0.73f, 0.115f, 0.78f, 1.0f}, Input::Kicks, {-10.5, -7.1, -10.1, -14.8, -21.2, -300.0}},
    {"TSnotux", 1, {0.581963181f, 0.534296036f, 1.0f, 0.855920732f}, Input::Burst, {-51.4, -60.1, -75.4, -100.4, -190.5, -487.1}},
    {"TSnotux", 1, {0.581963181f, 0.534296036f, 1.0f, 0.855920732f}, Input::Kicks, {-167.8, -176.4, -191.9, -216.8, -298.0, -300.0}},
    {"TSnotux", 2, {0.0403033346f, 0.507062614f, 0.0947026014f, 0.923774838f}, Input::Burst, {-83.8, -92.4, -107.6, -132.7, -222.6, -519.3}},
    {"TSnotux", 2, {0.0403033346f, 0.507062614f, 0.0947026014f, 0.923774838f}, Input::Kicks, {-166.8, -175.1, -190.3, -215.4, -295.7, -300.0}},
    {"TSnotux", 3, {1.0f, 0.973782003f, 0.0f, 0.155903131f}, Input::Burst, {-92.0, -100.7, -115.9, -140.9, -231.0, -527.6}},
    {"TSnotux", 3, {1.0f, 0.973782003f, 0.0f, 0.155903131f}, Input::Kicks, {-195.9, -204.5, -219.8, -244.8, -325.4, -300.0}},

    {"TZaekias", 0, {0.6f, 0.04f, 0.176f, 0.106f, 0.28f}, Input::Burst, {-30.7, -37.2, -50.3, -74.8, -121.9, -243.6}},
    {"TZaekias", 0, {0.6f, 0.04f, 0.176f, 0.106f, 0.28f}, Input::Kicks, {-44.9, -46.4, -56.5, -85.9, -127.0, -300.0}},
    {"TZaekias", 1, {0.36212486f, 0.572090328f, 0.27469188f, 0.00784863532f, 0.0198403597f}, Input::Burst, {-106.2, -115.0, -130.2, -155.2, -245.3, -542.0}},
    {"TZaekias", 1, {0.36212486f, 0.572090328f, 0.27469188f, 0.00784863532f, 0.0198403597f}, Input::Kicks, {-191.1, -199.8, -215.1, -240.1, -320.7, -300.0}},
    {"TZaekias", 2, {0.458058715f, 1.0f, 0.971164346f, 0.0f, 0.703042448f}, Input::Burst, {-101.5, -110.1, -125.4, -150.4, -240.4, -537.1}},
    {"TZaekias", 2, {0.458058715f, 1.0f, 0.971164346f, 0.0f, 0.703042448f}, Input::Kicks, {-203.9, -212.5, -227.8, -252.8, -333.4, -300.0}},
    {"TZaekias", 3, {1.0f, 0.116179034f, 0.97767204f, 0.390750766f, 0.664203763f}, Input::Burst, {-23.6, -30.9, -46.1, -71.7, -161.5, -457.8}},
    {"TZaekias", 3, {1.0f, 0.116179034f, 0.97767204f, 0.390750766f, 0.664203763f}, Input::Kicks, {-37.2, -43.2, -57.2, -82.2, -164.8, -300.0}},

    {"TVaebliand", 1, {0.0f, 0.882798076f, 0.645508289f, 0.972257018f}, Input::Burst, {-131.3, -139.9, -155.2, -180.2, -270.2, -566.8}},
    {"TVaebliand", 1, {0.0f, 0.882798076f, 0.645508289f, 0.972257018f}, Input::Kicks, {-228.0, -236.6, -251.9, -276.9, -357.5, -300.0}},
    {"TVaebliand", 2, {0.0894741267f, 1.0f, 0.536936045f, 0.0f}, Input::Burst, {-506.4, -515.1, -530.4, -555.4, -645.4, -721.1}},
    {"TVaebliand", 2, {0.0894741267f, 1.0f, 0.536936045f, 0.0f}, Input::Kicks, {-506.4, -515.1, -530.4, -555.4, -636.0, -300.0}},
    {"TVaebliand", 3, {0.652077615f, 0.760820448f, 0.941003203f, 0.935438752f}, Input::Burst, {-64.3, -73.0, -88.2, -113.2, -203.3, -499.9}},
    {"TVaebliand", 3, {0.652077615f, 0.760820448f, 0.941003203f, 0.935438752f}, Input::Kicks, {-170.4, -179.1, -194.3, -219.3, -299.9, -300.0}},

    {"GreinTwervTrysveskZiadriang", 0, {0.125f, 0.7f}, Input::Burst, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"GreinTwervTrysveskZiadriang", 0, {0.125f, 0.7f}, Input::Kicks, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"GreinTwervTrysveskZiadriang", 0, {0.125f, 0.7f}, Input::QuietFade, {-46.5, -249.1, -457.6, -667.3, -41.7, -170.4}},
    {"GreinTwervTrysveskZiadriang", 1, {0.75f, 0.0f}, Input::Burst, {-145.4, -145.9, -146.0, -145.4, -145.1, -145.1}},
    {"GreinTwervTrysveskZiadriang", 1, {0.75f, 0.0f}, Input::Kicks, {-145.4, -145.9, -146.1, -145.2, -145.1, -300.0}},
    {"GreinTwervTrysveskZiadriang", 1, {0.75f, 0.0f}, Input::QuietFade, {-130.9, -136.4, -140.5, -142.4, -145.0, -145.1}},
    {"GreinTwervTrysveskZiadriang", 2, {0.25f, 0.845681846f}, Input::Burst, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"GreinTwervTrysveskZiadriang", 2, {0.25f, 0.845681846f}, Input::Kicks, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"GreinTwervTrysveskZiadriang", 2, {0.25f, 0.845681846f}, Input::QuietFade, {-37.0, -239.6, -448.1, -657.8, -32.2, -160.9}},
    {"GreinTwervTrysveskZiadriang", 3, {0.75f, 0.10195753f}, Input::Burst, {-139.8, -140.3, -140.4, -139.5, -139.3, -139.3}},
    {"GreinTwervTrysveskZiadriang", 3, {0.75f, 0.10195753f}, Input::Kicks, {-139.8, -140.3, -140.5, -139.4, -139.3, -300.0}},
    {"GreinTwervTrysveskZiadriang", 3, {0.75f, 0.10195753f}, Input::QuietFade, {-130.4, -134.5, -136.6, -138.0, -139.2, -139.3}},

    {"LudrerkZiadriang", 0, {1.0f, 1.0f}, Input::Burst, {-26.9, -29.0, -29.8, -29.7, -29.8, -29.9}},
    {"LudrerkZiadriang", 0, {1.0f, 1.0f}, Input::Kicks, {-26.3, -29.0, -29.7, -29.8, -29.9, -300.0}},
    {"LudrerkZiadriang", 0, {1.0f, 1.0f}, Input::QuietFade, {-29.5, -29.8, -29.7, -29.8, -29.8, -29.9}},
    {"LudrerkZiadriang", 1, {0.75f, 0.723398924f}, Input::Burst, {-80.3, -82.4, -83.2, -83.2, -83.2, -83.3}},
    {"LudrerkZiadriang", 1, {0.75f, 0.723398924f}, Input::Kicks, {-79.8, -82.5, -83.1, -83.2, -83.4, -300.0}},
    {"LudrerkZiadriang", 1, {0.75f, 0.723398924f}, Input::QuietFade, {-82.9, -83.2, -83.2, -83.3, -83.3, -83.4}},
    {"LudrerkZiadriang", 2, {0.25f, 1.0f}, Input::Burst, {-26.9, -29.0, -29.8, -29.7, -29.8, -29.9}},
    {"LudrerkZiadriang", 2, {0.25f, 1.0f}, Input::Kicks, {-26.3, -29.0, -29.7, -29.8, -29.9, -300.0}},
    {"LudrerkZiadriang", 2, {0.25f, 1.0f}, Input::QuietFade, {-29.5, -29.8, -29.7, -29.8, -29.8, -29.9}},
    {"LudrerkZiadriang", 3, {0.75f, 0.755271614f}, Input::Burst, {-74.0, -76.0, -76.8, -76.8, -76.8, -76.9}},
    {"LudrerkZiadriang", 3, {0.75f, 0.755271614f}, Input::Kicks, {-73.4, -76.1, -76.7, -76.8, -77.0, -300.0}},
    {"LudrerkZiadriang", 3, {0.75f, 0.755271614f}, Input::QuietFade, {-76.5, -76.8, -76.8, -76.9, -76.9, -77.0}},

    {"Snoum", 1, {0.75f, 0.864183128f}, Input::Burst, {-49.2, -56.7, -67.4, -96.3, -182.5, -315.1}},
    {"Snoum", 1, {0.75f, 0.864183128f}, Input::Kicks, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"Snoum", 1, {0.75f, 0.864183128f}, Input::QuietFade, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"Snoum", 2, {0.25f, 0.813534141f}, Input::Burst, {-32.8, -40.4, -51.0, -80.0, -166.3, -276.6}},
    {"Snoum", 2, {0.25f, 0.813534141f}, Input::Kicks, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"Snoum", 2, {0.25f, 0.813534141f}, Input::QuietFade, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"Snoum", 3, {0.75f, 0.596459508f}, Input::Burst, {-105.9, -113.5, -124.1, -153.1, -239.3, -348.9}},
    {"Snoum", 3, {0.75f, 0.596459508f}, Input::Kicks, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"Snoum", 3, {0.75f, 0.596459508f}, Input::QuietFade, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},

    {"Deflian", 1, {0.977660775f, 0.833393693f, 0.295975268f, 0.959435582f, 0.725282013f, 0.0f}, Input::Burst, {-59.4, -68.1, -83.3, -108.3, -165.7, -165.6}},
    {"Deflian", 1, {0.977660775f, 0.833393693f, 0.295975268f, 0.959435582f, 0.725282013f, 0.0f}, Input::Kicks, {-146.8, -155.0, -164.3, -165.6, -165.7, -300.0}},
    {"Deflian", 2, {0.981926501f, 0.747208059f, 0.703413129f, 0.0f, 0.907312632f, 0.280490518f}, Input::Burst, {-61.3, -70.6, -83.0, -109.7, -166.5, -166.4}},
    {"Deflian", 2, {0.981926501f, 0.747208059f, 0.703413129f, 0.0f, 0.907312632f, 0.280490518f}, Input::Kicks, {-59.6, -67.2, -77.8, -106.8, -166.4, -300.0}},
    {"Deflian", 3, {1.0f, 0.952771008f, 0.0f, 0.959842622f, 0.748245776f, 0.784218729f}, Input::Burst, {-41.5, -40.0, -36.7, -39.6, -39.6, -39.6}},
    {"Deflian", 3, {1.0f, 0.952771008f, 0.0f, 0.959842622f, 0.748245776f, 0.784218729f}, Input::Kicks, {-38.6, -39.3, -40.3, -39.4, -39.6, -300.0}},

    {"Robryng", 1, {0.0119957924f, 0.66157788f, 0.37953645f}, Input::Burst, {-176.6, -176.6, -168.9, -169.2, -169.2, -169.2}},
    {"Robryng", 1, {0.0119957924f, 0.66157788f, 0.37953645f}, Input::Kicks, {-179.8, -170.4, -169.1, -169.2, -169.2, -300.0}},
    {"Robryng", 2, {0.012752831f, 0.990567803f, 0.0f}, Input::Burst, {-134.9, -135.7, -136.0, -136.4, -137.7, -140.7}},
    {"Robryng", 2, {0.012752831f, 0.990567803f, 0.0f}, Input::Kicks, {-135.4, -136.3, -136.6, -136.9, -137.3, -300.0}},
    {"Robryng", 3, {1.0f, 0.960320771f, 1.0f}, Input::Burst, {-141.0, -141.3, -141.6, -141.6, -141.6, -141.6}},
    {"Robryng", 3, {1.0f, 0.960320771f, 1.0f}, Input::Kicks, {-141.1, -141.5, -141.6, -141.6, -141.6, -300.0}},

    {"T2Krizz", 1, {0.0274282098f, 0.218979597f, 0.084795475f, 0.87673384f, 0.33049947f, 0.356820285f, 0.104610115f, 0.815208375f, 0.642929018f, 0.434112847f}, Input::Burst, {-45.1, -55.3, -70.6, -95.5, -166.6, -166.7}},
    {"T2Krizz", 1, {0.0274282098f, 0.218979597f, 0.084795475f, 0.87673384f, 0.33049947f, 0.356820285f, 0.104610115f, 0.815208375f, 0.642929018f, 0.434112847f}, Input::Kicks, {-96.5, -105.4, -120.7, -145.6, -166.5, -300.0}},
    {"T2Krizz", 2, {1.0f, 0.808097184f, 0.403403163f, 0.421046138f, 0.510303259f, 0.0616434216f, 0.0f, 0.0669303685f, 0.891719043f, 0.919879436f}, Input::Burst, {-46.6, -58.6, -73.9, -98.7, -134.3, -134.3}},
    {"T2Krizz", 2, {1.0f, 0.808097184f, 0.403403163f, 0.421046138f, 0.510303259f, 0.0616434216f, 0.0f, 0.0669303685f, 0.891719043f, 0.919879436f}, Input::Kicks, {-98.5, -101.5, -107.8, -124.5, -134.2, -300.0}},
    {"T2Krizz", 3, {0.152154833f, 0.0f, 0.765855253f, 1.0f, 1.0f, 0.700515568f, 1.0f, 0.18744044f, 0.201830223f, 0.376975954f}, Input::Burst, {-44.7, -52.4, -63.0, -90.1, -157.4, -157.5}},
    {"T2Krizz", 3, {0.152154833f, 0.0f, 0.765855253f, 1.0f, 1.0f, 0.700515568f, 1.0f, 0.18744044f, 0.201830223f, 0.376975954f}, Input::Kicks, {-69.6, -78.0, -90.5, -116.8, -157.3, -300.0}},

    {"Vikriand", 1, {0.814867258f, 0.102567106f, 0.563543737f, 0.200863943f, 0.0167473108f}, Input::Burst, {-150.5, -155.3, -157.4, -157.6, -157.7, -157.7}},
    {"Vikriand", 1, {0.814867258f, 0.102567106f, 0.563543737f, 0.200863943f, 0.0167473108f}, Input::Kicks, {-152.0, -156.3, -157.6, -157.6, -157.6, -300.0}},
    {"Vikriand", 2, {0.104924455f, 0.107065901f, 0.819411695f, 1.0f, 0.0f}, Input::Burst, {-156.6, -157.2, -157.5, -157.5, -157.5, -157.5}},
    {"Vikriand", 2, {0.104924455f, 0.107065901f, 0.819411695f, 1.0f, 0.0f}, Input::Kicks, {-156.5, -157.3, -157.5, -157.5, -157.5, -300.0}},
    {"Vikriand", 3, {0.644811094f, 0.0f, 0.210236937f, 1.0f, 0.0530701429f}, Input::Burst, {-134.3, -144.5, -155.6, -157.9, -158.0, -158.0}},
    {"Vikriand", 3, {0.644811094f, 0.0f, 0.210236937f, 1.0f, 0.0530701429f}, Input::Kicks, {-156.3, -157.5, -157.9, -158.0, -158.0, -300.0}},

    {"Boagraem2", 0, {1.0f, 1.0f, 1.0f, 1.0f}, Input::Burst, {-16.0, -23.6, -34.2, -63.2, -148.8, -157.5}},
    {"Boagraem2", 0, {1.0f, 1.0f, 1.0f, 1.0f}, Input::Kicks, {-60.5, -68.1, -78.7, -107.7, -157.5, -300.0}},
    {"Boagraem2", 1, {1.0f, 1.0f, 1.0f, 0.132134318f}, Input::Burst, {-33.5, -41.1, -51.8, -80.7, -157.0, -157.5}},
    {"Boagraem2", 1, {1.0f, 1.0f, 1.0f, 0.132134318f}, Input::Kicks, {-78.1, -85.7, -96.3, -125.3, -157.5, -300.0}},
    {"Boagraem2", 2, {0.537525952f, 0.952683687f, 0.767050624f, 0.0f}, Input::Burst, {-156.6, -157.2, -157.5, -157.5, -157.5, -157.5}},
    {"Boagraem2", 2, {0.537525952f, 0.952683687f, 0.767050624f, 0.0f}, Input::Kicks, {-156.5, -157.3, -157.5, -157.5, -157.5, -300.0}},
    {"Boagraem2", 3, {1.0f, 0.233776748f, 0.116772786f, 0.470306993f}, Input::Burst, {-73.6, -82.3, -97.5, -122.5, -158.3, -158.3}},
    {"Boagraem2", 3, {1.0f, 0.233776748f, 0.116772786f, 0.470306993f}, Input::Kicks, {-155.7, -157.8, -158.3, -158.3, -158.3, -300.0}},

    {"Vaebliand2", 0, {1.0f, 1.0f, 1.0f, 1.0f}, Input::Burst, {-16.6, -24.2, -34.8, -63.8, -150.1, -253.8}},
    {"Vaebliand2", 0, {1.0f, 1.0f, 1.0f, 1.0f}, Input::Kicks, {-56.3, -63.9, -74.5, -103.5, -180.4, -300.0}},
    {"Vaebliand2", 1, {0.502226472f, 0.20812878f, 0.662973821f, 0.177848279f}, Input::Burst, {-69.1, -77.9, -93.2, -118.2, -159.1, -159.1}},
    {"Vaebliand2", 1, {0.502226472f, 0.20812878f, 0.662973821f, 0.177848279f}, Input::Kicks, {-145.9, -153.5, -158.7, -159.1, -159.0, -300.0}},
    {"Vaebliand2", 2, {0.903073549f, 0.497882307f, 0.0f, 0.153331384f}, Input::Burst, {-156.6, -157.2, -157.5, -157.5, -157.5, -157.5}},
    {"Vaebliand2", 2, {0.903073549f, 0.497882307f, 0.0f, 0.153331384f}, Input::Kicks, {-156.5, -157.3, -157.5, -157.5, -157.5, -300.0}},
    {"Vaebliand2", 3, {0.494500458f, 1.0f, 0.494894743f, 1.0f}, Input::Burst, {-16.9, -24.5, -35.1, -64.1, -150.4, -253.3}},
    {"Vaebliand2", 3, {0.494500458f, 1.0f, 0.494894743f, 1.0f}, Input::Kicks, {-87.9, -95.5, -106.1, -135.1, -212.0, -300.0}},

    {"Glu", 1, {0.10148412f, 0.795232892f, 0.689849079f, 0.242852628f, 0.0543456376f}, Input::Burst, {-113.8, -122.8, -138.1, -163.0, -187.2, -187.2}},
    {"Glu", 1, {0.10148412f, 0.795232892f, 0.689849079f, 0.242852628f, 0.0543456376f}, Input::Kicks, {-160.4, -169.2, -182.6, -187.1, -187.1, -300.0}},
    {"Glu", 2, {1.0f, 0.132967383f, 0.137805104f, 0.956430078f, 0.232597351f}, Input::Burst, {-43.2, -49.8, -59.2, -88.2, -142.3, -142.2}},
    {"Glu", 2, {1.0f, 0.132967383f, 0.137805104f, 0.956430078f, 0.232597351f}, Input::Kicks, {-70.0, -76.5, -86.7, -114.9, -142.2, -300.0}},
    {"Glu", 3, {0.765519202f, 0.997784019f, 0.337040305f, 0.93772155f, 0.0f}, Input::Burst, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"Glu", 3, {0.765519202f, 0.997784019f, 0.337040305f, 0.93772155f, 0.0f}, Input::Kicks, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},

    {"Shyr", 0, {0.67f, 0.811f, 0.071f, 0.252f, 0.538f}, Input::Burst, {-29.0, -36.5, -47.2, -63.9, -109.2, -114.6}},
    {"Shyr", 0, {0.67f, 0.811f, 0.071f, 0.252f, 0.538f}, Input::Kicks, {-29.1, -36.7, -47.3, -64.1, -113.0, -300.0}},
    {"Shyr", 1, {0.231376469f, 0.432254076f, 0.115859866f, 0.0f, 0.54590261f}, Input::Burst, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"Shyr", 1, {0.231376469f, 0.432254076f, 0.115859866f, 0.0f, 0.54590261f}, Input::Kicks, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"Shyr", 2, {0.0511285663f, 0.232116938f, 0.3543365f, 0.698989391f, 0.0f}, Input::Burst, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"Shyr", 2, {0.0511285663f, 0.232116938f, 0.3543365f, 0.698989391f, 0.0f}, Input::Kicks, {-300.0, -300.0, -300.0, -300.0, -300.0, -300.0}},
    {"Shyr", 3, {0.0f, 0.188668624f, 0.724235058f, 0.30180198f, 0.182035804f}, Input::Burst, {-123.0, -131.9, -147.2, -172.1, -228.1, -228.1}},
    {"Shyr", 3, {0.0f, 0.188668624f, 0.724235058f, 0.30180198f, 0.182035804f}, Input::Kicks, {-185.7, -194.5, -209.8, -227.3, -228.1, -300.0}},
};
// clang-format on

std::vector<std::string> namesOfLettingGo()
{
    // Strings, not the table's char pointers, because the suite's parameter type is std::string
    // and the test compares it by its text.
    std::vector<std::string> names;
    // Taking the names from the table keeps the tests and their holds in step: a new entry in
    // kLettingGo gets its test with no second list to extend.
    for (const LettingGo& e : kLettingGo) names.push_back(e.name);
    return names;
}

// Empty because the cases share no state: it only gives the suite its name and carries the
// effect's name as the parameter. Whatever a case needs is set up in the test's body.
class SilenceVersusRing : public ::testing::TestWithParam<std::string>
{
};

// Runs once for each effect and goes through all of that effect's rows in one test. It first finds
// how the effect is to be held, then for each row checks that the controls are still those of the
// draw, and only then compares the levels. Unlike the rate and loudness sweeps it does not ask
// knownFaultOf, so an entry in KnownFaults.h does not skip it.
TEST_P(SilenceVersusRing, PlaysOutAsBeforeLettingGoInSilence)
{
    // Needed only for its record, from which the random settings are drawn again below; the
    // comparison itself is given the effect by name.
    const Subject subject = subjectNamed(GetParam());
    // Only a starting value: the parameters come from the same table as the loop below searches,
    // so each test finds its own entry and overwrites this.
    Holds holds = Holds::AsLoudAndNoLouder;
    // The match is on the whole name, so "Vaebliand2" does not pick up the entry of "TVaebliand".
    // For "Snoum" the result is NoLouder, for "Glu" AsLoudAndNoLouder.
    for (const LettingGo& e : kLettingGo)
        if (GetParam() == e.name) holds = e.holds;
    // Counts the rows that belong to this effect, whether or not they pass, so that a test that
    // found nothing to compare can be told from one that passed.
    int cases = 0;
    // Each test walks the whole table and picks out its own rows, so rows may be added anywhere
    // and an effect may have as many as it needs: TVaebliand has six, GreinTwervTrysveskZiadriang
    // twelve.
    for (const Before& b : kBefore)
    {
        // A std::string against a char pointer, so the characters are compared, not the addresses
        // of two separate literals.
        if (GetParam() != b.effect) continue;
        ++cases;
        // A setting found by hand (draw 0) came from no generator, so there is nothing to hold it
        // against.
        if (b.draw > 0)
        {
            // Guards the table against a change in randomSetting or in the effect's controls,
            // either of which can change the draw. Both the number of values and each value must
            // be equal, with no tolerance. It is an ASSERT because levels taken at other controls
            // prove nothing: it ends the test for this effect, and its remaining rows are not run.
            ASSERT_EQ(b.controls, randomSetting(*subject.record, b.draw))
                << "the draw " << b.draw << " is no longer the one its levels were taken at";
        }
        // Renders from the stored controls, at the 48 kHz the levels were taken at; another rate
        // would need levels of its own. The values are given by position, so their order must
        // follow the fields of the type expectAsBefore takes. The loop goes on to the next row
        // whatever this one finds, so one run shows every setting and input that differs.
        ringouts::expectAsBefore({b.effect, 48000.0, b.controls, b.input, holds, b.levels});
    }
    // Without this an effect entered in kLettingGo but given no rows in kBefore, or rows under a
    // misspelt name, would pass without a single comparison.
    EXPECT_GT(cases, 0);
}

// The tests appear under LettingGo/SilenceVersusRing, each with a suffix made by effectParamName,
// so a single effect can be picked out with a gtest filter.
INSTANTIATE_TEST_SUITE_P(LettingGo, SilenceVersusRing, ::testing::ValuesIn(namesOfLettingGo()),
                         effectParamName);
} // namespace
} // namespace taviromnivar::sweep
