#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <deque>

namespace zol {

// For tests: answers come from a queue the test fills, and everything shown is recorded so
// a test can assert the exact text, title and icon. A question with no queued answer is
// answered No / Cancel and counted as unexpected.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, YesNo, Input };
    struct Shown {
        Kind kind;
        QString text;
        QString title;
        MessageIcon icon;
    };

    void message(const QString& text, const QString& title = {},
                 MessageIcon icon = MessageIcon::None) override;
    bool askYesNo(const QString& text, const QString& title = {},
                  MessageIcon icon = MessageIcon::Question) override;
    std::optional<QString> input(const QString& prompt, const QString& title = {},
                                 const QString& defaultValue = {}) override;
    void setBusy(bool busy) override;
    bool unattended() const override { return unattended_; }

    void queueYesNo(bool answer) { yesNo_.push_back(answer); }
    void queueInput(std::optional<QString> answer) { inputs_.push_back({answer.has_value(), answer.value_or(QString())}); }
    void setUnattended(bool value) { unattended_ = value; }

    const QList<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    QString lastText() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
    int unexpectedQuestions() const { return unexpected_; }
    int busyDepth() const { return busyDepth_; }
    int busyCalls() const { return busyCalls_; }
    void clear() { shown_.clear(); }

private:
    QList<Shown> shown_;
    std::deque<bool> yesNo_;
    std::deque<std::pair<bool, QString>> inputs_; // answered, text
    int unexpected_ = 0;
    int busyDepth_ = 0;
    int busyCalls_ = 0;
    bool unattended_ = false;
};

} // namespace zol
