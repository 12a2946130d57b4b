// UTF-8 helpers of the channel frames: a binary frame decoded with replacement characters, and the
// trimming of white space (the Unicode white space, not only ASCII) around a frame or a path.
#pragma once

#include <string>
#include <string_view>

namespace livewire {

// `bytes` as UTF-8, each invalid sequence (its longest valid-looking start) replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// `text` (valid UTF-8) without leading and trailing white space.
std::string_view trim_white_space(std::string_view text);

}  // namespace livewire
