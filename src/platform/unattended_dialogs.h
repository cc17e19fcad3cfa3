#pragma once

#include "platform/dialogs.h"

#include <QStringList>
#include <functional>

namespace zol {

// For the scheduled jobs: nothing ever waits for a person. Every message goes to stderr
// (and to an optional extra sink such as a run log); questions get their safe answer,
// No or Cancel.
class UnattendedDialogs : public Dialogs {
public:
    using Sink = std::function<void(const QString& line)>;

    void message(const QString& text, const QString& title = {},
                 MessageIcon icon = MessageIcon::None) override;
    bool askYesNo(const QString& text, const QString& title = {},
                  MessageIcon icon = MessageIcon::Question) override;
    std::optional<QString> input(const QString& prompt, const QString& title = {},
                                 const QString& defaultValue = {}) override;
    void setBusy(bool) override {}
    bool unattended() const override { return true; }

    void setExtraSink(Sink sink) { sink_ = std::move(sink); }
    // Everything shown so far, one entry per message, as written to stderr.
    const QStringList& shown() const { return shown_; }

    // One line of text for a message: title, then the text with its line breaks folded.
    static QString asLine(const QString& text, const QString& title, const QString& prefix = {});

private:
    void report(const QString& line);
    Sink sink_;
    QStringList shown_;
};

} // namespace zol
