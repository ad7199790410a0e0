/* The interface between Tuvo! and its plug-ins.
 *
 * A plug-in is a shared library ("*.so") in the program's plug-in folder or in
 * $XDG_DATA_HOME/tuvo/plugins, owned by the user (or root) and writable by nobody else.
 * It exports TuvoPluginVersion and the entries of one kind:
 *
 *  - an import plug-in converts a file of a foreign format into a GEDCOM file, which the
 *    program then reads. It exports all three entries of version 1 (8-bit texts) or all
 *    three of version 2 (UTF-16 texts), or both; the program then uses version 1.
 *  - an action plug-in adds commands to the Tools page of the ribbon. It exports Run,
 *    Count and Get; Free and GetStatus are optional.
 *
 * A library that exports an import entry counts as an import plug-in even when it also
 * exports the action entries.
 *
 * Texts: 8-bit texts are UTF-8; file names are the bytes the file system uses for them
 * (which are UTF-8 on a system set up that way). Every text buffer a plug-in fills holds
 * TUVO_PLUGIN_TEXT_SIZE bytes (or UTF-16 units); the program reads up to the first zero
 * and never past the buffer's end. Window handles are opaque: pass them back, never
 * dereference them.
 */
#ifndef TUVO_PLUGIN_H
#define TUVO_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define TUVO_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define TUVO_PLUGIN_EXPORT
#endif

#define TUVO_PLUGIN_TEXT_SIZE 256

/* Flags of TuvoPluginVersionInfo.flags. */
#define TUVO_PLUGIN_PRERELEASE 2    /* a test build; build is its number */
#define TUVO_PLUGIN_PRIVATE_BUILD 8 /* a private build; build is its number */

typedef void* TuvoWindowHandle;
typedef uint16_t TuvoWideChar; /* one UTF-16 code unit */

/* The version block every plug-in must export under the name TuvoPluginVersion. */
typedef struct TuvoPluginVersionInfo {
    uint16_t major;
    uint16_t minor;
    uint16_t release;
    uint16_t build;
    uint16_t flags;                          /* TUVO_PLUGIN_PRERELEASE, TUVO_PLUGIN_PRIVATE_BUILD */
    char description[TUVO_PLUGIN_TEXT_SIZE]; /* UTF-8, shown in the About page */
} TuvoPluginVersionInfo;

/* Required in every plug-in, for example:
 *   TUVO_PLUGIN_EXPORT extern const TuvoPluginVersionInfo TuvoPluginVersion = {1, 0, 0, 0, 0, "My import"};
 * ("extern" keeps a C++ compiler from making the constant private to the library.)
 */
/* ---- Import plug-ins, version 1 (8-bit texts) ---------------------------------------- */

/* Converts the source file into a GEDCOM file written to target. The program finds out
 * that a conversion failed by the missing target file. */
typedef void (*TuvoImportPluginV1Fn)(const char* source, const char* target, TuvoWindowHandle mainWindow);
/* Non-zero when the plug-in converts the file. */
typedef unsigned char (*TuvoImportPluginV1CanHandleFileFn)(const char* fileName);
/* Fills the buffer with the open dialog's filter: a name and a mask separated by "|"
 * ("Family Archive|*.fa"); without "|" the text is both. */
typedef void (*TuvoImportPluginV1GetFilterFn)(char* buffer, int bufferSize);

/* ---- Import plug-ins, version 2 (UTF-16 texts) --------------------------------------- */

typedef void (*TuvoImportPluginV2Fn)(const TuvoWideChar* source, const TuvoWideChar* target,
                                     TuvoWindowHandle mainWindow);
typedef unsigned char (*TuvoImportPluginV2CanHandleFileFn)(const TuvoWideChar* fileName);
typedef void (*TuvoImportPluginV2GetFilterFn)(TuvoWideChar* buffer, int bufferSize);

/* ---- Action plug-ins ------------------------------------------------------------------- */

/* Runs the command of that name. */
typedef void (*TuvoActionPluginV1Fn)(const char* commandName, TuvoWindowHandle program,
                                     TuvoWindowHandle application, TuvoWindowHandle mainWindow);
/* The number of commands. */
typedef int (*TuvoActionPluginV1CountFn)(void);
/* Describes the command at the index (from 0): its name (unique among all plug-ins,
 * compared without regard to case), the caption on the ribbon ("-" for a separator) and a
 * menu text; each buffer holds TUVO_PLUGIN_TEXT_SIZE bytes. The two pictures are RGBA
 * buffers of 16 x 16 and 24 x 24 pixels (4 bytes a pixel, rows from the top) that the
 * plug-in keeps; NULL for none. */
typedef void (*TuvoActionPluginV1GetFn)(int index, char* name, char* caption, char* menuItem,
                                        const unsigned char** rgba16, const unsigned char** rgba24);
/* Called before the library is released (optional). */
typedef void (*TuvoActionPluginV1FreeFn)(void);
/* Whether the command is enabled and visible (optional; the program does not ask yet). */
typedef void (*TuvoActionPluginV1GetStatusFn)(const TuvoWideChar* commandName, unsigned char* enabled,
                                              unsigned char* visible);

#ifdef __cplusplus
}
#endif

#endif /* TUVO_PLUGIN_H */
