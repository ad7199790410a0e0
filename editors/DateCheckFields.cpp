/*
 * Marks implausible dates in an editor by colouring their fields. The model scores the dates of a
 * person and a partnership, the event codes it suspects are matched with the fields, and the
 * caller learns whether the marriage status changed.
 */
#include "editors/DateCheckFields.h"

#include "model/DatePlausibility.h"
#include "model/EventCodes.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>

namespace tuvo {
namespace {

const QColor kSuspiciousDateColour(255, 110, 110);

bool isCheckedCode(int code)
{
    return code == evBIRT || code == evCHR || code == evDEAT || code == evBURI || code == evMARR
           || code == evDIV;
}

// Works on a copy of the field's palette and changes just the background behind the text.
void setFieldColour(QLineEdit* edit, const QColor& colour)
{
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Base, colour);
    edit->setPalette(colours);
}

} // namespace

bool RunDateCheck(const TIndividual* person, TFamily* partnership, const std::vector<DateSlotField>& fields)
{
    const bool statusChanged = person && InferMarriageStatus(partnership);
    // Without a person the partnership is left out as well.
    const std::vector<int> suspects = SuspiciousDateCodes(ScoreDates(person, person ? partnership : nullptr));
    for (const DateSlotField& field : fields) {
        if (!field.date || !isCheckedCode(field.eventCode))
            continue;
        const bool red = std::find(suspects.begin(), suspects.end(), field.eventCode) != suspects.end();
        // Fields no longer suspected get the application's colour back, which clears red from an
        // earlier check.
        setFieldColour(field.date,
                       red ? kSuspiciousDateColour : QApplication::palette(field.date).color(QPalette::Base));
    }
    return statusChanged;
}

} // namespace tuvo
