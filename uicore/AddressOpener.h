#pragma once

#include <QString>

class QUrl;

// Opening addresses that come from records (web-address fields, media, links in texts):
// the records may come from other people's family files, so only web and mail addresses
// open at once; anything else opens only after the user agrees, and programs, scripts and
// desktop entries never open. Files the program has just written itself open without a
// question. Everything opens through uiServices().openUrl.
namespace tuvo {

enum class AddressKind {
    OpenDirect, // http, https, mailto without headers
    AskFirst,   // absolute local files, other schemes, mailto with headers ("?attach=...")
    Never,      // executables, scripts, desktop entries, names relative to no folder, options
};

AddressKind classifyAddress(const QString& address);

// Opens the address by its kind; false when it was not opened (refused, declined, failed).
bool OpenAddress(const QString& address);
// Opens a file the program has just written (an export) without asking; false when it
// could not be opened.
bool OpenOwnNewFile(const QString& file);

// The address of an e-mail field: "mailto:" and the field encoded, so that a "?" in it is
// part of the address and never starts the mail program's headers.
QString MailAddressUrl(const QString& address);

// The address of a web-address field: "http://" goes before an address without a scheme.
QString WebAddressWithScheme(const QString& field);

} // namespace tuvo
