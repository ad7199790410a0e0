#pragma once

// What the event and name editors ask of the person editor, which may be open or not: they
// write its fields back before they change its person, and have it show the person again
// afterwards. The person editor implements it; window tests register a fake as the
// registry's person editor.
namespace tuvo {

class TFamily;
class TIndividual;
class TRecord;
class WindowRegistry;

class PersonEditorLink {
public:
    virtual ~PersonEditorLink() = default;

    // The person shown, or none.
    virtual TIndividual* shownPerson() const = 0;
    // Writes the fields being edited back into the shown person.
    virtual void writeBack() = 0;
    // Shows the current person again, no partnership preselected.
    virtual void showPersonAgain() = 0;
    // Shows a person, with a partnership of it selected (none: the first), and comes to the
    // front.
    virtual void showPerson(TIndividual* person, TFamily* partnership = nullptr) = 0;
};

// Whether the editor shows the owner of an event: the person itself, or a partnership of
// which it shows the husband or the wife.
bool ShowsOwner(const PersonEditorLink& editor, const TRecord* owner);

// The open person editor, or nullptr.
PersonEditorLink* OpenPersonEditor(const WindowRegistry& windows);
// The open person editor, else a new one; nullptr when none can be made.
PersonEditorLink* PersonEditor(WindowRegistry& windows);

} // namespace tuvo
