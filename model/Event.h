#pragma once

#include "model/Date.h"
#include "model/Record.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace tuvo {

struct TPlace {
    QString name;
};

// One event or attribute of a person or family, owned by it. The date is held by value.
class TEvent final : public TRecordWithMMandNotesAndSources {
public:
    TEvent();
    explicit TEvent(TEventCode eventcode) : TEvent() { code = eventcode; }
    ~TEvent() override;
    // A witness pseudo-event is never empty; any other is empty without date, place, type,
    // temple, notes, media and citations.
    bool Empty() const override;

    // The date that counts for this event: a witness pseudo-event's is the witnessed one's.
    const TDate& date() const { return witnessed ? witnessed->FDate : FDate; }

    TDate FDate;
    TEventCode code = evNONE;
    TRestrictionNotice restriction = resNone;
    bool isprimary = false;
    bool export_tag = false;
    TPlace place;
    QString eventtype;
    QByteArray temple;
    TEvent* witnessed = nullptr; // for a witness pseudo-event: the event attended
    std::int32_t entrynum = 0;
};

extern long debugEVENTcounter;

} // namespace tuvo
