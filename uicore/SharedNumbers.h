#pragma once

#include <QColor>

// Text numbers (resources/texts/usertexts.tsv), picture numbers and other values that the
// files of several record windows and editors use alike. A file includes this header rather
// than defining its own copy: the libraries compile their files in batches, where two files
// that each define the same name in an unnamed namespace no longer compile together.
namespace tuvo {

// Buttons and common words.
inline constexpr int kTextOK = 3000;
inline constexpr int kTextCancel = 3001;
inline constexpr int kTextCreate = 3010;
inline constexpr int kTextSelect = 3011;
inline constexpr int kTextIgnore = 3353;
inline constexpr int kTextSearch = 5599;
inline constexpr int kTextMap = 1135;
inline constexpr int kTextSetHome = 1925;
inline constexpr int kTextGoToPerson = 4200;
inline constexpr int kTextAddMedium = 4280;
inline constexpr int kTextAssociated = 5900;
inline constexpr int kTextUnknown = 8100;
inline constexpr int kTextNoTitle = 8110;

// Persons.
inline constexpr int kTextSurname = 5011;
inline constexpr int kTextMale = 3207;
inline constexpr int kTextFemale = 3208;
inline constexpr int kTextUnknownSex = 3209;
inline constexpr int kTextGodfather = 9201;
inline constexpr int kTextGodmother = 9202;
inline constexpr int kTextMarriageWitness = 9203;

// Records and their kinds.
inline constexpr int kTextLocation = 5101;
inline constexpr int kTextRepository = 5131;
inline constexpr int kTextNoRepository = 5132;
inline constexpr int kTextUntitledRepository = 5133;
inline constexpr int kTextSources = 5150;
inline constexpr int kTextSource = 5151;
inline constexpr int kTextCallNumber = 5153;
inline constexpr int kTextNotes = 5200;
inline constexpr int kTextMedia = 5300;
inline constexpr int kTextTask = 5351;
inline constexpr int kTextFirstEvent = 9100;      // + the event kind's code
inline constexpr int kTextFirstMediaType = 9300;  // + the media type
inline constexpr int kLastListedEvent = 45;       // the event kinds a source can record

// Pictures (index in the program's image lists).
inline constexpr int kPictureEdit = 20;
inline constexpr int kPictureHome = 234;
inline constexpr int kImageSearch = 85;

// Names are at most this long; a search waits this long after the last key.
inline constexpr int kNameLength = 120;
inline constexpr int kSearchDelayMs = 300;

// A date range whose end is before its start.
inline const QColor kReversedRangeColor(255, 110, 110);

} // namespace tuvo
