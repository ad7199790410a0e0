/*
 * Keeps the research-task rules in the settings store and gives the settings layer the functions
 * it needs for them and for event tags. RegisterTaskSettings fills the hooks, through which the
 * settings layer can then load and store. Each rule is a group of values whose names begin with
 * its place in the list, and Count tells how many groups are read. Loading and storing share the
 * global TaskChecks, whose modified flag decides whether anything is written.
 */
#include "model/TaskSettings.h"

#include "model/EventCodes.h"
#include "model/TaskCheck.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"

#include <algorithm>
#include <limits>

namespace tuvo {

namespace {

const QString kSubkey = QStringLiteral("TaskCheck");
const QString kWitnessTag = QStringLiteral("_WTN");
// A count this large (or none) means no rules were ever stored.
constexpr int kNoStoredRules = 65535;

// Rule 10 with ".Type" gives "0A.Type". Two digits are the minimum, so rule 256 starts with "100";
// only the number is put in upper case, not the suffix.
QString valueName(int index, const char* suffix)
{
    return QStringLiteral("%1").arg(index, 2, 16, QLatin1Char('0')).toUpper() + QLatin1String(suffix);
}

int readInt(int index, const char* suffix)
{
    return RegGetDWORDDef(kSubkey, valueName(index, suffix), 0);
}

// The spans are 16-bit values; a stored number outside that range is held at its end
// instead of being wrapped into an unrelated span.
int readSpan(int index, const char* suffix)
{
    return std::clamp(readInt(index, suffix), int(std::numeric_limits<std::int16_t>::min()),
                      int(std::numeric_limits<std::int16_t>::max()));
}

// Kinds and types are bytes; a number that does not fit gives a kind no rule knows, which
// collects no dates and always passes.
std::uint8_t readByte(int index, const char* suffix)
{
    const int value = readInt(index, suffix);
    return value >= 0 && value <= 255 ? std::uint8_t(value) : std::uint8_t(255);
}

} // namespace

QString EventColumnTag(std::uint8_t code)
{
    if (code == 0 || code >= kEventCodeCount)
        return QStringLiteral("----");
    return QString::fromLatin1(EventCodeStr[code]);
}

QString TaskCheckEventTag(std::uint8_t code)
{
    // Tested first, so the attendee code never reaches the table lookup.
    if (code == evWITN)
        return kWitnessTag;
    return code < kEventCodeCount ? QString::fromLatin1(EventCodeStr[code]) : QString();
}

std::uint8_t TaskCheckEventCode(const QString& tag)
{
    if (tag == kWitnessTag)
        return evWITN;
    return eventcodefromstr(tag);
}

void LoadTaskChecks()
{
    const int count = RegGetDWORDDef(kSubkey, QStringLiteral("Count"), kNoStoredRules);
    // A stored Count of 0 passes this test and leaves an empty list, so a list without rules is
    // told apart from one never stored.
    if (count < 0 || count >= kNoStoredRules)
        return;
    TaskChecks.items.clear();
    int highest = kFirstUserTaskCheckId - 1;
    for (int i = 0; i < count; ++i) {
        auto check = std::make_unique<TTaskCheck>(
            TTaskCheckType(readByte(i, ".Type")), readInt(i, ".ID"), TTaskCheckdate(readByte(i, ".Date1")),
            TaskCheckEventCode(RegGetStringDef(kSubkey, valueName(i, ".Date1event"), {})),
            TTaskCheckdate(readByte(i, ".Date2")),
            TaskCheckEventCode(RegGetStringDef(kSubkey, valueName(i, ".Date2event"), {})), 0, 0, 0, false);
        check->ConvertFromOldFormat();
        // Span and severity are set after the conversion, so the stored values stand whatever the
        // conversion leaves in these fields.
        check->date2add = {readSpan(i, ".AddY"), readSpan(i, ".AddM"), readSpan(i, ".AddD")};
        check->severe = readInt(i, ".Severe") != 0;
        highest = std::max(highest, check->id);
        TaskChecks.items.push_back(std::move(check));
    }
    // Rules without an ID are numbered only after all are read, because highest must first cover
    // every stored ID. If the highest is N, the first of them gets N + 1; no number given here is
    // below kFirstUserTaskCheckId.
    for (const auto& check : TaskChecks.items)
        if (check->id == 0)
            check->id = ++highest;
    TaskChecks.modified = false;
}

QList<QPair<QString, QString>> TaskCheckSettingValues()
{
    QList<QPair<QString, QString>> values;
    auto put = [&](int index, const char* suffix, const QString& value) {
        values.append({valueName(index, suffix), value});
    };
    auto number = [](int value) { return QString::number(value); };
    auto event = [](std::uint8_t code) { return code == 0 ? QString() : TaskCheckEventTag(code); };
    values.append({QStringLiteral("Count"), number(TaskChecks.Count())});
    for (int i = 0; i < TaskChecks.Count(); ++i) {
        const TTaskCheck& check = *TaskChecks.GetItem(i);
        put(i, ".ID", number(check.id));
        put(i, ".Type", number(check.checktype));
        put(i, ".Date1", number(check.date1));
        put(i, ".Date2", number(check.date2));
        put(i, ".Date1event", event(check.date1eventcode));
        put(i, ".Date2event", event(check.date2eventcode));
        put(i, ".AddY", number(check.date2add.Y));
        put(i, ".AddM", number(check.date2add.m));
        put(i, ".AddD", number(check.date2add.d));
        put(i, ".Severe", number(check.severe ? 1 : 0));
    }
    return values;
}

void StoreTaskChecks()
{
    if (!TaskChecks.modified)
        return;
    SettingsWriteBatch batch;
    // Values of rules past the new Count are not touched here; loading stops at Count and does not
    // read them.
    for (const auto& [key, value] : TaskCheckSettingValues()) {
        if (value.isEmpty())
            RegDelete(kSubkey, key);
        else
            RegSetString(kSubkey, key, value);
    }
}

void RegisterTaskSettings()
{
    ProgramSettingsHooks& hooks = programSettingsHooks();
    // The event columns use the plain tag table in both directions, so "_WTN" gets no special
    // treatment there.
    hooks.eventCodeFromTag = [](const QString& tag) -> std::uint8_t { return eventcodefromstr(tag); };
    hooks.eventTagOfCode = &EventColumnTag;
    hooks.loadTaskChecks = &LoadTaskChecks;
    hooks.storeTaskChecks = &StoreTaskChecks;
}

} // namespace tuvo
