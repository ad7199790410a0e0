#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

// The settings whose values are model types: the event columns of the person editor (event
// codes, stored as GEDCOM tags) and the research-task rules (subkey "TaskCheck"). The
// settings layer cannot know these types; the model registers their loading and storing
// with it at start-up, before the settings are loaded.
namespace tuvo {

void RegisterTaskSettings();

// The research-task rules from / to the settings store. Loading keeps the rules in force
// when none are stored; storing writes only a list that changed since it was loaded.
void LoadTaskChecks();
void StoreTaskChecks();
// The values StoreTaskChecks writes into subkey "TaskCheck", in order ("Count" first); an
// empty value stands for a key that is removed (a rule without that event).
QList<QPair<QString, QString>> TaskCheckSettingValues();

// How an event column of the editors is stored: its GEDCOM tag, "----" for none.
QString EventColumnTag(std::uint8_t code);

// How an event code of a rule is stored: its GEDCOM tag, "_WTN" for the attendee code.
QString TaskCheckEventTag(std::uint8_t code);
std::uint8_t TaskCheckEventCode(const QString& tag);

} // namespace tuvo
