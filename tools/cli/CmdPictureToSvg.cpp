// Converts a Windows metafile (EMF or WMF) into SVG. The converters are old C code that
// trusts its input, so the program runs this command in a child process with a time
// limit and size caps; a metafile that crashes or stalls them costs only that process.
#include "tools/cli/Cli.h"

#include <QFile>
#include <QSaveFile>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

namespace tuvo::cli {

namespace {

// Converts one metafile held in memory: runPictureToSvg reads the input, picks a converter by its
// first bytes and writes the output only after the conversion is complete. Both converters return
// the SVG text and report a failure by an empty array, so one check after them covers both. The
// CPU limit has to be set before the input is read and parsed.
constexpr qint64 kMaxMetafileBytes = 16 * 1024 * 1024;
constexpr qint64 kMaxSvgBytes = 64 * 1024 * 1024;

// The size test comes first, so the fixed offsets lie inside the array. An EMF starts with a
// header record of at least 88 bytes whose type is a little-endian 1: 01 00 00 00.
bool isEmf(const QByteArray& bytes)
{
    return bytes.size() >= 88 && bytes.mid(40, 4) == QByteArray(" EMF", 4) && bytes[0] == 1 && bytes[1] == 0
           && bytes[2] == 0 && bytes[3] == 0;
}

// No input passes both this test and isEmf, which needs a 0 in byte 2: here that byte is 9, or
// 0xC6 after the placeable key.
bool isWmf(const QByteArray& bytes)
{
    static const char placeable[] = {char(0xD7), char(0xCD), char(0xC6), char(0x9A)};
    if (bytes.size() >= 22 && std::memcmp(bytes.constData(), placeable, 4) == 0)
        return true;
    // A metafile without the placeable header: type 1 or 2, header of 9 words.
    return bytes.size() >= 18 && (bytes[0] == 1 || bytes[0] == 2) && bytes[1] == 0 && bytes[2] == 9
           && bytes[3] == 0;
}

// Taken by value: data() detaches a shared array, so the library gets a writable buffer and the
// caller's bytes stay as they are.
QByteArray emfToSvg(QByteArray bytes)
{
    generatorOptions options{};
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(bytes.data(), size_t(bytes.size()), &out, &length, &options);
    QByteArray svg;
    if (ok && out)
        svg = QByteArray(out, qsizetype(length));
    std::free(out);
    return svg;
}

QByteArray wmfToSvg(QByteArray bytes)
{
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    QByteArray svg;
    wmf_svg_t* device = WMF_SVG_GetData(api);
    wmfD_Rect bbox{};
    unsigned int width = 0, height = 0;
    // The order matters: the scan finds the bounding box from which the display size in pixels at
    // 96 dpi follows.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(bytes.data()), long(bytes.size())) == wmf_E_None
        && wmf_scan(api, 0, &bbox) == wmf_E_None
        && wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None && width > 0 && height > 0) {
        // Without a FILE the stream collects in memory. It must be in place before wmf_play, which
        // draws into it.
        device->out = wmf_stream_create(api, nullptr);
        device->Description = const_cast<char*>("tuvo");
        device->bbox = bbox;
        device->width = width;
        device->height = height;
        if (wmf_play(api, 0, &bbox) == wmf_E_None) {
            char* text = nullptr;
            unsigned long length = 0;
            wmf_stream_destroy(api, device->out, &text, &length);
            device->out = nullptr;
            // The text belongs to the library's allocator, which frees it with the API.
            if (text)
                svg = QByteArray(text, qsizetype(length));
        }
    }
    wmf_api_destroy(api);
    return svg;
}

} // namespace

int runPictureToSvg(const QStringList& arguments)
{
    const Command& self = command("picture-to-svg");
    if (arguments.size() != 2)
        return positionalError(self, arguments, 2, QStringLiteral("needs IN and OUT"));
    // Bounds on what a hostile file can make this process take.
    rlimit cpu{20, 20};
    // Counts CPU seconds, not waiting time, so a slow standard input does not use it up. At the
    // limit a signal ends the process and no exit code is returned.
    setrlimit(RLIMIT_CPU, &cpu);
    QFile in;
    const bool opened = arguments[0] == QLatin1String("-")
                            ? in.open(stdin, QIODevice::ReadOnly)
                            : (in.setFileName(arguments[0]), in.open(QIODevice::ReadOnly));
    QByteArray bytes;
    // Exactly 16 MiB passes, since the next read is empty. A longer input stops the loop at most
    // one 64 KiB chunk above the cap, which the check below sees.
    while (opened && bytes.size() <= kMaxMetafileBytes) {
        const QByteArray chunk = in.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (!opened || bytes.size() > kMaxMetafileBytes) {
        err() << "tuvo-cli picture-to-svg: cannot read " << arguments[0] << Qt::endl;
        return ExitBadInput;
    }
    QByteArray svg;
    if (isEmf(bytes))
        svg = emfToSvg(bytes);
    else if (isWmf(bytes))
        svg = wmfToSvg(bytes);
    else {
        err() << "tuvo-cli picture-to-svg: not a Windows metafile: " << arguments[0] << Qt::endl;
        return ExitBadInput;
    }
    if (svg.isEmpty() || svg.size() > kMaxSvgBytes) {
        err() << "tuvo-cli picture-to-svg: cannot convert " << arguments[0] << Qt::endl;
        return ExitBadInput;
    }
    if (arguments[1] == QLatin1String("-")) {
        QFile stdOut;
        return stdOut.open(stdout, QIODevice::WriteOnly) && stdOut.write(svg) == svg.size() ? ExitOk
                                                                                            : ExitBadInput;
    }
    // QSaveFile replaces the target only in commit(), so a failed write leaves an existing file as
    // it was.
    QSaveFile out(arguments[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(svg) != svg.size() || !out.commit()) {
        err() << "tuvo-cli picture-to-svg: cannot write " << arguments[1] << Qt::endl;
        return ExitBadInput;
    }
    return ExitOk;
}

} // namespace tuvo::cli
