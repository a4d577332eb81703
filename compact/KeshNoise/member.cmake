# The noise reducer's DSP: its spectral engine, on single-precision FFTW. ${dir} is the member's folder.
set(KESH_MEMBER_SOURCES "${dir}/NoiseReductionEngine.cpp")
set(KESH_MEMBER_LIBS kesh_fftw)
