#pragma once

#include <functional>

class QKeyEvent;

namespace zol {

// The keys of the suite's dialog windows: F10 Accept, Esc Cancel, F1 Help. An empty action
// leaves its key to the window.
struct DialogKeys {
    std::function<void()> accept;
    std::function<void()> cancel;
    std::function<void()> help;
};

// Runs the action of a dialog key; false when the key is none of them, so the window goes
// on with its own handling.
bool handleDialogKey(const QKeyEvent& event, const DialogKeys& keys);

} // namespace zol
