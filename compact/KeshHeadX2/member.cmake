# The panner's DSP needs the convolution engine and the head-related responses.
set(KESH_MEMBER_LIBS kesh_convolution kesh_head_responses)
