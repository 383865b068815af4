/*
 * Turns the copy gesture into three steps: find the tooltip under the mouse, put it on the
 * clipboard, then ask whether to open the translator. Nothing is copied and no box opens when the
 * press isn't the gesture or findTooltip comes back empty.
 */
#include "editor/help/CContextCall.h"

#include "editor/widgets/IgnoresTooltipCopyClick.h"
#include "editor/help/TranslatorUrl.h"
#include "platform/Platform.h"

juce::String CContextCall::findTooltip (juce::Component* component)
{
    // A client whose tip is empty doesn't stop the walk, so a bare label inside a control with a
    // tip yields the control's tip.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* client = dynamic_cast<juce::TooltipClient*> (c))
            if (auto tip = client->getTooltip(); tip.isNotEmpty())
                return tip;
    return {};
}

juce::String CContextCall::makeMessage (const juce::String& tooltip)
{
    return "{ " + tooltip
           + " }\n\n[OK] opens the DeepL translator in your browser, with this text already filled in.\n"
             "If the DeepL text box is empty, click in it and paste: "
           + juce::String ("Ctrl+V") + "\n\n[Cancel]: the text stays in the clipboard, paste it where you wish.";
}

void CContextCall::mouseDown (const juce::MouseEvent& event)
{
    if (! tarvelo::isTooltipCopyGesture (event.mods))
        return;

    const auto tooltip = findTooltip (event.eventComponent);
    if (tooltip.isEmpty())
        return;

    // Copied before the box opens, because the message tells the user that the text is in the
    // clipboard even after Cancel.
    platform::copyTextToClipboard (tooltip);

    auto* top = event.eventComponent->getTopLevelComponent();
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::NoIcon)
                             .withTitle ("Tooltip copied - ready for translation")
                             .withMessage (makeMessage (tooltip))
                             .withButton ("OK")
                             .withButton ("Cancel")
                             .withAssociatedComponent (top);

    // The address is made now, from the text that was copied. It reaches the desktop opener as
    // its one argument (no shell), and the text inside it is percent-encoded.
    messageBox = platform::showScopedAsync (options, [url = makeTranslatorUrl (tooltip)] (int result) {
        // 1 stands for the first button, OK.
        if (result == 1)
            platform::openWithDesktop (url);
    });
}
