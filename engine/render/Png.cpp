#include "engine/render/Png.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

#include "engine/render/AlphaPremultiply.h"
#include "engine/render/PixelMath.h"
#include "engine/render/UpFilterPng.h"

namespace engine {

// libpng reports errors by longjmp. Every function that calls setjmp below
// holds only plain data, and the C++ objects they fill live in their callers,
// so no destructor is ever jumped over.
namespace {

// Nothing that reaches libpng's chunk handlers is larger than a palette, and
// no text is kept; these stand behind the skipping should a handler be reached.
constexpr png_alloc_size_t kMaxChunkBytes = 64u << 10;
constexpr png_uint_32 kMaxKeptChunks = 16;

// Counts what libpng holds, behind a header that remembers each block's size.
struct LibraryMemory {
    size_t current = 0;
    size_t peak = 0;
};
constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp allocateCounted(png_structp png, png_alloc_size_t size) {
    auto* memory = static_cast<LibraryMemory*>(png_get_mem_ptr(png));
    if (size > SIZE_MAX - kBlockHeader) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    memory->current += size;
    memory->peak = std::max(memory->peak, memory->current);
    return block + kBlockHeader;
}

void freeCounted(png_structp png, png_voidp p) {
    if (!p) return;
    auto* memory = static_cast<LibraryMemory*>(png_get_mem_ptr(png));
    auto* block = static_cast<unsigned char*>(p) - kBlockHeader;
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    memory->current -= size;
    std::free(block);
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// libpng takes a chunk's declared length on trust and may size a buffer by it
// before finding the bytes missing; a file whose chunks do not fit is refused first.
bool chunksFitInFile(std::span<const uint8_t> bytes) {
    constexpr size_t kChunkFrame = 12;  // length, type, checksum
    size_t at = 8;
    while (bytes.size() - at >= kChunkFrame) {
        uint32_t length = bigEndian32(bytes.data() + at);
        if (length > bytes.size() - at - kChunkFrame) return false;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
        at += kChunkFrame + length;
    }
    return false;  // no end chunk: libpng would fail at the end anyway
}

// Compressed pixel data libpng may still read once every row is in: the end
// of a well-made stream (its last block code and checksum) takes a few
// bytes. Past it, whatever the data inflates to is not the picture, and is
// neither read nor inflated.
constexpr size_t kMaxPixelDataAfterRows = 1024;

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t offset;
    // Set once the header is read, to tell when every row is in.
    png_uint_32 height = 0;
    bool interlaced = false;
    bool readingRows = false;
    size_t chunkAt = 8;  // the start of the chunk that holds `offset`
    size_t pixelDataAfterRows = 0;
    bool stoppedAfterRows = false;
};

// The bytes of [from, from + count) that are the data of pixel (IDAT)
// chunks; moves the reader's chunk cursor along, as reads only go forward.
size_t pixelDataIn(MemoryReader& src, size_t from, size_t count) {
    constexpr size_t kChunkFrame = 12;
    size_t total = 0;
    const size_t end = from + count;
    while (from < end && src.size - src.chunkAt >= kChunkFrame) {
        const uint8_t* chunk = src.data + src.chunkAt;
        size_t dataStart = src.chunkAt + 8, dataEnd = dataStart + bigEndian32(chunk);
        size_t chunkEnd = dataEnd + 4;
        if (from >= chunkEnd) {
            src.chunkAt = chunkEnd;
            continue;
        }
        size_t a = std::max(from, dataStart), b = std::min(end, dataEnd);
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0 && a < b) total += b - a;
        from = std::min(end, chunkEnd);
    }
    return total;
}

// libpng inflates what is left of the pixel stream as it finishes the last
// row, however much that is; by then every row is in the picture.
bool everyRowIsIn(png_structp png, const MemoryReader& src) {
    if (src.interlaced) return png_get_current_pass_number(png) >= 7;
    return png_get_current_row_number(png) >= src.height;
}

struct ReadHeader {
    png_uint_32 width;
    png_uint_32 height;
};

void readFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* src = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > src->size - src->offset) png_error(png, "truncated");
    if (src->readingRows && everyRowIsIn(png, *src)) {
        src->pixelDataAfterRows += pixelDataIn(*src, src->offset, count);
        if (src->pixelDataAfterRows > kMaxPixelDataAfterRows) {
            src->stoppedAfterRows = true;
            png_error(png, "pixel data past the picture");
        }
    }
    std::memcpy(out, src->data + src->offset, count);
    src->offset += count;
}

[[noreturn]] void jumpOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

// Reads the header and sets up expansion to 8-bit RGBA. False when the file is
// damaged or larger than the limits allow, before any pixel memory is taken.
bool readHeader(png_structp png, png_infop info, MemoryReader* src, const PngLimits* limits,
                ReadHeader* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, src, readFromMemory);
    png_set_user_limits(png, png_uint_32(limits->maxWidth), png_uint_32(limits->maxHeight));
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxKeptChunks);
    // -1: every ancillary chunk but transparency, known to libpng or not.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > png_uint_32(limits->maxWidth) || h > png_uint_32(limits->maxHeight))
        return false;
    int colourType = png_get_color_type(png, info);
    bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !hasTransparency)
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) return false;
    out->width = w;
    out->height = h;
    return true;
}

// Stopped past the rows, the picture is whole: it is kept, and what follows
// it is left unread.
bool readPixels(png_structp png, png_infop info, MemoryReader* src, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return src->stoppedAfterRows;
    src->height = png_get_image_height(png, info);
    src->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    src->readingRows = true;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

struct MemoryWriter {
    std::vector<uint8_t>* out;
};

void writeToMemory(png_structp png, png_bytep data, size_t count) {
    auto* dst = static_cast<MemoryWriter*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        dst->out->insert(dst->out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

bool writeAll(png_structp png, png_infop info, MemoryWriter* dst, int width, int height, int level,
              png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, dst, writeToMemory, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (level >= 0) png_set_compression_level(png, std::min(level, 9));
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

namespace {

// Opens `bytes` and reads its header within `limits`, then hands the reader to
// `use` (which returns whether it succeeded); false when the file fails first.
template <class Use>
bool readAfterHeader(std::span<const uint8_t> bytes, const PngLimits& limits, PngDecodeCost* cost,
                     Use use) {
    if (bytes.size() < 8 || bytes.size() > limits.maxInputBytes) return false;
    if (png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    if (limits.maxWidth <= 0 || limits.maxHeight <= 0) return false;
    if (!chunksFitInFile(bytes)) return false;

    LibraryMemory memory;
    png_structp png =
        png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning,
                                 &memory, allocateCounted, freeCounted);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }

    MemoryReader src{bytes.data(), bytes.size(), 0};
    ReadHeader header{};
    bool ok = readHeader(png, info, &src, &limits, &header) && use(png, info, &src, header);
    png_destroy_read_struct(&png, &info, nullptr);
    if (cost) {
        cost->peakLibraryBytes = memory.peak;
        cost->bytesRead = src.offset;
    }
    return ok;
}

}  // namespace

std::optional<Image> decodePng(std::span<const uint8_t> bytes, const PngLimits& limits,
                               PngDecodeCost* cost) {
    std::optional<Image> result;
    readAfterHeader(bytes, limits, cost,
                    [&](png_structp png, png_infop info, MemoryReader* src, ReadHeader header) {
                        Image image(int(header.width), int(header.height));
                        std::vector<png_bytep> rows(header.height);
                        for (png_uint_32 y = 0; y < header.height; ++y)
                            rows[y] = image.pixel(0, int(y));
                        if (!readPixels(png, info, src, rows.data())) return false;
                        premultiplyPixels(image.rgba.data(), image.rgba.size() / 4);
                        result = std::move(image);
                        return true;
                    });
    return result;
}

std::optional<PngSize> readPngSize(std::span<const uint8_t> bytes, const PngLimits& limits) {
    std::optional<PngSize> size;
    readAfterHeader(bytes, limits, nullptr,
                    [&](png_structp, png_infop, MemoryReader*, ReadHeader header) {
                        size = PngSize{int(header.width), int(header.height)};
                        return true;
                    });
    return size;
}

std::vector<uint8_t> encodePng(const Image& image, int compressionLevel) {
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        return {};
    std::vector<uint8_t> straight(image.rgba);
    unpremultiplyInPlace(straight.data(), straight.size() / 4);
    std::vector<png_bytep> rows(size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = straight.data() + size_t(y) * size_t(image.width) * 4;

    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    std::vector<uint8_t> out;
    out.reserve(straight.size() / 4);
    MemoryWriter dst{&out};
    bool ok = writeAll(png, info, &dst, image.width, image.height, compressionLevel, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) out.clear();
    return out;
}

bool savePng(const Image& image, const std::string& path, PngEncoding encoding) {
    std::vector<uint8_t> bytes =
        encoding == PngEncoding::Quick ? encodeUpFilteredPng(image) : encodePng(image);
    if (bytes.empty()) return false;
    // A temporary name of our own per call, so that two saves of the same path
    // from different threads never write into one half-finished file.
    static std::atomic<unsigned> serial{0};
    std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

}  // namespace engine
