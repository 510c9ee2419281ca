/*
 * Serves an Amiga floppy image as a Volume, turning CP437 names from the PC side into the disk's
 * Latin-1 and back, and Image faults into message texts, with "" for success. Paths are walked
 * afresh from the root block in each call, and no directory block is kept between calls. A change
 * is made on a copy of the in-memory Image and goes through save, which writes the image file and
 * only then adopts the copy. File data moves whole: a source holds all its bytes from the start,
 * and a sink gathers them until commit.
 */
#include "outside/amiga/adf/image_volume.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "outside/amiga/adf/image.h"
#include "outside/amiga/host_file.h"

namespace amiga::adf {
namespace {

// Returns an error text only when the file cannot be opened; missing tells an absent file from
// other failures, so the caller can speak of an empty drive. A file that is too big or not a
// regular one gives empty bytes and no error, which leaves the verdict to Image::load.
std::string readWhole(const std::string& path, std::vector<uint8_t>& bytes, bool& missing) {
  missing = false;
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    missing = errno == ENOENT;
    return std::strerror(errno);
  }
  struct stat st {};
  // Anything bigger than a high-density disk is no floppy image; reading it
  // whole would only cost memory.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 2 * 1024 * 1024) {
    ::close(fd);
    bytes.clear();
    return "";
  }
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    // A signal can interrupt read before any byte has arrived; the same request is simply made
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // The file may have become shorter since fstat, so the buffer is cut to what really arrived and
  // no zero bytes pose as disk contents.
  bytes.resize(done);
  return "";
}

class ImageVolume;

// Owns a copy of the file's bytes, so a change to the volume while the source is open does not
// alter what it delivers.
class ImageSource : public FileSource {
 public:
  explicit ImageSource(std::string data) : data_(std::move(data)) {}
  std::string read(char* buffer, size_t size, size_t& done) override {
    // position_ never passes the end of data_, so the subtraction cannot wrap. With 1000 bytes and
    // a buffer of 512, the calls deliver 512, 488 and then 0, which marks the end.
    done = std::min(size, data_.size() - position_);
    std::memcpy(buffer, data_.data() + position_, done);
    position_ += done;
    return "";
  }

 private:
  std::string data_;
  size_t position_ = 0;
};

// Must be owned by a shared_ptr, as openImageVolume makes it, because openWrite calls
// shared_from_this to keep the volume alive for its sink.
class ImageVolume : public Volume, public std::enable_shared_from_this<ImageVolume> {
 public:
  ImageVolume(std::string name, std::string path, Image image)
      : name_(std::move(name)), path_(std::move(path)), image_(std::move(image)) {}

  std::string find(const NamePath& directory, std::string_view name, std::optional<ObjectInfo>& found) override {
    found.reset();
    uint32_t block = 0;
    if (std::string e = directoryOf(directory, block); !e.empty()) return e;
    std::optional<std::string> diskName = cp437ToLatin1(name);
    // A name without a Latin-1 form cannot be on the disk, so it counts as not found rather than
    // as an error.
    if (!diskName) return "";
    std::optional<Entry> entry;
    if (Fault f = image_.find(block, *diskName, entry); f != Fault::None) return text(f, directory);
    if (entry) found = info(*entry);
    // info gives an empty name when the disk's name has no CP437 form. Such an entry is hidden
    // here just as list hides it.
    if (found && found->name.empty()) found.reset();
    return "";
  }

  std::string list(const NamePath& directory, std::vector<ObjectInfo>& entries) override {
    entries.clear();
    uint32_t block = 0;
    if (std::string e = directoryOf(directory, block); !e.empty()) return e;
    std::vector<Entry> found;
    if (Fault f = image_.list(block, found); f != Fault::None) return text(f, directory);
    for (const Entry& e : found) {
      ObjectInfo i = info(e);
      // A name the PC side cannot show is left out, as on host folders.
      if (!i.name.empty()) entries.push_back(i);
    }
    return "";
  }

  std::string openRead(const NamePath& file, std::unique_ptr<FileSource>& source) override {
    Entry e;
    if (std::string error = entryOf(file, e); !error.empty()) return error;
    // A set protection bit denies the action, so a nonzero result refuses the read.
    if (e.protection & kProtectRead) return shown(file) + " is protected from reading";
    std::string data;
    if (Fault f = image_.read(e, data); f != Fault::None) return text(f, file);
    source = std::make_unique<ImageSource>(std::move(data));
    return "";
  }

  std::string openWrite(const NamePath& file, std::unique_ptr<FileSink>& sink) override;

  std::string remove(const NamePath& object) override {
    Entry e;
    if (std::string error = entryOf(object, e); !error.empty()) return error;
    if (e.protection & kProtectDelete) return shown(object) + " is protected from deletion";
    uint32_t parent = 0;
    // The result can be ignored: entryOf has just walked the same parent path on the same image
    // without an error.
    directoryOf(NamePath(object.begin(), object.end() - 1), parent);
    // Image::remove alters several blocks, so it works on a copy; a fault halfway leaves image_
    // untouched.
    Image changed = image_;
    if (Fault f = changed.remove(parent, e.name, diskDate(std::time(nullptr))); f != Fault::None) return text(f, object);
    return save(changed);
  }

  std::string rename(const NamePath& from, const NamePath& to) override {
    Entry e;
    if (std::string error = entryOf(from, e); !error.empty()) return error;
    uint32_t fromParent = 0, toParent = 0;
    directoryOf(NamePath(from.begin(), from.end() - 1), fromParent);
    // An empty target is the volume's root, which has no last name to take and is always there.
    if (to.empty()) return shown(to) + " already exists";
    if (std::string error = directoryOf(NamePath(to.begin(), to.end() - 1), toParent); !error.empty()) return error;
    std::optional<std::string> newName = cp437ToLatin1(to.back());
    if (!newName) return "Bad Amiga name \"" + to.back() + "\"";
    Image changed = image_;
    // The source goes by e.name, the spelling on the disk, and not by the one the caller typed.
    if (Fault f = changed.rename(fromParent, e.name, toParent, *newName); f != Fault::None) return text(f, to);
    return save(changed);
  }

  std::string makeDirectory(const NamePath& directory) override {
    if (directory.empty()) return shown(directory) + " already exists";
    uint32_t parent = 0;
    if (std::string error = directoryOf(NamePath(directory.begin(), directory.end() - 1), parent); !error.empty())
      return error;
    std::optional<std::string> name = cp437ToLatin1(directory.back());
    if (!name) return "Bad Amiga name \"" + directory.back() + "\"";
    Image changed = image_;
    if (Fault f = changed.makeDirectory(parent, *name, diskDate(std::time(nullptr))); f != Fault::None)
      return text(f, directory);
    return save(changed);
  }

  std::string freeBytes(uint64_t& free) override {
    uint32_t blocks = 0;
    if (Fault f = image_.freeBlocks(blocks); f != Fault::None) return text(f, {});
    // Counts whole blocks. A file of exactly this size does not fit, since its header needs a
    // block too, and without the fast file system a data block carries only kOfsDataBytes.
    free = uint64_t{blocks} * kBlockSize;
    return "";
  }

  // Objects inside an image have no host file of their own, and the empty path says so.
  std::string hostPathOf(const NamePath&) const override { return ""; }

  // The sink's end: the file goes onto a copy of the disk, which then
  // replaces the image file.
  std::string commitFile(const NamePath& file, const std::string& data, std::time_t modified) {
    // The parent is looked up again because the disk may have changed between openWrite and
    // commit, and a block number found earlier could by now belong to something else.
    uint32_t parent = 0;
    if (std::string error = directoryOf(NamePath(file.begin(), file.end() - 1), parent); !error.empty()) return error;
    std::optional<std::string> name = cp437ToLatin1(file.back());
    if (!name) return "Bad Amiga name \"" + file.back() + "\"";
    std::optional<Entry> old;
    if (Fault f = image_.find(parent, *name, old); f != Fault::None) return text(f, file);
    // Image::write replaces the old file together with its protection and comment, so both are
    // fetched first and handed back to it.
    uint32_t protection = old ? old->protection : 0;
    std::string comment = old ? old->comment : "";
    // A file keeps the name it had, in its own case.
    std::string stored = old ? old->name : *name;
    Image changed = image_;
    // A modified time of 0 means that none is known, and the current time is used.
    if (Fault f = changed.write(parent, stored, data, diskDate(modified ? modified : std::time(nullptr)), protection,
                                comment);
        f != Fault::None)
      return text(f, file);
    return save(changed);
  }

  // Run by openWrite before any data is taken, so that most refusals come at opening and not after
  // the whole file has been sent.
  std::string checkWritable(const NamePath& file) {
    if (file.empty()) return shown(file) + " is a directory";
    if (image_.dirCache()) return text(Fault::NotWritable, file);
    uint32_t parent = 0;
    if (std::string error = directoryOf(NamePath(file.begin(), file.end() - 1), parent); !error.empty()) return error;
    std::optional<std::string> name = cp437ToLatin1(file.back());
    if (!name || name->size() > kLongestName) return "Bad Amiga name \"" + file.back() + "\"";
    std::optional<Entry> old;
    if (Fault f = image_.find(parent, *name, old); f != Fault::None) return text(f, file);
    if (old && old->directory) return shown(file) + " is a directory";
    // Replacing a file also does away with its old contents, so either bit is enough to refuse.
    if (old && (old->protection & (kProtectWrite | kProtectDelete))) return shown(file) + " is protected from writing";
    if (access(path_.c_str(), W_OK) != 0) return "Disk in " + name_ + ": is write-protected";
    return "";
  }

  // The size of the whole image, boot and bitmap blocks included. It is an upper bound for a sink;
  // a smaller file can still meet DiskFull in commitFile.
  size_t capacity() const { return image_.bytes().size(); }
  std::string fullText() const { return text(Fault::DiskFull, {}); }

 private:
  // For a volume DF0 the names "Work" and "a" give "DF0:Work/a", and an empty path gives "DF0:".
  std::string shown(const NamePath& path) const {
    std::string s = name_ + ":";
    for (size_t i = 0; i < path.size(); ++i) s += (i ? "/" : "") + path[i];
    return s;
  }

  std::string text(Fault f, const NamePath& path) const {
    // There is no default case, so a compiler that warns of unhandled enumerators points out a
    // Fault added without its text.
    switch (f) {
      case Fault::None: return "";
      case Fault::NotDos: return "Not a DOS disk in " + name_ + ":";
      case Fault::ReadWrite: return "Read/write error on " + name_ + ":";
      case Fault::DiskFull: return "Disk " + name_ + ": is full";
      case Fault::NotFound: return "Object not found: " + shown(path);
      case Fault::Exists: return shown(path) + " already exists";
      case Fault::NotEmpty: return "Directory not empty: " + shown(path);
      case Fault::NotWritable: return name_ + ": is a directory cache disk, which is only read here";
      case Fault::BadName: return "Bad Amiga name in " + shown(path);
    }
    return "Read/write error on " + name_ + ":";
  }

  ObjectInfo info(const Entry& e) const {
    ObjectInfo i;
    // A name that cannot be converted becomes empty, and find and list drop the entry. A comment
    // that cannot be converted is merely left blank.
    i.name = latin1ToCp437(e.name).value_or("");
    i.isDirectory = e.directory;
    i.size = e.size;
    i.modified = hostTime(e.date);
    i.protection = e.protection;
    i.comment = latin1ToCp437(e.comment).value_or("");
    i.identity = e.block;
    return i;
  }

  // Starts at the root block and takes one name at a time, each found directory being the place to
  // look for the next. An empty path gives the root. block holds the wanted directory only when ""
  // is returned; after an error it is the last one reached.
  std::string directoryOf(const NamePath& path, uint32_t& block) const {
    block = image_.root();
    for (size_t i = 0; i < path.size(); ++i) {
      std::optional<std::string> name = cp437ToLatin1(path[i]);
      std::optional<Entry> e;
      // The path up to and including this name, so that a message points at the part that failed
      // and not at the full path.
      NamePath upTo(path.begin(), path.begin() + static_cast<long>(i) + 1);
      if (name) {
        if (Fault f = image_.find(block, *name, e); f != Fault::None) return text(f, upTo);
      }
      if (!e) return "Object not found: " + shown(upTo);
      if (!e->directory) return "Not a directory: " + shown(upTo);
      block = e->block;
    }
    return "";
  }

  // The root has no entry in any directory, so an empty path is refused before the last name is
  // split off.
  std::string entryOf(const NamePath& path, Entry& entry) const {
    if (path.empty()) return shown(path) + " is a directory";
    uint32_t parent = 0;
    if (std::string error = directoryOf(NamePath(path.begin(), path.end() - 1), parent); !error.empty()) return error;
    std::optional<std::string> name = cp437ToLatin1(path.back());
    std::optional<Entry> e;
    if (name) {
      if (Fault f = image_.find(parent, *name, e); f != Fault::None) return text(f, path);
    }
    if (!e) return "Object not found: " + shown(path);
    entry = *e;
    return "";
  }

  std::string save(Image& changed) {
    // A read-only image file acts as a write-protected disk. commit can come long after
    // checkWritable asked, so it is asked again here.
    if (access(path_.c_str(), W_OK) != 0) return "Disk in " + name_ + ": is write-protected";
    const std::vector<uint8_t>& bytes = changed.bytes();
    std::string error =
        writeHostFile(path_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!error.empty()) return name_ + ": " + error;
    // Only after the file is written does the copy become current; on an error image_ still
    // matches the last state saved. bytes refers into changed and must not be used after this
    // move.
    image_ = std::move(changed);
    return "";
  }

  std::string name_;
  std::string path_;
  Image image_;
};

// Gathers the file in memory and touches the disk only in commit, so a sink dropped before that
// changes nothing.
class ImageSink : public FileSink {
 public:
  ImageSink(std::shared_ptr<ImageVolume> volume, NamePath file) : volume_(std::move(volume)), file_(std::move(file)) {}
  std::string write(std::string_view bytes) override {
    // More bytes than the whole disk holds cannot fit; they are not kept.
    if (full_ || data_.size() + bytes.size() > volume_->capacity()) {
      // The write itself reports success and the full disk is told at commit. On an 880 K disk of
      // 901120 bytes, 900000 bytes held and 2000 more make 902000, so the data is dropped and
      // later writes are ignored.
      full_ = true;
      data_.clear();
      return "";
    }
    data_.append(bytes);
    return "";
  }
  std::string commit(std::time_t modified) override {
    if (full_) return volume_->fullText();
    return volume_->commitFile(file_, data_, modified);
  }

 private:
  std::shared_ptr<ImageVolume> volume_;
  NamePath file_;
  std::string data_;
  bool full_ = false;
};

// Defined after ImageSink because make_unique needs the complete class, while ImageSink in turn
// calls methods of ImageVolume.
std::string ImageVolume::openWrite(const NamePath& file, std::unique_ptr<FileSink>& sink) {
  if (std::string error = checkWritable(file); !error.empty()) return error;
  sink = std::make_unique<ImageSink>(shared_from_this(), file);
  return "";
}

}  // namespace

std::string openImageVolume(const std::string& volumeName, const std::string& imagePath,
                            std::shared_ptr<Volume>& volume) {
  char real[PATH_MAX];
  // Links are resolved once, so that save replaces the image itself and not a link to it. If
  // realpath fails, the path is kept as given and readWhole reports the trouble.
  std::string path = ::realpath(imagePath.c_str(), real) ? std::string(real) : imagePath;
  std::vector<uint8_t> bytes;
  bool missing = false;
  std::string error = readWhole(path, bytes, missing);
  if (missing) return "Amiga volume " + volumeName + ": is not available (no disk in the drive)";
  if (!error.empty()) return "Read/write error on " + volumeName + ": (" + error + ")";
  Image image;
  Fault f = image.load(std::move(bytes));
  if (f == Fault::NotDos) return "Not a DOS disk in " + volumeName + ":";
  if (f != Fault::None) return "Read/write error on " + volumeName + ":";
  volume = std::make_shared<ImageVolume>(volumeName, path, std::move(image));
  return "";
}

std::string createImageFile(const std::string& imagePath, bool fastFileSystem, bool highDensity,
                            const std::string& label) {
  std::optional<std::string> name = cp437ToLatin1(label);
  // The length is checked after conversion, because the limit applies to the Latin-1 bytes stored
  // on the disk.
  if (!name || name->empty() || name->size() > kLongestName || name->find_first_of(":/") != std::string::npos)
    return "a disk name is 1 to 30 characters without : or /";
  std::vector<uint8_t> bytes = Image::blank(highDensity ? kHighDensityBlocks : kDoubleDensityBlocks, fastFileSystem,
                                            *name, diskDate(std::time(nullptr)));
  return writeHostFile(imagePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace amiga::adf
