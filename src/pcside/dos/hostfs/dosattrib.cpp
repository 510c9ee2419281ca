#include "pcside/dos/hostfs/dosattrib.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace pcside::dos::hostfs {
namespace {

uint32_t little16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t little32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void putLittle32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Where a blob's record keeps its words: after the text's NUL, padding to
// 2, a 16-bit version, padding to 4, the 32-bit union level (the same
// version), then the record. Levels 1 and 0xFFFF start with the attribute
// word; levels 2 to 5 with flags (for 3 to 5 the valid-field flags, of
// which 1 marks the attribute valid) and then the attribute word.
struct BlobLayout {
  uint32_t version;
  size_t attributeAt;
  size_t flagsAt;  // 0 when the record has no valid-field flags
};

std::optional<BlobLayout> blobLayout(const uint8_t* data, size_t size) {
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  if (!nul) return std::nullopt;
  size_t p = static_cast<size_t>(nul - data) + 1;
  p = (p + 1) & ~size_t{1};
  if (p + 2 > size) return std::nullopt;
  uint32_t version = little16(data + p);
  p = (p + 2 + 3) & ~size_t{3};
  if (p + 4 > size || little32(data + p) != version) return std::nullopt;
  p += 4;
  BlobLayout layout{version, p, 0};
  if (version >= 2 && version <= 5) {
    if (version >= 3) layout.flagsAt = p;
    layout.attributeAt = p + 4;
  } else if (version != 1 && version != 0xFFFF) {
    return std::nullopt;
  }
  if (layout.attributeAt + 4 > size) return std::nullopt;
  return layout;
}

// The "0x..." text at the head, and how many characters it takes.
std::optional<uint32_t> leadingText(const uint8_t* data, size_t size, size_t& length) {
  if (size < 3 || data[0] != '0' || (data[1] != 'x' && data[1] != 'X')) return std::nullopt;
  uint32_t value = 0;
  size_t i = 2;
  for (; i < size && std::isxdigit(data[i]); ++i)
    value = value * 16 + static_cast<uint32_t>(std::isdigit(data[i]) ? data[i] - '0' : std::tolower(data[i]) - 'a' + 10);
  if (i == 2) return std::nullopt;
  length = i;
  return value;
}

std::string text(uint32_t attributes) {
  char buffer[16];
  int length = std::snprintf(buffer, sizeof buffer, "0x%x", attributes);
  return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace

std::optional<uint32_t> decodeDosAttrib(const uint8_t* data, size_t size) {
  if (auto layout = blobLayout(data, size)) return little32(data + layout->attributeAt);
  size_t length = 0;
  return leadingText(data, size, length);
}

std::string encodeDosAttrib(const std::string& existing, uint32_t attributes) {
  auto* data = reinterpret_cast<const uint8_t*>(existing.data());
  auto layout = blobLayout(data, existing.size());
  if (!layout) return text(attributes);
  std::string blob = existing;
  auto* out = reinterpret_cast<uint8_t*>(blob.data());
  putLittle32(out + layout->attributeAt, attributes);
  if (layout->flagsAt) putLittle32(out + layout->flagsAt, little32(out + layout->flagsAt) | 1);
  size_t length = 0;
  std::string head = text(attributes);
  if (leadingText(data, existing.size(), length) && length == head.size()) std::memcpy(out, head.data(), head.size());
  return blob;
}

}  // namespace pcside::dos::hostfs
