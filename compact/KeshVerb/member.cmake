# The reverb's DSP needs the convolution engine and the room responses.
set(KESH_MEMBER_LIBS kesh_convolution kesh_room_responses)
