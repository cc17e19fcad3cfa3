#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zoltest {

// For a window that the code under test opens modally: while this object lives, the first
// visible top-level window of type Window that appears is handed to act (from inside its
// event loop), once. act must close it. Ends with the object, so a window that never came
// cannot be acted on by a later test.
template <class Window>
class WhenShown {
public:
    explicit WhenShown(std::function<void(Window&)> act) : act_(std::move(act))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<Window*>(widget);
                if (window && window->isVisible()) {
                    timer_.stop();
                    called_ = true;
                    act_(*window);
                    return;
                }
            }
        });
        timer_.start();
    }
    bool called() const { return called_; }

private:
    std::function<void(Window&)> act_;
    QTimer timer_;
    bool called_ = false;
};

} // namespace zoltest
