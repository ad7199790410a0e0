#pragma once

#include <QString>

// The field paths of persons and of the events and families reached from them
// (PARENTS[1].HUSB.LASTNAME, BIRT.DATE, EVENTS[2].AGE.YEARS), and the person's script
// functions NAMEMATCH and EVENTMATCH.
namespace tuvo {

class TIndividual;
class TFamily;
class TEvent;
class TParserTree;

QString IndividualGetInfo(const TIndividual* p, const QString& path);
int IndividualGetInfoCount(const TIndividual* p, const QString& path);
void IndividualSetInfo(TIndividual* p, const QString& path, const QString& value);
// Runs NAMEMATCH and EVENTMATCH; other nodes are left to the evaluator.
void IndividualPerformMethod(const TIndividual* p, TParserTree& node);

// Every word of the search text begins some name around the person (own names, partners'
// names, children's last names, titles); "*" and "?" are wildcards, case is ignored.
bool NameMatch(const TIndividual* p, const QString& searchFor);
// One of the person's events matches every criterion given (empty ones match anything).
bool EventMatch(const TIndividual* p, const QString& code, const QString& type, const QString& date,
                const QString& location);

// `context` is the person from whose side the family or event is seen, or nullptr.
QString FamilyGetInfoX(const TFamily* f, const QString& path, const TIndividual* context);
int FamilyGetInfoCount(const TFamily* f, const QString& path);
void FamilySetInfo(TFamily* f, const QString& path, const QString& value);

QString EventGetInfoX(const TEvent* e, const QString& path, const TIndividual* context);
int EventGetInfoCount(const TEvent* e, const QString& path);
// Answers whether the event changed; a changed event is stamped (its owner stamps itself).
bool EventSetInfo(TEvent* e, const QString& path, const QString& value);

} // namespace tuvo
