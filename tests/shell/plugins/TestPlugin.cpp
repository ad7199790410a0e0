// One small plug-in, compiled once per case with the definitions that choose what it
// exports (see tests/shell/CMakeLists.txt). Import plug-ins turn the first line of the
// source file into a person "<line> /V1/" or "<line> /V2/", so a test can tell which entry
// ran; action plug-ins append "<PLUGIN_ID>:<command>" to the file $TUVO_TEST_PLUGIN_LOG.

#include <tuvo/TuvoPlugin.h>

// The cases, chosen by PLUGIN_CASE.
#define PLUGIN_FLAGS 0
#define PLUGIN_VERSION 1, 0, 0, 0
#if PLUGIN_CASE == 1
#define PLUGIN_IMPORT_V1
#define PLUGIN_SUFFIX ".fa"
#define PLUGIN_FILTER "Family Archive|*.fa"
#define PLUGIN_DESCRIPTION "Archive import"
#elif PLUGIN_CASE == 2
#define PLUGIN_IMPORT_V2
#define PLUGIN_SUFFIX ".fb"
#define PLUGIN_FILTER "*.fb"
#undef PLUGIN_FLAGS
#define PLUGIN_FLAGS TUVO_PLUGIN_PRERELEASE
#undef PLUGIN_VERSION
#define PLUGIN_VERSION 2, 1, 0, 12
#define PLUGIN_DESCRIPTION "Wide import"
#elif PLUGIN_CASE == 3
#define PLUGIN_IMPORT_V1
#define PLUGIN_IMPORT_V2
#define PLUGIN_SUFFIX ".fc"
#define PLUGIN_FILTER "Both|*.fc"
#define PLUGIN_DESCRIPTION "Both versions"
#elif PLUGIN_CASE == 4
#define PLUGIN_IMPORT_V1
#define PLUGIN_ACTIONS {"Never", "Never shown"}
#define PLUGIN_ID "D"
#define PLUGIN_SUFFIX ".fd"
#define PLUGIN_FILTER "Import and action|*.fd"
#define PLUGIN_DESCRIPTION "Import and action"
#elif PLUGIN_CASE == 5
#define PLUGIN_IMPORT_V1
#define PLUGIN_PARTIAL
#define PLUGIN_SUFFIX ".ff"
#define PLUGIN_DESCRIPTION "Partial"
#elif PLUGIN_CASE == 6
#define PLUGIN_IMPORT_V1
#define PLUGIN_NO_VERSION
#define PLUGIN_SUFFIX ".fg"
#define PLUGIN_FILTER "No version|*.fg"
#elif PLUGIN_CASE == 7
#define PLUGIN_ACTIONS {"Hello", "Say Hello"}, {"Line", "-"}, {"Shared", "Shared A"}
#define PLUGIN_ID "A"
#define PLUGIN_DESCRIPTION "Actions A"
#elif PLUGIN_CASE == 8
#define PLUGIN_ACTIONS {"shared", "Shared B"}
#define PLUGIN_ID "B"
#define PLUGIN_DESCRIPTION "Actions B"
#elif PLUGIN_CASE == 9
#define PLUGIN_IMPORT_V1
#define PLUGIN_UNTERMINATED
#define PLUGIN_SUFFIX ".fe"
#elif PLUGIN_CASE == 10
#define PLUGIN_ACTIONS {"Lonely", "Lonely"}
#define PLUGIN_ACTION_PARTIAL
#define PLUGIN_ID "C"
#define PLUGIN_DESCRIPTION "Actions without a count"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[maybe_unused]] void writePerson(const char* source, const char* target, const char* marker)
{
    std::string line;
    if (FILE* in = std::fopen(source, "rb")) {
        int c;
        while ((c = std::fgetc(in)) != EOF && c != '\n')
            line += char(c);
        std::fclose(in);
    } else {
        return; // no target file: the program reports the failure
    }
    if (FILE* out = std::fopen(target, "wb")) {
        std::fprintf(out, "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME %s /%s/\n0 TRLR\n", line.c_str(), marker);
        std::fclose(out);
    }
}

[[maybe_unused]] bool endsWith(const std::string& name, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
}

[[maybe_unused]] std::string narrow(const TuvoWideChar* text)
{
    // The test texts outside ASCII are Latin-1 letters: enough for a plug-in of the tests.
    std::string result;
    for (; *text; ++text) {
        if (*text < 0x80) {
            result += char(*text);
        } else {
            result += char(0xC0 | (*text >> 6));
            result += char(0x80 | (*text & 0x3F));
        }
    }
    return result;
}

[[maybe_unused]] void fill(TuvoWideChar* buffer, int size, const char* text)
{
    int i = 0;
    for (; text[i] && i < size - 1; ++i)
        buffer[i] = TuvoWideChar(static_cast<unsigned char>(text[i]));
    buffer[i] = 0;
}

} // namespace

extern "C" {

#ifndef PLUGIN_NO_VERSION
#ifdef PLUGIN_UNTERMINATED
// A description that fills its whole buffer, without an ending zero.
static TuvoPluginVersionInfo unterminatedVersion()
{
    TuvoPluginVersionInfo info = {1, 2, 3, 4, 0, {}};
    std::memset(info.description, 'd', sizeof info.description);
    return info;
}
TUVO_PLUGIN_EXPORT TuvoPluginVersionInfo TuvoPluginVersion = unterminatedVersion();
#else
TUVO_PLUGIN_EXPORT extern const TuvoPluginVersionInfo TuvoPluginVersion = {PLUGIN_VERSION, PLUGIN_FLAGS,
                                                                     PLUGIN_DESCRIPTION};
#endif
#endif

#ifdef PLUGIN_IMPORT_V1
TUVO_PLUGIN_EXPORT void TuvoImportPluginV1(const char* source, const char* target, TuvoWindowHandle)
{
    writePerson(source, target, "V1");
}
TUVO_PLUGIN_EXPORT unsigned char TuvoImportPluginV1CanHandleFile(const char* fileName)
{
    return endsWith(fileName, PLUGIN_SUFFIX);
}
#ifndef PLUGIN_PARTIAL
TUVO_PLUGIN_EXPORT void TuvoImportPluginV1GetFilter(char* buffer, int size)
{
#ifdef PLUGIN_UNTERMINATED
    std::memset(buffer, 'x', std::size_t(size)); // no ending zero at all
    buffer[0] = 'F';
    buffer[1] = '|';
#else
    std::snprintf(buffer, std::size_t(size), "%s", PLUGIN_FILTER);
#endif
}
#endif
#endif

#ifdef PLUGIN_IMPORT_V2
TUVO_PLUGIN_EXPORT void TuvoImportPluginV2(const TuvoWideChar* source, const TuvoWideChar* target, TuvoWindowHandle)
{
    writePerson(narrow(source).c_str(), narrow(target).c_str(), "V2");
}
TUVO_PLUGIN_EXPORT unsigned char TuvoImportPluginV2CanHandleFile(const TuvoWideChar* fileName)
{
    return endsWith(narrow(fileName), PLUGIN_SUFFIX);
}
TUVO_PLUGIN_EXPORT void TuvoImportPluginV2GetFilter(TuvoWideChar* buffer, int size)
{
    fill(buffer, size, PLUGIN_FILTER);
}
#endif

#ifdef PLUGIN_ACTIONS
namespace {
struct Command {
    const char* name;
    const char* caption;
};
const Command commands[] = {PLUGIN_ACTIONS};
unsigned char picture16[16 * 16 * 4];
} // namespace

TUVO_PLUGIN_EXPORT void TuvoActionPluginV1(const char* name, TuvoWindowHandle, TuvoWindowHandle, TuvoWindowHandle)
{
    if (const char* log = std::getenv("TUVO_TEST_PLUGIN_LOG")) {
        if (FILE* out = std::fopen(log, "ab")) {
            std::fprintf(out, "%s:%s\n", PLUGIN_ID, name);
            std::fclose(out);
        }
    }
}
#ifndef PLUGIN_ACTION_PARTIAL
TUVO_PLUGIN_EXPORT int TuvoActionPluginV1Count(void)
{
    return int(sizeof commands / sizeof commands[0]);
}
#endif
TUVO_PLUGIN_EXPORT void TuvoActionPluginV1Get(int index, char* name, char* caption, char* menuItem,
                                              const unsigned char** rgba16, const unsigned char** rgba24)
{
    std::snprintf(name, TUVO_PLUGIN_TEXT_SIZE, "%s", commands[index].name);
    std::snprintf(caption, TUVO_PLUGIN_TEXT_SIZE, "%s", commands[index].caption);
    std::snprintf(menuItem, TUVO_PLUGIN_TEXT_SIZE, "%s", commands[index].caption);
    for (std::size_t i = 0; i < sizeof picture16; i += 4) {
        picture16[i] = 200;     // red
        picture16[i + 3] = 255; // opaque
    }
    *rgba16 = picture16;
    *rgba24 = nullptr;
}
#endif
}
