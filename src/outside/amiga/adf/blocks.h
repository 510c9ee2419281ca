// The block layout of an Amiga floppy: 512-byte blocks of big-endian longs.
// Block 0-1 is the boot block ("DOS" and a flags byte), the root block sits
// in the middle of the disk, and every directory holds a 72-slot hash table
// of header blocks chained through their hash_chain longs.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace amiga::adf {

constexpr size_t kBlockSize = 512;
constexpr uint32_t kDoubleDensityBlocks = 1760;   // 880 K
constexpr uint32_t kHighDensityBlocks = 3520;     // 1760 K
constexpr int kHashSize = 72;
constexpr int kPointerSlots = 72;                  // data block pointers per header or extension
constexpr size_t kOfsDataBytes = 488;              // an OFS data block's payload
constexpr size_t kLongestName = 30;
constexpr size_t kLongestComment = 79;
constexpr int kBitmapPointers = 25;                // bitmap blocks named by the root
constexpr int kBitmapLongs = 127;                  // map longs in one bitmap block

// Block types (long 0) and secondary types (the last long).
constexpr int32_t kTypeHeader = 2;
constexpr int32_t kTypeData = 8;
constexpr int32_t kTypeList = 16;
constexpr int32_t kTypeDirCache = 33;
constexpr int32_t kSecondaryRoot = 1;
constexpr int32_t kSecondaryDirectory = 2;
constexpr int32_t kSecondaryFile = -3;

// Boot block flags.
constexpr uint8_t kFlagFastFileSystem = 1;
constexpr uint8_t kFlagInternational = 2;
constexpr uint8_t kFlagDirCache = 4;

// Byte offsets inside a header block (root, directory, file, extension).
namespace at {
constexpr size_t kType = 0x000;
constexpr size_t kHeaderKey = 0x004;
constexpr size_t kHighSeq = 0x008;
constexpr size_t kDataSize = 0x00C;   // OFS data block: bytes used
constexpr size_t kFirstData = 0x010;  // file header; OFS data block: next data block
constexpr size_t kChecksum = 0x014;
constexpr size_t kTable = 0x018;      // hash table or data block pointers
constexpr size_t kBitmapFlag = 0x138;
constexpr size_t kBitmapPages = 0x13C;
constexpr size_t kBitmapExtension = 0x1A0;
constexpr size_t kProtection = 0x140;
constexpr size_t kByteSize = 0x144;
constexpr size_t kComment = 0x148;    // length byte, then up to 79 characters
constexpr size_t kDays = 0x1A4;       // modified (root: last change of the root)
constexpr size_t kName = 0x1B0;       // length byte, then up to 30 characters
constexpr size_t kDiskDays = 0x1D8;   // root: last change of the disk
constexpr size_t kCreatedDays = 0x1E4;
constexpr size_t kHashChain = 0x1F0;
constexpr size_t kParent = 0x1F4;
constexpr size_t kExtension = 0x1F8;
constexpr size_t kSecondaryType = 0x1FC;
constexpr size_t kOfsData = 0x018;    // OFS data block payload
}  // namespace at

uint32_t getLong(const uint8_t* block, size_t offset);
void putLong(uint8_t* block, size_t offset, uint32_t value);

// The long at checksumOffset that makes the longs of the block sum to 0.
uint32_t blockChecksum(const uint8_t* block, size_t checksumOffset);
bool checksumRight(const uint8_t* block, size_t checksumOffset);
void setChecksum(uint8_t* block, size_t checksumOffset);
// The boot block's own sum over its two blocks, with the carry wrapped round.
uint32_t bootChecksum(const uint8_t* boot);

// Upper case as the disk compares names (Latin-1 letters too when international).
uint8_t foldCase(uint8_t c, bool international);
bool sameName(std::string_view a, std::string_view b, bool international);
// The hash table slot of a name (Latin-1).
int hashOf(std::string_view name, bool international);

// Names on the disk are Latin-1; the PC side's are code page 437.
std::optional<std::string> latin1ToCp437(std::string_view latin1);
std::optional<std::string> cp437ToLatin1(std::string_view cp437);

// A date as the disk keeps it: days since 1 January 1978, minutes of the
// day and ticks (1/50 s) of the minute, in local time.
struct DiskDate {
  uint32_t days = 0, minutes = 0, ticks = 0;
};
DiskDate diskDate(std::time_t when);
std::time_t hostTime(const DiskDate& date);
DiskDate readDate(const uint8_t* block, size_t offset);
void writeDate(uint8_t* block, size_t offset, const DiskDate& date);

// A length-prefixed text (a name or a comment); nothing when its length
// byte exceeds the room it has.
std::optional<std::string> readText(const uint8_t* block, size_t offset, size_t longest);
void writeText(uint8_t* block, size_t offset, std::string_view text, size_t longest);

}  // namespace amiga::adf
