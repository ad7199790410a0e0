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

void writeEvent(int index, const char* suffix, std::uint8_t code)
{
    if (code == 0)
        RegDelete(kSubkey, valueName(index, suffix));
    else
        RegSetString(kSubkey, valueName(index, suffix), TaskCheckEventTag(code));
}

QString columnTag(std::uint8_t code)
{
    if (code == 0 || code >= kEventCodeCount)
        return QStringLiteral("----");
    return QString::fromLatin1(EventCodeStr[code]);
}

} // namespace

QString TaskCheckEventTag(std::uint8_t code)
{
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
        check->date2add = {readSpan(i, ".AddY"), readSpan(i, ".AddM"), readSpan(i, ".AddD")};
        check->severe = readInt(i, ".Severe") != 0;
        highest = std::max(highest, check->id);
        TaskChecks.items.push_back(std::move(check));
    }
    for (const auto& check : TaskChecks.items)
        if (check->id == 0)
            check->id = ++highest;
    TaskChecks.modified = false;
}

void StoreTaskChecks()
{
    if (!TaskChecks.modified)
        return;
    SettingsWriteBatch batch;
    RegSetDWord(kSubkey, QStringLiteral("Count"), TaskChecks.Count());
    for (int i = 0; i < TaskChecks.Count(); ++i) {
        const TTaskCheck& check = *TaskChecks.GetItem(i);
        RegSetDWord(kSubkey, valueName(i, ".ID"), check.id);
        RegSetDWord(kSubkey, valueName(i, ".Type"), check.checktype);
        RegSetDWord(kSubkey, valueName(i, ".Date1"), check.date1);
        RegSetDWord(kSubkey, valueName(i, ".Date2"), check.date2);
        writeEvent(i, ".Date1event", check.date1eventcode);
        writeEvent(i, ".Date2event", check.date2eventcode);
        RegSetDWord(kSubkey, valueName(i, ".AddY"), check.date2add.Y);
        RegSetDWord(kSubkey, valueName(i, ".AddM"), check.date2add.m);
        RegSetDWord(kSubkey, valueName(i, ".AddD"), check.date2add.d);
        RegSetDWord(kSubkey, valueName(i, ".Severe"), check.severe ? 1 : 0);
    }
}

void RegisterTaskSettings()
{
    ProgramSettingsHooks& hooks = programSettingsHooks();
    hooks.eventCodeFromTag = [](const QString& tag) -> std::uint8_t { return eventcodefromstr(tag); };
    hooks.eventTagOfCode = &columnTag;
    hooks.loadTaskChecks = &LoadTaskChecks;
    hooks.storeTaskChecks = &StoreTaskChecks;
}

} // namespace tuvo
