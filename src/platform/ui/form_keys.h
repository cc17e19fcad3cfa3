#pragma once

#include <functional>

class QKeyEvent;

namespace zol {

// The keys of the suite's Accept / Cancel windows, wherever the focus is: F10 clicks button 0
// (Accept, even while that button is disabled), Escape button 1 (Cancel). True when the key
// was one of them and has been handled.
bool acceptCancelKey(QKeyEvent* event, const std::function<void(int index)>& click);

} // namespace zol
