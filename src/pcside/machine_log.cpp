/*
 * Keeps a log as a list of chunks in the machine file, filled with length-prefixed records that
 * each lie whole in one chunk. readNewRecords moves a program's LogCursor over the records added
 * since its last look, and appendRecord refuses to write until that cursor is at the end. Reading
 * checks chunks against the file's size and records against their chunk, and stops at the first
 * that does not fit.
 */
#include "pcside/machine_log.h"

#include <cstring>

namespace pcside {
namespace {

constexpr uint64_t kFirstChunkBytes = 16 << 10;

// A record is its length (7 bits a byte, low bits first) and its bytes.
size_t putLength(uint64_t length, uint8_t* out) {
  // 300 becomes 0xAC 0x02: the low seven bits, 0x2C, with 0x80 for more to come, then 2. Length 0
  // still takes one byte.
  size_t n = 0;
  do {
    uint8_t byte = length & 0x7F;
    length >>= 7;
    out[n++] = static_cast<uint8_t>(byte | (length ? 0x80 : 0));
  } while (length);
  return n;
}

// The length at `at` (of `room` bytes) and how many bytes it took; 0 when it does not fit.
size_t getLength(const uint8_t* at, size_t room, uint64_t& length) {
  length = 0;
  // Five bytes carry 35 bits, enough for a length in a chunk, whose capacity appendRecord keeps
  // within 32 bits.
  for (size_t n = 0; n < room && n < 5; ++n) {
    length |= static_cast<uint64_t>(at[n] & 0x7F) << (7 * n);
    if (!(at[n] & 0x80)) return n + 1;
  }
  return 0;
}

bool chunkFits(const AreaChunk& c, uint64_t fileBytes) {
  return c.offset >= kMachineFixedBytes && c.offset % 4096 == 0 && c.used <= c.capacity &&
         c.offset <= fileBytes && c.capacity <= fileBytes - c.offset;
}

uint32_t chunkCount(const MachineArea& log) { return log.chunkCount < kAreaChunks ? log.chunkCount : kAreaChunks; }

bool atEnd(const MachineArea& log, const LogCursor& c) {
  uint32_t count = chunkCount(log);
  if (count == 0) return c.chunk == 0 && c.offset == 0;
  return c.chunk == count - 1 && c.offset == log.chunks[count - 1].used;
}

}  // namespace

bool areaFits(const MachineArea& log, uint64_t fileBytes) {
  if (log.chunkCount > kAreaChunks) return false;
  for (uint32_t i = 0; i < log.chunkCount; ++i)
    if (!chunkFits(log.chunks[i], fileBytes)) return false;
  return true;
}

void readNewRecords(const MachineArea& log, LogCursor& c,
                    const std::function<void(std::string_view record, uint64_t at)>& each, const LogCursor* until) {
  const uint64_t fileBytes = machine().fileBytes;
  const uint32_t count = chunkCount(log);
  auto before = [&] { return !until || c.chunk < until->chunk || (c.chunk == until->chunk && c.offset < until->offset); };
  while (c.chunk < count && before()) {
    const AreaChunk& chunk = log.chunks[c.chunk];
    if (!chunkFits(chunk, fileBytes)) return;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(machineBytesAt(chunk.offset));
    while (c.offset < chunk.used && before()) {
      uint64_t length = 0;
      size_t head = getLength(base + c.offset, chunk.used - c.offset, length);
      if (head == 0 || length > chunk.used - c.offset - head) return;
      uint64_t at = chunk.offset + c.offset + head;
      // at must be worked out before the cursor moves: with the chunk at 8192, the cursor at 10
      // and a 300-byte record, at is 8204 and the cursor becomes 312.
      c.offset += static_cast<uint32_t>(head + length);
      each(std::string_view(reinterpret_cast<const char*>(base) + at - chunk.offset, length), at);
    }
    // In the last chunk the cursor stays at the end, where appendRecord expects it and later
    // records will start.
    if (c.chunk + 1 >= count) return;
    if (c.offset < chunk.used) return;  // stopped at `until`
    ++c.chunk;
    c.offset = 0;
  }
}

bool appendRecord(MachineArea& log, LogCursor& c, std::string_view record, uint64_t* at) {
  if (!atEnd(log, c)) return false;
  uint8_t head[10];
  size_t headBytes = putLength(record.size(), head);
  uint64_t need = headBytes + record.size();
  uint32_t count = chunkCount(log);
  if (count == 0 || log.chunks[count - 1].capacity - log.chunks[count - 1].used < need) {
    if (count >= kAreaChunks) return false;
    uint64_t capacity = kFirstChunkBytes << count;
    // Chunk 0 normally has 16384 bytes and chunk 1 32768; a record needing 20000 in chunk 0 gets
    // 20480, the next multiple of 4096.
    if (capacity < need) capacity = (need + 4095) / 4096 * 4096;
    if (capacity > UINT32_MAX) return false;
    uint64_t offset = growMachine(capacity);
    if (offset == 0) return false;
    log.chunks[count] = {offset, static_cast<uint32_t>(capacity), 0};
    log.chunkCount = ++count;
    c = {count - 1, 0};
  }
  AreaChunk& last = log.chunks[count - 1];
  char* to = machineBytesAt(last.offset + last.used);
  std::memcpy(to, head, headBytes);
  std::memcpy(to + headBytes, record.data(), record.size());
  if (at) *at = last.offset + last.used + headBytes;
  // used grows after the copy, so the record joins the log only when its bytes are in place.
  last.used += static_cast<uint32_t>(need);
  c.offset = last.used;
  return true;
}

}  // namespace pcside
