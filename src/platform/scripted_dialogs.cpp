#include "platform/scripted_dialogs.h"

#include <QStringList>

namespace zol {

void ScriptedDialogs::message(const QString& text, const QString& title, MessageIcon icon)
{
    shown_.append({Kind::Message, text, title, icon});
}

bool ScriptedDialogs::askYesNo(const QString& text, const QString& title, MessageIcon icon)
{
    shown_.append({Kind::YesNo, text, title, icon});
    // The question is already recorded; with no queued answer it counts as unexpected and is
    // answered No.
    if (yesNo_.empty()) {
        ++unexpected_;
        return false;
    }
    const bool answer = yesNo_.front();
    yesNo_.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title,
                                              const QString&)
{
    shown_.append({Kind::Input, prompt, title, MessageIcon::None});
    if (inputs_.empty()) {
        ++unexpected_;
        return std::nullopt;
    }
    const auto [answered, text] = inputs_.front();
    inputs_.pop_front();
    // A queued nullopt stands for a cancelled prompt, which is kept apart from an answered empty
    // string.
    if (!answered)
        return std::nullopt;
    return text;
}

void ScriptedDialogs::setBusy(bool busy)
{
    ++busyCalls_;
    // Depth rises on true and falls on false, so balanced calls bring it back to 0.
    busyDepth_ += busy ? 1 : -1;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const auto& s : shown_)
        result.append(s.text);
    return result;
}

} // namespace zol
