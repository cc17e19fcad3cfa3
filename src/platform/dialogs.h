#pragma once

#include <QString>
#include <optional>

namespace zol {

enum class MessageIcon { None, Information, Critical, Question, Exclamation };

// The one seam through which logic talks to a person. Windows use the Qt implementation,
// unattended jobs the one that answers every question with its safe default, tests the
// scripted one. Logic never opens a message box itself.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An OK box. An empty title means the program's own title.
    virtual void message(const QString& text, const QString& title = {},
                         MessageIcon icon = MessageIcon::None) = 0;
    // A Yes/No box; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& title = {},
                          MessageIcon icon = MessageIcon::Question) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = {},
                                         const QString& defaultValue = {}) = 0;
    // The busy mouse cursor, nested: every true is matched by a false.
    virtual void setBusy(bool busy) = 0;
    // Lets pending window events run during long loops; nothing to do without windows.
    virtual void processEvents() {}
    // True when nobody is there to answer (unattended jobs).
    virtual bool unattended() const { return false; }
};

// Shows the busy cursor for its lifetime, so every early return restores the normal one.
class BusyCursor {
public:
    explicit BusyCursor(Dialogs& dialogs) : dialogs_(dialogs) { dialogs_.setBusy(true); }
    ~BusyCursor() { dialogs_.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Dialogs& dialogs_;
};

QString programTitle();

} // namespace zol
