#pragma once

#include "platform/dialogs.h"

class QWidget;

namespace zol {

// The dialogs of the interactive program: Qt message boxes, input box and busy cursor.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    void message(const QString& text, const QString& title = {},
                 MessageIcon icon = MessageIcon::None) override;
    bool askYesNo(const QString& text, const QString& title = {},
                  MessageIcon icon = MessageIcon::Question) override;
    std::optional<QString> input(const QString& prompt, const QString& title = {},
                                 const QString& defaultValue = {}) override;
    void setBusy(bool busy) override;
    void processEvents() override;

private:
    QWidget* parent_;
};

} // namespace zol
