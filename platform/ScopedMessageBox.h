#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace platform
{
/** An asynchronous message box that lives no longer than its holder. JUCE 7 has no
        ScopedMessageBox: a box shown with AlertWindow::showAsync can outlive the component that
        opened it, and its callback then reaches into an owner that is gone.

        Destroying the holder, or giving it another box, closes the open box at once, and the
        callback of a closed box is never called. Message thread only. */
class ScopedMessageBox
{
public:
    ScopedMessageBox() = default;
    ~ScopedMessageBox();

    ScopedMessageBox (ScopedMessageBox&&) noexcept;
    ScopedMessageBox& operator= (ScopedMessageBox&&) noexcept;   // closes the box this one held

    /** Closes the box if it is still open; its callback won't be called. */
    void close();

    /** True while the box is on screen and no button has been pressed. */
    bool isOpen() const;

    /** The box's window while it is open, else null (for tests). */
    juce::AlertWindow* getWindow() const;

    /** Shows the box that options describe, drawn by the look-and-feel of its associated
            component (else the default look-and-feel), and returns its holder. onResult gets the
            pressed button's value as AlertWindow::showAsync gives it (with two buttons: 1 for the
            first, 0 for the second or Escape), unless the holder closed the box first. */
    [[nodiscard]] static ScopedMessageBox show (const juce::MessageBoxOptions& options,
                                                std::function<void (int)> onResult);

private:
    struct Box;
    explicit ScopedMessageBox (std::shared_ptr<Box>);

    std::shared_ptr<Box> box;
    JUCE_DECLARE_NON_COPYABLE (ScopedMessageBox)
};

/** The name JUCE 8 gives the same call (AlertWindow::showScopedAsync). */
[[nodiscard]] inline ScopedMessageBox showScopedAsync (const juce::MessageBoxOptions& options,
                                                       std::function<void (int)> onResult)
{
    return ScopedMessageBox::show (options, std::move (onResult));
}
}
