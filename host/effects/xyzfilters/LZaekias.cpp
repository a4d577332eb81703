/*
 * Registers the block-stepped staggered band-pass under kXyzCategory, with its label list left
 * empty.
 */
#include "LZaekias.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::LZaekias
{
TAVIR_REGISTER_EFFECT(LZaekias, kXyzCategory, 494, true,
                      "LZaekias is an Emu e6400 style Tavirro Zaekias filter.", "2022-11-21", {})
} // namespace taviromnivar::LZaekias
