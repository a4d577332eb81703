// The selectable grid several reverbs and blurs are built on: sixteen delay lines in a
// four-by-four grid, and seventeen sets of lengths to choose from. Each effect walks,
// mixes and feeds back the grid in its own way; what they share is the lines' sizes and
// the sets of lengths.
#pragma once

#include "host/TavirOmnivarBase.h"

namespace taviromnivar
{
inline constexpr int kGridLines = 16;
inline constexpr int kGridChoices = 17;

// The declared size of each line.
inline constexpr int32 kGridLineSizes[kGridLines] = {355, 1715, 1615, 840,  705, 1265, 1115, 1773,
                                                     285, 2650, 1415, 1180, 17,  3115, 125,  2375};

// Choice c: the last position before wrapping of lines 0 to 15, each below its size.
inline constexpr int32 kGridLengths[kGridChoices][kGridLines] = {
    {65, 124, 83, 180, 200, 291, 108, 189, 73, 410, 479, 310, 11, 928, 23, 654},
    {114, 205, 498, 195, 205, 318, 143, 254, 64, 721, 512, 324, 11, 782, 26, 394},
    {118, 272, 292, 145, 200, 241, 204, 504, 50, 678, 424, 412, 11, 1124, 47, 766},
    {19, 474, 301, 275, 260, 321, 371, 571, 50, 410, 697, 414, 11, 986, 47, 522},
    {112, 387, 452, 289, 173, 476, 321, 593, 73, 343, 829, 91, 11, 1055, 43, 862},
    {60, 368, 295, 272, 210, 284, 326, 830, 125, 236, 737, 486, 11, 1178, 75, 902},
    {73, 311, 472, 251, 134, 509, 393, 591, 124, 1070, 340, 525, 11, 1367, 75, 816},
    {159, 518, 514, 165, 275, 494, 296, 667, 75, 1101, 116, 414, 11, 1261, 79, 998},
    {41, 741, 274, 59, 306, 332, 291, 767, 42, 881, 959, 422, 11, 1237, 45, 958},
    {251, 437, 783, 189, 130, 272, 244, 761, 128, 1190, 320, 491, 11, 1409, 58, 455},
    {316, 510, 1087, 349, 359, 74, 79, 1269, 34, 693, 749, 511, 11, 1751, 93, 403},
    {254, 651, 845, 316, 373, 267, 182, 857, 215, 1535, 1127, 315, 11, 1649, 97, 829},
    {113, 101, 673, 357, 340, 229, 278, 1008, 265, 1890, 155, 267, 11, 2233, 116, 600},
    {218, 1058, 862, 505, 297, 580, 532, 1387, 120, 576, 1409, 473, 11, 1991, 76, 685},
    {78, 760, 982, 528, 445, 1128, 130, 708, 22, 2144, 354, 1169, 11, 2782, 58, 1515},
    {330, 107, 1110, 371, 620, 143, 1014, 1763, 184, 2068, 1406, 595, 11, 2639, 33, 1594},
    {336, 1660, 386, 623, 693, 1079, 891, 1574, 24, 2641, 1239, 775, 11, 3104, 55, 2366},
};
} // namespace taviromnivar
