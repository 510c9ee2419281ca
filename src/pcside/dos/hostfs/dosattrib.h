// The value of the extended attribute user.DOSATTRIB: the lower-case text
// "0x20" (with or without a NUL), or a binary blob as Samba writes it (an
// empty or short text, then a versioned record holding the attribute word).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pcside::dos::hostfs {

// The attribute word; a blob's record wins over a text before it. Nothing
// when the value cannot be read.
std::optional<uint32_t> decodeDosAttrib(const uint8_t* data, size_t size);

// The value to store for a new attribute word: a blob keeps every other
// byte and gets the word in its record (and in its text, when that has
// room); anything else becomes the text form.
std::string encodeDosAttrib(const std::string& existing, uint32_t attributes);

}  // namespace pcside::dos::hostfs
