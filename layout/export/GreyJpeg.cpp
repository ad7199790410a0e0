#include "layout/export/GreyJpeg.h"

#include "layout/pdf/Bitmap32.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdint>
#include <cstring>
#include <vector>

#include <jpeglib.h>
// The encoder's stages, to reach its forward transform (libjpeg installs the header beside
// jpeglib.h; without it every block goes through the transform).
#if __has_include(<jpegint.h>)
#include <jpegint.h>
#define TUVO_JPEG_FLAT_BLOCKS 1
#endif

namespace tuvo {

namespace {

// The settings Qt's writer takes for a picture of its default resolution (3780 dots per metre).
constexpr int kQuality = 75;
constexpr int kDotsPerInch = 96;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void noMessage(j_common_ptr) {}

// The rows of one block row (8 pixel rows), each padded to whole blocks: the encoder takes
// them as they are, so the edges are padded here as its own input stage pads them (the last
// column and the last row repeated).
class BlockRows {
public:
    BlockRows(const TGrayBitmap8& grey, int paddedWidth)
        : grey_(grey), paddedWidth_(paddedWidth),
          rows_(std::size_t(paddedWidth) * std::size_t(DCTSIZE))
    {
    }

    // The rows from first on, as the encoder's plane of one component.
    JSAMPARRAY fill(int first)
    {
        const int width = grey_.width();
        for (int i = 0; i < DCTSIZE; ++i) {
            const std::uint8_t* from = grey_.row(std::min(first + i, grey_.height() - 1));
            JSAMPROW to = rows_.data() + std::size_t(i) * std::size_t(paddedWidth_);
            std::memcpy(to, from, std::size_t(width));
            std::memset(to + width, from[width - 1], std::size_t(paddedWidth_ - width));
            pointers_[i] = to;
        }
        return pointers_;
    }

private:
    const TGrayBitmap8& grey_;
    int paddedWidth_;
    std::vector<JSAMPLE> rows_;
    JSAMPROW pointers_[DCTSIZE] = {};
};

#ifdef TUVO_JPEG_FLAT_BLOCKS
// Blocks of one grey skip the transform: a shadow is mostly white or of one density. Their
// coefficients are those the encoder's own integer transform and quantisation give (only the
// DC term is not zero), so the file is the same bytes.
class FlatBlocks {
public:
    // Takes over the transform of info, whose compression has started.
    void takeOver(jpeg_compress_struct& info)
    {
        transform_ = info.fdct->forward_DCT;
        // The quantised DC term of a block of each grey: the integer transform gives 64 times
        // (grey - 128), divided by eight times the table's step, rounded half away from zero.
        const int step = 8 * int(info.quant_tbl_ptrs[info.comp_info[0].quant_tbl_no]->quantval[0]);
        for (int grey = 0; grey < 256; ++grey) {
            const int dc = 64 * (grey - CENTERJSAMPLE);
            const int quantised = (std::abs(dc) + step / 2) / step;
            dc_[std::size_t(grey)] = JCOEF(dc < 0 ? -quantised : quantised);
        }
        info.client_data = this;
        info.fdct->forward_DCT = forward;
    }

private:
    static void forward(j_compress_ptr info, jpeg_component_info* component, JSAMPARRAY samples,
                        JBLOCKROW blocks, JDIMENSION startRow, JDIMENSION startColumn, JDIMENSION count)
    {
        const FlatBlocks& self = *static_cast<const FlatBlocks*>(info->client_data);
        for (JDIMENSION block = 0; block < count; ++block, startColumn += DCTSIZE) {
            const JSAMPLE grey = samples[startRow][startColumn];
            if (!isFlat(samples + startRow, startColumn, grey)) {
                self.transform_(info, component, samples, blocks + block, startRow, startColumn, 1);
                continue;
            }
            JCOEF* coefficients = blocks[block];
            std::fill(coefficients, coefficients + DCTSIZE2, JCOEF(0));
            coefficients[0] = self.dc_[grey];
        }
    }
    // The eight samples of a block's row at once.
    static bool isFlat(JSAMPARRAY rows, JDIMENSION column, JSAMPLE grey)
    {
        static_assert(DCTSIZE == sizeof(std::uint64_t) && sizeof(JSAMPLE) == 1);
        const std::uint64_t all = std::uint64_t(grey) * 0x0101010101010101u;
        std::uint64_t differ = 0;
        for (int y = 0; y < DCTSIZE; ++y) {
            std::uint64_t row;
            std::memcpy(&row, rows[y] + column, sizeof row);
            differ |= row ^ all;
        }
        return differ == 0;
    }

    decltype(jpeg_forward_dct::forward_DCT) transform_ = nullptr;
    JCOEF dc_[256] = {};
};
#else
struct FlatBlocks {
    void takeOver(jpeg_compress_struct&) {}
};
#endif

// The encoder's output appended to a byte array, in pieces of its size.
struct ByteDestination {
    static constexpr qsizetype kPiece = 64 * 1024;
    jpeg_destination_mgr pub;
    QByteArray* bytes;

    explicit ByteDestination(QByteArray& to) : pub{}, bytes(&to)
    {
        pub.init_destination = [](j_compress_ptr info) { destinationOf(info).grow(0); };
        pub.empty_output_buffer = [](j_compress_ptr info) -> boolean {
            destinationOf(info).grow(destinationOf(info).bytes->size());
            return TRUE;
        };
        pub.term_destination = [](j_compress_ptr info) {
            ByteDestination& destination = destinationOf(info);
            destination.bytes->resize(destination.bytes->size() - qsizetype(destination.pub.free_in_buffer));
        };
    }
    static ByteDestination& destinationOf(j_compress_ptr info)
    {
        return *reinterpret_cast<ByteDestination*>(info->dest);
    }
    // The bytes up to used are written; a fresh piece follows them.
    void grow(qsizetype used)
    {
        bytes->resize(used + kPiece);
        pub.next_output_byte = reinterpret_cast<JOCTET*>(bytes->data()) + used;
        pub.free_in_buffer = std::size_t(kPiece);
    }
};

// Compresses to the destination; false on the encoder's error. Nothing with a destructor
// lives in this frame: the error comes back through longjmp.
bool compress(jpeg_compress_struct& info, BlockRows& rows, int width, int height, ByteDestination& destination,
              FlatBlocks& flat)
{
    ErrorManager& errors = *reinterpret_cast<ErrorManager*>(info.err);
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&info);
    info.dest = &destination.pub;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    info.density_unit = 1; // dots per inch
    info.X_density = kDotsPerInch;
    info.Y_density = kDotsPerInch;
    jpeg_set_quality(&info, kQuality, TRUE);
    info.raw_data_in = TRUE;
    jpeg_start_compress(&info, TRUE);
    flat.takeOver(info);
    for (int y = 0; y < height; y += DCTSIZE) {
        JSAMPARRAY plane = rows.fill(y);
        if (jpeg_write_raw_data(&info, &plane, DCTSIZE) != DCTSIZE)
            return false;
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

QByteArray GreyJpeg(const TGrayBitmap8& grey)
{
    if (grey.isEmpty() || grey.width() > JPEG_MAX_DIMENSION || grey.height() > JPEG_MAX_DIMENSION)
        return {};
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = errorExit;
    errors.pub.output_message = noMessage;
    const int paddedWidth = (grey.width() + DCTSIZE - 1) / DCTSIZE * DCTSIZE;
    BlockRows rows(grey, paddedWidth);
    QByteArray jpeg;
    ByteDestination destination(jpeg);
    FlatBlocks flat;
    const bool ok = compress(info, rows, grey.width(), grey.height(), destination, flat);
    jpeg_destroy_compress(&info);
    return ok ? jpeg : QByteArray();
}

} // namespace tuvo
