#pragma once

#include <string_view>

#include "core/text/charsets.h"

namespace melvo {

// The 8-bit encoding of bytes that name none, as the charset detector
// guesses it from all of them. ISO-8859-1 is read as Windows-1252, its
// superset, as browsers do; Windows-1252 stands for every answer the
// program cannot decode.
TextEncoding detectedEncoding(std::string_view bytes);

// The encoding of text that declares none: UTF-8 when all of its bytes are
// valid UTF-8, otherwise the detected one.
SongEncoding contentEncoding(std::string_view bytes);

}  // namespace melvo
