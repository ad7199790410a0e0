#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractItemView;
class QWidget;

// What the editors ask of the record windows (places, notes, media, sources, repositories,
// tasks, maps). Those libraries sit above the editors, so they fill these members at
// start-up; a member nobody filled is empty, and the commands that need it are disabled.
// Window tests fill the members they need with fakes.
namespace tuvo {

class TMultimedia;
class TRecordWithMMandNotes;
class TRepository;
class TSource;
class TSourceCit;
class TTask;

// The role under which an item of a media list carries its medium, a TMultimedia* held as
// void* (QVariant::fromValue<void*>).
inline constexpr int kMediumRole = Qt::UserRole + 30;

struct RecordServices {
    // Runs the add-media wizard, links the new medium to the record (none: links nothing)
    // and returns the medium's viewer, or nullptr.
    std::function<QWidget*(TRecordWithMMandNotes* linkTo)> AddMedia;
    // Opens a medium: a web address in the browser, anything else in the viewer, with the
    // list it was chosen from as the slide show (its items carry their media in the role the
    // media library names; nullptr: none); a missing file starts the search for missing media.
    std::function<void(TMultimedia* medium, QAbstractItemView* slideShowList)> EditMedium;
    // Shows the media items of the list view as thumbnails.
    std::function<void(QAbstractItemView* list)> BuildMediaThumbs;
    // Appends place-name suggestions for the typed text.
    std::function<void(QStringList& items, const QString& typed)> BuildLocationLookup;
    // The modal source chooser: the chosen or created source, nullptr when cancelled.
    std::function<TSource*(QWidget* parent)> chooseSource;

    // The editors that open by a routine of their own (the main window's openers call
    // these too).
    std::function<void(TSource* source, TSourceCit* citation)> editSource;
    std::function<void(TRepository* repository)> editRepository;
    std::function<void(TTask* task)> editTask;
    // The medium viewer on a medium made for it (one dropped file); the medium is listed
    // once its viewer closes.
    std::function<void(TMultimedia* medium)> viewNewMedium;

    // Refill the places, notes and media windows (nothing while a window is hidden or not
    // open), and the media window's list of the users of its selected medium.
    std::function<void()> rebuildLocations;
    std::function<void()> rebuildNotes;
    std::function<void()> rebuildMedia;
    std::function<void()> mediaListChange;
};

// The one set of services of the running program.
RecordServices& recordServices();
// Empties every member (tests).
void resetRecordServices();

} // namespace tuvo
