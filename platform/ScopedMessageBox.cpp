#include "platform/ScopedMessageBox.h"

namespace platform
{
struct ScopedMessageBox::Box
{
    juce::Component::SafePointer<juce::AlertWindow> window;
    std::function<void (int)> onResult;   // cleared when the box closes, so it runs at most once
};

ScopedMessageBox::ScopedMessageBox (std::shared_ptr<Box> b) : box (std::move (b)) {}

ScopedMessageBox::~ScopedMessageBox() { close(); }

ScopedMessageBox::ScopedMessageBox (ScopedMessageBox&& other) noexcept : box (std::move (other.box)) {}

ScopedMessageBox& ScopedMessageBox::operator= (ScopedMessageBox&& other) noexcept
{
    if (this != &other)
    {
        close();
        box = std::move (other.box);
    }
    return *this;
}

void ScopedMessageBox::close()
{
    if (box == nullptr)
        return;

    auto closing = std::move (box);
    closing->onResult = nullptr;
    // Deleting the window takes it off the screen now; the modal manager notices the deletion
    // and later calls the box's callback, which finds onResult empty.
    if (auto* window = closing->window.getComponent())
        delete window;
}

bool ScopedMessageBox::isOpen() const { return getWindow() != nullptr; }

juce::AlertWindow* ScopedMessageBox::getWindow() const
{
    return box != nullptr && box->onResult != nullptr ? box->window.getComponent() : nullptr;
}

ScopedMessageBox ScopedMessageBox::show (const juce::MessageBoxOptions& options, std::function<void (int)> onResult)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto* associated = options.getAssociatedComponent();
    auto& lookAndFeel = associated != nullptr ? associated->getLookAndFeel()
                                              : juce::LookAndFeel::getDefaultLookAndFeel();

    // As AlertWindow::showAsync builds it, but with the window in our hands.
    auto* window = lookAndFeel.createAlertWindow (options.getTitle(), options.getMessage(), options.getButtonText (0),
                                                  options.getButtonText (1), options.getButtonText (2),
                                                  options.getIconType(), options.getNumButtons(), associated);
    jassert (window != nullptr);
    if (window == nullptr)
        return {};

    auto box = std::make_shared<Box>();
    box->window = window;
    box->onResult = onResult != nullptr ? std::move (onResult) : [] (int) {};

    // The callback holds the box only weakly: once every holder is gone, nothing is called.
    std::weak_ptr<Box> weakBox = box;
    window->enterModalState (true, juce::ModalCallbackFunction::create ([weakBox] (int result) {
                                 if (auto b = weakBox.lock())
                                     if (auto callback = std::exchange (b->onResult, nullptr))
                                         callback (result);
                             }),
                             true);

    return ScopedMessageBox (std::move (box));
}
}
