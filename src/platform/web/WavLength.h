#pragma once
// Seconds of sound in WAV bytes, from the header alone: 0 when the bytes are
// not a WAV file with sound in it. The game asks a clip's length before the
// browser has decoded it.
#include <string_view>

float WavSeconds(std::string_view bytes);
