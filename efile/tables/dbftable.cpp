/*
 * Gives access to one table file through a single record buffer. Moving to another record or
 * committing first writes the buffer back if it was changed, and the field methods work only on
 * that buffer. Below them ReadAt and WriteAt choose between two paths: a plain table uses its file
 * at once, while a held one reads through cached blocks and gathers its writes in memory until
 * WritePending. The list of held tables ties the objects together, so that a read, a write or an
 * open by one takes account of what another still keeps waiting.
 */
#include "efile/tables/dbftable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kernel/kreplacefile.h"
#include "platform/charset/asciicase.h"
#include "platform/dos/dospath.h"

namespace {

bool IsText(char type) {
    return type == 'C' || type == 'D';
}
bool IsNumber(char type) {
    return type == 'N' || type == 'L';
}

void StampToday(uint8_t* header) {
    // Local midnight falls on a whole minute in every time zone: the date of a minute is
    // worked out once.
    static std::time_t minute = -1;
    static std::tm local{};
    const std::time_t now = std::time(nullptr);
    // The broken-down date is kept between calls and replaced only when the minute changes; the
    // starting value of -1 makes the first call fill it.
    if (now / 60 != minute) {
        localtime_r(&now, &local);
        minute = now / 60;
    }
    DbfSetDate(header, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// The whole number at the start of a field, as atol reads it: leading white space, a sign,
// digits; anything else ends it. Values beyond 32 bits stop at the nearest limit.
int32_t ParseWhole(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n && (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < n && (p[i] == '-' || p[i] == '+')) {
        negative = p[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i) {
        // Once the value has passed the 32-bit limit further digits are skipped, not added, so the
        // 64-bit value cannot overflow however long the field is. For "-2147483649" the loop
        // reaches 2147483649, the sign makes it negative, and the last test returns INT32_MIN.
        if (value <= INT32_MAX) {
            value = value * 10 + (p[i] - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// A held table's memory is read in blocks of this size, up to this many blocks; past them it
// starts again empty.
constexpr int64_t kBlockSize = 64 * 1024;
// With blocks of 64 KiB this limits the cached data of one table to 8 MiB. Waiting writes are kept
// apart and do not count towards it.
constexpr size_t kMaxBlocks = 128;

// The held tables open in this program. Never destroyed: a table closed at the program's exit
// may still look.
std::vector<DbfTable*>& HeldOpen() {
    static auto* tables = new std::vector<DbfTable*>;
    return *tables;
}

// Repeats pwrite until all n bytes are out, since one call may write fewer. An interrupted call is
// tried again; a result of zero counts as failure, or the loop might never end. The offset is
// passed explicitly, so the position of the descriptor does not move.
bool WriteWhole(int fd, const uint8_t* p, size_t n, int64_t offset) {
    for (size_t done = 0; done < n;) {
        const ssize_t r = pwrite(fd, p + done, n - done, offset + static_cast<int64_t>(done));
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            return false;
        }
        done += static_cast<size_t>(r);
    }
    return true;
}

}  // namespace

DbfTable::DbfTable() {
    std::memset(m_header, 0, sizeof m_header);
    std::memset(diskHeader_, 0, sizeof diskHeader_);
}

DbfTable::~DbfTable() {
    Close();
}

// ---- opening, creating, closing ------------------------------------------------------------

int DbfTable::Open(const char* pszName) {
    if (m_bOpen) {
        Close();
    }
    // Rows that held tables still keep in memory must be in the file before its size and header
    // are looked at, or this table would open without them.
    if (!held_) {
        WriteHeldTables(this);
    }
    if (!pszName || !m_file.Open(pszName, KVios::inandout | KVios::nocreate)) {
        Release();
        return 0;
    }
    // The size of the file bounds everything the header claims.
    int64_t size = -1;
    if (held_) {
        struct stat st;
        if (fstat(fileno(m_file.GetFile()), &st) == 0) {
            // HeldRead refuses anything past the noted size, so the identity has to be set before
            // the header is read below.
            NoteFile(st);
            size = st.st_size;
        }
    } else {
        m_file.Seek(0, SEEK_END);
        size = m_file.Tell();
    }
    // The position counts as unknown after the seek to the end, which makes the first plain read
    // seek to its own offset.
    m_lPosition = -1;
    m_bReadStale = false;
    std::vector<DbfDescriptor> descriptors;
    bool ok = m_file.good() && size >= DBF_HEADER_SIZE && ReadAt(0, m_header, DBF_HEADER_SIZE);
    if (ok) {
        const uint16_t headerLength = DbfGetHeaderLength(m_header);
        // The header length comes from the file itself. It is checked before use because it sizes
        // the buffer for the descriptors and must not reach past the end of the file.
        ok = headerLength >= 33 && headerLength <= size;
        if (ok) {
            std::vector<uint8_t> area(headerLength - DBF_HEADER_SIZE);
            ok =
                ReadAt(DBF_HEADER_SIZE, area.data(), static_cast<int>(area.size())) &&
                DbfParseDescriptors(area.data(), area.size(), descriptors) >= 0 &&
                DbfCheckLayout(m_header, descriptors, static_cast<uint64_t>(size)) == DBF_LAYOUT_OK;
        }
    }
    if (!ok) {
        m_file.Close();
        Release();
        return 0;
    }

    std::memcpy(diskHeader_, m_header, DBF_HEADER_SIZE);
    diskHeaderKnown_ = held_;
    hostName_ = held_ ? dos::AsWrittenHostPath(pszName) : std::string();
    m_pFieldList = std::make_unique<DbfFieldList>(static_cast<uint8_t>(descriptors.size()));
    for (const DbfDescriptor& d : descriptors) {
        m_pFieldList->Add(d);
    }
    // Both buffers have the full record length because ReadRecord swaps them.
    m_record.assign(GetRecordLength(), ' ');
    m_spare.assign(GetRecordLength(), ' ');
    m_strName = pszName;
    m_bOpen = true;
    m_wModified = 0;
    m_wRecordDirty = 0;
    m_lCurrent = 0;
    if (held_) {
        HeldOpen().push_back(this);
    }
    // The result is not needed: an empty table is open too, with current record 0. The dirty flag
    // has been cleared above, so this first move writes nothing.
    Go(1);
    return 1;
}

int DbfTable::Create(const char* pszName, int nFields, const uint8_t* pDescriptors) {
    if (m_bOpen) {
        Close();
    }
    if (!pszName || nFields < 1 || nFields > DBF_MAX_FIELDS || !pDescriptors) {
        return 0;
    }
    // Starts at 1 for the deletion byte; byte 16 of each descriptor is its field length. Fields of
    // 10 and 5 bytes make a record of 16. The sum is kept in 32 bits so that a total too large for
    // the 16-bit header entry is noticed below.
    uint32_t recordLength = 1;
    for (int i = 0; i < nFields; ++i) {
        recordLength += pDescriptors[i * DBF_DESCRIPTOR_SIZE + 16];
    }
    if (recordLength > UINT16_MAX) {
        return 0;
    }

    uint8_t header[DBF_HEADER_SIZE] = {};
    header[0] = 3;
    // The 34 is the 32-byte header plus the two closing bytes written at the end. Three fields
    // with 32-byte descriptors give 3 * 32 + 34 = 130, which is where record 1 will begin. The
    // record count stays zero from the initialiser.
    DbfSetHeaderLength(header, static_cast<uint16_t>(DBF_DESCRIPTOR_SIZE * nFields + 34));
    DbfSetRecordLength(header, static_cast<uint16_t>(recordLength));
    StampToday(header);
    // A table of that name is replaced only by a new one that was written whole.
    return KReplaceFile(pszName, [&](FILE* f) {
        KFile file(f, 0);
        bool ok = file.Write(header, DBF_HEADER_SIZE) != 0;
        for (int i = 0; ok && i < nFields; ++i) {
            // Names are written with their NUL forced at byte 10, as every reader expects.
            DbfDescriptor d = DbfParseDescriptor(pDescriptors + i * DBF_DESCRIPTOR_SIZE);
            uint8_t bytes[DBF_DESCRIPTOR_SIZE];
            DbfFormatDescriptor(d, bytes);
            ok = file.Write(bytes, DBF_DESCRIPTOR_SIZE) != 0;
        }
        const uint8_t end[2] = {DBF_TERMINATOR, 0x00};
        ok = ok && file.Write(end, 2);
        return file.Flush().good() && ok;
    });
}

int DbfTable::Commit() {
    if (!m_bOpen) {
        return 0;
    }
    if (!m_wModified) {
        return (!held_ || WritePending()) ? 1 : 0;
    }
    // A record that is not dirty counts as written. If the write fails the header is still
    // attempted, but the result stays a failure.
    bool ok = WriteRecord(m_lCurrent) != 0;
    StampToday(m_header);
    // A held table knows its header on disk: the same bytes need not be written again.
    if (!held_ || !diskHeaderKnown_ || std::memcmp(diskHeader_, m_header, DBF_HEADER_SIZE) != 0) {
        ok = WriteAt(0, m_header, DBF_HEADER_SIZE) && ok;
    }
    if (held_) {
        ok = WritePending() && ok;
    }
    // After a failure the table stays marked as modified, so a later Commit tries again instead of
    // reporting success.
    if (ok) {
        m_wModified = 0;
    }
    return ok ? 1 : 0;
}

// The table is closed even when the commit fails, and its state is gone afterwards. The return
// value is then the only sign that changes did not reach the file.
int DbfTable::Close() {
    if (!m_bOpen) {
        return 0;
    }
    const int ok = Commit();
    m_file.Close();
    Release();
    return ok;
}

int DbfTable::Reload() {
    if (!m_bOpen) {
        return 0;
    }
    if (held_) {
        return ReloadHeld() ? 1 : 0;
    }
    // A copy is needed: Close clears m_strName before Open is given the name.
    const std::string name = m_strName;
    const uint8_t layout[] = {m_header[8], m_header[9], m_header[10], m_header[11]};
    struct stat opened, named;
    uint8_t header[DBF_HEADER_SIZE];
    const int fd = fileno(m_file.GetFile());
    // The open descriptor and the name must lead to the same device and inode; otherwise the file
    // was replaced while this table held the old one. The header is read with pread, past the
    // stream's buffer, and bytes 8 to 11, the header and record lengths, must match because the
    // field list and buffers were built for them.
    const bool same = fstat(fd, &opened) == 0 &&
                      stat(dos::AsWrittenHostPath(name).c_str(), &named) == 0 &&
                      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
                      pread(fd, header, DBF_HEADER_SIZE, 0) == DBF_HEADER_SIZE &&
                      std::memcmp(header + 8, layout, sizeof layout) == 0;
    if (!same) {
        // Replaced, or no longer of this layout: the name is opened again, and checked whole.
        Close();
        return Open(name.c_str());
    }
    const uint64_t end = DbfGetHeaderLength(header) +
                         static_cast<uint64_t>(DbfGetRecordCount(header)) * GetRecordLength();
    // The file is too short for the rows its header counts. It is closed without going through
    // Close, which would commit and could write the old header and record into it.
    if (end > static_cast<uint64_t>(opened.st_size)) {
        m_file.Close();
        Release();
        return 0;
    }
    std::memcpy(m_header, header, DBF_HEADER_SIZE);
    // The stream may still buffer rows from before the reload; this makes the next ReadAt drop
    // them.
    m_bReadStale = true;
    // A changed record that was not yet written is given up here. The flag must be cleared before
    // Go, which would otherwise write the old buffer over the file.
    m_wRecordDirty = 0;
    m_lCurrent = 0;
    Go(1);
    return 1;
}

bool DbfTable::ReloadHeld() {
    const std::string name = m_strName;
    // Writes a processor left without a commit go first, as they would have gone at once.
    if (!WritePending()) {
        Close();
        return false;
    }
    struct stat named;
    if (stat(hostName_.c_str(), &named) != 0 || !KFileIdentity(named).SameFile(identity_)) {
        // Replaced under its name (or gone): the name is opened again, and checked whole.
        Close();
        return Open(name.c_str()) != 0;
    }
    // When the file is as it was last noted, the cached blocks and the header in memory are kept
    // and only the position goes back to the start.
    const bool unchanged = identityKnown_ && KFileIdentity(named) == identity_;
    if (!unchanged) {
        // Written by another: nothing kept is trusted, the header is read again.
        DropHeld();
        // The order matters: DropHeld marks the identity as unknown, and the header read that
        // follows needs the new size as its limit.
        NoteFile(named);
        uint8_t header[DBF_HEADER_SIZE];
        if (!HeldRead(0, header, DBF_HEADER_SIZE) ||
            std::memcmp(header + 8, m_header + 8, 4) != 0) {
            // No longer of this layout: opened again, and checked whole.
            Close();
            return Open(name.c_str()) != 0;
        }
        const uint64_t end = DbfGetHeaderLength(header) +
                             static_cast<uint64_t>(DbfGetRecordCount(header)) * GetRecordLength();
        if (end > static_cast<uint64_t>(named.st_size)) {
            m_file.Close();
            Release();
            return false;
        }
        std::memcpy(m_header, header, DBF_HEADER_SIZE);
        std::memcpy(diskHeader_, header, DBF_HEADER_SIZE);
        diskHeaderKnown_ = true;
    }
    m_wRecordDirty = 0;
    m_lCurrent = 0;
    Go(1);
    return true;
}

// Puts the object back to its closed state, also after an open that failed halfway. It writes
// nothing and does not close the file, so waiting writes are discarded and callers deal with both
// beforehand. Taking a table off the held list is harmless if it was never on it.
void DbfTable::Release() {
    if (held_) {
        auto& held = HeldOpen();
        held.erase(std::remove(held.begin(), held.end(), this), held.end());
    }
    pending_.clear();
    blocks_.clear();
    // Points into blocks_, so it must be reset whenever that is cleared.
    last_ = nullptr;
    hostName_.clear();
    identity_ = KFileIdentity{};
    identityKnown_ = false;
    diskHeaderKnown_ = false;
    m_strName.clear();
    m_bOpen = false;
    m_pFieldList.reset();
    m_record.clear();
    m_spare.clear();
    m_append.clear();
    std::memset(m_header, 0, sizeof m_header);
    m_lCurrent = 0;
    m_wRecordDirty = 0;
    m_wModified = 0;
    m_lPosition = -1;
    m_bReadStale = false;
}

int DbfTable::FileEof() {
    return m_file.eof() ? 1 : 0;
}

int DbfTable::FileAtStart() {
    if (!m_bOpen) {
        return 0;
    }
    // A negative position means unknown. A plain table then asks its stream; a held one does not
    // read through the stream, so it counts as being at the start.
    if (m_lPosition < 0) {
        m_lPosition = held_ ? 0 : m_file.Tell();
    }
    return m_lPosition == 0 ? 1 : 0;
}

// ---- file access -------------------------------------------------------------------------

bool DbfTable::ReadAt(int64_t offset, void* buf, int n) {
    // Offsets go to Seek as 32-bit values, so nothing beyond INT32_MAX can be reached. WriteAt
    // keeps the same limit.
    if (offset < 0 || offset + n > INT32_MAX) {
        return false;
    }
    if (held_) {
        return HeldRead(offset, buf, n);
    }
    // Another object may hold writes for this same file; they must be on disk before it is read.
    WriteHeldTables(this);
    // Data written in place since the last read may sit stale in the read buffer: drop it.
    if (m_bReadStale) {
        m_file.Flush();
        m_lPosition = -1;
        m_bReadStale = false;
    }
    // Reading records one after another needs no seek, because each read ends where the next
    // begins. After a failure the position is set to unknown, which forces a seek next time.
    if (offset != m_lPosition && m_file.Seek(static_cast<int32_t>(offset), SEEK_SET).bad()) {
        m_lPosition = -1;
        return false;
    }
    if (!m_file.Read(buf, n)) {
        m_lPosition = -1;
        return false;
    }
    m_lPosition = offset + n;
    return true;
}

bool DbfTable::WriteAt(int64_t offset, const void* buf, int n) {
    if (offset < 0 || offset + n > INT32_MAX || !m_file.GetFile() || m_file.bad()) {
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(buf);
    // For a held table success means only that the bytes were taken into memory. A disk error
    // shows later, in WritePending.
    if (held_) {
        HeldWrite(offset, p, n);
        return true;
    }
    // Earlier waiting writes go out first, so that where they overlap this one the newer bytes
    // win. The held tables are told to forget afterwards, even if the write failed, since part of
    // it may have reached the file.
    WriteHeldTables(this);
    const bool written = WriteWhole(fileno(m_file.GetFile()), p, static_cast<size_t>(n), offset);
    DropHeldTables(this);
    if (!written) {
        // Once the file is marked bad every later WriteAt on it is refused, and so a Commit with
        // changes to write fails as well.
        m_file.SetBad();
        return false;
    }
    m_bReadStale = true;
    return true;
}

// ---- held tables ---------------------------------------------------------------------------

void DbfTable::NoteFile(const struct stat& st) {
    identity_ = KFileIdentity(st);
    identityKnown_ = true;
}

// Forgets only what was learnt from the disk. Waiting writes stay, as they exist nowhere else, and
// the old identity keeps its value so the file can still be compared and its size still limits
// reads.
void DbfTable::DropHeld() {
    blocks_.clear();
    last_ = nullptr;
    identityKnown_ = false;
    diskHeaderKnown_ = false;
}

bool DbfTable::HeldRead(int64_t offset, void* buf, int n) {
    // The readable end is the noted file size or the end of the last waiting write, whichever is
    // further. With 300 bytes on disk and 16 waiting at offset 300, reads may go up to 316.
    // Looking at the last extent is enough because they are kept sorted and do not overlap.
    int64_t end = identity_.size;
    if (!pending_.empty()) {
        const Extent& last = pending_.back();
        end = std::max(end, last.offset + static_cast<int64_t>(last.bytes.size()));
    }
    if (offset + n > end) {
        return false;  // past the end of the file as written: nothing to ask the disk
    }
    auto* out = static_cast<uint8_t*>(buf);
    for (int64_t at = offset; at < offset + n;) {
        const int64_t index = at / kBlockSize;
        const int64_t start = index * kBlockSize;
        // A read is split where blocks meet: 16 bytes from offset 65530 take 6 from block 0 and 10
        // from block 1. The size asked of HeldBlock is counted from the start of the block, here
        // 65536 and 10.
        const int64_t stop = std::min(offset + n, start + kBlockSize);
        const Block* block = HeldBlock(index, static_cast<size_t>(stop - start));
        if (block == nullptr) {
            return false;
        }
        std::memcpy(out + (at - offset), block->bytes.data() + (at - start),
                    static_cast<size_t>(stop - at));
        at = stop;
    }
    m_lPosition = offset + n;
    return true;
}

// Returns a block with at least `needed` valid bytes from its start, or null when the disk and the
// waiting writes do not supply them. The block used last is tried first, then the map, then the
// disk. A cached block that is too short is read again in place.
const DbfTable::Block* DbfTable::HeldBlock(int64_t index, size_t needed) {
    if (last_ != nullptr && lastIndex_ == index && last_->valid >= needed) {
        return last_;
    }
    auto it = blocks_.find(index);
    if (it != blocks_.end() && it->second.valid >= needed) {
        last_ = &it->second;
        lastIndex_ = index;
        return last_;
    }
    if (it == blocks_.end()) {
        if (blocks_.size() >= kMaxBlocks) {
            // Nothing unwritten is lost by this, as the waiting writes are held separately and
            // laid over each block when it is loaded again.
            blocks_.clear();
        }
        it = blocks_.emplace(index, Block{}).first;
    }
    Block& block = it->second;
    last_ = &block;
    lastIndex_ = index;
    // Full size even at the end of the file, so that waiting writes beyond the bytes read still
    // have room in it.
    block.bytes.resize(kBlockSize);
    const int64_t start = index * kBlockSize;
    ssize_t r;
    do {
        r = pread(fileno(m_file.GetFile()), block.bytes.data(), kBlockSize, start);
    } while (r < 0 && errno == EINTR);
    block.valid = r > 0 ? static_cast<size_t>(r) : 0;
    // The writes still waiting lie over what the disk holds.
    for (const Extent& e : pending_) {
        const int64_t lo = std::max(e.offset, start);
        const int64_t hi =
            std::min(e.offset + static_cast<int64_t>(e.bytes.size()), start + kBlockSize);
        if (lo >= hi) {
            continue;
        }
        std::memcpy(block.bytes.data() + (lo - start), e.bytes.data() + (lo - e.offset),
                    static_cast<size_t>(hi - lo));
        // The valid part grows only if the write begins inside it or right at its end; otherwise
        // unknown bytes would lie between. With 300 valid bytes a write over 300 to 316 raises it
        // to 316, while one starting at 400 leaves it at 300.
        if (static_cast<size_t>(lo - start) <= block.valid) {
            block.valid = std::max(block.valid, static_cast<size_t>(hi - start));
        }
    }
    return block.valid >= needed ? &block : nullptr;
}

// Brings cached blocks up to date, then merges the bytes into the waiting writes. Those stay
// sorted by offset, with neither overlap nor contact between neighbours, and HeldRead and
// WritePending rely on that order.
void DbfTable::HeldWrite(int64_t offset, const uint8_t* buf, int n) {
    const int64_t end = offset + n;
    for (int64_t index = offset / kBlockSize; index * kBlockSize < end; ++index) {
        auto it = blocks_.find(index);
        if (it == blocks_.end()) {
            // A block that is not cached needs no change: HeldBlock adds the waiting writes when
            // it loads it.
            continue;
        }
        Block& block = it->second;
        const int64_t start = index * kBlockSize;
        const int64_t lo = std::max(offset, start);
        const int64_t hi = std::min(end, start + kBlockSize);
        std::memcpy(block.bytes.data() + (lo - start), buf + (lo - offset),
                    static_cast<size_t>(hi - lo));
        if (static_cast<size_t>(lo - start) <= block.valid) {
            block.valid = std::max(block.valid, static_cast<size_t>(hi - start));
        }
    }
    // The waiting writes this one touches become one.
    size_t first = 0;
    // An extent ending exactly at the new offset is not skipped, so appended rows join. With 0 to
    // 32 and 290 to 306 waiting, a write of 16 bytes at 306 skips the first and meets the second;
    // lo becomes 290 and hi 322.
    while (first < pending_.size() &&
           pending_[first].offset + static_cast<int64_t>(pending_[first].bytes.size()) < offset) {
        ++first;
    }
    size_t last = first;
    int64_t lo = offset, hi = end;
    while (last < pending_.size() && pending_[last].offset <= end) {
        lo = std::min(lo, pending_[last].offset);
        hi =
            std::max(hi, pending_[last].offset + static_cast<int64_t>(pending_[last].bytes.size()));
        ++last;
    }
    // A new buffer is needed when nothing is touched or when the write begins before the first
    // extent it meets. It is inserted at the same place, which keeps the order by offset.
    if (first == last || pending_[first].offset > lo) {
        Extent joined{lo, std::vector<uint8_t>(static_cast<size_t>(hi - lo))};
        for (size_t i = first; i < last; ++i) {
            std::copy(pending_[i].bytes.begin(), pending_[i].bytes.end(),
                      joined.bytes.begin() + (pending_[i].offset - lo));
        }
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(first),
                       pending_.begin() + static_cast<std::ptrdiff_t>(last));
        pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(first), std::move(joined));
    } else {
        // The first one starts at or before this write: it grows to take the others in.
        Extent& base = pending_[first];
        // Cannot shrink the extent, since hi is at least its old end. A run of appended rows grows
        // this one buffer.
        base.bytes.resize(static_cast<size_t>(hi - lo));
        for (size_t i = first + 1; i < last; ++i) {
            std::copy(pending_[i].bytes.begin(), pending_[i].bytes.end(),
                      base.bytes.begin() + (pending_[i].offset - lo));
        }
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(first + 1),
                       pending_.begin() + static_cast<std::ptrdiff_t>(last));
    }
    // Copied last, so that the new bytes replace older ones wherever they overlap.
    std::memcpy(pending_[first].bytes.data() + (offset - lo), buf, static_cast<size_t>(n));
}

bool DbfTable::WritePending() {
    if (pending_.empty()) {
        return true;
    }
    const int fd = fileno(m_file.GetFile());
    // The rows first, the header last: until the header is written no reader counts a row
    // appended here.
    bool ok = true;
    for (const Extent& e : pending_) {
        // An extent that starts inside the header is left for the second loop and goes out whole
        // there, including any rows joined to it.
        ok = ok && (e.offset < DBF_HEADER_SIZE ||
                    WriteWhole(fd, e.bytes.data(), e.bytes.size(), e.offset));
    }
    for (const Extent& e : pending_) {
        if (ok && e.offset < DBF_HEADER_SIZE) {
            ok = WriteWhole(fd, e.bytes.data(), e.bytes.size(), e.offset);
            const size_t n =
                std::min(e.bytes.size(), static_cast<size_t>(DBF_HEADER_SIZE - e.offset));
            std::memcpy(diskHeader_ + e.offset, e.bytes.data(), n);
        }
    }
    const Extent& last = pending_.back();
    // Set before the fstat, so that if that fails the size still covers the rows just written and
    // HeldRead does not refuse them.
    identity_.size =
        std::max(identity_.size, last.offset + static_cast<int64_t>(last.bytes.size()));
    pending_.clear();
    struct stat st;
    if (!ok) {
        m_file.SetBad();
        DropHeld();
    } else if (fstat(fd, &st) == 0) {
        // Noting the file after the table's own write lets ReloadHeld keep the blocks if nobody
        // else has written since.
        NoteFile(st);
    } else {
        identityKnown_ = false;
    }
    DropHeldTables(this);
    return ok;
}

void DbfTable::WriteHeldTables(const DbfTable* except) {
    for (DbfTable* t : HeldOpen()) {
        if (t != except && !t->pending_.empty()) {
            (void)t->WritePending();  // a failure leaves the table bad: its Commit fails
        }
    }
}

void DbfTable::DropHeldTables(const DbfTable* writer) {
    for (DbfTable* t : HeldOpen()) {
        // A table that is not held does not know its file: every held one forgets.
        if (t != writer && (!writer->held_ || t->identity_.SameFile(writer->identity_))) {
            t->DropHeld();
        }
    }
}

// ---- positioning ---------------------------------------------------------------------------

bool DbfTable::HasCurrentRecord() const {
    return m_bOpen && m_lCurrent >= 1 && static_cast<uint32_t>(m_lCurrent) <= GetRecordCount();
}

// True before the first record, past the last one and in an empty table, where the current record
// is 0.
int DbfTable::Eof() const {
    return (m_lCurrent == 0 || static_cast<uint32_t>(m_lCurrent) > GetRecordCount()) ? 1 : 0;
}

// Record 1 starts right after the header. With a header of 130 bytes and records of 16, record 3
// is at 130 + 2 * 16 = 162.
int32_t DbfTable::RecordOffset(int32_t n) const {
    return static_cast<int32_t>(DbfGetHeaderLength(m_header) +
                                (static_cast<int64_t>(n) - 1) * GetRecordLength());
}

bool DbfTable::WriteBack() {
    return WriteRecord(m_lCurrent) != 0;
}

int DbfTable::Go(int32_t n) {
    const uint32_t count = GetRecordCount();
    if (count == 0) {
        m_lCurrent = 0;
        return 0;
    }
    // A record that cannot be written back stays current and dirty: moving on would lose it.
    if (!WriteBack()) {
        return 0;
    }
    if (n < 1) {
        m_lCurrent = 0;
    } else {
        // Positions run from 0, before the first record, to count + 1, past the last. In a table
        // of 10 records a request for 25 ends at 11 and one for -3 at 0.
        m_lCurrent = static_cast<uint32_t>(n) <= count ? n : static_cast<int32_t>(count + 1);
    }
    // The result is ignored, so Go answers 1 for the move and not for the read. At position 0 the
    // buffer keeps the previous record, which is why the field methods ask HasCurrentRecord first.
    ReadRecord(m_lCurrent);
    return 1;
}

int DbfTable::GoTo(int32_t n) {
    return m_bOpen ? Go(n) : 0;
}

int DbfTable::Skip(int32_t n) {
    if (!m_bOpen) {
        return 0;
    }
    // Added in 64 bits so that large steps cannot overflow. From record 5 a step of -8 gives -3,
    // which becomes 0.
    const int64_t target = static_cast<int64_t>(m_lCurrent) + n;
    const int32_t clamped = target < 0 ? 0 : (target > INT32_MAX ? INT32_MAX : target);
    return (Go(clamped) || GetRecordCount() == 0) ? 1 : 0;
}

int DbfTable::SkipBack(int32_t n) {
    // INT32_MIN has no positive counterpart in 32 bits, so the largest step is used in its place.
    return Skip(n == INT32_MIN ? INT32_MAX : -n);
}

int DbfTable::ReadRecord(int32_t n) {
    if (!m_bOpen || n < 1) {
        return 0;
    }
    // The changed record goes to the file before the buffer is reused.
    if (!WriteBack()) {
        return 0;
    }
    // The old record is put aside rather than overwritten. If the read fails the buffers are
    // swapped back, and a partly filled one is never left as the current record.
    m_spare.swap(m_record);
    BlankRecord();
    const int64_t offset =
        DbfGetHeaderLength(m_header) + (static_cast<int64_t>(n) - 1) * GetRecordLength();
    if (!ReadAt(offset, m_record.data(), static_cast<int>(m_record.size()))) {
        m_spare.swap(m_record);
        return 0;
    }
    return 1;
}

int DbfTable::WriteRecord(int32_t n) {
    if (!m_bOpen) {
        return 0;
    }
    // Nothing to write is a success, so callers can use the result as leave to go on. A dirty
    // buffer without a record number is a failure.
    if (!m_wRecordDirty) {
        return 1;
    }
    if (n < 1) {
        return 0;
    }
    const int64_t offset =
        DbfGetHeaderLength(m_header) + (static_cast<int64_t>(n) - 1) * GetRecordLength();
    if (!WriteAt(offset, m_record.data(), static_cast<int>(m_record.size()))) {
        return 0;
    }
    SetRecordDirty(0);
    return 1;
}

// Succeeds only while the position is still at or before the end of the header, and then moves it
// to the first record. A held table just notes the new position.
int DbfTable::CheckLength() {
    if (!m_bOpen) {
        return 0;
    }
    if (m_lPosition < 0) {
        m_lPosition = held_ ? 0 : m_file.Tell();
    }
    const uint16_t headerLength = DbfGetHeaderLength(m_header);
    if (m_lPosition < 0 || m_lPosition > headerLength) {
        return 0;
    }
    if (!held_ && m_file.Seek(headerLength, SEEK_SET).bad()) {
        m_lPosition = -1;
        return 0;
    }
    m_lPosition = headerLength;
    return 1;
}

// ---- records -------------------------------------------------------------------------------

bool DbfTable::StoreRecordCount() {
    uint8_t count[4];
    std::memcpy(count, m_header + 4, 4);
    return WriteAt(4, count, 4);
}

int DbfTable::AppendBlank() {
    if (!m_bOpen) {
        return 0;
    }
    const uint32_t count = GetRecordCount();
    const size_t length = GetRecordLength();
    const int64_t at = DbfGetHeaderLength(m_header) + static_cast<int64_t>(count) * length;
    if (at + static_cast<int64_t>(length) > INT32_MAX) {
        return 0;
    }
    // A changed last record and the new blank one lie side by side: one write takes both.
    const bool joined = m_wRecordDirty && count > 0 && static_cast<uint32_t>(m_lCurrent) == count;
    if (!joined && !WriteBack()) {
        return 0;
    }
    m_append.resize(2 * length);
    std::memcpy(m_append.data(), m_record.data(), length);
    std::memset(m_append.data() + length, ' ', length);
    const bool written = joined ? WriteAt(at - static_cast<int64_t>(length), m_append.data(),
                                          static_cast<int>(2 * length))
                                : WriteAt(at, m_append.data() + length, static_cast<int>(length));
    if (!written) {
        return 0;  // a changed record stays changed and current
    }
    BlankRecord();
    SetRecordDirty(0);
    // The count reaches the file with the record, so a stop before Close loses no row.
    DbfSetRecordCount(m_header, count + 1);
    if (!StoreRecordCount()) {
        // The count in memory goes back to the old value, so the new position lies past the end:
        // Eof answers 1 and the field methods refuse.
        DbfSetRecordCount(m_header, count);
        m_lCurrent = static_cast<int32_t>(count + 1);
        return 0;
    }
    m_lCurrent = static_cast<int32_t>(count + 1);
    return 1;
}

// Builds all rows in memory, then writes them in one piece and the count after them. If `fill`
// refuses a row, none of them is written. `fill` should only set fields: a move would write its
// changed row back early and reuse the buffer.
int DbfTable::AppendRows(size_t n, const std::function<bool(DbfTable&, size_t)>& fill) {
    if (!m_bOpen || !WriteBack()) {
        return 0;
    }
    const uint32_t count = GetRecordCount();
    const size_t length = GetRecordLength();
    const int64_t at = DbfGetHeaderLength(m_header) + static_cast<int64_t>(count) * length;
    if (at + static_cast<int64_t>(n * length) > INT32_MAX) {
        return 0;
    }
    std::vector<uint8_t> rows(n * length);
    // Restores the old count and leaves no current record. Row bytes that did reach the file lie
    // past the count and are not seen as records.
    auto fail = [&] {
        DbfSetRecordCount(m_header, count);
        m_lCurrent = 0;
        BlankRecord();
        SetRecordDirty(0);
        return 0;
    };
    for (size_t i = 0; i < n; ++i) {
        // The row is the current record while it is filled, as an appended one would be.
        DbfSetRecordCount(m_header, count + static_cast<uint32_t>(i) + 1);
        m_lCurrent = static_cast<int32_t>(count + i + 1);
        BlankRecord();
        SetRecordDirty(0);
        if (!fill(*this, i)) {
            return fail();
        }
        std::memcpy(rows.data() + i * length, m_record.data(), length);
    }
    // Clears the flag left by the last `fill`, whose row goes out with the others, and marks the
    // table as modified.
    SetRecordDirty(0);
    if (n == 0) {
        return 1;
    }
    if (!WriteAt(at, rows.data(), static_cast<int>(rows.size())) || !StoreRecordCount()) {
        return fail();
    }
    return 1;
}

// Only marks the record: it stays in the file, is still counted and can be recalled. The mark
// reaches the file with the next move or commit.
int DbfTable::Delete() {
    if (!HasCurrentRecord() || !WriteBack()) {
        return 0;
    }
    m_record[0] = '*';
    SetRecordDirty(1);
    return 1;
}

int DbfTable::Recall() {
    if (!HasCurrentRecord() || !WriteBack()) {
        return 0;
    }
    m_record[0] = ' ';
    SetRecordDirty(1);
    return 1;
}

int DbfTable::IsDeleted() {
    if (!HasCurrentRecord()) {
        return 0;
    }
    // Asking can therefore write to the file, but the answer comes from the buffer whether or not
    // that write succeeds.
    WriteBack();
    return m_record[0] == '*' ? 1 : 0;
}

void DbfTable::BlankRecord() {
    std::memset(m_record.data(), ' ', m_record.size());
}

void DbfTable::SetRecordDirty(int flag) {
    // Set for either flag: a record just written also means the header needs a new date at Commit.
    m_wModified = 1;
    m_wRecordDirty = flag ? 1 : 0;
}

// ---- fields --------------------------------------------------------------------------------

int DbfTable::FieldOf(std::string_view name) const {
    int index = -1;
    if (!m_pFieldList || !m_pFieldList->Find(name, index)) {
        // FieldReady refuses -1, so the callers by name need no test of their own for an unknown
        // field.
        return -1;
    }
    return index;
}

bool DbfTable::FieldReady(int index) const {
    // The current record is tested first, because without an open table there is no field list to
    // ask.
    return HasCurrentRecord() && index >= 0 && index < m_pFieldList->GetCount();
}

char DbfTable::FieldType(int index) const {
    return charset::UpperAscii(m_pFieldList->GetType(index));
}

int DbfTable::GetField(std::string_view name, std::string& out) {
    return GetFieldByIndex(FieldOf(name), out);
}

int DbfTable::GetField(std::string_view name, int32_t& out) {
    return GetFieldByIndex(FieldOf(name), out);
}

int DbfTable::GetField(std::string_view name, double& out) {
    return GetFieldByIndex(FieldOf(name), out);
}

int DbfTable::GetFieldByIndex(int index, std::string& out) {
    if (!FieldReady(index)) {
        return 0;
    }
    const char type = FieldType(index);
    if (IsNumber(type)) {
        return 0;
    }
    // The value ends at the first NUL or at the field's full length; trailing blanks are kept. For
    // a type that is neither text nor number, `out` is left as it was and the answer is still 1.
    if (IsText(type)) {
        const char* p = reinterpret_cast<const char*>(FieldBytes(index));
        out.assign(p, strnlen(p, m_pFieldList->GetLength(index)));
    }
    return 1;
}

int DbfTable::GetFieldByIndex(int index, int32_t& out) {
    if (!FieldReady(index)) {
        return 0;
    }
    const char type = FieldType(index);
    const uint8_t* p = FieldBytes(index);
    const uint8_t length = m_pFieldList->GetLength(index);
    if (IsText(type)) {
        return 0;
    }
    if (type == 'L') {
        out = (length > 0 && p[0] == 'T') ? 1 : 0;
    } else if (type == 'N') {
        // Reading stops at the decimal point, so "12.50" gives 12, and a blank field gives 0.
        out = ParseWhole(p, strnlen(reinterpret_cast<const char*>(p), length));
    }
    return 1;
}

int DbfTable::GetFieldByIndex(int index, double& out) {
    if (!FieldReady(index)) {
        return 0;
    }
    const char type = FieldType(index);
    if (IsText(type)) {
        return 0;
    }
    const uint8_t* p = FieldBytes(index);
    const uint8_t length = m_pFieldList->GetLength(index);
    if (type == 'L') {
        out = (length > 0 && p[0] == 'T') ? 1.0 : 0.0;
    } else if (type == 'N') {
        // Fields follow each other without a terminator. The copy supplies one; otherwise strtod
        // would read on into the next field.
        std::string text(reinterpret_cast<const char*>(p), length);
        out = std::strtod(text.c_str(), nullptr);
    }
    return 1;
}

int DbfTable::PutString(std::string_view name, std::string_view text) {
    return PutFieldByIndex(FieldOf(name), text);
}

int DbfTable::PutLong(std::string_view name, int32_t value) {
    return PutFieldByIndex(FieldOf(name), value);
}

int DbfTable::PutFieldByIndex(int index, std::string_view text) {
    if (!FieldReady(index)) {
        return 0;
    }
    const char type = FieldType(index);
    if (IsNumber(type)) {
        return 0;
    }
    if (IsText(type)) {
        const size_t length = m_pFieldList->GetLength(index);
        // Text longer than the field is cut, and shorter text is filled with NULs: "AB" in a field
        // of 5 is stored as A, B and three NULs. GetFieldByIndex stops at the first of them.
        const size_t n = text.size() < length ? text.size() : length;
        uint8_t* p = FieldBytes(index);
        std::memcpy(p, text.data(), n);
        std::memset(p + n, 0, length - n);
    }
    SetRecordDirty(1);
    return 1;
}

int DbfTable::PutFieldByIndex(int index, int32_t value) {
    return PutNumber(index, value, 0, false);
}

int DbfTable::PutFieldByIndex(int index, double value) {
    return PutNumber(index, 0, value, true);
}

// Serves both numeric overloads; isReal says which of the two values counts. A refused value
// leaves the record bytes and the dirty flag untouched.
int DbfTable::PutNumber(int index, int32_t whole, double real, bool isReal) {
    if (!FieldReady(index)) {
        return 0;
    }
    const char type = FieldType(index);
    if (IsText(type)) {
        return 0;
    }
    uint8_t* p = FieldBytes(index);
    const uint8_t length = m_pFieldList->GetLength(index);
    if (type == 'L') {
        if (length > 0) {
            // Only exactly 1 is stored as true; 0, 2 or -1 give F.
            p[0] = (isReal ? real == 1.0 : whole == 1) ? 'T' : 'F';
        }
    } else if (type == 'N') {
        // Right-aligned in the field; a number that does not fit is refused rather than cut to
        // other digits.
        char text[320];
        const int decimals = m_pFieldList->GetDecimals(index);
        std::to_chars_result r;
        if (isReal) {
            if (!std::isfinite(real)) {
                return 0;
            }
            r = std::to_chars(text, text + sizeof text, real, std::chars_format::fixed, decimals);
        } else {
            // Keeps room for the point and the zeros added below. With at most 255 decimals 64
            // characters remain, more than the 11 that a 32-bit number can need.
            r = std::to_chars(text, text + sizeof text - 1 - decimals, whole);
            if (r.ec == std::errc() && decimals > 0) {
                *r.ptr++ = '.';
                std::memset(r.ptr, '0', static_cast<size_t>(decimals));
                r.ptr += decimals;
            }
        }
        if (r.ec != std::errc()) {
            return 0;
        }
        const size_t n = static_cast<size_t>(r.ptr - text);
        // With 2 decimals and a length of 6, the value 42 becomes "42.00" and gets one leading
        // blank, while 1000 becomes "1000.00", 7 characters, and is refused.
        if (n > length) {
            return 0;
        }
        std::memset(p, ' ', length - n);
        std::memcpy(p + (length - n), text, n);
    }
    SetRecordDirty(1);
    return 1;
}

int DbfTable::GetFieldRaw(std::string_view name, std::string& out) {
    return GetFieldRaw(FieldOf(name), out);
}

// Copies the field at its full length, NULs and blanks included, whatever its type.
int DbfTable::GetFieldRaw(int index, std::string& out) {
    if (!FieldReady(index)) {
        return 0;
    }
    out.assign(reinterpret_cast<const char*>(FieldBytes(index)), m_pFieldList->GetLength(index));
    return 1;
}

int DbfTable::PutFieldRaw(std::string_view name, std::string_view bytes) {
    return PutFieldRaw(FieldOf(name), bytes);
}

int DbfTable::PutFieldRaw(int index, std::string_view bytes) {
    // Raw bytes are not padded, so fewer than the field's length are refused; any beyond it are
    // ignored.
    if (!FieldReady(index) || bytes.size() < m_pFieldList->GetLength(index)) {
        return 0;
    }
    std::memcpy(FieldBytes(index), bytes.data(), m_pFieldList->GetLength(index));
    SetRecordDirty(1);
    return 1;
}
